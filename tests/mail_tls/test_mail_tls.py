"""Mail over TLS against real peers (smtp_driver runs the module's SMTP conversation):
aiosmtpd with STARTTLS, with TLS from the first byte and with logins; certificates of
a test CA made by the openssl command for each run; servers that refuse, downgrade or
break TLS on purpose. A wire tap between the driver and the server shows what crossed
the network in the clear: never the password, never the message before TLS."""

import base64
import email
import email.policy
import os
import re
import shutil
import tempfile
import unittest

from smtp_tls_peers import (DRIVER, HOST, ScriptedServer, StartTls, ThenPlain, ThenSilent,
                            TestAuthority, TlsSink, WireTap, driver_path, run_driver, server_context)

SENDER = "site@example.test"
RECIPIENT = "owner@example.test"
USER = "site"
BODY = "A message that must not travel in the clear"
EHLO_STARTTLS = "250-scripted\r\n250-STARTTLS\r\n250 8BITMIME\r\n"
DELIVERED = "delivered"


class MailTlsCase(unittest.TestCase):
    """One CA, its certificates and a password file for the whole class."""

    @classmethod
    def setUpClass(cls):
        if not DRIVER:
            raise unittest.SkipTest("QUILLET_SMTP_DRIVER is not set")
        cls.folder = tempfile.mkdtemp(prefix="quillet-mail-tls-")
        pki = TestAuthority(cls.folder)
        cls.ca = pki.ca
        cls.key = pki.key
        cls.good = pki.issue("good", "DNS:localhost,IP:127.0.0.1")
        cls.other_name = pki.issue("other_name", "DNS:other.example")
        cls.expired = pki.issue("expired", "DNS:localhost,IP:127.0.0.1", "20200101000000Z", "20200201000000Z")
        cls.password = "pw-" + os.urandom(9).hex()
        cls.password_file = os.path.join(cls.folder, "password")
        with open(cls.password_file, "w") as out:
            out.write(cls.password)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def send(self, form, *extra, ca=True):
        """Delivers BODY through the server form; returns (exit status, outcome)."""
        arguments = ["--server", form, "--from", SENDER, "--to", RECIPIENT, "--subject", "TLS test",
                     "--message", BODY, "--password-file", driver_path(self.password_file),
                     "--timeout-ms", "5000", *extra]
        if ca:
            arguments += ["--ca-file", driver_path(self.ca)]
        status, outcome, output = run_driver(*arguments)
        self.assert_secret_absent(output.encode(), "the driver's output")
        self.assertEqual(status == 0, outcome == DELIVERED, outcome)
        return outcome

    def secret_forms(self):
        """The password as it may cross the wire: itself, and inside AUTH's Base64."""
        secret = self.password.encode()
        forms = [secret, base64.b64encode(secret), base64.b64encode(b"\0" + USER.encode() + b"\0" + secret)]
        return forms

    def assert_secret_absent(self, data, where):
        for form in self.secret_forms():
            self.assertNotIn(form, data, "the password is in " + where)

    def sink(self, cert=None, users=None, **options):
        users = {USER: self.password} if users is None else users
        return TlsSink(cert or self.good, self.key, users=users, **options)


class Security(MailTlsCase):
    def test_starttls_required_is_delivered_under_tls(self):
        with self.sink() as sink, WireTap(sink.port) as tap:
            outcome = self.send("smtp://%s@%s:%d" % (USER, HOST, tap.port))
            messages = sink.messages()
            wire = tap.sent()
        self.assertEqual(outcome, DELIVERED)
        self.assertEqual(len(messages), 1)
        self.assertTrue(messages[0]["tls"] and messages[0]["authenticated"])
        self.assertEqual(messages[0]["to"], [RECIPIENT])
        # In the clear only EHLO and STARTTLS; the rest is cipher text.
        self.assertRegex(wire, rb"^EHLO [^\r\n]+\r\nSTARTTLS\r\n\x16\x03")
        self.assertNotIn(BODY.encode(), wire)
        self.assert_secret_absent(wire, "the bytes sent")

    def test_implicit_tls_is_delivered(self):
        with self.sink(mode="implicit") as sink, WireTap(sink.port) as tap:
            outcome = self.send("smtps://%s@127.0.0.1:%d" % (USER, tap.port))
            messages = sink.messages()
            wire = tap.sent()
        self.assertEqual(outcome, DELIVERED)
        self.assertTrue(messages[0]["tls"] and messages[0]["authenticated"])
        self.assertTrue(wire.startswith(b"\x16\x03"), wire[:16])  # a TLS handshake record first
        self.assertNotIn(b"EHLO", wire)
        self.assert_secret_absent(wire, "the bytes sent")

    def test_required_tls_not_offered_sends_nothing_more(self):
        # A server that offers AUTH in the clear and no STARTTLS, as a downgrading
        # attacker in the middle would show it: the driver says only EHLO and QUIT.
        with self.sink(mode="plain") as sink, WireTap(sink.port) as tap:
            outcome = self.send("smtp://%s@127.0.0.1:%d" % (USER, tap.port))
            wire = tap.sent()
            self.assertEqual((sink.messages(), sink.logins()), ([], []))
        self.assertEqual(outcome, "TLS required but not offered (127.0.0.1:%d)" % tap.port)
        self.assertRegex(wire, rb"^EHLO [^\r\n]+\r\nQUIT\r\n$")
        self.assert_secret_absent(wire, "the bytes sent")

    def test_plain_form_speaks_as_before(self):
        # host:port is plain SMTP as it always was: HELO, MAIL FROM without parameters.
        with self.sink(mode="plain", users={}) as sink, WireTap(sink.port) as tap:
            outcome = self.send("127.0.0.1:%d" % tap.port)
            wire = tap.sent()
        self.assertEqual(outcome, DELIVERED)
        self.assertRegex(wire, rb"^HELO [^\r\n]+\r\nMAIL FROM: <site@example.test>\r\n"
                               rb"RCPT TO: <owner@example.test>\r\nDATA\r\n")
        self.assert_secret_absent(wire, "the bytes sent")

    def test_stack_of_a_tls_delivery_fits_the_mail_thread(self):
        with self.sink() as sink:
            _, outcome, output = run_driver(
                "--measure-stack", "--server", "smtp://%s@127.0.0.1:%d" % (USER, sink.port), "--from", SENDER,
                "--to", RECIPIENT, "--message", BODY, "--password-file", driver_path(self.password_file),
                "--ca-file", driver_path(self.ca))
        self.assertEqual(outcome, DELIVERED)
        peak, size = map(int, re.search(r"stack (\d+) of (\d+)", output).groups())
        print("mail thread stack with STARTTLS and AUTH: %d of %d bytes used" % (peak, size))
        self.assertGreater(peak, 0)
        self.assertLess(peak, size * 3 // 4)


class Logins(MailTlsCase):
    ROWS = [
        # (name, mechanisms left out, form, password right?, expected)
        ("PLAIN, right password", (), "smtp", True, DELIVERED),
        ("PLAIN, wrong password", (), "smtp", False, "535- Authentication Credentials Invalid"),
        ("LOGIN, right password", ("PLAIN",), "smtp", True, DELIVERED),
        ("LOGIN, wrong password", ("PLAIN",), "smtp", False, "535- Authentication Credentials Invalid"),
        ("implicit TLS, PLAIN", (), "smtps", True, DELIVERED),
        ("no mechanism we speak", ("PLAIN", "LOGIN"), "smtp", True, "Login required but not offered ({addr})"),
    ]

    def test_rows(self):
        for name, exclude, scheme, right, expected in self.ROWS:
            with self.subTest(name):
                mode = "implicit" if scheme == "smtps" else "starttls"
                users = {USER: self.password if right else "another"}
                with TlsSink(self.good, self.key, mode=mode, users=users, exclude=exclude) as sink:
                    outcome = self.send("%s://%s@127.0.0.1:%d" % (scheme, USER, sink.port))
                    logins = sink.logins()
                    messages = sink.messages()
                self.assertEqual(outcome, expected.format(addr="127.0.0.1:%d" % sink.port), name)
                self.assertEqual(len(messages), 1 if expected == DELIVERED else 0, name)
                if logins:
                    mechanism, login, password, accepted = logins[0]
                    self.assertEqual((mechanism, login, password), ("LOGIN" if exclude else "PLAIN", USER,
                                                                    self.password), name)
                    self.assertEqual(accepted, right, name)

    def test_a_server_that_echoes_the_login_shows_no_password(self):
        # Its words go into the outcome, which the failed-mail log and its screens show.
        tls = server_context(self.good, self.key)
        echo = "599 you said {line}\r\n"
        user = base64.b64encode(USER.encode()).decode()
        password = base64.b64encode(self.password.encode()).decode()
        scripts = {
            "PLAIN": {"AUTH": echo},
            # LOGIN's answers come as lines of their own: the user, then the password.
            "LOGIN": {"AUTH": "334 VXNlcm5hbWU6\r\n", user: "334 UGFzc3dvcmQ6\r\n", password: echo},
        }
        for mechanism, script in scripts.items():
            with self.subTest(mechanism):
                script["EHLO"] = "250-scripted\r\n250 AUTH %s\r\n" % mechanism
                with ScriptedServer(script, implicit=tls) as server:
                    outcome = self.send("smtps://%s@127.0.0.1:%d" % (USER, server.port))
                self.assertRegex(outcome, r"^599- you said (AUTH PLAIN )?\[password\]$")

    def test_user_that_is_an_address(self):
        with TlsSink(self.good, self.key, users={"me@example.test": self.password}) as sink:
            outcome = self.send("smtp://me%%40example.test@127.0.0.1:%d" % sink.port)
            (_, login, _, accepted), = sink.logins()
        self.assertEqual((outcome, login, accepted), (DELIVERED, "me@example.test", True))


class Certificates(MailTlsCase):
    def test_rows(self):
        rows = [
            # (name, certificate, form host, extra CA file given, expected)
            ("extra CA, name by address", self.good, "127.0.0.1", True, DELIVERED),
            ("extra CA, host name", self.good, "localhost", True, DELIVERED),
            ("system store alone", self.good, "127.0.0.1", False, "TLS failed ({addr}): unknown certificate authority"),
            ("another name", self.other_name, "127.0.0.1", True, "TLS failed ({addr}): certificate is for another name"),
            ("expired", self.expired, "127.0.0.1", True, "TLS failed ({addr}): certificate has expired"),
        ]
        for name, cert, host, ca, expected in rows:
            for scheme, mode in (("smtp", "starttls"), ("smtps", "implicit")):
                with self.subTest(name + ", " + scheme):
                    with self.sink(cert, mode=mode) as sink:
                        outcome = self.send("%s://%s@%s:%d" % (scheme, USER, host, sink.port), ca=ca)
                        self.assertEqual(outcome, expected.format(addr="%s:%d" % (host, sink.port)))
                        if expected != DELIVERED:
                            self.assertEqual((sink.messages(), sink.logins()), ([], []))

    def test_unreadable_ca_file(self):
        with self.sink() as sink:
            outcome = self.send("smtp://127.0.0.1:%d" % sink.port, "--ca-file",
                                driver_path(os.path.join(self.folder, "missing.pem")), ca=False)
        self.assertEqual(outcome, "TLS failed (127.0.0.1:%d): the CA file cannot be read" % sink.port)


class HostileServers(MailTlsCase):
    def rows(self):
        tls = server_context(self.good, self.key)
        return [
            # (name, script, implicit TLS asked for or "plain", expected, the lines the server read)
            ("STARTTLS refused", {"EHLO": EHLO_STARTTLS, "STARTTLS": "454 4.7.0 not now\r\n"}, None,
             "454- TLS Not Available", ["EHLO", "STARTTLS", "QUIT"]),
            ("EHLO refused: HELO offers no STARTTLS", {"EHLO": "502 no\r\n", "HELO": "250 hi\r\n"}, None,
             "TLS required but not offered ({addr})", ["EHLO", "HELO", "QUIT"]),
            ("EHLO refused for now", {"EHLO": "421 busy\r\n"}, None, "421- Service Not Available",
             ["EHLO", "QUIT"]),
            # Plain text slipped in after the 220, to pass for replies under TLS.
            ("reply injected after STARTTLS", {"EHLO": EHLO_STARTTLS, "STARTTLS": "220 go\r\n250 injected\r\n"},
             None, "Unrequested reply from server ({addr})", ["EHLO", "STARTTLS"]),
            ("no TLS after STARTTLS", {"EHLO": EHLO_STARTTLS, "STARTTLS": ThenPlain("220 go\r\n", "250 plain\r\n")},
             None, "TLS failed ({addr}): the server did not answer in TLS", ["EHLO", "STARTTLS"]),
            ("closed in the handshake", {"EHLO": EHLO_STARTTLS, "STARTTLS": ThenPlain("220 go\r\n", None)}, None,
             "TLS failed ({addr}): the server closed the connection during the handshake", ["EHLO", "STARTTLS"]),
            ("silent after STARTTLS", {"EHLO": EHLO_STARTTLS, "STARTTLS": ThenSilent("220 go\r\n")}, None,
             "No reply from server ({addr})", ["EHLO", "STARTTLS"]),
            ("plain server for implicit TLS", {"greeting": ThenSilent("220 plain ESMTP\r\n")}, True,
             "TLS failed ({addr}): the server did not answer in TLS", []),
            ("EHLO refused before an address that is not ASCII", {"EHLO": "500 what\r\n", "HELO": "250 hi\r\n"},
             "plain", "Non-ASCII address but SMTPUTF8 not offered ({addr})", ["EHLO", "HELO", "QUIT"]),
            # Under TLS the extensions are asked for again; STARTTLS is not sent twice.
            ("STARTTLS offered again after TLS",
             {"EHLO": EHLO_STARTTLS, "STARTTLS": StartTls(tls), "MAIL": "550 stop here\r\n"}, None,
             "550- Mailbox Unavailable", ["EHLO", "STARTTLS", "EHLO", "MAIL", "QUIT"]),
        ]

    def test_rows(self):
        for name, script, implicit, expected, verbs in self.rows():
            with self.subTest(name):
                # implicit: the form asks for TLS from the first byte (of a plain server);
                # "plain": the plain form, with a recipient whose address is not ASCII.
                with ScriptedServer(script) as server:
                    if implicit == "plain":
                        form, extra = server.address, ("--to", "jürgen@bücher.example")
                    else:
                        form, extra = "%s://%s" % ("smtps" if implicit else "smtp", server.address), ()
                    outcome = self.send(form, "--timeout-ms", "1500", *extra)
                    lines = server.lines()
                self.assertEqual(outcome, expected.format(addr=server.address), name)
                read = [line.split(b" ")[0].split(b":")[0].strip().decode("latin-1") for line in lines]
                self.assertEqual(read, verbs, name)


def hex_arguments(*arguments):
    """The driver's arguments with every value in hexadecimal (its --hex form)."""
    out = ["--hex"]
    for name, value in zip(arguments[::2], arguments[1::2]):
        out += [name, value.encode("utf-8").hex()]
    return out


def lines_of(data):
    return data.split(b"\r\n")


class MessageForms(MailTlsCase):
    SUBJECT = "Grüße aus Köln: ein Betreff, der länger ist als eine Zeile " * 3
    FROM = "Jürgen Müller <site@example.test>"
    TO = ['"Zoë, die Erste" <owner@example.test>', "Ada <ada@example.test>"]
    CC = "Ærlig Ørsted <cc@example.test>"
    REPLY_TO = "Ŝerĝo <reply@example.test>"
    BODY = ("Grüße,\r\nдобрый день\r\n.a line with a dot\r\n" + "ü" * 100 +
            "\r\nEnde = Schluss \r\n\tund aus")
    NAME = "Prüfbericht 2024 (endgültig) – ein sehr langer Dateiname.txt"

    def deliver(self, sink_options, form, *arguments):
        with TlsSink(self.good, self.key, users={}, **sink_options) as sink, WireTap(sink.port) as tap:
            status, outcome, _ = run_driver(*hex_arguments(
                "--server", form.format(port=tap.port), "--ca-file", driver_path(self.ca), *arguments))
            return outcome, sink.messages(), tap.sent()

    def check_lines(self, data):
        head, _ = data.split(b"\r\n\r\n", 1)
        for line in lines_of(head):
            self.assertLessEqual(len(line), 78, line)
        for line in lines_of(data):
            self.assertLessEqual(len(line), 998)

    def test_text_that_is_not_ascii_decodes_to_the_original(self):
        arguments = ["--from", self.FROM, "--to", self.TO[0], "--to", self.TO[1], "--cc", self.CC,
                     "--reply-to", self.REPLY_TO, "--subject", self.SUBJECT, "--message", self.BODY,
                     "--attach-text", self.NAME + "=Inhalt: äöü"]
        for form, mode in (("127.0.0.1:{port}", "plain"), ("smtp://127.0.0.1:{port}", "starttls")):
            with self.subTest(form):
                outcome, messages, _ = self.deliver({"mode": mode}, form, *arguments)
                self.assertEqual(outcome, DELIVERED)
                (sent,) = messages
                self.assertEqual(sent["from"], "site@example.test")
                self.assertEqual(sent["to"], ["owner@example.test", "ada@example.test", "cc@example.test"])
                self.assertEqual(sent["options"], [])  # quoted-printable: 7-bit all through
                data = sent["data"]
                self.assertTrue(data.isascii())
                self.check_lines(data)
                message = email.message_from_bytes(data, policy=email.policy.default)
                self.assertEqual(message["Subject"], self.SUBJECT)
                self.assertEqual(message["MIME-Version"], "1.0")
                self.assertRegex(message["Message-ID"], r"^<[0-9A-F]{32}@example\.test>$")
                names = lambda field: [(a.display_name, a.addr_spec) for a in message[field].addresses]
                self.assertEqual(names("From"), [("Jürgen Müller", "site@example.test")])
                self.assertEqual(names("To"), [("Zoë, die Erste", "owner@example.test"),
                                               ("Ada", "ada@example.test")])
                self.assertEqual(names("CC"), [("Ærlig Ørsted", "cc@example.test")])
                self.assertEqual(names("Reply-To"), [("Ŝerĝo", "reply@example.test")])
                text, attachment = message.iter_parts()
                self.assertEqual(text.get_content_type(), "text/plain")
                self.assertEqual(text.get_content_charset(), "utf-8")
                self.assertEqual(text["Content-Transfer-Encoding"], "quoted-printable")
                self.assertEqual(text.get_content(), self.BODY + "\r\n")
                self.assertEqual(attachment.get_filename(), self.NAME)
                self.assertEqual(attachment.get_content(), "Inhalt: äöü".encode())

    def test_single_part_text_is_labelled(self):
        outcome, (sent,), _ = self.deliver({"mode": "plain"}, "127.0.0.1:{port}", "--from", SENDER,
                                           "--to", RECIPIENT, "--message", "Grüße")
        self.assertEqual(outcome, DELIVERED)
        message = email.message_from_bytes(sent["data"], policy=email.policy.default)
        self.assertFalse(message.is_multipart())
        self.assertEqual(message.get_content_type(), "text/plain")
        self.assertEqual(message.get_content(), "Grüße\r\n")

    def test_ascii_message_is_written_as_before(self):
        outcome, (sent,), _ = self.deliver({"mode": "plain"}, "127.0.0.1:{port}", "--from", SENDER,
                                           "--to", RECIPIENT, "--subject", "Hi", "--message", "Hello")
        self.assertEqual(outcome, DELIVERED)
        self.assertRegex(sent["data"], rb"^Subject: Hi\r\nDate: [^\r]+\r\nFrom: site@example\.test\r\n"
                                       rb"To: owner@example\.test\r\nMessage-ID: <[0-9A-F]{32}@example\.test>\r\n"
                                       rb"\r\n\r\nHello\r\n$")

    def test_address_that_is_not_ascii(self):
        address = "jürgen@bücher.example"
        for form in ("127.0.0.1:{port}", "smtp://127.0.0.1:{port}"):
            for smtputf8 in (True, False):
                with self.subTest(form=form, smtputf8=smtputf8):
                    mode = "plain" if form[0] != "s" else "starttls"
                    outcome, messages, wire = self.deliver({"mode": mode, "smtputf8": smtputf8}, form,
                                                           "--from", SENDER, "--to", address, "--message", "x")
                    self.assertTrue(wire.startswith(b"EHLO "), wire[:20])
                    if not smtputf8:
                        self.assertRegex(outcome, r"^Non-ASCII address but SMTPUTF8 not offered \(127")
                        self.assertEqual(messages, [])
                        continue
                    self.assertEqual(outcome, DELIVERED)
                    (sent,) = messages
                    self.assertEqual(sent["to"], [address])
                    self.assertEqual(sorted(sent["options"]), ["BODY=8BITMIME", "SMTPUTF8"])


if __name__ == "__main__":
    unittest.main()
