"""kriSendMail end to end on the development host: a page sends a mail that arrives at a
real SMTP server; with the server refusing, the mail thread stores the message, reports
it to the module's action over HTTP and the failure shows in the admin list (file stored,
record made in the host's SQLite database, token checked); "Send" after the server is
fixed delivers it and removes record and file; "Delete" removes both."""
import email
import email.policy
import unittest
import urllib.parse

from e2e_site import REFUSED_REPORT, Mailbox, Shop, row_forms, shop_pages, wait_until


class FailedMailEndToEnd(unittest.TestCase):
    def setUp(self):
        self.mailbox = Mailbox().__enter__()
        self.addCleanup(self.mailbox.__exit__)
        self.shop = Shop(self.mailbox).__enter__()
        self.addCleanup(self.shop.__exit__)
        # The first look at the list makes the log's layout, which takes the database for a
        # moment exclusively; a report arriving in that moment could not be recorded.
        self.assertIn("No failed mail.", self.shop.admin())

    def fail_one(self, subject):
        """Orders with the server refusing; returns the list row once the log has it."""
        self.mailbox.refuse(True)
        self.shop.order(subject)
        rows = wait_until(lambda: row_forms(self.shop.admin()), what="the failure in the admin list")
        self.mailbox.refuse(False)
        return rows[0]

    def test_a_page_sends_a_mail_that_arrives(self):
        self.shop.order("Your order", body="Line one\nLine two")
        mail_from, recipients, data = wait_until(lambda: self.mailbox.messages(), what="the mail")[0]
        message = email.message_from_bytes(data, policy=email.policy.default)
        self.assertEqual(mail_from, "shop@example.com")
        self.assertEqual(recipients, ["ann@example.org"])
        self.assertEqual(message["Subject"], "Your order")
        self.assertEqual(message["To"], "ann@example.org")
        self.assertRegex(data, rb"\r\nDate: \w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d GMT\r\n")
        self.assertIn(b"\r\n\r\nLine one\r\nLine two\r\n", data)
        self.assertEqual(self.shop.records(), [])
        self.assertEqual(self.shop.message_files(), [])

    def test_a_refused_mail_is_logged_then_resent_and_cleared(self):
        row = self.fail_one("Try again")
        page = self.shop.admin()
        self.assertIn('<td align="left">Try again</td><td align="right">1</td>', page)
        records = self.shop.records()
        self.assertEqual(len(records), 1)
        self.assertEqual((records[0]["Status"], records[0]["Attempts"], records[0]["Subject"]), ("F", "1", "Try again"))
        self.assertTrue(records[0]["Info"].startswith("550"), records[0]["Info"])
        self.assertEqual(self.shop.message_files(), ["msg" + row["kriSendMailMessageID"]])

        notice = self.shop.admin([("kriSendMailAction", "Send")] + list(row.items()))
        self.assertIn("The message is now being resent.", notice)
        _, _, data = wait_until(lambda: self.mailbox.messages(), what="the resent mail")[0]
        self.assertIn(b"Subject: Try again\r\n", data)
        wait_until(lambda: not self.shop.records() and not self.shop.message_files(), what="record and file gone")
        self.assertIn("No failed mail.", self.shop.admin())

    def test_reports_without_a_valid_token_change_nothing(self):
        self.fail_one("Kept")
        forged = [("MessageID", "msg245173158541667"), ("Status", "F"), ("SMTPServer", "x"), ("From", "a@x"),
                  ("ReplyTo", ""), ("To", "b@x"), ("CC", ""), ("BCC", ""), ("Subject", "Forged"), ("Info", "x")]
        for fields in (forged, forged + [("Token", "0" * 40)],
                       [("MessageID", "msg" + self.shop.records()[0]["Message ID"]), ("Status", "S")]):
            self.assertEqual(self.shop.host.post_form("/shop/SendMail", fields).status, 200)
        self.assertEqual([r["Subject"] for r in self.shop.records()], ["Kept"])
        self.assertEqual(self.shop.log().count(REFUSED_REPORT), 3)

    def test_delete_removes_record_and_file(self):
        row = self.fail_one("Throw away")
        confirm = self.shop.admin([("kriSendMailAction", "Delete")] + list(row.items()))
        self.assertIn("Are you sure you want to delete this message?", confirm)
        kept = self.shop.admin([("kriSendMailAction", "DeleteMessage"), ("kriSendMailConfirmation", "No")] +
                               list(row.items()))
        self.assertEqual(len(row_forms(kept)), 1)
        self.assertEqual(len(self.shop.message_files()), 1)
        gone = self.shop.admin([("kriSendMailAction", "DeleteMessage"), ("kriSendMailConfirmation", "Yes")] +
                               list(row.items()))
        self.assertIn("No failed mail.", gone)
        self.assertEqual(self.shop.records(), [])
        self.assertEqual(self.shop.message_files(), [])


class FoldersWithOddNames(unittest.TestCase):
    """A page in a folder whose name holds a space or a "#" reports to its own folder's
    action, percent-encoded, and its failure gets its record."""

    def test_each_failure_gets_its_record(self):
        folders = ["my shop", "a#b", "caf\u00e9"]
        with Mailbox() as mailbox:
            pages = {}
            for folder in folders:
                pages[folder + "/order.html"] = shop_pages(mailbox.address)["shop/order.html"]
            with Shop(mailbox, pages=pages) as shop:
                mailbox.refuse(True)
                for folder in folders:
                    path = "/" + urllib.parse.quote(folder) + "/order.html"
                    answer = shop.host.post_form(path, [("to", "ann@example.org"), ("subject", folder),
                                                        ("body", "x")])
                    self.assertIn("Thank you.", answer.text, folder)
                records = wait_until(lambda: len(shop.records()) == len(folders) and shop.records(),
                                     what="a record for each folder")
                self.assertEqual(sorted(r["Subject"] for r in records), sorted(folders))
                self.assertEqual(shop.log().count(REFUSED_REPORT), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
