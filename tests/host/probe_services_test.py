"""The host side of every service code, driven over HTTP through the probe module."""
import os
import shutil
import tempfile
import unittest

from host_fixture import PROBE_MODULE, RunningHost


def page(body):
    return "<html><body>" + body + "</body></html>"


def content(response):
    """The part of a probe page between <body> and </body>."""
    text = response.text
    return text[text.index("<body>") + 6:text.rindex("</body>")] if "</body>" in text else text[text.index("<body>") + 6:]


class PageTagsTest(unittest.TestCase):
    """Parameters, bodies, nesting and the stop mark, as the module sees them."""

    CASES = [
        ("no parameters", "<probeEcho>", "tag=probeEcho;"),
        ("double, single and no quotes", "<probeEcho show=a,b,c a=\"x y\" b='it''s' c=bare>",
         "tag=probeEcho;a=x y;b=it;c=bare;"),
        ("repeated parameters in order", "<probeEcho show=to to=1 cc=9 to=2 to=3>", "tag=probeEcho;to=1|2|3;"),
        ("parameter names in any case", "<probeEcho show=Name NAME=1 name=2>", "tag=probeEcho;Name=1|2;"),
        ("tag name in capitals", "<PROBEECHO show=a a=1>", "tag=probeEcho;a=1;"),
        ("long value needs a larger buffer", "<probeEcho show=a a=" + "v" * 300 + ">", "tag=probeEcho;a=" + "v" * 300 + ";"),
        ("body", "<probeEcho>inside</probeEcho>", "tag=probeEcho;body=[inside]"),
        ("body with a tag in it", "<probeEcho>a<probeService op=prefGet name=none>b</PROBEECHO>",
         "tag=probeEcho;body=[aunsetb]"),
        ("tag in a value, other quotes", "<probeEcho show=v v=\"<probeEcho show=w w='1'>\">",
         "tag=probeEcho;v=tag=probeEcho;w=1;;"),
        ("tag in a value, same quotes", "<probeEcho show=v v=\"[<probeService op=\"vhost\">]\">", None),
        ("unclosed quote is text", "<probeEcho show=\"a", "<probeEcho show=\"a"),
        ("other tags untouched", "<b>bold</b><kriUnknown x=1>", "<b>bold</b><kriUnknown x=1>"),
        ("stop mark in the page", "one<kriStop>two<probeEcho>", "one"),
        ("stop mark in a tag's output", "one<probeService op=stop>two", "onebefore"),
    ]

    def test_table_of_pages(self):
        pages = {"case%d.html" % i: page(c[1]) for i, c in enumerate(self.CASES)}
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            for i, (name, _, expected) in enumerate(self.CASES):
                with self.subTest(name):
                    got = content(host.get("/case%d.html" % i))
                    if expected is None:
                        self.assertRegex(got, r"^tag=probeEcho;v=\[127\.0\.0\.1:\d+\];$")
                    else:
                        self.assertEqual(got, expected)

    def test_long_output_and_static_files(self):
        pages = {"long.html": page("<probeService op=long>"), "style.css": "p{}", "data.bin": "\x01",
                 "dir/index.html": "index of dir"}
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            self.assertEqual(content(host.get("/long.html")), "x" * 10000)
            css = host.get("/style.css")
            self.assertEqual((css.status, css.header("content-type"), css.text),
                             (200, "text/css; charset=utf-8", "p{}"))
            self.assertEqual(host.get("/data.bin").header("content-type"), "application/octet-stream")
            moved = host.get("/dir")
            self.assertEqual((moved.status, moved.header("location")), (301, "/dir/"))
            self.assertEqual(host.get("/dir/").text, "index of dir")
            self.assertEqual(host.get("/missing.html").status, 404)

    def test_hostile_requests_are_refused(self):
        outside = tempfile.mkdtemp(prefix="quillet-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        with open(os.path.join(outside, "secret.txt"), "w") as f:
            f.write("secret")
        with RunningHost(module=PROBE_MODULE, pages={"i.html": "x"}) as host:
            os.symlink(outside, os.path.join(host.root, "outside"))
            os.mkdir(os.path.join(host.root, "linked"))
            os.symlink(os.path.join(outside, "secret.txt"), os.path.join(host.root, "linked", "index.html"))
            rows = [("climbing out", host.get("/../../etc/passwd"), 404),
                    ("a link inside the root to a folder outside it", host.get("/outside/secret.txt"), 404),
                    ("a folder's index page linked to a file outside", host.get("/linked/"), 404),
                    ("climbing out, encoded", host.get("/%2e%2e/%2e%2e/etc/passwd"), 404),
                    ("a NUL in the path", host.get("/i.html%00.txt"), 404),
                    ("an oversized form", host.post_form("/i.html", [("x", "a" * (9 * 1024 * 1024))]), 413)]
            for name, response, status in rows:
                with self.subTest(name):
                    self.assertEqual(response.status, status)


class ArgumentsTest(unittest.TestCase):
    PAGE = page("<probeService op=path>|<probeService op=path name=x>|<probeService op=post>|"
                "<probeService op=post name=x>")

    def test_query_and_form_arguments_in_order(self):
        with RunningHost(module=PROBE_MODULE, pages={"args.html": self.PAGE}) as host:
            fields = [("x", "1"), ("long name", "a value longer than four"), ("x", "2&3")]
            rows = [
                ("query", host.get("/args.html?x=1&b=%3Cb%3E&x=2+3"), "x=1;b=<b>;x=2 3;|1|2 3||"),
                ("url-encoded form", host.post_form("/args.html?q=1", fields),
                 "q=1;||x=1;long name=a value longer than four;x=2&3;|1|2&3"),
                ("multipart form", host.post_multipart("/args.html", fields),
                 "||x=1;long name=a value longer than four;x=2&3;|1|2&3"),
                ("other body types carry no fields",
                 host.request("POST", "/args.html", body="x=1", headers={"Content-Type": "text/plain"}), "|||"),
            ]
            for name, response, expected in rows:
                with self.subTest(name):
                    self.assertEqual(content(response), expected)

    def test_cgi_variables_and_virtual_host(self):
        names = ["SCRIPT_NAME", "REQUEST_METHOD", "QUERY_STRING", "SERVER_PORT", "REMOTE_ADDR", "HTTP_USER_AGENT",
                 "HTTP_AUTHORIZATION"]
        body = "".join("<probeService op=cgi name=%s>;" % n for n in names) + "<probeService op=vhost>"
        with RunningHost(module=PROBE_MODULE, pages={"shop/cgi.html": page(body)}) as host:
            got = content(host.get("/shop/cgi.html?a=1", headers={"User-Agent": "probe", "Host": "shop.example:8081",
                                                                   "Authorization": "Basic c2VjcmV0"}))
            # The virtual host is the host's own name, whatever Host the client sends.
            self.assertEqual(got, "/shop/cgi.html;GET;a=1;%d;127.0.0.1;probe;;127.0.0.1:%d" % (host.port, host.port))
            for header in ("shop.example:80", "[::1]:8081", "evil.example/x\"<"):
                with self.subTest(header):
                    got = content(host.get("/shop/cgi.html", headers={"Host": header}))
                    self.assertEqual(got.rsplit(";", 1)[1], "127.0.0.1:%d" % host.port)
        with RunningHost(module=PROBE_MODULE, pages={"shop/cgi.html": page(body)},
                         extra=("--server-name", "shop.example:80")) as host:
            got = content(host.get("/shop/cgi.html", headers={"Host": "attacker.example"}))
            self.assertEqual(got.rsplit(";", 1)[1], "shop.example")


class ResponseAndErrorsTest(unittest.TestCase):
    def test_redirect_sets_status_and_location_and_stops_the_page(self):
        pages = {"go.html": page("before<probeService op=redirect name=/elsewhere.html>after")}
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            response = host.get("/go.html")
            self.assertEqual(response.status, 302)
            self.assertEqual(response.header("location"), "/elsewhere.html")
            self.assertTrue(response.text.endswith("before"))

    def test_error_report_is_escaped_in_the_page_and_logged(self):
        hostile = "<script>alert(1)</script> &lt;kriButton&gt; &bogus"
        with RunningHost(module=PROBE_MODULE, pages={"e.html": page("<probeService op=error name=\"%s\">" % hostile)}) as host:
            text = host.get("/e.html").text
            self.assertNotIn("<script>", text)
            self.assertIn("&lt;script&gt;alert(1)&lt;/script&gt; &lt;kriButton&gt; &amp;bogus", text)
            self.assertIn("explained: &lt;script&gt;", text)
            with open(os.path.join(host.state, "quillet.log"), encoding="utf-8") as log:
                self.assertIn("<script>alert(1)</script>", log.read())

    def test_log_line_reaches_standard_error_and_log_file(self):
        with RunningHost(module=PROBE_MODULE, pages={"l.html": page("<probeService op=log name=\"probe line\">")}) as host:
            self.assertEqual(content(host.get("/l.html")), "ok")
            with open(os.path.join(host.state, "quillet.log"), encoding="utf-8") as log:
                self.assertIn("probe line", log.read())
            self.assertIn("probe line", host.stop())


class FoldersTest(unittest.TestCase):
    def test_page_locations_stay_inside_the_site(self):
        rows = [("relative to the page", "key.txt", "/docs/key.txt"),
                ("from the site root", "/docs/key.txt", "/docs/key.txt"),
                ("up and back in", "../docs/key.txt", "/docs/key.txt"),
                ("climbing out", "../../etc/passwd", None),
                ("climbing out from the root", "/../etc/passwd", None),
                ("absolute file-system path", "//etc/passwd", None),
                ("through a link that leaves", "out/passwd", None)]
        pages = {"docs/p%d.html" % i: page("<probeService op=resolve name=\"%s\">" % r[1]) for i, r in enumerate(rows)}
        pages["docs/key.txt"] = "k"
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            os.symlink("/etc", os.path.join(host.root, "docs", "out"))
            root = os.path.realpath(host.root)
            for i, (name, _, expected) in enumerate(rows):
                with self.subTest(name):
                    got = content(host.get("/docs/p%d.html" % i))
                    self.assertEqual(got, "refused" if expected is None else root + expected)

    def test_data_folder_module_folder(self):
        body = ("<probeService op=dataFolder name=QV>;<probeService op=dataFolder name=../x>;"
                "<probeService op=moduleFolder>")
        with RunningHost(module=PROBE_MODULE, pages={"f.html": page(body)}) as host:
            data, refused, module = content(host.get("/f.html")).split(";")
            self.assertEqual(data, os.path.join(os.path.realpath(host.state), "data", "QV") + "/")
            self.assertTrue(os.path.isdir(data))
            self.assertEqual(refused, "refused")
            self.assertEqual(module, os.path.dirname(os.path.realpath(PROBE_MODULE)) + "/")


class PreferencesAndDatabaseTest(unittest.TestCase):
    def test_preferences_persist_between_requests(self):
        pages = {"set.html": page("<probeService op=prefSet name=color value=\"deep blue\">"),
                 "get.html": page("<probeService op=prefGet name=color>"),
                 "remove.html": page("<probeService op=prefRemove name=color>")}
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            self.assertEqual(content(host.get("/get.html")), "unset")
            self.assertEqual(content(host.get("/set.html")), "ok")
            self.assertEqual(content(host.get("/get.html")), "deep blue")
            self.assertEqual(content(host.get("/remove.html")), "ok")
            self.assertEqual(content(host.get("/get.html")), "unset")

    def test_record_lifecycle_through_the_callback(self):
        with RunningHost(module=PROBE_MODULE, pages={"db.html": page("<probeDatabase op=lifecycle name=Log>")}) as host:
            self.assertEqual(content(host.get("/db.html")),
                             "open=ok;fields=0;addShared=MLck;exclusive=ok;fields=3;add=ok;search=ok;selected=1;"
                             "unmoved=?;first=ok;status=F;attempts=-1;update=ok;move=ok;attempts=2;next=MNtF;delete=ok;left=0;close=ok")

    def test_search_grammar_refuses_what_it_does_not_know(self):
        rows = [("all records", "", "ok"), ("the module's lookup", "Message ID = '7'", "ok"),
                ("quote doubled", "Message ID = 'it''s'", "ok"),
                ("or", "Message ID = '7' OR 1=1", "MIPV"), ("and", "Status = 'F' AND Status = 'S'", "MIPV"),
                ("comment", "Message ID = '7' --", "MIPV"), ("unknown field", "Nope = '1'", "MIPV"),
                ("operator", "Message ID > '1'", "MIPV"), ("statement", "1; DROP TABLE Log", "MIPV")]
        pages = {"s%d.html" % i: page("<probeDatabase op=search name=Log query=\"%s\">" % r[1])
                 for i, r in enumerate(rows)}
        pages["make.html"] = page("<probeDatabase op=lifecycle name=Log>")
        with RunningHost(module=PROBE_MODULE, pages=pages) as host:
            host.get("/make.html")
            for i, (name, _, expected) in enumerate(rows):
                with self.subTest(name):
                    self.assertEqual(content(host.get("/s%d.html" % i)), "search=" + expected)
            self.assertEqual(content(host.get("/make.html")).split(";")[1], "fields=3")


class AdministrationTest(unittest.TestCase):
    def test_admin_paths_refused_without_a_password(self):
        with RunningHost(module=PROBE_MODULE, pages={"i.html": "x"}) as host:
            for path in ["/_admin/prefs", "/_mail/", "/x/../_admin/prefs"]:
                with self.subTest(path):
                    self.assertEqual(host.get(path).status, 403)

    def test_admin_paths_need_the_password(self):
        pages = {"_admin/secret.html": "secret page", "i.html": "x"}
        with RunningHost(module=PROBE_MODULE, pages=pages, password="s3cret") as host:
            rows = [("no credentials", None, 401), ("wrong password", ("admin", "guess"), 401),
                    ("wrong user", ("root", "s3cret"), 401), ("right", ("admin", "s3cret"), 200)]
            for name, auth, status in rows:
                for path in ["/_admin/prefs", "/_admin/secret.html", "/a/../_admin/secret.html", "/_mail/"]:
                    with self.subTest(name=name, path=path):
                        self.assertEqual(host.get(path, auth=auth).status, status)
            self.assertIn("Basic", host.get("/_admin/prefs").header("www-authenticate"))

    def test_preferences_page_shows_and_saves(self):
        with RunningHost(module=PROBE_MODULE, pages={"get.html": page("<probeService op=prefGet name=color>")},
                         password="pw") as host:
            auth = ("admin", "pw")
            self.assertIn("<input name=\"color\" value=\"\">", host.get("/_admin/prefs", auth=auth).text)
            saved = host.post_form("/_admin/prefs", [("color", "green")], auth=auth)
            self.assertIn("Preferences saved.", saved.text)
            self.assertIn("<input name=\"color\" value=\"green\">", saved.text)
            self.assertEqual(content(host.get("/get.html")), "green")

    def test_received_mail_is_listed(self):
        with RunningHost(module=PROBE_MODULE, pages={"i.html": "x"}, password="pw") as host:
            mail = os.path.join(host.state, "mail")
            os.makedirs(mail, exist_ok=True)
            with open(os.path.join(mail, "1-first.eml"), "w") as f:
                f.write("From: a@example.org\r\nTo: b@example.org\r\nSubject: <Hello>\r\n\r\nBody\r\n")
            listing = host.get("/_mail/", auth=("admin", "pw")).text
            self.assertIn("&lt;Hello&gt;", listing)
            self.assertIn("href=\"/_mail/1-first.eml\"", listing)
            self.assertIn("Body", host.get("/_mail/1-first.eml", auth=("admin", "pw")).text)
            self.assertEqual(host.get("/_mail/..%2Fquillet.log", auth=("admin", "pw")).status, 404)

    def test_action_answers_at_every_folder(self):
        with RunningHost(module=PROBE_MODULE, pages={"get.html": page("<probeService op=prefGet name=note>")}) as host:
            for path, note in [("/ProbeReport", "one"), ("/deep/folder/probereport", "two")]:
                with self.subTest(path):
                    self.assertEqual(host.post_form(path, [("note", note)]).text, "noted " + note)
                    self.assertEqual(content(host.get("/get.html")), note)

    def test_an_action_that_fails_is_answered_503(self):
        # The module's mail thread posts a report again unless it is answered 2xx.
        with RunningHost(module=PROBE_MODULE) as host:
            self.assertEqual(host.post_form("/ProbeReport", [("note", "recorded")]).status, 200)
            self.assertEqual(host.post_form("/ProbeReport", [("note", "fail")]).status, 503)


if __name__ == "__main__":
    unittest.main(verbosity=2)
