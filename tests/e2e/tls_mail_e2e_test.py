"""kriSendMail to a provider's submission port, end to end on the development host: a page
sends through smtp://user@host with its password in a file of the module folder and the
relay's CA in another; the mail arrives under TLS after a login. A wrong password fails
the message into the failed-mail log; once the file holds the right one, "Send" on the
administration page reads it again and delivers. Through all of it the password's bytes
(as they are, and in the Base64 that AUTH sends) appear in no page, stored message,
outbox file, database, log line or status report; a server that does not offer STARTTLS
gets neither the message nor the password."""
import base64
import os
import shutil
import sys
import tempfile
import unittest

from e2e_site import Shop, row_forms, wait_until

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mail_tls"))
from host_fixture import MODULE  # noqa: E402
from smtp_tls_peers import TestAuthority, TlsSink, WireTap  # noqa: E402

USER = "shop"
PASSWORD_FILE = "secrets/smtp-password"
CA_FILE = "relay-ca.pem"


class TlsMailEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quillet-e2e-tls-")
        pki = TestAuthority(os.path.join(cls.folder, "pki"))
        cls.cert, cls.key = pki.issue("relay", "DNS:localhost,IP:127.0.0.1"), pki.key
        # The module runs from a folder of its own, which holds the login's files.
        cls.module_folder = os.path.join(cls.folder, "module")
        os.makedirs(os.path.join(cls.module_folder, "secrets"))
        cls.module = os.path.join(cls.module_folder, os.path.basename(MODULE))
        shutil.copyfile(MODULE, cls.module)
        shutil.copyfile(pki.ca, os.path.join(cls.module_folder, CA_FILE))
        cls.password = "pw-" + os.urandom(9).hex()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def write_password(self, password):
        path = os.path.join(self.module_folder, PASSWORD_FILE)
        if os.path.exists(path):
            os.remove(path)
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(descriptor, "w") as out:
            out.write(password + "\n")

    def start(self, mode="starttls"):
        """The relay, a tap before it, and the host with the shop's pages sending to it."""
        self.sink = TlsSink(self.cert, self.key, mode=mode, users={USER: self.password}).__enter__()
        self.addCleanup(self.sink.__exit__, None, None, None)
        self.tap = WireTap(self.sink.port).__enter__()
        self.addCleanup(self.tap.__exit__, None, None, None)
        files = ' mailPasswordFile="%s" mailCAFile="%s"' % (PASSWORD_FILE, CA_FILE)
        server = "smtp://%s@127.0.0.1:%d" % (USER, self.tap.port)
        pages = {
            "shop/order.html": '<kriSendMail mailServer="%s"%s from="Shöp <shop@example.com>" '
                               'to="<kriPostArgument name=\'to\'>" subject="<kriPostArgument name=\'subject\'>">'
                               '<kriPostArgument name="body"></kriSendMail><p id="done">Thank you.</p>'
                               % (server, files),
            "shop/admin.html": '<html><body><kriSendMail mode="admin"%s></body></html>' % files,
        }
        self.shop = Shop(self.sink, pages=pages, module=self.module).__enter__()
        self.addCleanup(self.shop.__exit__)
        self.pages = [self.shop.admin()]

    def secret_forms(self):
        secret = self.password.encode()
        return [secret, base64.b64encode(secret), base64.b64encode(b"\0" + USER.encode() + b"\0" + secret)]

    def assert_password_nowhere(self):
        """Not in any page shown, any file of the host's state folder, or its output."""
        places = [("a page", page.encode("utf-8")) for page in self.pages]
        for root, _, names in os.walk(self.shop.host.state):
            for name in names:
                with open(os.path.join(root, name), "rb") as stored:
                    places.append((os.path.join(root, name), stored.read()))
        for where, data in places:
            for form in self.secret_forms():
                self.assertNotIn(form, data, "the password is in " + where)

    def admin(self, fields=None):
        page = self.shop.admin(fields)
        self.pages.append(page)
        return page

    def test_delivered_after_a_login_under_tls(self):
        self.write_password(self.password)
        self.start()
        self.shop.order("Grüße", body="Line one\nLine two")
        (message,) = wait_until(lambda: self.sink.messages(), what="the mail")
        self.assertTrue(message["tls"] and message["authenticated"])
        self.assertEqual(message["from"], "shop@example.com")
        self.assertEqual(self.sink.logins(), [("PLAIN", USER, self.password, True)])
        self.assertNotIn(b"Line one", self.tap.sent())
        self.assertEqual(self.shop.records(), [])
        self.assert_password_nowhere()

    def test_a_wrong_password_is_logged_and_the_resend_reads_the_file_again(self):
        self.write_password("not-" + self.password)
        self.start()
        self.shop.order("Try again")
        (row,) = wait_until(lambda: row_forms(self.admin()), what="the failure in the admin list")
        (record,) = self.shop.records()
        self.assertEqual(record["Info"], "535- Authentication Credentials Invalid")
        self.assertEqual(record["SMTP Server"], "smtp://%s@127.0.0.1:%d" % (USER, self.tap.port))
        self.assertEqual(self.sink.messages(), [])

        self.write_password(self.password)
        self.admin([("kriSendMailAction", "Send")] + list(row.items()))
        wait_until(lambda: self.sink.messages(), what="the resent mail")
        wait_until(lambda: not self.shop.records() and not self.shop.message_files(), what="record and file gone")
        self.assertEqual([accepted for _, _, _, accepted in self.sink.logins()], [False, True])
        self.admin()
        self.assert_password_nowhere()

    def test_a_server_without_starttls_gets_nothing(self):
        self.write_password(self.password)
        self.start(mode="plain")  # offers AUTH in the clear, and no STARTTLS
        self.shop.order("Not in the clear", body="Secret body")
        wait_until(lambda: row_forms(self.admin()), what="the failure in the admin list")
        (record,) = self.shop.records()
        self.assertEqual(record["Info"], "TLS required but not offered (127.0.0.1:%d)" % self.tap.port)
        self.assertEqual((self.sink.messages(), self.sink.logins()), ([], []))
        self.assertNotIn(b"Secret body", self.tap.sent())
        self.assert_password_nowhere()
        for form in self.secret_forms():
            self.assertNotIn(form, self.tap.sent())


if __name__ == "__main__":
    unittest.main()
