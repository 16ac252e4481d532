"""The module's TLS engine (driven by tls_driver) against real peers on 127.0.0.1:
certificate checks against openssl s_server, bulk data and the end of a connection
against Python's ssl module, and peers that break the handshake. The test CA and every
certificate are made by the openssl command for each run."""

import os
import shutil
import ssl
import subprocess
import tempfile
import unittest

from tls_peers import OpenSslServer, PlainServer, PythonTlsServer
from tls_pki import TestAuthority

DRIVER = os.environ.get("QUILLET_TLS_DRIVER", "")
EMULATOR = os.environ.get("QUILLET_TLS_EMULATOR", "")

HANDSHAKE_OK = "handshake: ok"


def failed(reason):
    return "handshake: failed: " + reason


class PeerCase(unittest.TestCase):
    """One CA and its server certificates for the whole class, in a scratch folder."""

    @classmethod
    def setUpClass(cls):
        if not DRIVER:
            raise unittest.SkipTest("QUILLET_TLS_DRIVER is not set")
        cls.folder = tempfile.mkdtemp(prefix="quillet-tls-")
        pki = TestAuthority(cls.folder)
        cls.ca = pki.ca
        cls.key = pki.key
        cls.good = pki.issue("good", "DNS:localhost,IP:127.0.0.1")
        cls.other_name = pki.issue("other_name", "DNS:other.example")
        cls.expired = pki.issue("expired", "DNS:localhost", "20200101000000Z", "20200201000000Z")
        cls.future = pki.issue("future", "DNS:localhost", "20990101000000Z", "20991231000000Z")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def path(self, path):
        """A path as the driver reads it: under Wine, on the drive that maps /."""
        return "Z:" + path.replace("/", "\\") if EMULATOR else path

    def drive(self, port, *arguments, env=None):
        """Runs the driver against port; returns its output lines."""
        command = ([EMULATOR] if EMULATOR else []) + [DRIVER, "--port", str(port), *arguments]
        result = subprocess.run(command, capture_output=True, text=True, timeout=120,
                                env={**os.environ, **(env or {})})
        lines = result.stdout.splitlines()
        self.assertIn(result.returncode, (0, 1), result.stderr)
        self.assertEqual(result.returncode == 0, all(": failed" not in line for line in lines), lines)
        return lines


class Certificates(PeerCase):
    """The server's certificate, checked against openssl s_server."""

    def test_certificate_checks(self):
        rows = [
            # name, certificate, server name, extra CA file, other options, first line
            ("trusted through the extra CA file", self.good, "localhost", True, [], HANDSHAKE_OK),
            ("an address checked against the certificate", self.good, "127.0.0.1", True, [], HANDSHAKE_OK),
            ("unknown certificate authority", self.good, "localhost", False, [],
             failed("unknown certificate authority")),
            ("certificate for another name", self.other_name, "localhost", True, [],
             failed("certificate is for another name")),
            ("certificate without the address", self.other_name, "127.0.0.1", True, [],
             failed("certificate is for another name")),
            ("expired", self.expired, "localhost", True, [], failed("certificate has expired")),
            ("not yet valid", self.future, "localhost", True, [], failed("certificate is not yet valid")),
            ("checks off for loopback", self.other_name, "localhost", False, ["--no-verify"], HANDSHAKE_OK),
        ]
        for name, cert, server_name, with_ca, options, first_line in rows:
            with self.subTest(name), OpenSslServer(self.folder, cert, self.key) as server:
                ca = ["--ca", self.path(self.ca)] if with_ca else []
                lines = self.drive(server.port, "--name", server_name, *ca, *options)
                self.assertEqual(lines[:1], [first_line])

    def test_lines_come_back_reversed(self):
        with OpenSslServer(self.folder, self.good, self.key) as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca),
                               "--lines", "3000", "--expect", "reversed")
        self.assertEqual(lines, [HANDSHAKE_OK, "exchange: ok 192000"])

    def test_a_request_for_a_client_certificate_is_answered_without_one(self):
        with OpenSslServer(self.folder, self.good, self.key, "-verify", "1") as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca),
                               "--lines", "10", "--expect", "reversed")
        self.assertEqual(lines, [HANDSHAKE_OK, "exchange: ok 640"])

    def test_a_file_that_holds_no_certificate_is_refused(self):
        not_pem = os.path.join(self.folder, "not_a_ca.pem")
        with open(not_pem, "w") as out:
            out.write("no certificate here\n")
        with OpenSslServer(self.folder, self.good, self.key) as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(not_pem))
        self.assertEqual(lines, [failed("the CA file cannot be read")])

    @unittest.skipIf(EMULATOR, "OpenSSL's own trust store")
    def test_the_system_trust_store_is_used(self):
        # SSL_CERT_FILE stands in for the system's store, which holds no test CA.
        with OpenSslServer(self.folder, self.good, self.key) as server:
            lines = self.drive(server.port, "--name", "localhost", env={"SSL_CERT_FILE": self.ca})
        self.assertEqual(lines, [HANDSHAKE_OK])


class Exchange(PeerCase):
    """Plaintext both ways and the end of the connection, against Python's ssl module."""

    def test_bulk_echo_and_clean_close_in_each_version(self):
        for version in (ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_3):
            with self.subTest(version.name), PythonTlsServer(self.good, self.key, "echo", version) as server:
                lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca),
                                   "--lines", "4800", "--expect", "echo", "--await-close")
            self.assertIsNone(server.error)
            # The Windows engine asks for TLS 1.2 alone (see tls_schannel.cpp).
            self.assertEqual(server.version, "TLSv1.2" if EMULATOR else version.name.replace("_", "."))
            self.assertEqual(lines, [HANDSHAKE_OK, "exchange: ok 307200", "close: clean"])
            self.assertEqual(server.echoed, 307200)

    def test_an_end_without_close_notify_is_a_failure(self):
        with PythonTlsServer(self.good, self.key, "truncate") as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca), "--await-close")
        self.assertEqual(lines, [HANDSHAKE_OK, "close: failed: the server ended the connection without closing TLS"])

    def test_a_damaged_record_is_a_failure(self):
        with PythonTlsServer(self.good, self.key, "damaged") as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca), "--await-close")
        self.assertEqual(lines, [HANDSHAKE_OK, "close: failed: the TLS connection failed"])


class HostilePeers(PeerCase):
    """Peers that break the handshake."""

    def test_plain_answers_and_early_ends(self):
        rows = [
            ("an SMTP greeting instead of TLS", b"220 mail.example ESMTP ready\r\n", False,
             failed("the server did not answer in TLS")),
            ("closed after the ClientHello", b"", True,
             failed("the server closed the connection during the handshake")),
            ("closed inside a record", b"\x16\x03\x03\x00\x50\x02\x00\x00", True,
             failed("the server closed the connection during the handshake")),
        ]
        for name, answer, close, first_line in rows:
            with self.subTest(name), PlainServer(answer, close) as server:
                lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca))
            self.assertEqual(lines, [first_line])
            self.assertEqual(server.received[:1], b"\x16", "the client spoke TLS first")

    def test_a_server_with_only_tls_1_1_is_refused(self):
        with OpenSslServer(self.folder, self.good, self.key, "-tls1_1", "-cipher", "DEFAULT@SECLEVEL=0") as server:
            lines = self.drive(server.port, "--name", "localhost", "--ca", self.path(self.ca))
        self.assertEqual(lines, [failed("the server does not offer TLS 1.2 or later")])


if __name__ == "__main__":
    unittest.main()
