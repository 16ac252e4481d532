"""Delivery speed against msmtp: 200 messages, each with a 100 KiB attachment, to one
local aiosmtpd sink. Ours: the mail driver hands the 200 messages over at once, the way
the kriSendMail tag does on a busy server (composition and the write to the outbox
included), and the delivery pool sends them. msmtp: one process per message, as its
users run it, first one after another and then nproc at a time, each sending the
message our run delivered. Prints the times, messages per second, and
"ratio <name> <ours/msmtp>" lines (above 1: we deliver more messages per second).

Then the threads a stalled mail server costs: 1,000 messages to a server that accepts
and never answers, stopped after a few seconds as 'MTrm' does; the driver's peak thread
count, sampled, against the pool's 16 threads, and every message still in the outbox.

    /usr/bin/python3 scripts/bench_mail.py MAIL_DRIVER
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "mail"))
from mail_peers import FaultServer, Silent, SmtpSink, run_driver_counting_threads  # noqa: E402

COUNT = 200
STALLED_COUNT = 1000
DELIVERY_THREADS = 16
ATTACHMENT_BYTES = 100 * 1024
SENDER = "bench@example.test"
RECIPIENT = "sink@example.test"


def deliver_ours(driver, sink, folder):
    attachment = os.path.join(folder, "attachment.bin")
    with open(attachment, "wb") as out:
        out.write(os.urandom(ATTACHMENT_BYTES))
    started = time.monotonic()
    subprocess.run([driver, "--server", sink.address, "--from", SENDER, "--to", RECIPIENT,
                    "--subject", "Benchmark", "--message", "A message with an attachment.",
                    "--attach", "attachment.bin=" + attachment, "--count", str(COUNT),
                    "--log-folder", folder, "--report", "http://127.0.0.1:9/SendMail"], check=True)
    return time.monotonic() - started


def send_with_msmtp(sink, message):
    subprocess.run(["msmtp", "-C", "/dev/null", "--host=127.0.0.1", "--port=%d" % sink.port,
                    "--auth=off", "--tls=off", "--from=" + SENDER, "--", RECIPIENT],
                   input=message, check=True)


def deliver_msmtp(sink, message, workers):
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        list(pool.map(lambda _: send_with_msmtp(sink, message), range(COUNT)))
    return time.monotonic() - started


def stalled_threads(driver, folder):
    """Peak threads of the driver with 1,000 messages for a server that never answers,
    and how many of them wait in the outbox after the stop."""
    os.environ["QUILLET_MAIL_DRIVER"] = driver
    log_folder = os.path.join(folder, "stalled")
    os.mkdir(log_folder)
    with FaultServer({"greeting": Silent()}) as server:
        done, peak = run_driver_counting_threads(
            "--server", server.address, "--from", SENDER, "--to", RECIPIENT, "--subject", "Stalled",
            "--message", "Waiting.", "--count", str(STALLED_COUNT), "--log-folder", log_folder,
            "--report", "http://127.0.0.1:9/SendMail", "--stop-after-ms", "3000")
        assert done.returncode == 0, done.stdout + done.stderr
    waiting = len([n for n in os.listdir(os.path.join(log_folder, "outbox")) if n.endswith(".out")])
    return peak, waiting


def main(driver):
    with tempfile.TemporaryDirectory() as folder, SmtpSink() as sink:
        ours = deliver_ours(driver, sink, folder)
        received = sink.messages()
        assert len(received) == COUNT, "ours delivered %d of %d" % (len(received), COUNT)
        message = received[0][2]
        sequential = deliver_msmtp(sink, message, 1)
        parallel = deliver_msmtp(sink, message, os.cpu_count())
        assert len(sink.messages()) == 3 * COUNT
    rate = lambda seconds: COUNT / seconds
    print("%d messages of %d bytes each" % (COUNT, len(message)))
    print("ours                  %7.3f s  %8.1f messages/s" % (ours, rate(ours)))
    print("msmtp one at a time   %7.3f s  %8.1f messages/s" % (sequential, rate(sequential)))
    print("msmtp %2d at a time    %7.3f s  %8.1f messages/s" % (os.cpu_count(), parallel, rate(parallel)))
    print("ratio mail_delivery/msmtp_sequential %.2f" % (sequential / ours))
    print("ratio mail_delivery/msmtp_parallel %.2f" % (parallel / ours))
    with tempfile.TemporaryDirectory() as folder:
        peak, waiting = stalled_threads(driver, folder)
    print("%d messages to a stalled server: peak %d threads (pool %d + %d), %d waiting in the outbox"
          % (STALLED_COUNT, peak, DELIVERY_THREADS, peak - DELIVERY_THREADS, waiting))


if __name__ == "__main__":
    main(sys.argv[1])
