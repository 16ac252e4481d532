"""A walk through kriSendMail's administration screens and the module's preferences page
in a real browser: headless Chromium, driven by Selenium, on the development host with a
real SMTP server. It pages the failed-mail list, edits and saves a message, answers the
delete confirmation both ways, resends one, then unticks a tag and sets the mail server
and the GMT offset on the preferences page and sees each take effect. A subject that
carries a script is shown as text and never runs. A screenshot of every screen is kept
in QUILLET_ARTIFACTS. Skipped, saying why, only when Chromium cannot be started."""
import base64
import email
import os
import shutil
import tempfile
import unittest

from e2e_site import Mailbox, Shop, wait_until

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError as missing:  # the package list installs it; say so if it did not
    webdriver = None
    IMPORT_ERROR = missing

PASSWORD = "browser-walk"
INJECTED = "<script>window.quilletInjected = 1</script>"
SUBJECTS = ["First order", "Second order", INJECTED, "Fourth order", "Fifth order"]
EXTRA_PAGES = {
    "shop/button.html": '<html><body><kriButton name="go" value="Go"></body></html>',
    "shop/dated.html": ('<html><body><kriSendMail from="shop@example.com" to="dated@example.org" '
                        'subject="Dated" gmtOffset="none">Dated mail</kriSendMail><p id="done">Sent.</p></body></html>'),
}


def start_chromium(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1200,900",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class AdministrationInABrowser(unittest.TestCase):
    def setUp(self):
        if webdriver is None:
            self.skipTest("Selenium is not installed (%s); scripts/bootstrap installs python3-selenium" % IMPORT_ERROR)
        self.mailbox = Mailbox().__enter__()
        self.addCleanup(self.mailbox.__exit__)
        self.shop = Shop(self.mailbox, password=PASSWORD, pages=EXTRA_PAGES).__enter__()
        self.addCleanup(self.shop.__exit__)
        self.artifacts = os.environ.get("QUILLET_ARTIFACTS") or tempfile.mkdtemp(prefix="quillet-screens-")
        os.makedirs(self.artifacts, exist_ok=True)
        self.profile = tempfile.mkdtemp(prefix="quillet-chromium-")
        self.addCleanup(shutil.rmtree, self.profile, True)
        try:
            self.browser = start_chromium(self.profile)
        except Exception as error:  # no usable browser on this machine
            self.skipTest("Chromium could not be started: %s" % str(error).splitlines()[0])
        # Quit first, so no kept-alive connection of the browser holds up the host's stop.
        self.addCleanup(self.browser.quit)

    # Helpers.

    def screen(self, name):
        self.browser.save_screenshot(os.path.join(self.artifacts, name + ".png"))

    def open(self, path):
        self.browser.get(self.shop.base + path)

    def rows(self):
        return self.browser.find_elements(By.CSS_SELECTOR, "tr[bgcolor='#cccccc'], tr[bgcolor='#aaaaaa']")

    def press(self, value, row=0):
        """Presses the button with this label (in the list, the one of the given row) and
        waits until the page its form posts to has replaced this one and finished loading."""
        token = self.browser.execute_script("return window.quilletPage = String(Math.random());")
        buttons = self.browser.find_elements(By.CSS_SELECTOR, "input[type='submit'][value='%s']" % value)
        buttons[row].click()
        self.wait_for_page_after(token)

    def wait_for_page_after(self, token):
        """Waits until the window shows a new document, complete, in place of the one marked
        with token (a new document brings a new window object, without the mark). While the
        old document unloads, the driver's calls can fail because its nodes and its script
        context are going away; those moments are part of the wait."""
        def replaced(browser):
            return browser.execute_script(
                "return window.quilletPage !== arguments[0] && document.readyState === 'complete';", token)
        WebDriverWait(self.browser, 20, ignored_exceptions=(WebDriverException,)).until(replaced)

    def assert_script_never_ran(self):
        self.assertIsNone(self.browser.execute_script("return window.quilletInjected"))

    def fail_messages(self):
        self.assertIn("No failed mail.", self.shop.admin())  # makes the log's layout first
        self.mailbox.refuse(True)
        # One at a time, so the log keeps them in this order.
        for count, subject in enumerate(SUBJECTS, 1):
            self.shop.order(subject)
            wait_until(lambda: len(self.shop.records()) == count, what="the failure of " + subject)

    # The walk.

    def test_walk_the_screens(self):
        self.fail_messages()
        self.walk_the_list()
        self.edit_and_save()
        self.delete_with_confirmation()
        self.resend()
        self.set_preferences()

    def walk_the_list(self):
        self.open("/shop/admin.html")
        self.screen("01-list-page-1")
        self.assertEqual(len(self.rows()), 3)
        first_page = self.browser.find_element(By.TAG_NAME, "body").text
        self.press(">>")
        self.screen("02-list-page-2")
        self.assertEqual(len(self.rows()), 2)
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "input[value='>>']"), [])
        shown = first_page + self.browser.find_element(By.TAG_NAME, "body").text
        self.assertIn(INJECTED[:22] + "...", shown, "the script is shown as text, cut to 22 characters")
        self.assert_script_never_ran()
        self.press("<<")
        self.assertEqual(len(self.rows()), 3)

    def edit_and_save(self):
        self.press("Edit")
        self.screen("03-edit")
        subject = self.browser.find_element(By.NAME, "kriSendMailSubject")
        self.assertEqual(subject.get_attribute("value"), "First order")
        self.assertIn("Hello from the shop.", self.browser.find_element(By.TAG_NAME, "pre").text)
        subject.clear()
        subject.send_keys("Edited subject")
        self.press("Save")
        self.screen("04-list-after-save")
        self.assertIn("Edited subject", self.browser.find_element(By.TAG_NAME, "body").text)
        self.assertIn("Edited subject", [r["Subject"] for r in self.shop.records()])

    def delete_with_confirmation(self):
        self.press("Delete", row=1)
        self.screen("05-delete-confirmation")
        self.assertIn("Are you sure you want to delete this message?", self.browser.page_source)
        self.press("No")
        self.assertEqual(len(self.shop.records()), 5)
        self.assertEqual(len(self.shop.message_files()), 5)
        self.press("Delete", row=1)
        self.press("Yes")
        self.screen("06-list-after-delete")
        self.assertEqual(len(self.shop.records()), 4)
        self.assertEqual(len(self.shop.message_files()), 4)
        self.assertNotIn("Second order", [r["Subject"] for r in self.shop.records()])

    def resend(self):
        self.mailbox.refuse(False)
        self.press("Send")
        self.screen("07-resend-notice")
        self.assertIn("The message is now being resent.", self.browser.page_source)
        self.press("Continue")
        wait_until(lambda: len(self.shop.records()) == 3, what="the resent message leaving the log")
        _, _, data = wait_until(lambda: self.mailbox.messages(), what="the resent mail")[0]
        self.assertIn(b"Subject: Edited subject\r\n", data)
        self.open("/shop/admin.html")
        self.screen("08-list-after-resend")
        self.assertEqual(len(self.rows()), 3)
        self.assert_script_never_ran()

    def set_preferences(self):
        token = base64.b64encode(("admin:" + PASSWORD).encode()).decode()
        self.browser.execute_cdp_cmd("Network.enable", {})
        self.browser.execute_cdp_cmd("Network.setExtraHTTPHeaders", {"headers": {"Authorization": "Basic " + token}})
        self.open("/_admin/prefs")
        self.screen("09-preferences")
        button = self.browser.find_element(By.NAME, "kriButton")
        self.assertTrue(button.is_selected())
        button.click()
        Select(self.browser.find_element(By.NAME, "kriSendMailPreference_UseMailServerName")).select_by_visible_text("Always")
        server = self.browser.find_element(By.NAME, "kriSendMailPreference_mailServerName")
        server.clear()
        server.send_keys(self.mailbox.address)
        self.browser.find_element(By.NAME, "kriSendMailPreference_UseGMT").click()
        Select(self.browser.find_element(By.NAME, "kriSendMailPreference_GMTOffset")).select_by_visible_text("5.5")
        self.press("Save")
        self.screen("10-preferences-saved")
        self.assertIn("Preferences saved.", self.browser.page_source)
        self.assertFalse(self.browser.find_element(By.NAME, "kriButton").is_selected())
        self.assertTrue(self.browser.find_element(By.NAME, "kriSendMailPreference_UseGMT").is_selected())
        self.assertEqual(Select(self.browser.find_element(By.NAME, "kriSendMailPreference_GMTOffset"))
                         .first_selected_option.text, "5.5")

        self.open("/shop/button.html")
        self.screen("11-disabled-tag")
        self.assertEqual(self.browser.find_elements(By.NAME, "go"), [], "the unticked tag writes nothing")

        before = len(self.mailbox.messages())
        self.open("/shop/dated.html")
        self.assertEqual(self.browser.find_element(By.ID, "done").text, "Sent.")
        messages = wait_until(lambda: self.mailbox.messages()[before:], what="the mail of the stored server")
        _, recipients, data = messages[0]
        self.assertEqual(recipients, ["dated@example.org"])
        self.assertRegex(email.message_from_bytes(data)["Date"], r"\+0530$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
