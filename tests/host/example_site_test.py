"""The example site on the real module: each page answers with what a visitor should see.

Rows name the tags they need; a row whose tags the module does not register yet is
skipped, so the table grows with the module without changes here.
"""
import os
import subprocess
import tempfile
import unittest
import urllib.parse

from host_fixture import RunningHost

FORM = [("name", "Ada Lovelace"), ("age", "36"), ("email", "ada@example.org"), ("birthday", "12-10-1815"),
        ("topic", "engines"), ("topic", "poetry"), ("send", "Send the form")]


def with_field(name, value):
    return [(n, value if n == name else v) for n, v in FORM]


class ExampleSiteTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Mail from the contact pages goes to a closed port, never to a sink a developer runs.
        cls.host = RunningHost(password="example",
                               preferences={"useMailServerName": "Always", "mailServerName": "127.0.0.1:1"})
        cls.tags = cls.host.registered_tags()

    @classmethod
    def tearDownClass(cls):
        cls.host.stop()

    def need(self, *tags):
        missing = set(tags) - self.tags
        if missing:
            self.skipTest("the module does not register " + ", ".join(sorted(missing)) + " yet")

    def fetch(self, method, path, fields, encoding):
        if method == "GET":
            return self.host.get(path)
        if encoding == "multipart":
            return self.host.post_multipart(path, fields)
        return self.host.post_form(path, fields)

    PAGES = [
        # name, tags needed, method, path, fields, status, fragments expected in the body
        ("home greets by a checked path argument", {"kriValidateData", "kriPathArgument"}, "GET",
         "/index.html?visitor=Ada", None, 200, ["Hello, <strong>Ada</strong>!"]),
        ("home greets a visitor by default", {"kriValidateData", "kriPathArgument"}, "GET", "/", None, 200,
         ["Hello, <strong>visitor</strong>!"]),
        ("home refuses markup in the argument", {"kriValidateData", "kriPathArgument"}, "GET",
         "/?visitor=%3Cb%3E", None, 200, ["Hello, <strong>invalid data</strong>!"]),
        ("form button", {"kriButton"}, "GET", "/form.html", None, 200,
         ["<input type=\"submit\" name=\"send\" value=\"Send the form\">"]),
        ("form result, url-encoded", {"kriPostArgument", "kriValidateData"}, "POST", "/form-result.html", FORM, 200,
         ["<h1>Thank you, Ada Lovelace</h1>", "<dt>Age</dt><dd>36</dd>", "<dt>Topics</dt><dd>engines, poetry</dd>",
          "<dd>name, age, email, birthday, topic, topic, send</dd>"]),
        ("form result, multipart", {"kriPostArgument", "kriValidateData"}, "POST", "/form-result.html", FORM, 200,
         ["<h1>Thank you, Ada Lovelace</h1>", "<dt>Topics</dt><dd>engines, poetry</dd>"]),
        ("form with a bad age redirects", {"kriPostArgument", "kriValidateData"}, "POST", "/form-result.html",
         with_field("age", "abc"), 302, []),
        ("form with markup in the name redirects", {"kriPostArgument", "kriValidateData"}, "POST",
         "/form-result.html", with_field("name", "<script>"), 302, []),
        ("invalid page names the field", {"kriPathArgument", "kriValidateData"}, "GET", "/form-invalid.html?field=age",
         None, 200, ["The <strong>age</strong> field"]),
        ("path arguments", {"kriPathArgument", "kriValidateData"}, "GET", "/path-arguments.html?color=teal&size=M&size=L",
         None, 200, ["<dd>teal</dd>", "<dd>M and L</dd>", "<dd>(color, size, size)</dd>", "<dd>(teal, M, L)</dd>"]),
        ("path arguments absent", {"kriPathArgument", "kriValidateData"}, "GET", "/path-arguments.html", None, 200,
         ["<dd>none given</dd>", "<dd>()</dd>"]),
        ("buttons", {"kriButton"}, "GET", "/buttons.html", None, 200,
         ["<input type=\"submit\" name=\"choice\" value=\"Plain submit\">",
          "<input type=\"image\" name=\"picture\" value=\"Image\" src=\"/images/go.svg\" border=\"0\">"]),
        ("image button coordinates", {"kriPathArgument", "kriValidateData"}, "GET", "/buttons.html?picture.x=3&picture.y=4",
         None, 200, ["The browser sent the names <strong>(picture.x, picture.y)</strong>"]),
        ("path arguments with markup in a name", {"kriPathArgument", "kriValidateData"}, "GET",
         "/path-arguments.html?%3Cb%3E=1", None, 200, ["<dt>all names</dt><dd>invalid data</dd>"]),
        ("encryption page", {"kriPGP", "kriPostArgument"}, "GET", "/pgp.html", None, 200,
         ["-----BEGIN PGP MESSAGE-----", "<strong>Quillet kept this sentence secret."]),
        ("contact form", {"kriButton"}, "GET", "/contact.html", None, 200,
         ["<input type=\"submit\" name=\"send\" value=\"Send the message\">"]),
        ("contact sent", {"kriSendMail", "kriPostArgument", "kriValidateData"}, "POST", "/contact-sent.html",
         [("name", "Grace"), ("email", "grace@example.org"), ("message", "Hi")], 200, ["<h1>Thank you</h1>"]),
    ]

    def test_pages(self):
        for name, tags, method, path, fields, status, fragments in self.PAGES:
            with self.subTest(name):
                self.need(*tags)
                encoding = "multipart" if "multipart" in name else "url-encoded"
                response = self.fetch(method, path, fields, encoding)
                self.assertEqual(response.status, status, response.text)
                for fragment in fragments:
                    self.assertIn(fragment, response.text)
                for tag in tags:
                    self.assertNotIn("<" + tag, response.text, "every registered tag was run")

    def test_failed_check_redirects_and_stops_the_page(self):
        self.need("kriPostArgument", "kriValidateData")
        response = self.host.post_form("/form-result.html", with_field("birthday", "02-30-2001"))
        self.assertEqual((response.status, response.header("location")), (302, "/form-invalid.html?field=birthday"))
        self.assertNotIn("Thank you", response.text)

    def test_encrypt_then_decrypt_through_the_form(self):
        self.need("kriPGP", "kriPostArgument")
        secret = "Meet me by the old mill & bring <tea>"
        sealed = self.host.post_form("/pgp.html", [("text", secret), ("phrase", "open sesame"),
                                                   ("mode", "encryptWithPhrase")]).text
        armored = sealed[sealed.index("-----BEGIN PGP MESSAGE-----"):sealed.index("-----END PGP MESSAGE-----") + 25]
        opened = self.host.post_form("/pgp.html", [("text", armored), ("phrase", "open sesame"),
                                                   ("mode", "decryptWithPhrase")]).text
        self.assertIn("<pre>" + secret, opened)

    def armored(self, page):
        return page[page.index("-----BEGIN PGP MESSAGE-----"):page.index("-----END PGP MESSAGE-----") + 25]

    def test_protected_format_is_read_by_gnupg_without_a_warning(self):
        self.need("kriPGP", "kriPostArgument")
        secret = "Meet me by the old mill & bring <tea>"
        sealed = self.host.post_form("/pgp.html", [("text", secret), ("phrase", "open sesame"),
                                                   ("mode", "encryptWithPhrase"), ("format", "openpgp")]).text
        with tempfile.TemporaryDirectory() as home:
            os.chmod(home, 0o700)
            gpg = subprocess.run(["gpg", "--homedir", home, "--batch", "--pinentry-mode", "loopback",
                                  "--passphrase", "open sesame", "--decrypt"],
                                 input=self.armored(sealed).encode(), capture_output=True)
            subprocess.run(["gpgconf", "--homedir", home, "--kill", "all"], capture_output=True)
        self.assertEqual(gpg.returncode, 0, gpg.stderr)
        self.assertEqual(gpg.stdout.decode(), secret)
        self.assertNotIn(b"WARNING", gpg.stderr)

    def test_integrity_required_refuses_the_classic_message(self):
        self.need("kriPGP", "kriPostArgument")
        classic = self.host.post_form("/pgp.html", [("text", "old style"), ("phrase", "p"),
                                                    ("mode", "encryptWithPhrase"), ("format", "")]).text
        fields = [("text", self.armored(classic)), ("phrase", "p"), ("mode", "decryptWithPhrase")]
        self.assertIn("<pre>old style", self.host.post_form("/pgp.html", fields).text)
        refused = self.host.post_form("/pgp.html", fields + [("integrity", "yes")]).text
        self.assertIn("The message has no integrity protection, which this page requires.", refused)
        self.assertNotIn("<pre>old style", refused)

    def test_error_report_of_the_module_is_escaped(self):
        self.need("kriPGP", "kriPostArgument")
        text = self.host.post_form("/pgp.html", [("text", "x"), ("phrase", "p"), ("mode", "<b>bold</b>")]).text
        self.assertIn("The value &quot;&lt;b&gt;bold&lt;/b&gt;&quot; is an invalid mode value.", text)
        self.assertNotIn("<b>bold</b>", text)

    def test_failed_mail_page_is_behind_the_password(self):
        self.assertEqual(self.host.get("/_admin/failed-mail.html").status, 401)
        self.assertEqual(self.host.get("/_admin/site-phrase.txt").status, 401)
        self.need("kriSendMail")
        page = self.host.get("/_admin/failed-mail.html", auth=("admin", "example"))
        self.assertEqual(page.status, 200)
        self.assertIn("No failed mail.", page.text)

    def test_action_answers_under_admin_without_the_password(self):
        # The failed-mail page reports its resends to /_admin/SendMail; the mail thread has
        # no password, and the module checks the report's token itself.
        self.need("kriSendMail")
        answer = self.host.post_form("/_admin/SendMail", [("MessageID", "1"), ("Status", "S"), ("Token", "forged")])
        self.assertEqual(answer.status, 200)
        with open(self.host.state + "/quillet.log", encoding="utf-8") as log:
            self.assertIn("a status report without a valid token was refused", log.read())

    def test_tag_disabled_on_the_preferences_page(self):
        self.need("kriButton")
        auth = ("admin", "example")
        if "name=\"kriButton\"" not in self.host.get("/_admin/prefs", auth=auth).text:
            self.skipTest("the module has no preferences page yet")
        others = [(tag, "yes") for tag in sorted(self.tags) if tag != "kriButton"]
        self.host.post_form("/_admin/prefs", others, auth=auth)
        try:
            self.assertNotIn("name=\"choice\"", self.host.get("/buttons.html").text)
        finally:
            self.host.post_form("/_admin/prefs", others + [("kriButton", "yes")], auth=auth)
        self.assertIn("name=\"choice\"", self.host.get("/buttons.html").text)


class ModuleArgumentsTest(unittest.TestCase):
    """The real module's argument tags on a page of their own: both form encodings,
    repeated names, and a tag in another tag's parameter."""

    PAGE = ("<kriPathArgument mode=returnAll delimiter=';'>|<kriPostArgument name=x>|"
            "<kriPostArgument mode=returnAllNames>|<kriButton name=\"<kriPathArgument name='n'>\" value='<kriPostArgument name=x delimiter=+>'>")

    def test_arguments_reach_the_tags(self):
        with RunningHost(pages={"a.html": self.PAGE}) as host:
            for tag in ("kriPathArgument", "kriPostArgument", "kriButton"):
                if tag not in host.registered_tags():
                    self.skipTest("the module does not register " + tag + " yet")
            fields = [("x", "1"), ("y", "two words"), ("x", "3")]
            expected = "n: go;q: a b|1,3|x,y,x|<input type=\"submit\" name=\"go\" value=\"1+3\">"
            for name, response in [("url-encoded", host.post_form("/a.html?n=go&q=a+b", fields)),
                                   ("multipart", host.post_multipart("/a.html?n=go&q=a%20b", fields))]:
                with self.subTest(name):
                    self.assertEqual(response.text, expected)


class DisabledTagTest(unittest.TestCase):
    """A tag whose preference is "no" writes nothing; the test is case-sensitive."""

    PAGE = "[<kriButton name=a>][<kriPathArgument name=q>]"

    def test_disabled_tag_writes_nothing(self):
        rows = [("kriButton disabled", {"kriButton": "no"}, "[][x]"),
                ("No is not no", {"kriButton": "No"}, "[<input type=\"submit\" name=\"a\" value=\"Submit\">][x]"),
                ("kriPathArgument disabled", {"kriPathArgument": "no"},
                 "[<input type=\"submit\" name=\"a\" value=\"Submit\">][]")]
        for name, preferences, expected in rows:
            with self.subTest(name), RunningHost(pages={"p.html": self.PAGE}, preferences=preferences) as host:
                if not {"kriButton", "kriPathArgument"} <= host.registered_tags():
                    self.skipTest("the module does not register kriButton and kriPathArgument yet")
                self.assertEqual(host.get("/p.html?q=x").text, expected)


if __name__ == "__main__":
    unittest.main(verbosity=2)
