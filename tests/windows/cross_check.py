#!/usr/bin/python3
"""Compares what olmconv.exe writes under Wine with what the Linux olmconv writes from the same archives.

The archive with Cyrillic, CJK, Arabic and emoji folder and attachment names is converted to PST and to MSG by
both builds (the Windows one given an archive path and a destination in those scripts too); the two file trees
must name the same files, MSG files must hold the same streams byte for byte and PST files must have the same
size and the same content node by node once the values that differ between any two runs are masked (the
store's record-key GUID, creation and modification times, search keys). Then olmconv.exe's PST of the sample
archive must pass readpst, `pst-tool check` and `olmconv check-pst` on Linux, with its non-Latin folder names
intact; the sample appended by olmconv.exe to copies of Outlook's own PSTs (one run, and two at once on one
file) must read back in pffexport with everything they held; and the Windows build must refuse the formats it
was built without.

usage: cross_check.py LINUX_BUILD WINDOWS_BUILD WORK_DIR   (WINE, WINEPREFIX etc. from the environment)
"""
import os
import re
import shutil
import struct
import subprocess
import sys

import olefile

failures = []


def check(ok, what):
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def output_folder(stdout):
    """The output folder olmconv prints as its last line, as a path of this machine."""
    last = stdout.decode("utf-8").strip().splitlines()[-1]
    if re.match(r"^[A-Za-z]:\\", last):
        last = last[2:] if last[0] in "zZ" else last  # Z: is the root of the Unix file system under Wine
    return last.replace("\\", "/")


def convert(cmd, archive, fmt, dest):
    os.makedirs(dest, exist_ok=True)
    r = run(cmd + ["convert", archive, "--format", fmt, "--dest", dest])
    if not check(r.returncode == 0, f"{os.path.basename(cmd[-1])} convert --format {fmt} of {os.path.basename(archive)}"):
        sys.stderr.write(r.stderr.decode("utf-8", "replace"))
        return None
    return output_folder(r.stdout)


def tree(root):
    files = {}
    for base, dirs, names in os.walk(root):
        for d in dirs:
            files[os.path.relpath(os.path.join(base, d), root) + "/"] = None
        for n in names:
            p = os.path.join(base, n)
            files[os.path.relpath(p, root)] = p
    return files


# Values that differ between any two runs of the same build.
TIME_TAGS = {0x30070040, 0x30080040}  # PidTagCreationTime, PidTagLastModificationTime
SEARCH_KEY_STREAM = "__substg1.0_300B0102"


def msg_streams(path):
    """Every stream of a MSG file with its bytes, the run-dependent values zeroed."""
    streams = {}
    with olefile.OleFileIO(path) as ole:
        for entry in ole.listdir(streams=True, storages=False):
            name = "/".join(entry)
            data = bytearray(ole.openstream(entry).read())
            if entry[-1] == SEARCH_KEY_STREAM:
                data = bytearray(len(data))
            elif entry[-1] == "__properties_version1.0":
                # [MS-OXMSG] 2.4.1: the header is 32 bytes for the message, 24 for an embedded message and 8
                # for recipients and attachments; then 16-byte entries (tag, flags, value).
                parent = entry[-2] if len(entry) > 1 else ""
                header = 32 if len(entry) == 1 else 24 if parent.startswith("__substg1.0_3701") else 8
                for off in range(header, len(data) - 15, 16):
                    if struct.unpack_from("<I", data, off)[0] in TIME_TAGS:
                        data[off + 8:off + 16] = bytes(8)
            streams[name] = bytes(data)
    return streams


def pst_dump(pst_tool, path):
    """Header, node list and every node's properties or table as pst-tool prints them, normalised."""
    head = run([pst_tool, "dump", path]).stdout.decode("utf-8", "replace")
    parts = [head]
    for nid in re.findall(r"^node (0x[0-9a-f]+)", head, re.M):
        parts.append(run([pst_tool, "dump", path, nid]).stdout.decode("utf-8", "replace"))
    text = "".join(parts)
    m = re.search(r"prop 0xff90102 = 16 bytes: ((?:[0-9a-f]{2} ?){16})", text)
    if m:
        text = text.replace(m.group(1).strip(), "<store record key>")
    text = re.sub(r"(0x300[78]0040 = )\S+", r"\1<time>", text)
    text = re.sub(r"(0x300b0102 = 16 bytes: )[0-9a-f ]+", r"\1<search key>", text)
    return text


def compare_trees(kind, linux_root, wine_root, pst_tool):
    a, b = tree(linux_root), tree(wine_root)
    check(sorted(a) == sorted(b), f"{kind}: the same {len(a)} files and folders from both builds")
    for name in sorted(set(a) & set(b)):
        pa, pb = a[name], b[name]
        if pa is None:
            continue
        if name.endswith(".msg"):
            check(msg_streams(pa) == msg_streams(pb), f"{kind}: {name} has the same streams")
        elif name.endswith(".pst"):
            same_size = os.path.getsize(pa) == os.path.getsize(pb)
            check(same_size and pst_dump(pst_tool, pa) == pst_dump(pst_tool, pb), f"{kind}: {name} has the same nodes")
        else:
            with open(pa, "rb") as fa, open(pb, "rb") as fb:
                check(fa.read() == fb.read(), f"{kind}: {name} is the same")


ITEM_FOLDER = re.compile(r"^(Message|Contact|Appointment|Meeting|Task|Note|DistributionList|Distribution list)\d{5}$")


def pff_export(pst, target):
    """What pffexport writes of every item of pst below target + ".export" (relative path -> bytes, folders
    ending in "/"), and the number of items; None when it did not read the whole file."""
    shutil.rmtree(target + ".export", ignore_errors=True)
    if run(["pffexport", "-q", "-m", "items", "-t", target, pst]).returncode != 0:
        return None, 0
    files, items = {}, 0
    for base, dirs, names in os.walk(target + ".export"):
        items += sum(1 for d in dirs if ITEM_FOLDER.match(d))
        for d in dirs:
            files[os.path.relpath(os.path.join(base, d), target + ".export") + "/"] = b""
        for n in names:
            p = os.path.join(base, n)
            with open(p, "rb") as f:
                files[os.path.relpath(p, target + ".export")] = f.read()
    return files, items


def items_written(stdout):
    m = re.search(rb"items written: (\d+)", stdout)
    return int(m.group(1)) if m else 0


def check_append(olmconv_exe, sample, work):
    """olmconv.exe --append-to under Wine, read back with pffexport here: copies of Outlook's own PSTs keep
    everything they held and gain the sample's items, and two runs on one PST at once never interleave."""
    os.makedirs(work)
    outlook = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "outlook")
    for name in ("Empty.pst", "dist-list.pst"):
        pst = os.path.join(work, name)
        shutil.copyfile(os.path.join(outlook, name), pst)
        before, items_before = pff_export(pst, os.path.join(work, "before-" + name))
        r = run(olmconv_exe + ["convert", sample, "--format", "pst", "--append-to", pst])
        written = items_written(r.stdout)
        if not check(r.returncode == 0 and written > 10, f"olmconv.exe appends the sample to a copy of {name}"):
            sys.stderr.write(r.stderr.decode("utf-8", "replace"))
        after, items_after = pff_export(pst, os.path.join(work, "after-" + name))
        if not check(before and after is not None, f"pffexport reads {name} before and after the append"):
            continue
        kept = [f for f, data in before.items() if after.get(f) != data]
        check(not kept, f"{name}: what pffexport gave of it before is the same after the append" +
              (f" (not {', '.join(kept[:3])})" if kept else ""))
        check(items_after == items_before + written,
              f"{name}: {items_before} items + {written} appended = {items_after} read back")

    pst = os.path.join(work, "both.pst")
    shutil.copyfile(os.path.join(outlook, "Empty.pst"), pst)
    _, items_before = pff_export(pst, os.path.join(work, "before-both"))
    cmd = olmconv_exe + ["convert", sample, "--format", "pst", "--append-to", pst]
    runs = [subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE) for _ in range(2)]
    results = [(*p.communicate(), p.returncode) for p in runs]
    written, succeeded = 0, 0
    for out, err, rc in results:
        if rc == 0:
            succeeded += 1
            written += items_written(out)
        else:
            # A run that met the other one says so and writes nothing.
            check(rc == 1 and b"in use" in err, "a run that meets another on one PST is refused as in use")
    check(succeeded >= 1, "of two runs on one PST at once, at least one appends")
    _, items_after = pff_export(pst, os.path.join(work, "after-both"))
    check(items_after == items_before + written,
          f"two runs at once: {items_before} items + {written} appended = {items_after} read back")


def main():
    linux_build, windows_build, work = sys.argv[1:4]
    wine = [os.environ.get("WINE", "/usr/lib/wine/wine64")]
    olmconv = [os.path.join(linux_build, "cli/olmconv")]
    olmconv_exe = wine + [os.path.join(windows_build, "cli/olmconv.exe")]
    pst_tool = os.path.join(linux_build, "pst-tool")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    # An archive whose own name and destination are in the same scripts as its contents.
    archive = os.path.join(work, "Архив 档案 أرشيف 🎉.olm")
    check(run([os.path.join(linux_build, "tests/make-script-names-olm"), archive]).returncode == 0,
          "make-script-names-olm")
    for fmt in ("pst", "msg"):
        linux_out = convert(olmconv, archive, fmt, os.path.join(work, "linux-" + fmt))
        wine_out = convert(olmconv_exe, archive, fmt, os.path.join(work, "windows-" + fmt, "Выход 出力 🎉"))
        if linux_out and wine_out:
            compare_trees(fmt.upper(), linux_out, wine_out, pst_tool)
            if fmt == "msg":
                names = "\n".join(tree(wine_out))
                for expected in ("Отчёты", "日本語フォルダ", "مجلد الأرشيف", "📁 Emoji 🎉"):
                    check(expected in names, f"MSG: folder {expected} written under Windows")

    # The sample archive to PST under Wine, read on Linux.
    sample = os.path.join(linux_build, "sample/Sample Mailbox.olm")
    out = convert(olmconv_exe, sample, "pst", os.path.join(work, "sample-pst"))
    if out:
        pst = os.path.join(out, "alice@example.com.pst")
        check(run([pst_tool, "check", pst]).returncode == 0, "pst-tool check of olmconv.exe's PST")
        check(run(olmconv + ["check-pst", pst]).returncode == 0, "olmconv check-pst of olmconv.exe's PST")
        for name in os.listdir(out):
            extracted = os.path.join(work, "readpst", name)
            os.makedirs(extracted)
            r = run(["readpst", "-j", "0", "-q", "-D", "-o", extracted, os.path.join(out, name)])
            check(r.returncode == 0, f"readpst reads {name}")
        folders = "\n".join(tree(os.path.join(work, "readpst")))
        for expected in ("Проекты", "Αρχείο", "日本語フォルダ", "Café Résumé"):
            check(expected in folders, f"readpst finds folder {expected} in olmconv.exe's PST")

    check_append(olmconv_exe, sample, os.path.join(work, "append"))

    # Formats the Windows build lacks are refused with the reason, not written.
    r = run(olmconv_exe + ["convert", sample, "--format", "eml", "--dest", os.path.join(work, "eml")])
    check(r.returncode == 1 and b"made without GMime" in r.stderr, "olmconv.exe refuses EML, naming GMime")
    usage = run(olmconv_exe + ["--help"]).stdout.decode("utf-8")
    check("pst|msg" in usage and "eml" not in usage.split("\n")[1], "olmconv.exe usage offers only what it writes")

    print(f"{len(failures)} failed" if failures else "cross-check: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
