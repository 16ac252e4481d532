"""Peers for the mail tests, all on 127.0.0.1 with free ports: an aiosmtpd sink that
records every message it accepts, a scripted SMTP fault server, and a small HTTP
server that receives the status reports. Run with Debian's /usr/bin/python3, which has
python3-aiosmtpd."""

import hashlib
import hmac
import http.server
import os
import re
import select
import socket
import socketserver
import struct
import subprocess
import threading
import time
import urllib.parse

from aiosmtpd.controller import Controller

HOST = "127.0.0.1"
SECRET_FILE = "report_secret.key"
# How often the servers look for a shutdown request; short, so tests end quickly.
POLL_SECONDS = 0.02


def free_port():
    """A port nothing listens on (connections to it are refused)."""
    with socket.socket() as probe:
        probe.bind((HOST, 0))
        return probe.getsockname()[1]


# ---------------------------------------------------------------- aiosmtpd sink

class _Recorder:
    def __init__(self):
        self.lock = threading.Lock()
        self.messages = []  # (mail_from, rcpt_tos, data bytes)

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.messages.append((envelope.mail_from, list(envelope.rcpt_tos), envelope.original_content))
        return "250 OK: queued"


class SmtpSink:
    """A real SMTP server (aiosmtpd) that accepts and records every message."""

    def __init__(self):
        self.recorder = _Recorder()
        self.port = free_port()
        self.controller = Controller(self.recorder, hostname=HOST, port=self.port)

    def __enter__(self):
        self.controller.start()
        return self

    def __exit__(self, *exc):
        self.controller.stop()

    @property
    def address(self):
        return "%s:%d" % (HOST, self.port)

    def messages(self):
        with self.recorder.lock:
            return list(self.recorder.messages)


class _Background:
    """Serves a socketserver server on a thread of its own while in a with block."""

    def __init__(self, server):
        self.server = server
        self.server.daemon_threads = True
        self.server.request_queue_size = 256
        self.port = server.server_address[1]
        self.thread = threading.Thread(target=server.serve_forever, args=(POLL_SECONDS,), daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


# ---------------------------------------------------------------- fault server

class Close:
    """Close the connection instead of replying."""


class Silent:
    """Never reply; keep the connection open until the server stops."""


class Drip:
    """Send the reply one byte at a time."""

    def __init__(self, text, delay=0.02):
        self.text, self.delay = text, delay


class Split:
    """Send the reply in two pieces with a pause between them."""

    def __init__(self, first, second, pause=0.8):
        self.first, self.second, self.pause = first, second, pause


class CloseDuringData:
    """For the end of the data: close once the first bytes of the message arrived."""


class ResetDuringData:
    """For the end of the data: reset the connection (RST) a little after the message
    began to arrive, reading none of it, so that the sender's next writes fail."""


class StopReading:
    """For the end of the data: read none of the message and keep the connection open
    until the server stops, so that the sender's writes stall once the buffers fill."""


# One sound SMTP reply whose lines all carry the same 2xx code, and nothing after it.
_POSITIVE_REPLY = re.compile(r"(2\d\d)(?:-[^\n]*\n\1)*(?: [^\n]*)?\r?\n\Z")


def is_positive_reply(text):
    """Whether a server that sent text at the end of the data has accepted the message:
    its reply reads as one reply with a 2xx code."""
    return _POSITIVE_REPLY.match(text) is not None


def _text(action):
    """The reply text a scripted step sends, whatever its behaviour."""
    if isinstance(action, str):
        return action
    if isinstance(action, Drip):
        return action.text
    if isinstance(action, Split):
        return action.first + action.second
    return ""


NORMAL_SCRIPT = {
    "greeting": "220 fault.test ESMTP\r\n",
    "HELO": "250 fault.test\r\n",
    "MAIL": "250 sender ok\r\n",
    "RCPT": "250 recipient ok\r\n",
    "DATA": "354 go ahead\r\n",
    "END": "250 accepted\r\n",
    "QUIT": "221 bye\r\n",
}


class FaultServer(_Background):
    """A scripted SMTP peer. script maps a step (greeting, HELO, MAIL, RCPT, DATA,
    END for the end of the data, QUIT) to a reply text or one of the behaviours above;
    steps not named answer as a normal server does. deliveries() holds every message
    whose end of data was answered with a sound 2xx reply; stray_lines() every line the
    server read that is no command (the message text sent without a 354, say)."""

    def __init__(self, script=None):
        self.script = dict(NORMAL_SCRIPT)
        self.script.update(script or {})
        self.lock = threading.Lock()
        self.delivered = []
        self.stray = []
        self.stopping = threading.Event()
        outer = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                outer._converse(self.request)

        super().__init__(socketserver.ThreadingTCPServer((HOST, 0), Handler))

    def __exit__(self, *exc):
        self.stopping.set()
        super().__exit__(*exc)

    @property
    def address(self):
        return "%s:%d" % (HOST, self.port)

    def deliveries(self):
        with self.lock:
            return list(self.delivered)

    def stray_lines(self):
        with self.lock:
            return list(self.stray)

    def _reply(self, sock, step):
        """Answers one step; False when the conversation ends here."""
        action = self.script[step]
        if isinstance(action, Close):
            return False
        if isinstance(action, Silent):
            self.stopping.wait()
            return False
        if isinstance(action, Drip):
            for byte in action.text.encode():
                sock.sendall(bytes([byte]))
                time.sleep(action.delay)
            return True
        if isinstance(action, Split):
            sock.sendall(action.first.encode())
            time.sleep(action.pause)
            sock.sendall(action.second.encode())
            return True
        sock.sendall(action.encode())
        return True

    def _converse(self, sock):
        sock.settimeout(30)
        reader = sock.makefile("rb")
        try:
            if not self._reply(sock, "greeting"):
                return
            while True:
                line = reader.readline()
                if not line:
                    return
                verb = line.split(b":")[0].split(b" ")[0].strip().upper().decode("latin-1")
                step = verb if verb in ("HELO", "MAIL", "RCPT", "DATA", "QUIT") else None
                if step is None:
                    with self.lock:
                        self.stray.append(line)
                    sock.sendall(b"500 unknown command\r\n")
                    continue
                if not self._reply(sock, step):
                    return
                if step == "QUIT":
                    return
                if step == "DATA" and _text(self.script["DATA"]).startswith("354"):
                    if not self._receive_data(sock, reader):
                        return
        except OSError:
            return
        finally:
            reader.close()
            sock.close()

    def _receive_data(self, sock, reader):
        if isinstance(self.script["END"], CloseDuringData):
            reader.readline()
            return False
        if isinstance(self.script["END"], ResetDuringData):
            time.sleep(0.2)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return False
        if isinstance(self.script["END"], StopReading):
            self.stopping.wait()
            return False
        data = b""
        while not data.endswith(b"\r\n.\r\n"):
            chunk = reader.readline()
            if not chunk:
                return False
            data += chunk
        accepted = is_positive_reply(_text(self.script["END"]))
        if accepted:
            with self.lock:
                self.delivered.append(data)
        return self._reply(sock, "END")


class UnansweredServer:
    """A listening socket that never accepts, its queue of waiting connections full, so
    that a new connect to it is never answered (the system drops its handshake): a
    server that has stopped taking connections. full says whether that was reached."""

    def __enter__(self):
        self.listener = socket.socket()
        self.listener.bind((HOST, 0))
        self.listener.listen(0)
        self.port = self.listener.getsockname()[1]
        self.fillers = []
        self.full = False
        while len(self.fillers) < 16 and not self.full:
            filler = socket.socket()
            filler.setblocking(False)
            filler.connect_ex((HOST, self.port))
            self.fillers.append(filler)
            _, settled, failed = select.select([], [filler], [filler], 0.3)
            self.full = not settled and not failed
        return self

    def __exit__(self, *exc):
        for filler in self.fillers:
            filler.close()
        self.listener.close()

    @property
    def address(self):
        return "%s:%d" % (HOST, self.port)


# ---------------------------------------------------------------- report receiver

class ReportReceiver(_Background):
    """An HTTP server that records every form posted to it, in order. The first
    `redirects` requests are answered 302 to the same path with "/moved" in front (or
    to the address redirect_to), the next `failures` requests 500; every other request
    200."""

    def __init__(self, redirects=0, failures=0, loop=False, redirect_to=None):
        self.lock = threading.Lock()
        self.reports = []  # (path, [(name, value), ...])
        self.requests = 0
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_POST(self):
                length = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(length).decode("latin-1")
                with outer.lock:
                    outer.requests += 1
                    number = outer.requests
                if loop or number <= redirects:
                    self.send_response(302)
                    self.send_header("Location", redirect_to or "/moved" + self.path)
                    self.end_headers()
                    return
                if number <= redirects + failures:
                    self.send_response(500)
                    self.end_headers()
                    return
                fields = urllib.parse.parse_qsl(body, keep_blank_values=True, encoding="latin-1")
                with outer.lock:
                    outer.reports.append((self.path, fields))
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.end_headers()
                self.wfile.write(b"OK")

        super().__init__(http.server.ThreadingHTTPServer((HOST, 0), Handler))

    @property
    def address(self):
        return "http://%s:%d/site/SendMail" % (HOST, self.port)

    def received(self):
        with self.lock:
            return list(self.reports)


def _netstring(text):
    data = text.encode("latin-1")
    return str(len(data)).encode() + b":" + data + b","


def token_attempt(fields):
    """The attempt number the Token (the last field) names: "<attempt>-<40 hex digits>"."""
    return int(fields[-1][1].split("-", 1)[0])


def token_is_valid(fields, log_folder):
    """Whether the last field is a Token over the others and the attempt it names, under
    the folder's secret."""
    if not fields or fields[-1][0] != "Token" or "-" not in fields[-1][1]:
        return False
    attempt, mac = fields[-1][1].split("-", 1)
    with open(os.path.join(log_folder, SECRET_FILE), "rb") as secret_file:
        secret = secret_file.read()
    pairs = list(fields[:-1]) + [("Attempt", attempt)]
    message = b"".join(_netstring(name) + _netstring(value) for name, value in pairs)
    expected = hmac.new(secret, message, hashlib.sha1).hexdigest()
    return hmac.compare_digest(expected, mac)


# ---------------------------------------------------------------- the driver

def run_driver(*args, timeout=120):
    """Runs the mail driver program with args; returns its completed process."""
    driver = os.environ["QUILLET_MAIL_DRIVER"]
    return subprocess.run([driver, *args], capture_output=True, text=True, timeout=timeout)


def start_driver(*args):
    """Starts the mail driver program with args; returns the running process, its
    standard output a pipe of text."""
    driver = os.environ["QUILLET_MAIL_DRIVER"]
    return subprocess.Popen([driver, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def thread_count(pid):
    """The threads process pid runs now (Linux), 0 once it has ended."""
    try:
        return len(os.listdir("/proc/%d/task" % pid))
    except OSError:
        return 0


def run_driver_counting_threads(*args, timeout=120):
    """Runs the mail driver as run_driver does and samples its thread count meanwhile;
    returns the completed process and the most threads seen. A sample may miss a short
    peak, so the count is a lower bound of the true peak."""
    process = start_driver(*args)
    peak = 0
    deadline = time.monotonic() + timeout
    while process.poll() is None and time.monotonic() < deadline:
        peak = max(peak, thread_count(process.pid))
        time.sleep(0.005)
    if process.poll() is None:
        process.kill()
    out, err = process.communicate()
    return subprocess.CompletedProcess(process.args, process.returncode, out, err), peak
