#!/usr/bin/python3
"""A local SMTP sink for development: accepts every message on a loopback port and keeps
each one as a .eml file in a folder, where quillet-host lists them at /_mail/.

    /usr/bin/python3 devhost/mail_sink.py --folder .quillet/mail [--port 2525]

Runs until SIGINT or SIGTERM. Uses Debian's python3-aiosmtpd.
"""
import argparse
import itertools
import os
import signal
import threading
import time

from aiosmtpd.controller import Controller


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--folder", required=True, help="where the .eml files go (made when missing)")
    parser.add_argument("--port", type=int, default=2525, help="port on 127.0.0.1 (default 2525)")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    controller = Controller(StoreMessages(args.folder), hostname="127.0.0.1", port=args.port)
    controller.start()
    print("mail sink: listening on 127.0.0.1:%d, storing into %s" % (args.port, args.folder), flush=True)
    stop = threading.Event()
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: stop.set())
    while not stop.wait(3600):
        pass
    controller.stop()


if __name__ == "__main__":
    main()
