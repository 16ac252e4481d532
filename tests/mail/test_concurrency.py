"""Many messages at once: 200 to the aiosmtpd sink are each delivered once and none is
stored; 200 to a refusing server are each stored under a file name of their own and
reported once; never both, never neither, and never more delivery threads than the
pool holds. 200 waiting on a server that never answers are all cut short at once when
the mail threads are stopped as unloading stops them, and stay on disk."""

import os
import re
import unittest

from mail_case import MailCase
from mail_peers import (FaultServer, ReportReceiver, Silent, SmtpSink, StopReading, UnansweredServer, free_port,
                        token_is_valid)

COUNT = 200
# The pool's threads, and the others the driver may run beside them: its main thread,
# the C library's resolver threads (glibc starts up to 20 for background lookups, here of
# this machine's own name for HELO) and one more a sanitizer may start. Unbounded, the
# 200 messages would take 200 threads.
DELIVERY_THREADS = 16
OTHER_THREADS = 1 + 20 + 1


class Concurrency(MailCase):
    def test_all_delivered_once(self):
        with SmtpSink() as sink, ReportReceiver() as receiver:
            self.send(sink.address, receiver.address, count=COUNT, timeout_ms=30000)
            subjects = sorted(data.split(b"Subject: ")[1].split(b"\r\n")[0] for _, _, data in sink.messages())
            self.assertEqual(receiver.received(), [])
        self.assertEqual(subjects, sorted(b"Fault test #%d" % i for i in range(COUNT)))
        self.assertEqual(self.stored_files(), [])
        self.assertLessEqual(self.peak_threads, DELIVERY_THREADS + OTHER_THREADS)

    def test_all_stored_and_reported_once(self):
        with ReportReceiver() as receiver:
            # A report is tried again when its answer is late, so the wait must outlast a
            # busy receiver for each report to arrive once.
            self.send("127.0.0.1:%d" % free_port(), receiver.address, count=COUNT, timeout_ms=30000)
            self.check_stored_and_reported(receiver.received())

    def test_stop_cuts_every_wait_short(self):
        # Every wait would last a minute; stopping the threads as unloading does cuts
        # each at once, whether it waits for a reply, a connection or room to send, and
        # every message stays in the outbox for the next start, none taken for failed.
        blob = os.path.join(self.log_folder, "blob.bin")
        with open(blob, "wb") as out:
            out.write(os.urandom(4 << 20))
        rows = [
            ("waiting for replies", lambda: FaultServer({"greeting": Silent()}), COUNT, []),
            ("waiting for connections", UnansweredServer, COUNT, []),
            ("waiting to send", lambda: FaultServer({"END": StopReading()}), 20, ["--attach", "blob.bin=" + blob]),
        ]
        for name, make_server, count, extra in rows:
            with self.subTest(name):
                self.setUp()
                with make_server() as server, ReportReceiver() as receiver:
                    if getattr(server, "full", True) is False:
                        self.skipTest("this system answers every connect")
                    done = self.send(server.address, receiver.address, "--stop-after-ms", "1500",
                                     "--wait-ms", "10000", *extra, count=count, timeout_ms=60000,
                                     expect_ok=False)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    self.assertIn("all ended", done.stdout, name)
                    took = int(re.search(r"stopped in (\d+) ms", done.stdout).group(1))
                    self.assertLess(took, 10000, name)
                    print("%s: %d messages, the mail threads stopped in %d ms" % (name, count, took))
                    self.assertEqual(receiver.received(), [], name)
                self.assertEqual(len(self.waiting()), count, name)
                self.assertEqual(self.stored_files(), [], name)
                self.assertLessEqual(self.peak_threads, DELIVERY_THREADS + OTHER_THREADS)

    def check_stored_and_reported(self, reports):
        files = self.stored_files()
        self.assertEqual(len(files), COUNT)
        self.assertEqual(sorted(dict(fields)["MessageID"] for _, fields in reports), files)
        self.assertTrue(all(token_is_valid(fields, self.log_folder) for _, fields in reports))
        subjects = sorted(self.read_stored(name).split(b"Subject: ")[1].split(b"\r\n")[0] for name in files)
        self.assertEqual(subjects, sorted(b"Fault test #%d" % i for i in range(COUNT)))
        self.assertLessEqual(self.peak_threads, DELIVERY_THREADS + OTHER_THREADS)


if __name__ == "__main__":
    unittest.main()
