"""Many messages at once: 200 to the aiosmtpd sink are each delivered once; 200 to a
refusing server are each stored under a file name of their own and reported once;
never both, never neither, and never more delivery threads than the pool holds."""

import unittest

from mail_case import MailCase
from mail_peers import ReportReceiver, SmtpSink, free_port, token_is_valid

COUNT = 200
# The pool's threads, and the driver's own main thread with a margin for the system's.
DELIVERY_THREADS = 16
OTHER_THREADS = 4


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
            reports = receiver.received()
        files = self.stored_files()
        self.assertEqual(len(files), COUNT)
        self.assertEqual(sorted(dict(fields)["MessageID"] for _, fields in reports), files)
        self.assertTrue(all(token_is_valid(fields, self.log_folder) for _, fields in reports))
        subjects = sorted(self.read_stored(name).split(b"Subject: ")[1].split(b"\r\n")[0] for name in files)
        self.assertEqual(subjects, sorted(b"Fault test #%d" % i for i in range(COUNT)))
        self.assertLessEqual(self.peak_threads, DELIVERY_THREADS + OTHER_THREADS)


if __name__ == "__main__":
    unittest.main()
