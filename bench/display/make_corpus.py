#!/usr/bin/env python3
"""Writes a synthetic mbox for the listing benchmark: mixed sizes, a quarter of the emails with base64
attachments up to a few MB, LF line ends. With --small every email is plain text of about 2 KB, the
mailbox where the cost per email, not per byte, shows. With --relayed every email also carries the delivery
fields of real archived mail (Received hops, a DKIM signature and the like), which a listing must step over.
Usage: make_corpus.py [--small] [--relayed] OUT [EMAILS] [MIN_MB]
  make_corpus.py /tmp/corpus.mbox 20000 500          about 500 MB, 20,000 emails
  make_corpus.py --small /tmp/small.mbox 620000 1300 about 1.3 GB, 620,000 emails"""
import base64
import random
import sys

def body_text(rng, lines):
    words = ["mail", "archive", "report", "meeting", "budget", "quarter", "notes", "draft", "review", "plan"]
    return "\n".join(" ".join(rng.choice(words) for _ in range(12)) for _ in range(lines)) + "\n"

SIZES = [10_000, 50_000, 200_000, 2_500_000]
WEIGHTS = [60, 30, 9, 1]

def relay_fields(i):
    hops = "".join(f"Received: from mx{h}.example.net (mx{h}.example.net [192.0.2.{h}])\n\tby mail.example.org"
                   f" with ESMTPS id q{i}x{h}\n\tfor <to{i}@example.org>; Mon, 1 Jan 2024 10:00:00 +0000\n"
                   for h in range(8))
    return (hops + "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.net; s=sel;\n"
            f"\th=from:to:subject:date; bh={base64.b64encode(str(i).encode()).decode()}=;\n\tb={'A' * 300}\n"
            "X-Mailer: Bench\nReturn-Path: <bounce@example.org>\nList-Unsubscribe: <mailto:u@example.org>\n")

def email(rng, i, attachments, small, relayed=False):
    head = (f"From sender{i % 97}@example.org Mon Jan  1 10:00:00 2024\n"
            + (relay_fields(i) if relayed else "") +
            f"From: Sender {i % 97} <sender{i % 97}@example.org>\n"
            f"To: =?UTF-8?B?{base64.b64encode(f'Empfänger {i}'.encode()).decode()}?= <to{i}@example.org>\n"
            f"Subject: Message {i} =?ISO-8859-1?Q?=FCber?= the plan\n"
            f"Date: Mon, 1 Jan 2024 10:{i % 60:02d}:00 +0000\n"
            f"Message-ID: <{i}@example.org>\nMIME-Version: 1.0\n")
    if small:
        return head + "Content-Type: text/plain; charset=utf-8\n\n" + body_text(rng, rng.randint(18, 27))
    text = body_text(rng, rng.choice([3, 20, 80, 300]))
    if i % 4:
        return head + "Content-Type: text/plain; charset=utf-8\n\n" + text
    attachment = attachments[rng.choices(SIZES, WEIGHTS)[0]]
    return (head + "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\nContent-Type: text/plain\n\n" + text
            + f"--b\nContent-Type: application/octet-stream; name=\"file{i}.bin\"\n"
            + "Content-Transfer-Encoding: base64\n\n" + attachment + "--b--\n")

def main():
    args = sys.argv[1:]
    small = "--small" in args
    relayed = "--relayed" in args
    args = [a for a in args if a not in ("--small", "--relayed")]
    out = args[0]
    count = int(args[1]) if len(args) > 1 else 20000
    min_bytes = int(args[2] if len(args) > 2 else 500) * 1024 * 1024
    rng = random.Random(17)
    blob = rng.randbytes(max(SIZES))
    attachments = {size: base64.encodebytes(blob[:size]).decode() for size in SIZES}
    written = 0
    i = 0
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        while i < count or written < min_bytes:
            text = email(rng, i, attachments, small, relayed) + "\n"
            f.write(text)
            written += len(text)
            i += 1
    print(f"{out}: {i} emails, {written / 1048576:.0f} MB")

main()
