#!/usr/bin/env python3
"""Compares the To/From/Subject that `orlanda-cli list` shows with Python's email package
(decode_header + make_header) over a folder of real messages, one message per file.

Usage: bench/display/compare_headers.py ORLANDA_CLI FOLDER [MBOX]
Writes the messages into one mbox (MBOX, default /tmp/compare_headers.mbox), lists it and prints
the agreement per field and every value that differs."""
import email
import email.header
import json
import mailbox
import pathlib
import re
import subprocess
import sys


def python_text(value):
    if value is None:
        return ""
    try:
        return str(email.header.make_header(email.header.decode_header(value)))
    except Exception as error:  # a header the package itself cannot decode
        return "<python failed: %s>" % type(error).__name__


def normalised(text):
    # Folds and runs of white space count as one space on both sides.
    return re.sub(r"\s+", " ", text).strip()


def main():
    cli, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    path = sys.argv[3] if len(sys.argv) > 3 else "/tmp/compare_headers.mbox"
    files = sorted(p for p in folder.iterdir() if p.is_file() and p.suffix in ("", ".txt", ".eml", ".msg"))
    pathlib.Path(path).unlink(missing_ok=True)
    box = mailbox.mbox(path)
    names = []
    for file in files:
        data = file.read_bytes()
        if not re.match(rb"[\x21-\x39\x3b-\x7e]+:", data):
            continue  # not a message (no header field on the first line)
        box.add(data)
        names.append(file.name)
    box.flush()
    box.close()
    rows = [json.loads(line) for line in subprocess.run([cli, "list", path], capture_output=True,
                                                      check=True).stdout.decode().splitlines() if line]
    messages = list(mailbox.mbox(path))
    if len(rows) != len(messages):
        print("row count differs: orlanda %d, python %d" % (len(rows), len(messages)))
    same = total = 0
    for name, row, message in zip(names, rows, messages):
        for field in ("to", "from", "subject"):
            ours = normalised(row[field])
            theirs = normalised(python_text(message[field]))
            total += 1
            if ours == theirs:
                same += 1
            else:
                print("%s %s:\n  orlanda: %r\n  python:  %r" % (name, field, ours, theirs))
    print("%d messages, %d of %d values agree (%.2f%%)" % (len(rows), same, total, 100.0 * same / max(total, 1)))


if __name__ == "__main__":
    main()
