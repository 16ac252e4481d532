"""Shared set-up of the mail tests: a fresh log folder per test and a helper that
sends through the mail driver with timings short enough for tests."""

import os
import shutil
import tempfile
import unittest

from mail_peers import run_driver_counting_threads

SENDER = "sender@example.test"
RECIPIENT = "rcpt@example.test"


class MailCase(unittest.TestCase):
    def setUp(self):
        self.log_folder = tempfile.mkdtemp(prefix="quillet-mail-")
        self.addCleanup(shutil.rmtree, self.log_folder, True)

    def send(self, server, report, *extra, count=1, timeout_ms=2000, expect_ok=True):
        """Sends count messages; timeout_ms bounds each lookup, connect, send and reply
        wait (extra options may set one of them apart)."""
        args = ["--server", server, "--from", SENDER, "--to", RECIPIENT,
                "--subject", "Fault test", "--message", "Hello\r\n.dot line\r\nBye",
                "--log-folder", self.log_folder, "--report", report,
                "--connect-timeout-ms", str(timeout_ms), "--send-timeout-ms", str(timeout_ms),
                "--reply-timeout-ms", str(timeout_ms), "--retry-pause-ms", "100",
                "--count", str(count), *extra]
        done, self.peak_threads = run_driver_counting_threads(*args)
        if expect_ok:
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            # Every message is settled: delivered, or stored in the log folder.
            self.assertEqual(self.waiting(), [])
        return done

    def waiting(self):
        """The messages waiting in the outbox of the log folder."""
        outbox = os.path.join(self.log_folder, "outbox")
        if not os.path.isdir(outbox):
            return []
        return sorted(name for name in os.listdir(outbox) if name.endswith(".out"))

    def stored_files(self):
        return sorted(name for name in os.listdir(self.log_folder) if name.startswith("msg"))

    def read_stored(self, name):
        with open(os.path.join(self.log_folder, name), "rb") as stored:
            return stored.read()
