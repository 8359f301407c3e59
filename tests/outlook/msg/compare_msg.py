#!/usr/bin/env python3
"""Compares an e-mail with the e-mail that msgconvert reads back from its .msg file.

Usage: compare_msg.py SOURCE.eml OUT.msg FALLBACK_UNIX_SECONDS
Prints every difference and exits 1 when there is one.
"""
import datetime
import email
import email.policy
import email.utils
import hashlib
import os
import subprocess
import sys


def parse(data):
    return email.message_from_bytes(data, policy=email.policy.default)


def latin1_headers_as_utf8(data):
    """msgconvert copies header lines from the transport headers in Latin-1 when their text fits it; each
    header line that is not UTF-8 is read as Latin-1 and given back as UTF-8, the body left as it is."""
    head, sep, body = data.partition(b"\n\n") if b"\r\n\r\n" not in data else data.partition(b"\r\n\r\n")
    lines = []
    for line in head.split(b"\n"):
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            line = line.decode("latin-1").encode("utf-8")
        lines.append(line)
    return b"\n".join(lines) + sep + body


def header(msg, name):
    value = msg.get(name)
    return "" if value is None else str(value)


def addresses(msg, name):
    return [(n.strip(), a.lower()) for n, a in email.utils.getaddresses([header(msg, name)]) if a]


def text(part):
    try:
        value = part.get_content()
    except (LookupError, UnicodeError):
        value = part.get_payload(decode=True).decode("utf-8", "replace")
    return value.replace("\r\n", "\n").strip()


def walk(part, found):
    """Collects the plain and HTML text and the attachments, as (name, sha256) or ("message", subject)."""
    kind = part.get_content_type()
    if kind == "message/rfc822":
        inner = part.get_payload()[0] if isinstance(part.get_payload(), list) else parse(part.get_payload(decode=True))
        found["attachments"].append(("message", header(inner, "subject")))
    elif part.is_multipart():
        for child in part.get_payload():
            walk(child, found)
    elif part.get_content_maintype() == "text" and part.get_content_disposition() != "attachment" \
            and kind in ("text/plain", "text/html"):
        key = "html" if kind == "text/html" else "plain"
        found[key] = (found[key] + "\n" + text(part)).strip()
    else:
        data = part.get_payload(decode=True) or b""
        found["attachments"].append((part.get_filename() or "", hashlib.sha256(data).hexdigest()))


def summary(msg, fallback):
    found = {"plain": "", "html": "", "attachments": []}
    walk(msg, found)
    date = header(msg, "date")
    when = email.utils.parsedate_to_datetime(date) if date else datetime.datetime.fromtimestamp(fallback, datetime.timezone.utc)
    return {
        "subject": header(msg, "subject"),
        "from": addresses(msg, "from"),
        "to": addresses(msg, "to"),
        "cc": addresses(msg, "cc"),
        "date": when.timestamp(),
        "plain": found["plain"],
        "html": found["html"],
        "attachments": sorted(found["attachments"]),
    }


def main():
    source_path, msg_path, fallback = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(source_path, "rb") as f:
        want = summary(parse(f.read()), fallback)
    workdir = os.path.dirname(os.path.abspath(msg_path))
    subprocess.run(["msgconvert", "--outfile", msg_path + ".eml", msg_path], cwd=workdir, check=True)
    with open(msg_path + ".eml", "rb") as f:
        got = summary(parse(latin1_headers_as_utf8(f.read())), fallback)
    if want["from"] == []:
        got["from"] = []  # msgconvert fills a missing sender with a placeholder
    bad = 0
    for key in want:
        if want[key] != got[key]:
            print(f"{key}:\n  source: {want[key]!r}\n  msg:    {got[key]!r}")
            bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main())
