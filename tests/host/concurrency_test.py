"""50 clients at once for 10 seconds on the example pages: every answer is the one a
single client gets, nothing fails, and the host ends cleanly (under the asan preset that
includes the leak check at exit)."""
import threading
import time
import unittest

from host_fixture import RunningHost

CLIENTS = 50
SECONDS = 10


class ConcurrencyTest(unittest.TestCase):
    def test_many_clients_at_once(self):
        with RunningHost(password="load") as host:
            fields = [("name", "Ada Lovelace"), ("age", "36"), ("email", "ada@example.org"),
                      ("birthday", "12-10-1815"), ("topic", "engines")]
            requests = [
                lambda: host.get("/"),
                lambda: host.get("/form.html"),
                lambda: host.post_form("/form-result.html", fields),
                lambda: host.post_multipart("/form-result.html", fields),
                lambda: host.get("/path-arguments.html?color=teal&size=M&size=L"),
                lambda: host.get("/buttons.html?choice=Plain+submit"),
                lambda: host.get("/pgp.html"),
                lambda: host.get("/_admin/failed-mail.html", auth=("admin", "load")),
                lambda: host.get("/style.css"),
            ]
            expected = [(answer.status, answer.body) for answer in (r() for r in requests)]
            # kriPGP salts every message, so its page differs from one answer to the next.
            varying = {6}
            failures = []
            counts = [0] * CLIENTS
            deadline = time.monotonic() + SECONDS

            def client(number):
                index = number
                while time.monotonic() < deadline:
                    which = index % len(requests)
                    index += 1
                    try:
                        response = requests[which]()
                    except Exception as error:  # a refused or broken connection is a failure too
                        failures.append("request %d: %r" % (which, error))
                        return
                    status, body = expected[which]
                    if response.status != status or (which not in varying and response.body != body):
                        failures.append("request %d answered %d" % (which, response.status))
                        return
                    counts[number] += 1

            threads = [threading.Thread(target=client, args=(n,)) for n in range(CLIENTS)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            self.assertEqual(failures, [])
            self.assertTrue(all(counts), "every client was answered")
            print("%d requests from %d clients in %d s" % (sum(counts), CLIENTS, SECONDS))


if __name__ == "__main__":
    unittest.main(verbosity=2)
