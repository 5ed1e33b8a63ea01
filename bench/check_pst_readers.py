#!/usr/bin/python3
"""Checks what independent readers extracted from a bench_pst file against the mails bench_pst wrote.

    check_pst_readers.py readpst DIR [N...]     DIR holds readpst's mbox files (readpst -j 0 -D -t e -o DIR FILE)
    check_pst_readers.py pffexport DIR [N...]   DIR is pffexport's export folder (pffexport -m items -t NAME FILE)

Counts the mails found and compares mails "Benchmark message N" (default: N = 0 only; bench_pst --locate
tells which mails lie past 4 GiB) with the body and attachment bench_pst generates: 10,240 characters from std::mt19937(1), then a
51,200-byte attachment from the same generator. Exit status 0 when every count and sample matches."""
import email
import email.policy
import os
import re
import sys


class Mt19937:
    """std::mt19937, so the expected corpus is regenerated here rather than taken from our own writer."""

    def __init__(self, seed):
        self.mt = [0] * 624
        self.mt[0] = seed
        for i in range(1, 624):
            self.mt[i] = (1812433253 * (self.mt[i - 1] ^ (self.mt[i - 1] >> 30)) + i) & 0xFFFFFFFF
        self.index = 624

    def __call__(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % 624] & 0x7FFFFFFF)
                self.mt[i] = self.mt[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y


def corpus():
    rng = Mt19937(1)
    body = "".join(chr(ord("a") + rng() % 26 + (-65 + 32 if i % 73 == 0 else 0)) for i in range(10 * 1024))
    attachment = bytes(rng() & 0xFF for _ in range(50 * 1024))
    return body, attachment


def norm(text):
    return text.replace("\r\n", "\n").rstrip("\n")


def mbox_files(folder):
    for root, dirs, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith(".mbox") or name == "mbox":
                yield os.path.join(root, name)


def mail_parts(msg):
    body = msg.get_body(preferencelist=("plain",))
    text = body.get_content() if body is not None else ""
    data = [part.get_content() for part in msg.iter_attachments()]
    return text, data


def check_readpst(folder, wanted):
    """Streams the mbox files line by line; only the wanted mails are kept and parsed."""
    found, count = {}, 0

    def finish(lines):
        if lines:
            msg = email.message_from_bytes(b"".join(lines), policy=email.policy.default)
            m = re.fullmatch(r"Benchmark message (\d+)", str(msg.get("Subject", "")))
            if m:
                found[int(m.group(1))] = mail_parts(msg)

    for path in mbox_files(folder):
        keep, lines, in_headers, prev_blank = False, [], False, True
        with open(path, "rb") as f:
            for line in f:
                if prev_blank and line.startswith(b"From "):
                    if keep:
                        finish(lines)
                    count += 1
                    keep, lines, in_headers = True, [], True
                    prev_blank = False
                    continue
                prev_blank = line in (b"\n", b"\r\n")
                if in_headers:
                    if prev_blank:
                        in_headers = False
                    elif line.startswith(b"Subject:"):
                        m = re.match(rb"Subject: Benchmark message (\d+)", line)
                        keep = bool(m) and int(m.group(1)) in wanted
                if keep:
                    lines.append(line)
        if keep:
            finish(lines)
    return count, found


def check_pffexport(folder, wanted):
    """pffexport -m items writes Message%05d folders with OutlookHeaders.txt / Message.txt / Attachments/."""
    found, count = {}, 0
    for root, dirs, files in os.walk(folder):
        if not re.fullmatch(r"Message\d+", os.path.basename(root)):
            continue
        count += 1
        subject = ""
        for headers in ("OutlookHeaders.txt", "InternetHeaders.txt"):
            p = os.path.join(root, headers)
            if os.path.exists(p):
                with open(p, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        if line.lower().startswith("subject:"):
                            subject = line.split(":", 1)[1].strip()
                            break
            if subject:
                break
        m = re.fullmatch(r"Benchmark message (\d+)", subject)
        if not m or int(m.group(1)) not in wanted:
            continue
        text = ""
        p = os.path.join(root, "Message.txt")
        if os.path.exists(p):
            with open(p, "rb") as f:
                raw = f.read()
            text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
        data = []
        adir = os.path.join(root, "Attachments")
        if os.path.isdir(adir):
            for a in sorted(os.listdir(adir)):
                with open(os.path.join(adir, a), "rb") as f:
                    data.append(f.read())
        found[int(m.group(1))] = (text, data)
    return count, found


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("readpst", "pffexport"):
        print(__doc__)
        return 2
    wanted = {int(a) for a in sys.argv[3:]} or {0}
    count, found = (check_readpst if sys.argv[1] == "readpst" else check_pffexport)(sys.argv[2], wanted)
    print(f"{sys.argv[1]}: {count} mails found")
    body, attachment = corpus()
    ok = True
    for n in sorted(wanted):
        if n not in found:
            print(f"  message {n}: not found")
            ok = False
            continue
        text, data = found[n]
        body_ok = norm(text) == norm(body)
        att_ok = len(data) == 1 and data[0] == attachment
        print(f"  message {n}: body {'matches' if body_ok else 'DIFFERS'} ({len(text)} chars), "
              f"attachment {'matches' if att_ok else 'DIFFERS'} ({[len(d) for d in data]} bytes)")
        ok = ok and body_ok and att_ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
