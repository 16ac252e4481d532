#!/usr/bin/python3
"""A local SMTP sink for development: accepts every message on loopback ports and keeps
each one as a .eml file in a folder, where quillet-host lists them at /_mail/.

    /usr/bin/python3 devhost/mail_sink.py --folder .quillet/mail [--port 2525]
        [--tls-port 2587 --tls-folder .quillet/mail-tls --password-file FILE [--user site]
         [--publish-ca FILE]]

--port takes plain SMTP from anyone, as an old relay does. --tls-port speaks as a mail
provider's submission port does: STARTTLS is required, and so is a login (AUTH PLAIN or
LOGIN) as --user with the password in --password-file. At the first start the sink makes
what that needs with the openssl command: a CA of its own and a certificate for
localhost and 127.0.0.1 signed by it, in --tls-folder (the CA's certificate is ca.pem,
for the clients to trust), and a random password in --password-file, readable by its
owner alone. --publish-ca copies the CA's certificate to FILE at every start.

Runs until SIGINT or SIGTERM. Uses Debian's python3-aiosmtpd and openssl.
"""
import argparse
import hmac
import itertools
import os
import secrets
import shutil
import signal
import ssl
import subprocess
import tempfile
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

CA_DAYS = "3650"
SERVER_DAYS = "825"
SERVER_EXTENSIONS = ("basicConstraints=critical,CA:FALSE\n"
                     "keyUsage=critical,digitalSignature,keyEncipherment\n"
                     "extendedKeyUsage=serverAuth\n"
                     "subjectAltName=DNS:localhost,IP:127.0.0.1\n")


class StoreMessages:
    """Writes each message whole to a new file; a partly written file is never listed."""

    def __init__(self, folder):
        self.folder = folder
        self.numbers = itertools.count(1)
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            name = "%s-%04d.eml" % (time.strftime("%Y%m%d-%H%M%S"), next(self.numbers))
        path = os.path.join(self.folder, name)
        content = envelope.original_content or envelope.content
        if isinstance(content, str):
            content = content.encode("utf-8", "surrogateescape")
        with open(path + ".part", "wb") as f:
            f.write(content)
        os.rename(path + ".part", path)
        return "250 Message accepted for delivery"


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True)


def make_certificates(folder):
    """The sink's CA and server certificate in folder, made when missing."""
    ca, server = os.path.join(folder, "ca.pem"), os.path.join(folder, "server.pem")
    if os.path.exists(ca) and os.path.exists(server):
        return server, os.path.join(folder, "server.key")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    ca_key, key, request = (os.path.join(folder, name) for name in ("ca.key", "server.key", "server.csr"))
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", ca, "-days", CA_DAYS,
            "-subj", "/CN=Quillet local mail sink CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
            "-subj", "/CN=localhost")
    with tempfile.NamedTemporaryFile("w", suffix=".cnf", dir=folder, delete=False) as extensions:
        extensions.write(SERVER_EXTENSIONS)
    try:
        openssl("x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
                "-out", server, "-days", SERVER_DAYS, "-sha256", "-extfile", extensions.name)
    finally:
        os.remove(extensions.name)
    return server, key


def read_password(path):
    """The password in path, made (random, readable by its owner alone) when missing."""
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
        with os.fdopen(descriptor, "w") as out:
            out.write(secrets.token_urlsafe(18))
    with open(path) as source:
        return source.read()


class Login:
    """Accepts the one user with the one password, compared in constant time."""

    def __init__(self, user, password):
        self.user, self.password = user.encode(), password.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        good = hmac.compare_digest(auth_data.login, self.user) & hmac.compare_digest(auth_data.password,
                                                                                     self.password)
        return AuthResult(success=bool(good), handled=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--folder", required=True, help="where the .eml files go (made when missing)")
    parser.add_argument("--port", type=int, default=2525, help="plain SMTP port on 127.0.0.1 (default 2525)")
    parser.add_argument("--tls-port", type=int, help="STARTTLS and login port on 127.0.0.1 (none by default)")
    parser.add_argument("--tls-folder", help="the sink's CA and certificates (with --tls-port)")
    parser.add_argument("--password-file", help="the login's password (with --tls-port)")
    parser.add_argument("--user", default="site", help="the login's user (default site)")
    parser.add_argument("--publish-ca", help="a copy of the CA's certificate for the clients (with --tls-port)")
    args = parser.parse_args()
    if args.tls_port and not (args.tls_folder and args.password_file):
        parser.error("--tls-port needs --tls-folder and --password-file")
    os.makedirs(args.folder, exist_ok=True)
    handler = StoreMessages(args.folder)
    controllers = [Controller(handler, hostname="127.0.0.1", port=args.port)]
    said = "mail sink: plain SMTP on 127.0.0.1:%d" % args.port
    if args.tls_port:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*make_certificates(args.tls_folder))
        login = Login(args.user, read_password(args.password_file))
        if args.publish_ca:
            shutil.copyfile(os.path.join(args.tls_folder, "ca.pem"), args.publish_ca)
        controllers.append(Controller(handler, hostname="127.0.0.1", port=args.tls_port, tls_context=context,
                                      require_starttls=True, auth_required=True, authenticator=login))
        said += ", STARTTLS and login as %s on 127.0.0.1:%d (CA %s)" % (
            args.user, args.tls_port, os.path.join(args.tls_folder, "ca.pem"))
    for controller in controllers:
        controller.start()
    print("%s; storing into %s" % (said, args.folder), flush=True)
    stop = threading.Event()
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: stop.set())
    while not stop.wait(3600):
        pass
    for controller in controllers:
        controller.stop()


if __name__ == "__main__":
    main()
