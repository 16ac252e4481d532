"""kriValidateData's URL check against a real browser: a page on the development host
writes what the tag accepts into a link's href="...", and headless Chromium (Selenium)
loads it with each value, hostile or plain. Whatever passes must leave the link with its
own two attributes, a scheme that runs no script, and no handler that runs when the
pointer moves over the link or focus lands on it; a script that ran would set
window.quilletRan. Plain URLs with query strings must pass and reach the browser as
written. Skipped, saying why, only when Chromium cannot be started."""
import shutil
import tempfile
import unittest
import urllib.parse

from admin_browser_test import start_chromium  # the browser walk's way of starting Chromium
from e2e_site import RunningHost

try:
    from selenium import webdriver
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
except ImportError as missing:  # the package list installs it; say so if it did not
    webdriver = None
    IMPORT_ERROR = missing

PAGE = ('<html><body><a id="link" href="<kriValidateData data="<kriPathArgument name=\'u\'>" format="url">">'
        'link</a><p id="done">done</p></body></html>')
RUN = "window.quilletRan=1"

# Each would run the marker script, or add an attribute that does, if a browser got it.
HOSTILE = [
    "javascript:" + RUN,
    "JaVaScRiPt:" + RUN,
    "javascript&colon;" + RUN,
    "java&Tab;script:" + RUN,
    "java&NewLine;script:" + RUN,
    "&#106;avascript:" + RUN,
    "&#x6A;avascript:" + RUN,
    "&#106avascript:" + RUN,
    "\x01javascript:" + RUN,
    "java\tscript:" + RUN,
    "java\nscript:" + RUN,
    "vbscript:msgbox(1)",
    "data:text/html,<script>%s</script>" % RUN,
    "data&colon;text/html;base64,PHNjcmlwdD53aW5kb3cucXVpbGxldFJhbj0xPC9zY3JpcHQ+",
    'http://a.b/"onmouseover="%s' % RUN,
    'http://a.b/"autofocus="autofocus"onfocus="%s' % RUN,
    "http://a.b/'onmouseover='%s" % RUN,
    'x"><img/src=x/onerror=%s>' % RUN,
]

# Value: the address the browser must make of it.
PLAIN = {
    "http://www.example.com/": "http://www.example.com/",
    "http://a.b/?a=1&b=2": "http://a.b/?a=1&b=2",
    "http://a.b/?a=1&amp;b=2": "http://a.b/?a=1&b=2",
    "https://shop.example.com/find?q=x&page=2&sort=up": "https://shop.example.com/find?q=x&page=2&sort=up",
    "mailto:someone@example.com": "mailto:someone@example.com",
}

SAFE_SCHEMES = ("http:", "https:", "ftp:", "file:", "mailto:", "news:", "nntp:")


class UrlsInAnAttribute(unittest.TestCase):
    def setUp(self):
        if webdriver is None:
            self.skipTest("Selenium is not installed (%s); scripts/bootstrap installs python3-selenium" % IMPORT_ERROR)
        self.host = RunningHost(pages={"check.html": PAGE})
        self.addCleanup(self.host.stop)
        profile = tempfile.mkdtemp(prefix="quillet-chromium-")
        self.addCleanup(shutil.rmtree, profile, True)
        try:
            self.browser = start_chromium(profile)
        except Exception as error:  # no usable browser on this machine
            self.skipTest("Chromium could not be started: %s" % str(error).splitlines()[0])
        self.addCleanup(self.browser.quit)

    def load(self, value):
        """Loads the page with the value; returns the link, once the page is complete."""
        self.browser.get("http://127.0.0.1:%d/check.html?u=%s" % (self.host.port, urllib.parse.quote(value, safe="")))
        self.assertEqual(self.browser.find_element(By.ID, "done").text, "done", repr(value))
        return self.browser.find_element(By.ID, "link")

    def assert_harmless(self, value, link):
        names = self.browser.execute_script("return Array.from(arguments[0].attributes, a => a.name)", link)
        self.assertEqual(names, ["id", "href"], repr(value))
        protocol = self.browser.execute_script("return arguments[0].protocol", link)
        self.assertIn(protocol, SAFE_SCHEMES, repr(value))
        ActionChains(self.browser).move_to_element(link).perform()
        self.browser.execute_script("arguments[0].focus()", link)
        self.assertIsNone(self.browser.execute_script("return window.quilletRan"), repr(value))

    def test_nothing_the_tag_accepts_runs(self):
        for value in HOSTILE:
            with self.subTest(value=value):
                self.assert_harmless(value, self.load(value))

    def test_plain_urls_with_queries_pass_as_written(self):
        for value, address in PLAIN.items():
            with self.subTest(value=value):
                link = self.load(value)
                self.assert_harmless(value, link)
                self.assertEqual(link.get_attribute("href"), address)


if __name__ == "__main__":
    unittest.main(verbosity=2)
