"""Delivery over STARTTLS with a login against msmtp: 200 messages, each with a 100 KiB
attachment, to the local sink's submission port (devhost/mail_sink.py: STARTTLS and a
login required, its own CA). Ours: the mail driver hands the 200 messages over at once,
as the kriSendMail tag does on a busy server, and the delivery pool sends them, each on
a connection of its own with its TLS handshake and AUTH PLAIN, the password read from
its file. msmtp (tls on, tls_starttls on, auth on, the same CA file): one process per
message, as its users run it, first one after another and then nproc at a time, each
sending the message our run delivered. Prints the times, messages per second, and
"ratio <name> <ours/msmtp>" lines (above 1: we deliver more messages per second).

    /usr/bin/python3 scripts/bench_mail_tls.py MAIL_DRIVER
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "mail"))
from mail_peers import free_port  # noqa: E402

COUNT = 200
ATTACHMENT_BYTES = 100 * 1024
SENDER = "bench@example.test"
RECIPIENT = "sink@example.test"
USER = "site"
START_SECONDS = 60


class Sink:
    """devhost/mail_sink.py with its submission port, its files in folder."""

    def __init__(self, folder):
        self.mail = os.path.join(folder, "mail")
        self.module = os.path.join(folder, "module")
        os.makedirs(self.module)
        self.password_file = os.path.join(self.module, "mail-password")
        self.ca = os.path.join(self.module, "ca.pem")
        self.port = free_port()
        self.process = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(ROOT, "devhost", "mail_sink.py"), "--folder", self.mail,
             "--port", str(free_port()), "--tls-port", str(self.port), "--tls-folder", os.path.join(folder, "tls"),
             "--password-file", self.password_file, "--publish-ca", self.ca],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "STARTTLS" not in line:
            self.process.kill()
            raise RuntimeError("the sink did not start: " + line)

    def stop(self):
        self.process.terminate()
        self.process.wait(START_SECONDS)

    def received(self):
        return sorted(name for name in os.listdir(self.mail) if name.endswith(".eml"))

    def wait_for(self, count):
        deadline = time.monotonic() + START_SECONDS
        while len(self.received()) < count:
            if time.monotonic() > deadline:
                raise RuntimeError("the sink has %d of %d messages" % (len(self.received()), count))
            time.sleep(0.01)


def deliver_ours(driver, sink, folder):
    attachment = os.path.join(folder, "attachment.bin")
    with open(attachment, "wb") as out:
        out.write(os.urandom(ATTACHMENT_BYTES))
    log = os.path.join(folder, "log")
    os.mkdir(log)
    started = time.monotonic()
    subprocess.run([driver, "--server", "smtp://%s@127.0.0.1:%d" % (USER, sink.port), "--from", SENDER,
                    "--to", RECIPIENT, "--subject", "Benchmark", "--message", "A message with an attachment.",
                    "--attach", "attachment.bin=" + attachment, "--count", str(COUNT),
                    "--module-folder", sink.module + os.sep, "--password-file", "mail-password",
                    "--ca-file", "ca.pem", "--log-folder", log, "--report", "http://127.0.0.1:9/SendMail"],
                   check=True, stdout=subprocess.DEVNULL)
    sink.wait_for(COUNT)
    took = time.monotonic() - started
    assert not [name for name in os.listdir(log) if name.startswith("msg")], "some messages failed"
    return took


def msmtp_configuration(sink, folder):
    """msmtp's account for the sink; msmtp wants it readable by its owner alone."""
    with open(sink.password_file) as source:
        password = source.read()
    path = os.path.join(folder, "msmtprc")
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "w") as out:
        out.write("account default\nhost 127.0.0.1\nport %d\ntls on\ntls_starttls on\ntls_trust_file %s\n"
                  "auth on\nuser %s\npassword %s\nfrom %s\n" % (sink.port, sink.ca, USER, password, SENDER))
    return path


def deliver_msmtp(sink, configuration, message, workers):
    before = len(sink.received())
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        list(pool.map(lambda _: subprocess.run(["msmtp", "-C", configuration, "--", RECIPIENT], input=message,
                                               check=True), range(COUNT)))
    sink.wait_for(before + COUNT)
    return time.monotonic() - started


def main(driver):
    with tempfile.TemporaryDirectory() as folder:
        sink = Sink(folder)
        try:
            ours = deliver_ours(driver, sink, folder)
            with open(os.path.join(sink.mail, sink.received()[0]), "rb") as first:
                message = first.read()
            configuration = msmtp_configuration(sink, folder)
            sequential = deliver_msmtp(sink, configuration, message, 1)
            parallel = deliver_msmtp(sink, configuration, message, os.cpu_count())
        finally:
            sink.stop()
    rate = lambda seconds: COUNT / seconds
    print("%d messages of %d bytes each over STARTTLS with a login" % (COUNT, len(message)))
    print("ours                  %7.3f s  %8.1f messages/s" % (ours, rate(ours)))
    print("msmtp one at a time   %7.3f s  %8.1f messages/s" % (sequential, rate(sequential)))
    print("msmtp %2d at a time    %7.3f s  %8.1f messages/s" % (os.cpu_count(), parallel, rate(parallel)))
    print("ratio mail_tls_delivery/msmtp_sequential %.2f" % (sequential / ours))
    print("ratio mail_tls_delivery/msmtp_parallel %.2f" % (parallel / ours))


if __name__ == "__main__":
    main(sys.argv[1])
