"""Delivery to a real SMTP server (aiosmtpd): the message arrives with its headers,
body and attachments intact, as Python's email package reads it; a failed message is
resent from its stored file exactly as it was composed."""

import email
import email.policy
import os
import re
import unittest

from mail_case import MailCase, RECIPIENT, SENDER
from mail_peers import ReportReceiver, SmtpSink, free_port, run_driver, token_is_valid

BODY = "First line\r\n.starts with a dot\r\n.\r\nLast line"


def parse(data):
    return email.message_from_bytes(data, policy=email.policy.compat32)


class RealSmtp(MailCase):
    def test_message_with_attachments_arrives_intact(self):
        binary = os.urandom(100 * 1024) + b"\x00\r\n.\r\n"
        path = os.path.join(self.log_folder, "blob.bin")
        with open(path, "wb") as blob:
            blob.write(binary)
        with SmtpSink() as sink, ReportReceiver() as receiver:
            self.send(sink.address, receiver.address,
                      "--cc", "copy@example.test", "--bcc", "hidden@example.test",
                      "--reply-to", "answers@example.test", "--message", BODY,
                      "--attach", "blob.bin=" + path, "--attach-text", "plain words",
                      "--gmt-offset", "5.5")
            messages = sink.messages()
            self.assertEqual(receiver.received(), [])
        self.assertEqual(len(messages), 1)
        mail_from, rcpt_tos, data = messages[0]
        self.assertEqual(mail_from, SENDER)
        self.assertEqual(rcpt_tos, [RECIPIENT, "copy@example.test", "hidden@example.test"])
        message = parse(data)
        self.assertEqual(message["Subject"], "Fault test")
        self.assertEqual(message["From"], SENDER)
        self.assertEqual(message["To"], RECIPIENT)
        self.assertEqual(message["CC"], "copy@example.test")
        self.assertEqual(message["Reply-To"], "answers@example.test")
        self.assertIsNone(message["BCC"])
        self.assertRegex(message["Date"], r"^[A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d \+0530$")
        self.assertTrue(message.is_multipart())
        text, blob, words = message.get_payload()
        self.assertEqual(text.get_payload(), BODY + "\r\n")
        self.assertEqual(blob.get_filename(), "blob.bin")
        self.assertEqual(blob.get_payload(decode=True), binary)
        self.assertEqual(words.get_payload(decode=True), b"plain words")
        self.assertEqual(self.stored_files(), [])

    def test_plain_message_keeps_its_dot_lines(self):
        with SmtpSink() as sink, ReportReceiver() as receiver:
            self.send(sink.address, receiver.address, "--message", BODY)
            (_, _, data), = sink.messages()
        message = parse(data)
        self.assertFalse(message.is_multipart())
        self.assertEqual(message.get_payload(), "\r\n" + BODY + "\r\n")

    def test_failed_message_is_resent_as_composed(self):
        with ReportReceiver() as receiver:
            self.send("127.0.0.1:%d" % free_port(), receiver.address, "--message", BODY,
                      "--attach-text", "kept")
            name, = self.stored_files()
            first = self.read_stored(name)
            with SmtpSink() as sink:
                self.send(sink.address, receiver.address, "--resend", name)
                (_, rcpt_tos, data), = sink.messages()
            reports = receiver.received()
        self.assertEqual(self.stored_files(), [])
        self.assertEqual(rcpt_tos, [RECIPIENT])
        self.assertEqual(len(reports), 2)
        resent = reports[1][1]
        self.assertEqual([field for field, _ in resent], ["MessageID", "Status", "Token"])
        self.assertEqual(dict(resent)["MessageID"], name)
        self.assertEqual(dict(resent)["Status"], "S")
        self.assertTrue(token_is_valid(resent, self.log_folder))
        # Everything after the Date line is as first stored, stuffing undone once by
        # the server: nothing grew a dot.
        without_date = lambda raw: re.sub(rb"Date: [^\r]*\r\n", b"", raw)
        self.assertEqual(without_date(data) + b".\r\n\r\n", without_date(first).replace(b"\r\n..", b"\r\n."))
        text, words = parse(data).get_payload()
        self.assertEqual(text.get_payload(), BODY + "\r\n")
        self.assertEqual(words.get_payload(decode=True), b"kept")

    def test_failed_resend_rewrites_its_file(self):
        with ReportReceiver() as receiver:
            refused = "127.0.0.1:%d" % free_port()
            self.send(refused, receiver.address)
            name, = self.stored_files()
            first = self.read_stored(name)
            self.send(refused, receiver.address, "--resend", name, "--subject", "Edited")
            reports = receiver.received()
        self.assertEqual(self.stored_files(), [name])
        again = self.read_stored(name)
        self.assertIn(b"Subject: Edited\r\n", again)
        self.assertEqual(again.count(b"\r\n..dot line\r\n"), 1)
        self.assertEqual(again.split(b"\r\n\r\n", 1)[1], first.split(b"\r\n\r\n", 1)[1])
        self.assertEqual([dict(fields)["MessageID"] for _, fields in reports], [name, name])

    def test_resend_of_a_missing_file_sends_and_reports_nothing(self):
        # Reporting it as sent would remove its log record although nothing went out.
        with SmtpSink() as sink, ReportReceiver() as receiver:
            done = self.send(sink.address, receiver.address, "--resend", "msg123", expect_ok=False)
            self.assertIn("queued 0", done.stdout)
            self.assertEqual(sink.messages(), [])
            self.assertEqual(receiver.received(), [])
        self.assertEqual(self.waiting(), [])

    def test_line_breaks_in_header_values_are_refused(self):
        with SmtpSink() as sink, ReportReceiver() as receiver:
            for option in ("--subject", "--from", "--to", "--cc", "--bcc", "--reply-to"):
                with self.subTest(option):
                    done = self.send(sink.address, receiver.address, option, "x\r\nBcc: victim@example.test",
                                     expect_ok=False)
                    self.assertIn("started 0 of 1", done.stdout)
            self.assertEqual(sink.messages(), [])

    def test_thread_stack_is_large_enough(self):
        with SmtpSink() as sink, ReportReceiver() as receiver:
            done = run_driver("--measure-stack", "--server", sink.address, "--from", SENDER, "--to", RECIPIENT,
                              "--message", BODY, "--log-folder", self.log_folder, "--report", receiver.address)
            self.assertEqual(len(sink.messages()), 1)
        peak, size = map(int, re.match(r"stack (\d+) of (\d+)", done.stdout).groups())
        print("mail thread stack: %d of %d bytes used" % (peak, size))
        self.assertGreater(peak, 0)
        self.assertLess(peak, size * 3 // 4)


if __name__ == "__main__":
    unittest.main()
