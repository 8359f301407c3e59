#!/usr/bin/env python3
"""Compares the To/From/Subject that `orlanda-cli list` shows with Python's email package
(decode_header + make_header) over real messages: the files of a folder (one message each) and the
messages that test modules hold as string literals (the email package's own tests quote real mail).

Usage: bench/display/compare_headers.py ORLANDA_CLI SOURCE... (a folder or a .py file)
Writes the messages into one mbox ($COMPARE_MBOX, default /tmp/compare_headers.mbox), lists it and
prints every value that differs and the agreement."""
import ast
import email
import email.header
import json
import mailbox
import pathlib
import re
import os
import subprocess
import sys
import textwrap

MESSAGE_START = re.compile(rb"(?i)(from|to|subject|content-type|mime-version|received|return-path|date|"
                           rb"message-id|x-[a-z-]+): ")


def python_text(message, field):
    value = next((v for k, v in message.raw_items() if k.lower() == field), None)
    if value is None:
        return ""
    # compat32 keeps 8-bit header bytes as lone surrogates (shown as U+FFFD); read them as UTF-8 (RFC 6532)
    # where they are, so that both sides start from the same text.
    try:
        value = value.encode("utf-8", "surrogateescape").decode("utf-8")
    except UnicodeError:
        pass
    try:
        return str(email.header.make_header(email.header.decode_header(value)))
    except Exception as error:  # a header the package itself cannot decode
        return "<python failed: %s>" % type(error).__name__


def normalised(text):
    # Folds and runs of white space count as one space on both sides.
    return re.sub(r"\s+", " ", text).strip()


def looks_like_message(data):
    return MESSAGE_START.match(data) and re.search(rb"(?im)^(subject|from|to):", data) and b"\n" in data


def messages_of(source):
    """(name, bytes) of every message in a folder or among a Python module's string literals."""
    path = pathlib.Path(source)
    if path.is_dir():
        for file in sorted(p for p in path.iterdir() if p.is_file()):
            data = file.read_bytes()
            if looks_like_message(data):
                yield file.name, data
        return
    tree = ast.parse(path.read_bytes())
    for node in ast.walk(tree):
        if not isinstance(node, ast.Constant) or not isinstance(node.value, (str, bytes)):
            continue
        value = node.value
        data = value if isinstance(value, bytes) else textwrap.dedent(value).encode("utf-8", "surrogateescape")
        data = data.lstrip(b"\n")
        if looks_like_message(data):
            yield "%s:%d" % (path.name, node.lineno), data


def main():
    cli, sources = sys.argv[1], sys.argv[2:]
    path = os.environ.get("COMPARE_MBOX", "/tmp/compare_headers.mbox")
    pathlib.Path(path).unlink(missing_ok=True)
    box = mailbox.mbox(path)
    names = []
    for source in sources:
        for name, data in messages_of(source):
            box.add(data)
            names.append(name)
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
            theirs = normalised(python_text(message, field))
            total += 1
            if ours == theirs:
                same += 1
            else:
                print("%s %s:\n  orlanda: %r\n  python:  %r" % (name, field, ours, theirs))
    print("%d messages, %d of %d values agree (%.2f%%)" % (len(rows), same, total, 100.0 * same / max(total, 1)))


if __name__ == "__main__":
    main()
