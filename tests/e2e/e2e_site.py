"""What the end-to-end tests of kriSendMail run on: a real SMTP server (aiosmtpd) on
127.0.0.1 that takes or refuses mail on request, and quillet-host serving a small shop
site whose pages send mail and show the failed-mail administration, with the host's
own SQLite database and data folder in its state folder.

The host comes from tests/host/host_fixture.py and the SMTP sink from the mail tests'
peers; CTest sets QUILLET_HOST and QUILLET_MODULE. Run with Debian's /usr/bin/python3,
which has python3-aiosmtpd.
"""
import glob
import html
import os
import re
import sqlite3
import sys
import time

from aiosmtpd.controller import Controller

_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path[:0] = [os.path.join(_TESTS, "host"), os.path.join(_TESTS, "mail")]
from host_fixture import RunningHost  # noqa: E402
from mail_peers import HOST, SmtpSink  # noqa: E402

LOG_TABLE = "__KRIDB__SendMail_Log__"
REFUSED_REPORT = "a status report without a valid token was refused"


def wait_until(condition, seconds=20.0, what="the condition"):
    """Polls condition until it returns something true; fails the test after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class _RefusingGate:
    """Stands before the sink's recorder: refuses every sender while refusing is set."""

    def __init__(self, recorder):
        self.recorder = recorder
        self.refusing = False

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.refusing:
            return "550 5.7.1 Sender refused for the test"
        envelope.mail_from = address
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        return await self.recorder.handle_DATA(server, session, envelope)


class Mailbox(SmtpSink):
    """The aiosmtpd sink of the mail tests; refuse(True) makes every message fail."""

    def __init__(self):
        super().__init__()
        self.gate = _RefusingGate(self.recorder)
        self.controller = Controller(self.gate, hostname=HOST, port=self.port)

    def refuse(self, refusing):
        self.gate.refusing = refusing


def shop_pages(smtp_address, display_limit=3):
    """A page that mails what its form posts, and the failed-mail administration."""
    order = ('<kriSendMail mailServer="%s" from="shop@example.com" to="<kriPostArgument name=\'to\'>" '
             'subject="<kriPostArgument name=\'subject\'>"><kriPostArgument name="body"></kriSendMail>'
             '<p id="done">Thank you.</p>') % smtp_address
    admin = '<html><body><kriSendMail mode="admin" displayLimit="%d"></body></html>' % display_limit
    return {"shop/order.html": order, "shop/admin.html": admin}


class Shop:
    """quillet-host on the shop pages, with helpers to look into its state."""

    def __init__(self, mailbox, password=None, pages=None, display_limit=3, module=None):
        all_pages = shop_pages(mailbox.address, display_limit)
        all_pages.update(pages or {})
        self.host = RunningHost(pages=all_pages, password=password, module=module)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.host.stop()

    @property
    def base(self):
        return "http://127.0.0.1:%d" % self.host.port

    def order(self, subject, to="ann@example.org", body="Hello from the shop."):
        answer = self.host.post_form("/shop/order.html", [("to", to), ("subject", subject), ("body", body)])
        assert answer.status == 200 and "Thank you." in answer.text, answer.text
        return answer

    def admin(self, fields=None):
        if fields is None:
            return self.host.get("/shop/admin.html").text
        return self.host.post_form("/shop/admin.html", fields).text

    def records(self):
        """The rows of the failed-mail log in the host's SQLite database."""
        path = os.path.join(self.host.state, "records.sqlite")
        with sqlite3.connect(path) as db:
            db.row_factory = sqlite3.Row
            try:
                return [dict(row) for row in db.execute('SELECT * FROM "%s" ORDER BY KRIIDFIELD' % LOG_TABLE)]
            except sqlite3.OperationalError:
                return []

    def message_files(self):
        return sorted(os.path.basename(p) for p in glob.glob(os.path.join(self.host.state, "data", "QV", "msg*")))

    def log(self):
        with open(os.path.join(self.host.state, "quillet.log"), encoding="utf-8", errors="replace") as f:
            return f.read()


def row_forms(page):
    """The hidden fields of each row form of the list screen, in order."""
    rows = []
    for form in re.findall(r"<form [^>]*>(.*?)</form>", page, re.S):
        fields = dict((name, html.unescape(value)) for name, value in
                      re.findall(r'<input type="hidden" name="(\w+)" value="([^"]*)">', form))
        if "kriSendMailRecordID" in fields:
            rows.append(fields)
    return rows
