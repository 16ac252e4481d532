"""Peers of the mail-over-TLS tests, all on 127.0.0.1: an aiosmtpd server that speaks
STARTTLS or TLS from the first byte and checks logins, a scripted SMTP server that
misbehaves on purpose, and a wire tap that stands between the driver and a server and
keeps every byte the driver sent, so that a test can show what crossed the network in
the clear. Run with Debian's /usr/bin/python3 (python3-aiosmtpd)."""

import os
import socket
import ssl
import subprocess
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path[:0] = [os.path.join(_TESTS, "tls"), os.path.join(_TESTS, "mail")]
from mail_peers import SmtpSink, free_port  # noqa: E402  (the mail tests' aiosmtpd sink)
from tls_pki import TestAuthority  # noqa: E402  (the TLS tests' CA, made with openssl)

HOST = "127.0.0.1"
WAIT_SECONDS = 30
POLL_SECONDS = 0.05  # how often the tap looks for the end of its test

DRIVER = os.environ.get("QUILLET_SMTP_DRIVER", "")
EMULATOR = os.environ.get("QUILLET_SMTP_EMULATOR", "")


def driver_path(path):
    """A path as the driver reads it: under Wine, on the drive that maps /."""
    return "Z:" + path.replace("/", "\\") if EMULATOR else path


def run_driver(*arguments):
    """Runs the SMTP driver; returns (exit status, the outcome line's text)."""
    command = ([EMULATOR] if EMULATOR else []) + [DRIVER, *arguments]
    result = subprocess.run(command, capture_output=True, timeout=180)
    output = result.stdout.decode("utf-8", "replace")
    outcome = [line[len("outcome: "):] for line in output.splitlines() if line.startswith("outcome: ")]
    if result.returncode not in (0, 1) or len(outcome) != 1:
        raise AssertionError("driver failed: %r %r" % (output, result.stderr))
    return result.returncode, outcome[0], output


# ---------------------------------------------------------------- aiosmtpd

class _Recorder:
    def __init__(self, users):
        self.users = users
        self.lock = threading.Lock()
        self.messages = []  # dicts: envelope and whether it came under TLS
        self.logins = []    # (mechanism, login, password, accepted)

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login, password = auth_data.login.decode("utf-8"), auth_data.password.decode("utf-8")
        accepted = self.users.get(login) == password
        with self.lock:
            self.logins.append((mechanism, login, password, accepted))
        return AuthResult(success=accepted, handled=False)

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.messages.append({
                "from": envelope.mail_from, "to": list(envelope.rcpt_tos),
                "options": list(envelope.mail_options), "data": envelope.original_content,
                # session.ssl is set by STARTTLS only; the transport knows either way.
                "tls": server.transport.get_extra_info("sslcontext") is not None or session.ssl is not None,
                "authenticated": bool(session.authenticated),
            })
        return "250 OK: queued"


class TlsSink(SmtpSink):
    """The mail tests' aiosmtpd sink with TLS and logins. mode: "starttls" (offers
    STARTTLS), "implicit" (TLS from the first byte) or "plain" (no TLS; then AUTH is
    offered in the clear, as a careless server would). users maps logins to passwords;
    auth is required when users are given. exclude names AUTH mechanisms not to offer.
    messages() holds dicts: the envelope, the data, and whether TLS and a login were
    up when it came."""

    def __init__(self, cert, key, mode="starttls", users=None, exclude=(), smtputf8=True):
        self.recorder = _Recorder(users or {})
        self.port = free_port()
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        # aiosmtpd counts only STARTTLS as TLS for AUTH: with TLS from the first byte
        # (and in plain mode, on purpose) AUTH is offered without that condition.
        options = {"authenticator": self.recorder.authenticate, "auth_require_tls": mode == "starttls",
                   "auth_required": bool(users), "auth_exclude_mechanism": list(exclude),
                   "enable_SMTPUTF8": smtputf8}
        if mode == "starttls":
            options["tls_context"] = context
            options["require_starttls"] = True
        elif mode == "implicit":
            options["ssl_context"] = context
        self.controller = Controller(self.recorder, hostname=HOST, port=self.port, **options)

    def logins(self):
        with self.recorder.lock:
            return list(self.recorder.logins)


# ---------------------------------------------------------------- wire tap

class WireTap:
    """Forwards every connection made to its port on to target_port, and keeps all the
    bytes the connecting side sent (sent()), whatever they were: under TLS they are
    cipher text, so a secret found in them crossed in the clear."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.listener = socket.create_server((HOST, 0))
        self.listener.settimeout(POLL_SECONDS)
        self.port = self.listener.getsockname()[1]
        self.lock = threading.Lock()
        self.bytes = bytearray()
        self.threads = []
        self.stopping = threading.Event()

    def __enter__(self):
        self._start(self._accept)
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        for thread in self.threads:
            thread.join(WAIT_SECONDS)
        self.listener.close()

    def sent(self):
        with self.lock:
            return bytes(self.bytes)

    def _start(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        self.threads.append(thread)
        thread.start()

    def _accept(self):
        while not self.stopping.is_set():
            try:
                client, _ = self.listener.accept()
            except socket.timeout:
                continue
            server = socket.create_connection((HOST, self.target_port), WAIT_SECONDS)
            self._start(self._pump, client, server, True)
            self._start(self._pump, server, client, False)

    def _pump(self, source, sink, keep):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if keep:
                    with self.lock:
                        self.bytes += data
                sink.sendall(data)
        except OSError:
            pass
        finally:
            # Each socket is the source of one pump, which closes it.
            for end in (source, sink):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
            source.close()


# ---------------------------------------------------------------- scripted server

class StartTls:
    """For STARTTLS: answer 220 and turn the connection into TLS with the context."""

    def __init__(self, context):
        self.context = context


class ThenSilent:
    """Send the text, then say nothing more until the server stops."""

    def __init__(self, text):
        self.text = text


class ThenPlain:
    """Send the text, take the next bytes (a TLS handshake's first message), answer
    them with answer in plain text and stay silent; or, when answer is None, end the
    sending side of the connection (a clean close, whatever is left unread)."""

    def __init__(self, text, answer):
        self.text, self.answer = text, answer


class ScriptedServer(threading.Thread):
    """An SMTP peer for one connection. script maps a command's verb (EHLO, HELO,
    STARTTLS, AUTH, MAIL, RCPT, DATA, QUIT, and "greeting") to its reply: a text (where
    "{line}" stands for the line it answers), or one of the behaviours above. Verbs not
    named get a 500. With implicit, the connection is
    TLS from the first byte (a context). lines() holds every line the server read."""

    def __init__(self, script, implicit=None):
        super().__init__(daemon=True)
        self.script = script
        self.implicit = implicit
        self.listener = socket.create_server((HOST, 0))
        self.listener.settimeout(WAIT_SECONDS)
        self.port = self.listener.getsockname()[1]
        self.received = []
        self.sockets = []
        self.stopping = threading.Event()
        self.error = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.join(WAIT_SECONDS)
        self.listener.close()

    @property
    def address(self):
        return "%s:%d" % (HOST, self.port)

    def lines(self):
        return list(self.received)

    def run(self):
        try:
            connection, _ = self.listener.accept()
            self.sockets.append(connection)
            connection.settimeout(WAIT_SECONDS)
            if self.implicit:
                connection = self._wrap(self.implicit, connection)
            self._converse(connection)
        except (OSError, ssl.SSLError) as error:
            self.error = error
        finally:
            for connection in reversed(self.sockets):
                connection.close()

    def _wrap(self, context, connection):
        wrapped = context.wrap_socket(connection, server_side=True)
        self.sockets.append(wrapped)
        return wrapped

    def _answer(self, connection, action):
        """Sends one reply; returns the connection to go on with, or None to stop."""
        if isinstance(action, StartTls):
            connection.sendall(b"220 go ahead\r\n")
            return self._wrap(action.context, connection)
        if isinstance(action, str):
            connection.sendall(action.encode())
            return connection
        connection.sendall(action.text.encode())
        if isinstance(action, ThenPlain):
            connection.recv(4096)
            if action.answer is None:
                connection.shutdown(socket.SHUT_WR)
            else:
                connection.sendall(action.answer.encode())
        self.stopping.wait(WAIT_SECONDS)
        return None

    def _converse(self, connection):
        connection = self._answer(connection, self.script.get("greeting", "220 scripted ESMTP\r\n"))
        pending = b""
        while connection is not None:
            while b"\n" not in pending:
                data = connection.recv(4096)
                if not data:
                    return
                pending += data
            line, pending = pending.split(b"\n", 1)
            self.received.append(line + b"\n")
            # A verb in any case, or a line of its own (a Base64 answer to AUTH) as it is.
            word = line.split(b" ")[0].split(b":")[0].strip().decode("latin-1")
            verb = word.upper()
            action = self.script.get(verb, self.script.get(word, "500 unknown\r\n"))
            if isinstance(action, str):
                action = action.replace("{line}", line.decode("latin-1").strip())
            connection = self._answer(connection, action)
            if verb == "QUIT":
                return


def server_context(cert, key):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context
