#!/usr/bin/python3
"""Hostile OLM archives for field tests of olmconv, written by hand-run scripts.

The container is written byte by byte the way Outlook for Mac writes it (every local header
with version 45 and a 20-byte ZIP64 extra field holding both sizes, then a central directory
and ZIP64 end records), so damaged variants can be produced where a ZIP library would refuse.

    from olmgen import Olm, mail_xml
    olm = Olm()
    olm.mail("alice@example.com", "Inbox", mail_xml(subject="Hi"))
    olm.write("/tmp/x.olm")
"""
import struct
import zlib
from xml.sax.saxutils import escape, quoteattr

MESSAGES = "com.microsoft.__Messages"
ATTACHMENTS = "com.microsoft.__Attachments"


class Olm:
    def __init__(self):
        self.buf = bytearray()
        self.central = []
        self.dirs = set()
        self.counters = {}
        self.serial = 0
        self.entries = {}  # name -> (header offset, data offset, stored size)

    # ---- container ------------------------------------------------------------------------
    def entry(self, name, data, method=0, crc=None, local_size=None, in_central=True, version=45):
        raw = name.encode("utf-8") if isinstance(name, str) else name
        if isinstance(data, str):
            data = data.encode("utf-8")
        true_crc = zlib.crc32(data) & 0xFFFFFFFF
        if crc is None:
            crc = true_crc
        stored = data
        if method == 8:
            c = zlib.compressobj(6, zlib.DEFLATED, -15)
            stored = c.compress(data) + c.flush()
        usize = len(data) if local_size is None else local_size
        off = len(self.buf)
        extra = struct.pack("<HHQQ", 1, 16, usize, len(stored))
        self.buf += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, 0x0800, method, 0, (44 << 9) | 33,
                                crc, 0xFFFFFFFF, 0xFFFFFFFF, len(raw), len(extra))
        self.buf += raw + extra
        data_off = len(self.buf)
        self.buf += stored
        self.entries[name] = (off, data_off, len(stored))
        if in_central:
            self.central.append((raw, method, crc, len(stored), len(data), off))
        return data_off

    def directory(self, path):
        if not path.endswith("/"):
            path += "/"
        if path in self.dirs:
            return
        self.dirs.add(path)
        self.entry(path, b"", crc=0)

    def directory_tree(self, path):
        parts = path.strip("/").split("/")
        for i in range(1, len(parts) + 1):
            self.directory("/".join(parts[:i]))

    def raw(self, data):
        self.buf += data

    def finish(self):
        cd_off = len(self.buf)
        for raw, method, crc, csize, usize, off in self.central:
            extra = struct.pack("<HHQQQ", 1, 24, usize, csize, off)
            self.buf += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0x0800, method, 0,
                                    (44 << 9) | 33, crc, 0xFFFFFFFF, 0xFFFFFFFF, len(raw), len(extra),
                                    0, 0, 0, 0, 0xFFFFFFFF)
            self.buf += raw + extra
        cd_size = len(self.buf) - cd_off
        z64 = len(self.buf)
        n = len(self.central)
        self.buf += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, n, n, cd_size, cd_off)
        self.buf += struct.pack("<IIQI", 0x07064B50, 0, z64, 1)
        self.buf += struct.pack("<IHHHHIIH", 0x06054B50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF,
                                0xFFFFFFFF, 0)
        return bytes(self.buf)

    def write(self, path):
        data = self.finish()
        with open(path, "wb") as f:
            f.write(data)
        return data

    # ---- OLM layout ---------------------------------------------------------------------------
    @staticmethod
    def account_dir(account):
        return "Local" if account == "Local" else "Accounts/" + account

    def folder(self, account, folder_path):
        d = self.account_dir(account) + "/" + MESSAGES + "/" + folder_path
        self.directory_tree(d)
        return d

    def mail(self, account, folder_path, xml, method=0, name=None):
        d = self.folder(account, folder_path)
        n = self.counters.get(d, 0) + 1
        self.counters[d] = n
        entry_name = d + "/" + (name or "message_%05d.xml" % n)
        self.entry(entry_name, xml, method=method)
        return entry_name

    def attachment(self, account, file_name, data, method=0, write=True, entry_file=None):
        """Stores an attachment entry; returns the OPFAttachmentURL that refers to it."""
        self.serial += 1
        adir = self.account_dir(account) + "/" + ATTACHMENTS
        self.directory_tree(adir)
        entry_file = entry_file or "<att%05d_%s@korvale.invalid>" % (self.serial, file_name.replace("/", "_"))
        url = adir + "/" + entry_file
        if write:
            self.entry(url, data, method=method)
        return url


def addr_list(tag, addrs):
    if not addrs:
        return ""
    inner = "".join('<emailAddress OPFContactEmailAddressAddress=%s OPFContactEmailAddressName=%s/>'
                    % (quoteattr(a), quoteattr(n)) for n, a in addrs)
    return "<%s>%s</%s>" % (tag, inner, tag)


def attachment_xml(name, url, ext="", ctype="application/octet-stream", cid=None):
    attrs = 'OPFAttachmentContentExtension=%s OPFAttachmentContentType=%s OPFAttachmentName=%s OPFAttachmentURL=%s' % (
        quoteattr(ext), quoteattr(ctype), quoteattr(name), quoteattr(url))
    if cid:
        attrs += " OPFAttachmentContentID=%s" % quoteattr(cid)
    return "<messageAttachment %s/>" % attrs


def mail_xml(subject=None, sender=None, to=(), cc=(), bcc=(), sent=None, received=None, html=None,
             plain=None, attachments=(), encoding="UTF-8", extra=""):
    """One mail document. sender/to/cc/bcc are (name, address) pairs; attachments are
    attachment_xml() texts."""
    parts = []
    if attachments:
        parts.append("<OPFMessageCopyAttachmentList>%s</OPFMessageCopyAttachmentList>" % "".join(attachments))
    parts.append(addr_list("OPFMessageCopyBCCAddresses", bcc))
    if plain is not None:
        parts.append("<OPFMessageCopyBody>%s</OPFMessageCopyBody>" % escape(plain))
    parts.append(addr_list("OPFMessageCopyCCAddresses", cc))
    if sender is not None:
        parts.append(addr_list("OPFMessageCopyFromAddresses", [sender]))
    if html is not None:
        parts.append("<OPFMessageCopyHTMLBody>%s</OPFMessageCopyHTMLBody>" % escape(html))
    if received is not None:
        parts.append("<OPFMessageCopyReceivedTime>%s</OPFMessageCopyReceivedTime>" % escape(received))
    if sent is not None:
        parts.append("<OPFMessageCopySentTime>%s</OPFMessageCopySentTime>" % escape(sent))
    if subject is not None:
        parts.append("<OPFMessageCopySubject>%s</OPFMessageCopySubject>" % escape(subject))
    parts.append(addr_list("OPFMessageCopyToAddresses", to))
    parts.append("<OPFMessageGetHasHTML>%d</OPFMessageGetHasHTML>" % (1 if html else 0))
    parts.append(extra)
    return ('<?xml version="1.0" encoding="%s"?><emails><email xml:space="preserve">%s</email></emails>'
            % (encoding, "".join(parts)))
