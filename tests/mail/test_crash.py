"""A server process killed (SIGKILL, as a crash or a power cut ends it) while messages
wait on a mail server that does not answer: a new process of the module on the same
folders, with the mail server working again, delivers every one of them. A second
copy of one is allowed (a server may have taken the data just before the end), a loss
is not."""

import os
import signal
import unittest

from mail_case import MailCase, RECIPIENT, SENDER
from mail_peers import NORMAL_SCRIPT, FaultServer, ReportReceiver, Silent, run_driver, start_driver

COUNT = 20


class Crash(MailCase):
    def test_messages_waiting_at_a_kill_arrive_after_a_restart(self):
        with FaultServer({"greeting": Silent()}) as server, ReportReceiver() as receiver:
            timings = ["--reply-timeout-ms", "30000", "--retry-pause-ms", "100"]
            killed = start_driver("--server", server.address, "--from", SENDER, "--to", RECIPIENT,
                                  "--subject", "Crash", "--message", "Hello", "--log-folder", self.log_folder,
                                  "--report", receiver.address, "--count", str(COUNT), "--hold", *timings)
            self.assertEqual(killed.stdout.readline().strip(), "queued %d" % COUNT)
            self.assertEqual(len(self.waiting()), COUNT)
            os.kill(killed.pid, signal.SIGKILL)
            killed.communicate()
            self.assertEqual(killed.returncode, -signal.SIGKILL)

            server.script["greeting"] = NORMAL_SCRIPT["greeting"]
            restarted = run_driver("--resume", "--log-folder", self.log_folder, *timings)
            self.assertEqual(restarted.returncode, 0, restarted.stdout + restarted.stderr)
            subjects = {data.split(b"Subject: ")[1].split(b"\r\n")[0] for data in server.deliveries()}
            self.assertEqual(subjects, {b"Crash #%d" % i for i in range(COUNT)})
            self.assertEqual(receiver.received(), [])
        self.assertEqual(self.waiting(), [])
        self.assertEqual(self.stored_files(), [])


if __name__ == "__main__":
    unittest.main()
