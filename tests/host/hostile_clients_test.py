"""The development host against hostile visitors: clients that hold connections open by
sending their request head slowly, and too many connections from one address."""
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


class Trickler:
    """Connections that send a request head one header line at a time, as a slow client (or
    an attacker holding the host's threads) does."""

    def __init__(self, port, count, interval):
        self.sockets = []
        for _ in range(count):
            connection = socket.create_connection(("127.0.0.1", port), timeout=60)
            connection.sendall(b"GET /i.html HTTP/1.1\r\nHost: 127.0.0.1\r\n")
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
                    connection.sendall(b"X-Slow-%d: 1\r\n" % line)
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
    def test_slow_heads_do_not_stall_other_clients(self):
        with RunningHost(module=PROBE_MODULE, pages=PAGES) as host:
            slow = Trickler(host.port, 40, 2.0)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
