"""A real SMTP server for the mail tests: aiosmtpd on 127.0.0.1 with an
ephemeral port. Prints the port on its first line, then serves until its
standard input closes or it is terminated.

Each accepted message goes into the folder given as the first argument:
N.eml holds the bytes as received (after the server undid the dot-stuffing),
N.json the envelope and the message parsed back with Python's email package.
"""

import asyncio
import email
import email.policy
import json
import os
import sys

from aiosmtpd.smtp import SMTP


class Ablage:
    def __init__(self, ordner):
        self.ordner = ordner
        self.zaehler = 0

    async def handle_DATA(self, server, session, envelope):
        self.zaehler += 1
        basis = os.path.join(self.ordner, str(self.zaehler))
        inhalt = envelope.original_content or envelope.content
        with open(basis + ".eml", "wb") as f:
            f.write(inhalt)
        nachricht = email.message_from_bytes(inhalt, policy=email.policy.default)
        text = nachricht.get_content() if nachricht.get_content_maintype() == "text" else ""
        felder = {
            "helo": session.host_name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "from": str(nachricht["From"]),
            "to": str(nachricht["To"]),
            "subject": str(nachricht["Subject"]),
            "date": str(nachricht["Date"]),
            "message_id": str(nachricht["Message-ID"]),
            "content_type": nachricht.get_content_type(),
            "charset": nachricht.get_content_charset(),
            "transfer_encoding": str(nachricht["Content-Transfer-Encoding"]),
            "body": text,
            "defects": [type(d).__name__ for d in nachricht.defects],
        }
        with open(basis + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(felder, f, ensure_ascii=False)
        os.replace(basis + ".json.tmp", basis + ".json")
        return "250 Message accepted for delivery"


async def main():
    ablage = Ablage(sys.argv[1])
    schleife = asyncio.get_running_loop()
    server = await schleife.create_server(
        lambda: SMTP(ablage, hostname="gegenstelle.test", decode_data=False), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    # Serve until the test closes standard input.
    await schleife.run_in_executor(None, sys.stdin.read)
    server.close()


if __name__ == "__main__":
    asyncio.run(main())
