"""A test certificate authority made with the openssl command in a scratch folder: the
CA itself and server certificates signed by it, each with the names and validity a
test needs. Nothing here is kept: every run makes new keys."""

import os
import subprocess

CA_CONFIG = """
[req]
distinguished_name = dn
prompt = no
x509_extensions = ca_extensions
[dn]
CN = Quillet Test CA
[ca_extensions]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ca]
default_ca = test_ca
[test_ca]
dir = {folder}
database = {folder}/index.txt
new_certs_dir = {folder}/issued
serial = {folder}/serial
certificate = {folder}/ca.pem
private_key = {folder}/ca.key
default_md = sha256
policy = any_name
unique_subject = no
[any_name]
commonName = supplied
[server_extensions]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
subjectAltName = $ENV::QUILLET_SAN
"""


def _openssl(*arguments, names="DNS:unused"):
    """Runs the openssl command; names fills the configuration's subjectAltName."""
    result = subprocess.run(["openssl", *arguments], capture_output=True, text=True,
                            env={**os.environ, "QUILLET_SAN": names})
    if result.returncode != 0:
        raise RuntimeError("openssl %s failed: %s" % (arguments[0], result.stderr))


class TestAuthority:
    """The CA in folder: ca.pem, and server certificates made by issue()."""

    def __init__(self, folder):
        self.folder = folder
        self.config = os.path.join(folder, "ca.cnf")
        os.makedirs(os.path.join(folder, "issued"))
        with open(self.config, "w") as out:
            out.write(CA_CONFIG.format(folder=folder))
        open(os.path.join(folder, "index.txt"), "w").close()
        with open(os.path.join(folder, "serial"), "w") as out:
            out.write("1000\n")
        self.ca = os.path.join(folder, "ca.pem")
        _openssl("req", "-x509", "-config", self.config, "-newkey", "rsa:2048", "-nodes",
                 "-keyout", os.path.join(folder, "ca.key"), "-out", self.ca, "-days", "30")
        # One key serves every server certificate: the tests differ in the certificates.
        self.key = os.path.join(folder, "server.key")
        self.request = os.path.join(folder, "server.csr")
        _openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key,
                 "-out", self.request, "-subj", "/CN=quillet-test-server")

    def issue(self, name, names, start=None, end=None):
        """A server certificate for names (subjectAltName text, e.g. "DNS:localhost"),
        valid from start to end (openssl's YYYYMMDDHHMMSSZ) or for 30 days from now."""
        path = os.path.join(self.folder, name + ".pem")
        dates = ["-startdate", start, "-enddate", end] if start else ["-days", "30"]
        _openssl("ca", "-batch", "-notext", "-config", self.config, "-extensions", "server_extensions",
                 "-in", self.request, "-out", path, *dates,
                 names=names)
        return path
