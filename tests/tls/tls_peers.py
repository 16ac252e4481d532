"""The peers of the TLS tests, each serving one connection on 127.0.0.1 at a port of the
system's choice: openssl s_server, a TLS server of Python's ssl module whose raw socket
the test can also write to, and a plain TCP server that answers in something other than
TLS. Run with Debian's /usr/bin/python3."""

import os
import re
import socket
import ssl
import subprocess
import threading
import time

HOST = "127.0.0.1"
WAIT_SECONDS = 30


class OpenSslServer:
    """openssl s_server for one connection, sending back each line it gets reversed."""

    def __init__(self, folder, cert, key, *options):
        self.log = os.path.join(folder, "s_server-%d.log" % time.monotonic_ns())
        self.command = ["openssl", "s_server", "-accept", HOST + ":0", "-cert", cert, "-key", key,
                        "-naccept", "1", "-rev", *options]
        self.process = None
        self.port = None

    def __enter__(self):
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(self.command, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT)
        deadline = time.monotonic() + WAIT_SECONDS
        while self.port is None:
            with open(self.log, "rb") as log:
                found = re.search(rb"^ACCEPT [0-9.]+:([0-9]+)$", log.read(), re.M)
            if found:
                self.port = int(found.group(1))
            elif self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("s_server did not start: " + open(self.log, errors="replace").read())
            else:
                time.sleep(0.02)
        return self

    def __exit__(self, *exc):
        self.process.kill()
        self.process.wait()


class _OneConnectionServer(threading.Thread):
    """A listening socket and a thread that serves its first connection with serve()."""

    def __init__(self):
        super().__init__(daemon=True)
        self.listener = socket.create_server((HOST, 0))
        self.listener.settimeout(WAIT_SECONDS)
        self.port = self.listener.getsockname()[1]
        self.received = b""
        self.error = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.join(WAIT_SECONDS)
        self.listener.close()

    def run(self):
        try:
            connection, _ = self.listener.accept()
            with connection:
                connection.settimeout(WAIT_SECONDS)
                self.serve(connection)
        except Exception as error:  # the test reads it
            self.error = error

    def read_until_closed(self, connection):
        while True:
            data = connection.recv(65536)
            if not data:
                return
            self.received += data


class PlainServer(_OneConnectionServer):
    """Answers the ClientHello with answer (plain bytes), then closes or reads on."""

    def __init__(self, answer, close_after_answer):
        super().__init__()
        self.answer = answer
        self.close_after_answer = close_after_answer

    def serve(self, connection):
        self.received = connection.recv(65536)
        connection.sendall(self.answer)
        if not self.close_after_answer:
            self.read_until_closed(connection)


class PythonTlsServer(_OneConnectionServer):
    """A TLS server of Python's ssl module over memory BIOs, so a behaviour may also
    write raw bytes to the socket: "echo" sends back what it gets and answers
    close_notify with its own; "truncate" closes the socket without close_notify after
    the handshake; "damaged" sends a record that does not decrypt."""

    def __init__(self, cert, key, behaviour, maximum_version=None):
        super().__init__()
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(cert, key)
        if maximum_version:
            self.context.maximum_version = maximum_version
        self.behaviour = behaviour
        self.version = None
        self.echoed = 0

    def serve(self, connection):
        incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = self.context.wrap_bio(incoming, outgoing, server_side=True)

        def flush():
            data = outgoing.read()
            if data:
                connection.sendall(data)

        def pump():
            data = connection.recv(65536)
            if data:
                incoming.write(data)
            else:
                incoming.write_eof()
            return bool(data)

        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                flush()
                if not pump():
                    raise
        flush()
        self.version = tls.version()
        if self.behaviour == "truncate":
            return
        if self.behaviour == "damaged":
            connection.sendall(b"\x17\x03\x03\x00\x20" + os.urandom(32))
            self.read_until_closed(connection)
            return
        while True:
            try:
                data = tls.read(65536)
            except ssl.SSLWantReadError:
                flush()
                if not pump():
                    return
                continue
            if not data:  # the client's close_notify
                tls.unwrap()
                flush()
                return
            tls.write(data)
            self.echoed += len(data)
            flush()
