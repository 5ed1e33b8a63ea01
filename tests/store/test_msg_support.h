// Helpers of the MSG tests: a scratch folder, running oracle programs, and an independent MSG
// reader in Python (olefile for the compound file, our own parse of the property streams).
#pragma once

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace korvale::test {

// Owns a uniquely named folder for as long as the object lives: the constructor creates it and the
// destructor deletes it with its contents. Pass it by reference, as the helpers here do, because a
// copy would hold the same path and delete the folder when it goes out of scope.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("korvale-msgtest-" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir()
    {
        // Setting the variable to anything, even an empty string, keeps the folder for inspection,
        // since getenv returns null only when it is unset.
        if (std::getenv("KORVALE_KEEP_SCRATCH")) return;
        std::error_code ec;
        // The overload taking an error_code reports failure through it instead of throwing; an
        // exception leaving a destructor would terminate the test program.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Runs a shell command and returns its standard output; the exit status goes to *status.
inline std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    // Output is taken in chunks until fread returns 0 and appended by count, so NUL bytes in it
    // survive.
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // pclose waits for the child and gives back the raw wait status, not the plain exit code: on
    // Linux an exit code of 1 arrives as 256. Compare it with 0.
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // command started next reads it. An existing file is replaced, and NUL bytes inside the text
    // are written too.
    std::ofstream(path, std::ios::binary) << text;
}

// Reads an MSG file into JSON: the stream list, the property-stream headers, and per object the
// properties by tag ("0037001F") or by name ("{GUID}/8205" or "{GUID}/name"), strings decoded,
// binaries as hex (attachment data as size + sha256).
inline const char* kMsgDumpScript = R"PY(
import olefile, sys, struct, json, hashlib
path = sys.argv[1]
ole = olefile.OleFileIO(path)
def read(p): return ole.openstream(p).read()
def exists(p): return ole.exists(p)
out = {"streams": {}, "clsid": ole.root.clsid}
for e in ole.listdir(streams=True, storages=False):
    out["streams"]["/".join(e)] = ole.get_size("/".join(e))
names = {}
if exists("__nameid_version1.0/__substg1.0_00020102"):
    guids = read("__nameid_version1.0/__substg1.0_00020102")
    ents = read("__nameid_version1.0/__substg1.0_00030102")
    strs = read("__nameid_version1.0/__substg1.0_00040102")
    def guid_text(b):
        d1, d2, d3 = struct.unpack("<IHH", b[:8])
        return "{%08X-%04X-%04X-%s-%s}" % (d1, d2, d3, b[8:10].hex().upper(), b[10:16].hex().upper())
    for i in range(0, len(ents), 8):
        key, ik = struct.unpack("<II", ents[i:i+8])
        kind = ik & 1; gi = (ik >> 1) & 0x7FFF; pi = ik >> 16
        g = {1: "{00020328-0000-0000-C000-000000000046}", 2: "{00020329-0000-0000-C000-000000000046}"}.get(gi)
        if g is None: g = guid_text(guids[(gi - 3) * 16:(gi - 2) * 16])
        if kind:
            n = struct.unpack("<I", strs[key:key+4])[0]
            nm = strs[key+4:key+4+n].decode("utf-16-le")
        else:
            nm = "%04X" % key
        names[0x8000 + pi] = g + "/" + nm
def props(stg, hdr, nested):
    pre = stg + "/" if stg else ""
    d = read(pre + "__properties_version1.0")
    res = {"_header": d[:hdr].hex(), "_entries_ok": (len(d) - hdr) % 16 == 0}
    for i in range(hdr, len(d), 16):
        tag, flags = struct.unpack("<II", d[i:i+8]); v = d[i+8:i+16]
        pid, typ = tag >> 16, tag & 0xFFFF
        key = names.get(pid, "%08X" % tag) if pid >= 0x8000 else "%08X" % tag
        sname = pre + "__substg1.0_%08X" % tag
        if typ == 0x1F:
            size = struct.unpack("<I", v[:4])[0]; raw = read(sname)
            if size != len(raw) + 2: res["_bad_size_" + key] = [size, len(raw)]
            val = raw.decode("utf-16-le")
        elif typ == 0x102:
            size = struct.unpack("<I", v[:4])[0]; raw = read(sname)
            if size != len(raw): res["_bad_size_" + key] = [size, len(raw)]
            val = {"size": len(raw), "sha256": hashlib.sha256(raw).hexdigest()} if tag == 0x37010102 else raw.hex()
        elif typ == 0x3: val = struct.unpack("<i", v[:4])[0]
        elif typ == 0x2: val = struct.unpack("<h", v[:2])[0]
        elif typ == 0xB: val = bool(v[0])
        elif typ in (0x40, 0x14): val = struct.unpack("<q", v)[0]
        elif typ == 0x5: val = struct.unpack("<d", v)[0]
        elif typ == 0x101F:
            lens = read(sname); val = []
            for k in range(len(lens) // 4):
                val.append(read(sname + "-%08X" % k).decode("utf-16-le").rstrip("\x00"))
        elif typ == 0x1102:
            lens = read(sname); val = [read(sname + "-%08X" % k).hex() for k in range(len(lens) // 8)]
        elif typ == 0x1003:
            raw = read(sname); val = list(struct.unpack("<%di" % (len(raw) // 4), raw))
        elif typ == 0xD:
            val = message(pre + "__substg1.0_3701000D", 24)
        else: val = v.hex()
        res[key] = val
    return res
def message(stg, hdr):
    m = props(stg, hdr, False)
    pre = stg + "/" if stg else ""
    rc, ac = struct.unpack("<II", bytes.fromhex(m["_header"])[16:24])
    m["_recipients"] = [props(pre + "__recip_version1.0_#%08X" % i, 8, True) for i in range(rc)]
    m["_attachments"] = [props(pre + "__attach_version1.0_#%08X" % i, 8, True) for i in range(ac)]
    return m
out["message"] = message("", 32)
print(json.dumps(out))
)PY";

// Runs the script above on one file and returns its JSON. Property ids from 0x8000 up are
// translated through the name map, so tests need not know which id the writer assigned. A size
// field that disagrees with its stream adds a "_bad_size_" key instead of failing; for strings the
// field must count a two-byte terminator that the stream lacks, so "Bob" has 6 bytes in the stream
// and 8 in the field. Recipient and attachment counts come from the header, not from the storages
// found.
inline nlohmann::json DumpMsg(const std::filesystem::path& msg, const ScratchDir& scratch)
{
    const auto script = scratch / "msgdump.py";
    if (!std::filesystem::exists(script)) WriteTextFile(script, kMsgDumpScript);
    int status = 0;
    // Single quotes keep a path with spaces in one piece, so the paths themselves must not contain
    // a single quote.
    const std::string out = RunCommand("/usr/bin/python3 '" + script.string() + "' '" + msg.string() + "'", &status);
    EXPECT_EQ(status, 0) << out;
    // With exceptions turned off, unreadable output gives a discarded value, for which is_object()
    // is false. Callers assert that before they index into the result.
    return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace korvale::test
