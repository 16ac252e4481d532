"""The fault matrix: each row scripts one misbehaving SMTP server (or report server)
and checks that the message ends either delivered exactly once, or stored as a file
and reported once with the right "Info" and a valid token, never both and never
neither; and that the server never read a line that is no command (the message text
goes out only after a 354)."""

import os
import unittest

from mail_case import MailCase, RECIPIENT, SENDER
from mail_peers import (Close, CloseDuringData, Drip, FaultServer, ReportReceiver, ResetDuringData,
                        Silent, SmtpSink, Split, StopReading, UnansweredServer, free_port, token_is_valid)

DELIVERED = None

# (row name, script of the fault server, expected Info; {addr} is host:port)
ROWS = [
    ("greeting 421", {"greeting": "421 busy\r\n"}, "421- Service Not Available"),
    ("greeting neither 220 nor in the table", {"greeting": "200 odd\r\n"}, "200- odd"),
    ("greeting 530", {"greeting": "530 auth first\r\n"}, "530- auth first"),
    ("closed before the greeting", {"greeting": Close()}, "Connection lost ({addr})"),
    ("silent server", {"greeting": Silent()}, "No reply from server ({addr})"),
    ("HELO 501", {"HELO": "501 bad name\r\n"}, "501- Syntax Error In Arguments"),
    ("HELO 421", {"HELO": "421 closing\r\n"}, "421- Service Not Available"),
    ("MAIL 451", {"MAIL": "451 try later\r\n"}, "451- Local Processing Error"),
    ("MAIL 530", {"MAIL": "530 5.7.0 Authentication required\r\n"}, "530- 5.7.0 Authentication required"),
    ("MAIL 552", {"MAIL": "552 too big\r\n"}, "552- Insufficient System Storage"),
    ("RCPT 550", {"RCPT": "550 no such user\r\n"}, "550- Mailbox Unavailable"),
    ("RCPT 452", {"RCPT": "452 full\r\n"}, "452- Insufficient System Storage"),
    ("RCPT 455 not in the table", {"RCPT": "455 cannot now\r\n"}, "455- cannot now"),
    ("DATA 554", {"DATA": "554 no thanks\r\n"}, "554- Transaction Failed"),
    ("DATA 530", {"DATA": "530 auth\r\n"}, "530- auth"),
    ("closed at DATA", {"DATA": Close()}, "Connection lost ({addr})"),
    ("closed during the data", {"END": CloseDuringData()}, "Connection lost ({addr})"),
    ("end of data 552", {"END": "552 over quota\r\n"}, "552- Insufficient System Storage"),
    ("end of data 450", {"END": "450 greylisted\r\n"}, "450- Mailbox Unavailable"),
    ("end of data 530", {"END": "530 auth\r\n"}, "530- auth"),
    ("no reply to the data", {"END": Silent()}, "No reply from server ({addr})"),
    ("reply dripped a byte at a time", {"greeting": Drip("220 slow\r\n"), "END": Drip("250 ok\r\n")}, DELIVERED),
    ("multi-line reply split across reads",
     {"HELO": Split("250-fault.test\r\n250-SIZE 100\r\n", "250 HELP\r\n")}, DELIVERED),
    ("greeting split across reads", {"greeting": Split("220-first\r\n", "220 second\r\n")}, DELIVERED),
    ("QUIT refused after delivery", {"QUIT": "421 bye anyway\r\n"}, DELIVERED),
    # Replies that cannot be read, or that are not the one asked for.
    ("silent after MAIL", {"MAIL": Silent()}, "No reply from server ({addr})"),
    ("greeting with a codeless line first", {"greeting": "hello\r\n220 ok\r\n"},
     "Reply without a code from server ({addr})"),
    ("greeting with a codeless line inside", {"greeting": "220-hi\r\nbanner\r\n220 ok\r\n"},
     "Reply without a code from server ({addr})"),
    ("greeting followed by a codeless line", {"greeting": "220 ok\r\nbanner\r\n"},
     "Unrequested reply from server ({addr})"),
    ("greeting of a megabyte without a line end", {"greeting": "220 " + "x" * (1 << 20)},
     "Reply line too long from server ({addr})"),
    ("HELO reply with mixed codes", {"HELO": "250-ok\r\n554 no\r\n"}, "Reply with mixed codes from server ({addr})"),
    ("RCPT answered twice", {"RCPT": "250 ok\r\n250 ok\r\n"}, "Unrequested reply from server ({addr})"),
    ("HELO answered 354", {"HELO": "354 go ahead\r\n"}, "354- go ahead"),
    ("DATA answered 250", {"DATA": "250 ok\r\n"}, "250- ok"),
    ("end of data answered 354", {"END": "354 again\r\n"}, "354- again"),
    ("end of data answered without a code", {"END": "queued\r\n"}, "Reply without a code from server ({addr})"),
    ("end of data 250 then 554", {"END": "250-ok\r\n554 no\r\n"}, "Reply with mixed codes from server ({addr})"),
]

# Every code of the classic failure table, refusing the recipient.
FAILURE_TABLE = [
    (421, "Service Not Available"), (450, "Mailbox Unavailable"), (451, "Local Processing Error"),
    (452, "Insufficient System Storage"), (500, "Unrecognized Command"), (501, "Syntax Error In Arguments"),
    (502, "Command Not Implemented"), (503, "Bad Command Sequence"), (504, "Command Parameter Not Implemented"),
    (550, "Mailbox Unavailable"), (551, "User Not Local"), (552, "Insufficient System Storage"),
    (553, "Mailbox Name Syntax Error"), (554, "Transaction Failed"),
]
ROWS += [("RCPT %d" % code, {"RCPT": "%d refused\r\n" % code}, "%d- %s" % (code, text))
         for code, text in FAILURE_TABLE]


class FaultMatrix(MailCase):
    def check_row(self, name, script, expected):
        with FaultServer(script) as server, ReportReceiver() as receiver:
            self.send(server.address, receiver.address)
            files = self.stored_files()
            reports = receiver.received()
            self.assertEqual(server.stray_lines(), [], name)
            if expected is DELIVERED:
                self.assertEqual(len(server.deliveries()), 1, name)
                self.assertEqual(files, [], name)
                self.assertEqual(reports, [], name)
                return
            self.assertEqual(server.deliveries(), [], name)
            self.check_failure(name, files, reports, expected.format(addr=server.address))

    def check_failure(self, name, files, reports, info):
        self.assertEqual(len(files), 1, name)
        self.assertEqual(len(reports), 1, name)
        path, fields = reports[0]
        self.assertEqual(path, "/site/SendMail", name)
        values = dict(fields)
        self.assertEqual([field for field, _ in fields],
                         ["MessageID", "Status", "SMTPServer", "From", "ReplyTo", "To", "CC", "BCC",
                          "Subject", "Info", "Token"], name)
        self.assertEqual(values["MessageID"], files[0], name)
        self.assertEqual(values["Status"], "F", name)
        self.assertEqual(values["From"], SENDER, name)
        self.assertEqual(values["To"], RECIPIENT, name)
        self.assertEqual(values["Info"], info, name)
        self.assertTrue(token_is_valid(fields, self.log_folder), name)
        stored = self.read_stored(files[0])
        self.assertTrue(stored.endswith(b"\r\n.\r\n\r\n"), name)
        self.assertIn(b"\r\n..dot line\r\n", stored, name)

    def test_rows(self):
        for name, script, expected in ROWS:
            with self.subTest(name):
                self.setUp()
                self.check_row(name, script, expected)

    def test_reset_under_a_large_message_is_stored(self):
        # The server resets the connection while megabytes are still being written: the
        # write fails (the platform's network test shows it raises no SIGPIPE), the
        # sender lives on and the message is stored.
        blob = os.path.join(self.log_folder, "blob.bin")
        with open(blob, "wb") as out:
            out.write(os.urandom(4 << 20))
        with FaultServer({"END": ResetDuringData()}) as server, ReportReceiver() as receiver:
            done = self.send(server.address, receiver.address, "--attach", "blob.bin=" + blob)
            self.assertIn("started 1 of 1, all ended", done.stdout)
            (_, fields), = receiver.received()
            self.assertEqual(dict(fields)["Info"], "Connection lost (%s)" % server.address)

    def test_server_that_stops_reading_is_stored(self):
        # The server answers DATA with 354 and reads nothing of a message of several
        # megabytes: the send stalls, ends at the send limit, and the message is kept.
        blob = os.path.join(self.log_folder, "blob.bin")
        with open(blob, "wb") as out:
            out.write(os.urandom(8 << 20))
        with FaultServer({"END": StopReading()}) as server, ReportReceiver() as receiver:
            self.send(server.address, receiver.address, "--attach", "blob.bin=" + blob, "--send-timeout-ms", "500")
            self.assertEqual(server.deliveries(), [])
            self.check_failure("stops reading", self.stored_files(), receiver.received(),
                               "Server stopped reading (%s)" % server.address)

    def test_server_that_never_accepts_the_connection(self):
        with UnansweredServer() as server, ReportReceiver() as receiver:
            if not server.full:
                self.skipTest("this system answers every connect")
            self.send(server.address, receiver.address, "--connect-timeout-ms", "500")
            self.check_failure("unanswered", self.stored_files(), receiver.received(),
                               "Unable to connect to server (%s)" % server.address)

    def test_refused_connection(self):
        address = "127.0.0.1:%d" % free_port()
        with ReportReceiver() as receiver:
            self.send(address, receiver.address)
            self.check_failure("refused", self.stored_files(), receiver.received(),
                               "Unable to connect to server (%s)" % address)

    def test_unusable_server_name(self):
        # A port that is no number fails before any name lookup reaches the network.
        with ReportReceiver() as receiver:
            self.send("127.0.0.1:smtp", receiver.address)
            self.check_failure("unusable name", self.stored_files(), receiver.received(),
                               "DNS lookup failed (127.0.0.1:smtp)")


NOT_STORED = " [the message could not be stored in the log folder]"


class StoreFaults(MailCase):
    """A failure that cannot be stored is reported all the same, its Info saying so."""

    def test_new_message_in_a_folder_that_cannot_be_made(self):
        self.log_folder = os.path.join(self.log_folder, "missing", "log")
        address = "127.0.0.1:%d" % free_port()
        with ReportReceiver() as receiver:
            self.send(address, receiver.address)
            (_, fields), = receiver.received()
        values = dict(fields)
        self.assertEqual(values["Info"], "Unable to connect to server (%s)%s" % (address, NOT_STORED))
        self.assertRegex(values["MessageID"], r"^msg\d+$")
        # Without a folder there is no secret either: the token is empty.
        self.assertEqual(values["Token"], "")

    def test_resend_that_cannot_wait_in_the_outbox_is_refused(self):
        # The stored file's name fits the longest path the system takes; its outbox file
        # (in "outbox", with ".out") does not. Only the outbox file keeps two resends of
        # one message apart, so the resend is refused and its file left as it was.
        name = "msg" + "1" * 25
        folder = self.log_folder
        room = 4095 - len("/" + name)
        while len(folder) < room - 255:
            folder = os.path.join(folder, "d" * 200)
        folder = os.path.join(folder, "e" * (room - len(folder) - 1))
        os.makedirs(folder)
        self.log_folder = folder
        with open(os.path.join(folder, name), "wb") as stored:
            stored.write(b"Subject: old\r\n\r\n\r\nHello\r\n.\r\n\r\n")
        with SmtpSink() as sink, ReportReceiver() as receiver:
            done = self.send(sink.address, receiver.address, "--resend", name, expect_ok=False)
            self.assertIn("queued 0", done.stdout)
            self.assertEqual(sink.messages(), [])
            self.assertEqual(receiver.received(), [])
        self.assertEqual(self.read_stored(name), b"Subject: old\r\n\r\n\r\nHello\r\n.\r\n\r\n")


class ReportFaults(MailCase):
    """The status report reaches its own server through redirects and retries, and no
    other server."""

    def refuse_and_report(self, receiver):
        self.send("127.0.0.1:%d" % free_port(), receiver.address)
        return receiver.received()

    def test_redirect_is_followed(self):
        with ReportReceiver(redirects=1) as receiver:
            reports = self.refuse_and_report(receiver)
            self.assertEqual([path for path, _ in reports], ["/moved/site/SendMail"])

    def test_redirect_to_another_server_is_not_followed(self):
        with ReportReceiver() as elsewhere:
            for target in (elsewhere.address, elsewhere.address.replace("127.0.0.1", "localhost")):
                with self.subTest(target), ReportReceiver(redirects=1, redirect_to=target) as receiver:
                    # The redirect is no 2xx answer: the report is posted again to its own
                    # address, which takes it.
                    reports = self.refuse_and_report(receiver)
                    self.assertEqual([path for path, _ in reports], ["/site/SendMail"])
                    self.assertEqual(receiver.requests, 2)
            self.assertEqual(elsewhere.requests, 0)

    def test_redirect_loop_ends(self):
        with ReportReceiver(loop=True) as receiver:
            reports = self.refuse_and_report(receiver)
            self.assertEqual(reports, [])
            # Each of the five attempts makes one request and follows five redirects,
            # then gives up: a redirect is no 2xx answer.
            self.assertEqual(receiver.requests, 5 * 6)

    def test_server_errors_are_retried(self):
        with ReportReceiver(failures=2) as receiver:
            reports = self.refuse_and_report(receiver)
            self.assertEqual(len(reports), 1)
            self.assertEqual(receiver.requests, 3)
            self.assertTrue(token_is_valid(reports[0][1], self.log_folder))

    def test_unreachable_report_is_given_up(self):
        self.send("127.0.0.1:%d" % free_port(), "http://127.0.0.1:%d/site/SendMail" % free_port())
        self.assertEqual(len(self.stored_files()), 1)


if __name__ == "__main__":
    unittest.main()
