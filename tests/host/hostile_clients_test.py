"""The development host against hostile visitors: forged cross-site posts, clients that
hold connections open by sending their request head slowly, too many connections from one
address, and password guessing. Python's http.client and curl are the clients."""
import shutil
import socket
import subprocess
import threading
import time
import unittest

from host_fixture import PROBE_MODULE, RunningHost


def page(body):
    return "<html><body>" + body + "</body></html>"


PAGES = {"get.html": page("<probeService op=prefGet name=color>"), "i.html": "index"}
PASSWORD = "pw"
AUTH = ("admin", PASSWORD)


def shown_color(host):
    text = host.get("/get.html").text
    return text[text.index("<body>") + 6:text.rindex("</body>")]


class ForgedOriginTest(unittest.TestCase):
    """A post that carries credentials is carried out only when it comes from the host's own
    pages, or from a client that names no page at all (curl, the module's mail threads)."""

    def test_posts_by_origin_and_referer(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES, password=PASSWORD) as host:
            own = "http://127.0.0.1:%d" % host.port
            rows = [
                ("foreign origin", {"Origin": "http://evil.example"}, 403),
                ("foreign origin, own referer", {"Origin": "http://evil.example", "Referer": own + "/x"}, 403),
                ("opaque origin", {"Origin": "null"}, 403),
                ("own name on another port", {"Origin": "http://127.0.0.1:1"}, 403),
                ("own address over https", {"Origin": "https://127.0.0.1:%d" % host.port}, 403),
                ("own name as a suffix", {"Origin": "http://127.0.0.1:%d.evil.example" % host.port}, 403),
                ("foreign referer, no origin", {"Referer": "http://evil.example/attack.html"}, 403),
                ("own origin", {"Origin": own}, 200),
                ("own origin, loopback name", {"Origin": "http://localhost:%d" % host.port}, 200),
                ("own referer, no origin", {"Referer": own + "/_admin/prefs?x=1"}, 200),
                ("neither header", {}, 200),
            ]
            for number, (name, headers, status) in enumerate(rows):
                with self.subTest(name):
                    color = "c%d" % number
                    before = shown_color(host)
                    answer = host.post_form("/_admin/prefs", [("color", color)], auth=AUTH, headers=headers)
                    self.assertEqual(answer.status, status)
                    self.assertEqual(shown_color(host), color if status == 200 else before)

    def test_safe_methods_and_the_action_are_not_refused(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES, password=PASSWORD) as host:
            foreign = {"Origin": "http://evil.example", "Referer": "http://evil.example/"}
            self.assertEqual(host.get("/_admin/prefs", auth=AUTH, headers=foreign).status, 200)
            self.assertEqual(host.post_form("/deep/ProbeReport", [("note", "n")]).text, "noted n")

    def test_curl_as_the_browser_and_as_a_script(self):
        curl = shutil.which("curl")
        if curl is None:
            self.skipTest("curl is not installed (scripts/packages/devhost.txt lists it)")
        with RunningHost(module=PROBE_MODULE, pages=PAGES, password=PASSWORD) as host:
            url = "http://127.0.0.1:%d/_admin/prefs" % host.port

            def post(color, *headers):
                command = [curl, "-s", "-o", "/dev/null", "-w", "%{http_code}", "-u", "admin:" + PASSWORD,
                           "-d", "color=" + color, url]
                for header in headers:
                    command[1:1] = ["-H", header]
                return subprocess.run(command, capture_output=True, text=True, timeout=30).stdout

            self.assertEqual(post("forged", "Origin: http://evil.example"), "403")
            self.assertEqual(shown_color(host), "unset")
            self.assertEqual(post("scripted"), "200")
            self.assertEqual(shown_color(host), "scripted")


# What a trickling client sends first, and then again and again: a head one header line
# at a time, or a whole head and then its body a byte (or a chunk) at a time.
HEAD_LINES = (b"GET /i.html HTTP/1.1\r\nHost: 127.0.0.1\r\n", lambda line: b"X-Slow-%d: 1\r\n" % line)
BODY_BYTES = (b"POST /i.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              b"Content-Length: 1000000\r\n\r\na=", lambda line: b"b")
BODY_CHUNKS = (b"POST /i.html HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               b"Transfer-Encoding: chunked\r\n\r\n2\r\na=\r\n", lambda line: b"1\r\nb\r\n")


class Trickler:
    """Connections that send a request slowly, as a slow client (or an attacker holding the
    host's threads) does."""

    def __init__(self, port, count, interval, sends=HEAD_LINES):
        self.sockets = []
        start, self.more = sends
        for _ in range(count):
            connection = socket.create_connection(("127.0.0.1", port), timeout=60)
            connection.sendall(start)
            self.sockets.append(connection)
        self.interval = interval
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        line = 0
        while not self.stopped.wait(self.interval):
            line += 1
            for connection in self.sockets:
                try:
                    connection.sendall(self.more(line))
                except OSError:
                    pass

    def stop(self):
        self.stopped.set()
        self.thread.join()
        for connection in self.sockets:
            connection.close()


def answer_of(connection):
    """What the host sent before it closed the connection (empty when it sent nothing)."""
    received = b""
    while True:
        try:
            chunk = connection.recv(4096)
        except ConnectionResetError:  # lines the trickler sent after the host closed
            return received
        if not chunk:
            return received
        received += chunk


class SlowClientsTest(unittest.TestCase):
    def test_slow_clients_do_not_stall_other_clients(self):
        # More trickling clients than the host has request threads (32).
        rows = [("heads", HEAD_LINES), ("bodies by length", BODY_BYTES), ("chunked bodies", BODY_CHUNKS)]
        for name, sends in rows:
            with self.subTest(name), RunningHost(module=PROBE_MODULE, pages=PAGES) as host:
                slow = Trickler(host.port, 40, 2.0, sends)
                try:
                    time.sleep(1)
                    started = time.monotonic()
                    connection = socket.create_connection(("127.0.0.1", host.port), timeout=10)
                    connection.sendall(b"GET /i.html HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
                    answer = answer_of(connection)
                    connection.close()
                    self.assertTrue(answer.startswith(b"HTTP/1.1 200"), answer[:60])
                    self.assertLess(time.monotonic() - started, 10)
                finally:
                    slow.stop()

    def test_a_head_that_never_ends_is_cut_off(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES) as host:
            slow = Trickler(host.port, 1, 0.5)
            try:
                started = time.monotonic()
                answer = answer_of(slow.sockets[0])
                self.assertTrue(answer.startswith(b"HTTP/1.1 408"), answer[:60])
                self.assertLess(time.monotonic() - started, 40)
            finally:
                slow.stop()

    def test_oversized_heads_are_refused(self):
        line = b"X-Long: " + b"a" * (70 * 1024) + b"\r\n"
        rows = [("a whole head too long", b"GET /i.html HTTP/1.1\r\n" + line + b"\r\n"),
                ("a head that grows without end", b"GET /i.html HTTP/1.1\r\n" + line)]
        with RunningHost(module=PROBE_MODULE, pages=PAGES) as host:
            for name, head in rows:
                with self.subTest(name):
                    connection = socket.create_connection(("127.0.0.1", host.port), timeout=30)
                    connection.sendall(head)
                    answer = answer_of(connection)
                    connection.close()
                    self.assertTrue(answer.startswith(b"HTTP/1.1 431"), answer[:60])

    def test_connections_from_one_address_are_bounded(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES) as host:
            held = []
            try:
                refused = None
                for _ in range(1000):
                    connection = socket.create_connection(("127.0.0.1", host.port), timeout=30)
                    held.append(connection)
                    connection.settimeout(0.05)
                    try:
                        refused = connection.recv(4096)
                        break
                    except socket.timeout:
                        connection.settimeout(30)
                self.assertIsNotNone(refused, "the host took 1000 idle connections from one address")
                self.assertTrue(refused.startswith(b"HTTP/1.1 503"), refused[:60])
                self.assertGreaterEqual(len(held), 40)
            finally:
                for connection in held:
                    connection.close()
            # The places free up as the idle connections close.
            for _ in range(100):
                try:
                    if host.get("/i.html").status == 200:
                        break
                except OSError:
                    pass
                time.sleep(0.1)
            self.assertEqual(host.get("/i.html").status, 200)


class PasswordGuessingTest(unittest.TestCase):
    def test_repeated_wrong_passwords_slow_the_client_down(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES, password=PASSWORD) as host:
            answers = []
            for _ in range(40):
                answers.append(host.get("/_admin/prefs", auth=("admin", "guess")))
                if answers[-1].status == 429:
                    break
            self.assertEqual(answers[-1].status, 429, [a.status for a in answers])
            self.assertTrue(all(a.status == 401 for a in answers[:-1]))
            self.assertGreaterEqual(len(answers), 10, "a few mistakes are allowed")
            wait = int(answers[-1].header("retry-after"))
            self.assertGreaterEqual(wait, 1)
            self.assertIn("Too many wrong passwords", answers[-1].text)
            # Without credentials the client is still asked for them.
            self.assertEqual(host.get("/_admin/prefs").status, 401)
            time.sleep(wait + 0.5)
            self.assertEqual(host.get("/_admin/prefs", auth=AUTH).status, 200)
            # The right password forgives the mistakes.
            self.assertEqual(host.get("/_admin/prefs", auth=("admin", "guess")).status, 401)


if __name__ == "__main__":
    unittest.main(verbosity=2)
