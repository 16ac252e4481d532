"""Starts quillet-host for a test: a fresh state folder, a free port, a module, a site.

The host's paths come from the environment CTest sets: QUILLET_HOST, QUILLET_MODULE (the
real module), QUILLET_PROBE_MODULE (the test module of probe_module.cpp) and QUILLET_SITE
(the example site). Stopping the host sends SIGTERM and checks that it ended cleanly, so a
sanitizer report or a crash at shutdown fails the test.
"""
import base64
import http.client
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import urllib.parse

HOST = os.environ.get("QUILLET_HOST", "")
MODULE = os.environ.get("QUILLET_MODULE", "")
PROBE_MODULE = os.environ.get("QUILLET_PROBE_MODULE", "")
SITE = os.environ.get("QUILLET_SITE", "")


class Response:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    @property
    def text(self):
        return self.body.decode("utf-8", "replace")

    def header(self, name):
        return self.headers.get(name.lower())


class RunningHost:
    """One quillet-host process; use as a context manager."""

    def __init__(self, module=None, root=None, pages=None, password=None, preferences=None, extra=()):
        """pages: {name: text} for a site of the test's own; preferences: {key: value}
        stored for the site's region before the host starts."""
        self.state = tempfile.mkdtemp(prefix="quillet-state-")
        if pages is not None:
            root = tempfile.mkdtemp(prefix="quillet-site-")
            for name, text in pages.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            self.own_root = root
        else:
            self.own_root = None
        self.root = root or SITE
        if preferences:
            self.store_preferences(preferences)
        self.password = password
        command = [HOST, "--root", self.root, "--state", self.state, "--port", "0",
                   "--module", module or MODULE, *extra]
        env = dict(os.environ)
        env.pop("QUILLET_ADMIN_PASSWORD", None)
        if password is not None:
            env["QUILLET_ADMIN_PASSWORD"] = password
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        line = self.process.stdout.readline().decode()
        found = re.search(r" at http://[^ ]+:(\d+)/", line)
        if not found:
            self.process.kill()
            _, err = self.process.communicate()
            raise RuntimeError("quillet-host did not start: " + line + err.decode())
        self.process.stdout.close()
        self.port = int(found.group(1))
        self.read_first_form()

    def read_first_form(self):
        """Posts one small form to a page that does not exist. cpp-httplib makes some tables
        of its own on the first form body it reads; the library is not built with the thread
        sanitizer, so that sanitizer cannot see that later readers wait for them, and two
        first forms read at once are reported as a race (the tsan host stops on it). Reading
        the first form before any test request does keeps every request the test makes
        under the sanitizer's eye."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request("POST", "/.first-form", body="a=b",
                           headers={"Content-Type": "application/x-www-form-urlencoded"})
        connection.getresponse().read()
        connection.close()

    def store_preferences(self, preferences):
        """Writes preferences the way the host keeps them: the region is the site folder."""
        with sqlite3.connect(os.path.join(self.state, "preferences.sqlite")) as db:
            db.execute("CREATE TABLE IF NOT EXISTS preferences (region TEXT NOT NULL, key TEXT NOT NULL, "
                       "value TEXT NOT NULL, PRIMARY KEY (region, key))")
            region = os.path.realpath(self.root)
            db.executemany("INSERT INTO preferences VALUES (?, ?, ?)",
                           [(region, key, value) for key, value in preferences.items()])
        db.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        """Ends the host with SIGTERM; returns its standard error."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            _, err = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, err = self.process.communicate()
        shutil.rmtree(self.state, ignore_errors=True)
        if self.own_root:
            shutil.rmtree(self.own_root, ignore_errors=True)
        self.stderr = err.decode("utf-8", "replace")
        if self.process.returncode != 0:
            raise AssertionError("quillet-host ended with %s:\n%s" % (self.process.returncode, self.stderr))
        return self.stderr

    def registered_tags(self):
        """The tag names the module registered, as the host logged them at start."""
        with open(os.path.join(self.state, "quillet.log"), encoding="utf-8") as log:
            for line in log:
                found = re.search(r"; tags: (.*?); action:", line)
                if found:
                    return set() if found.group(1) == "none" else set(found.group(1).split(", "))
        return set()

    def request(self, method, path, body=None, headers=None, auth=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        headers = dict(headers or {})
        if auth is not None:
            token = base64.b64encode(("%s:%s" % auth).encode()).decode()
            headers["Authorization"] = "Basic " + token
        connection.request(method, path, body=body, headers=headers)
        answer = connection.getresponse()
        result = Response(answer.status, {k.lower(): v for k, v in answer.getheaders()}, answer.read())
        connection.close()
        return result

    def get(self, path, **kw):
        return self.request("GET", path, **kw)

    def post_form(self, path, fields, headers=None, **kw):
        """POSTs fields (a list of pairs, kept in order) url-encoded, with any further headers."""
        body = urllib.parse.urlencode(fields)
        headers = {"Content-Type": "application/x-www-form-urlencoded", **(headers or {})}
        return self.request("POST", path, body=body, headers=headers, **kw)

    def post_multipart(self, path, fields, **kw):
        """POSTs fields (a list of pairs, kept in order) as multipart/form-data."""
        boundary = "----quillet-test-boundary"
        parts = []
        for name, value in fields:
            parts.append("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n" % (boundary, name, value))
        body = "".join(parts) + "--%s--\r\n" % boundary
        headers = {"Content-Type": "multipart/form-data; boundary=" + boundary}
        return self.request("POST", path, body=body.encode(), headers=headers, **kw)

