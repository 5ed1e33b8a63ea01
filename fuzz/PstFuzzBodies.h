// What the PST fuzz targets do with one input, shared with the test that replays their corpora: each body returns
// the broken promise it found ("" when none). A failure of the input itself must be a StoreError; anything else
// (a crash, another exception, a hang, an allocation the input cannot justify) is a fault of ours.
#pragma once

#include "store/StoreBackend.h"
#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/pst/Ltp.h"
#include "store/pst/PstCheck.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korvale::fuzz {

// A scratch file of this process holding the bytes (on the RAM disk when there is one); returns its path.
inline std::string ScratchFile(const char* name, const uint8_t* data, size_t size)
{
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path shm = "/dev/shm";
        return std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    }();
    const std::string path = (dir / ("korvale-fuzz-" + std::to_string(::getpid()) + "-" + name + ".pst")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives a mail the parts a PST keeps in subnodes: one recipient, and an attachment "a.bin" of `size` bytes of `fill`.
inline void AddRecipientAndAttachment(Message& m, size_t size, uint8_t fill)
{
    m.recipients.push_back(Recipient::Make("To", "to@example.com", "SMTP", RecipientType::To));
    Attachment a;
    a.props.Set(kPidTagAttachLongFilename, PropValue::String("a.bin"));
    a.data = Binary(size, fill);
    m.attachments.push_back(std::move(a));
}

// Opens the bytes as a PST for appending the way a save into an existing PST does: lists the top folders, finds or
// adds one, adds a mail with a recipient and an attachment, closes. A refused open leaves every byte as it was; an
// append that fails later leaves the header (what the file's readers start from) as it was.
inline std::string FuzzPstAppend(const uint8_t* data, size_t size)
{
    const std::string path = ScratchFile("append", data, size);
    const std::string before(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<StoreBackend> store;
    try {
        store = OpenPstBackend(path, false, "");
    } catch (const StoreError&) {
        return FileBytes(path) == before ? "" : "a refused open changed the file";
    }
    try {
        const FolderId root = store->RootFolder();
        for (const FolderInfo& f : store->Subfolders(root)) (void)f;
        std::optional<FolderInfo> inbox = store->FindSubfolder(root, "Inbox");
        const FolderId folder = inbox ? inbox->id : store->AddSubfolder(root, "Inbox", "IPF.Note");
        Message m;
        m.SetMessageClass("IPM.Note");
        m.props.Set(kPidTagSubject, PropValue::String("fuzz"));
        m.props.Set(kPidTagBody, PropValue::String(std::string(5000, 'b')));
        AddRecipientAndAttachment(m, 10000, 0x5A);
        store->AddMessage(folder, m);
        store->Close();
    } catch (const StoreError&) {
        store.reset();
        const std::string after = FileBytes(path);
        if (after.size() < pst::hdr::kSize || after.compare(0, pst::hdr::kSize, before, 0, pst::hdr::kSize) != 0)
            return "a failed append changed the header";
    }
    return "";
}

// The integrity check ends with a report whatever the bytes are.
inline std::string FuzzPstCheck(const uint8_t* data, size_t size)
{
    const std::string path = ScratchFile("check", data, size);
    pst::CheckOptions options;
    options.maxErrors = 50;
    const pst::CheckReport report = pst::CheckPst(path, options);
    std::ostringstream out;
    pst::PrintCheckReport(report, out);
    return out.str().empty() ? "the check printed no report" : "";
}

// Input of the LTP target: byte 0 picks the reader (bit 0: table context), byte 1 the number of heap blocks (1-8),
// then one 16-bit length per block, the blocks, and what is left over is the data of every subnode the heap names.
class FuzzSubnodes final : public pst::SubnodeSource {
public:
    explicit FuzzSubnodes(pst::Bytes pool) : m_pool(std::move(pool)) {}
    void ForEachBlock(uint32_t nid, const std::function<void(const pst::Bytes&)>& f) const override
    {
        if (m_pool.empty()) pst::ThrowCorrupt("subnode " + pst::Hex(nid) + " is missing");
        for (size_t at = 0; at < m_pool.size(); at += pst::kMaxBlockData)
            f(pst::Bytes(m_pool.begin() + at, m_pool.begin() + std::min(m_pool.size(), at + pst::kMaxBlockData)));
    }

private:
    pst::Bytes m_pool;
};

// The LTP target's input: a flag byte (bit 0: table context), a block count, that many 16-bit block lengths,
// the heap blocks, then the bytes every subnode reads.
struct LtpInput {
    bool table = false;
    std::vector<pst::Bytes> blocks;
    pst::Bytes subnodePool;
};

inline std::optional<LtpInput> DecodeLtpInput(const uint8_t* data, size_t size)
{
    if (size < 2) return std::nullopt;
    LtpInput in;
    in.table = data[0] & 1;
    const size_t count = 1 + data[1] % 8;
    size_t at = 2 + 2 * count;
    if (at > size) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        const size_t len = std::min<size_t>(pst::Get16(data + 2 + 2 * i) % (pst::kMaxBlockData + 1), size - at);
        in.blocks.emplace_back(data + at, data + at + len);
        at += len;
    }
    in.subnodePool.assign(data + at, data + size);
    return in;
}

inline std::string FuzzLtp(const uint8_t* data, size_t size)
{
    const std::optional<LtpInput> in = DecodeLtpInput(data, size);
    if (!in) return "";
    const bool table = in->table;
    const std::vector<pst::Bytes>& blocks = in->blocks;
    FuzzSubnodes subnodes(in->subnodePool);
    try {
        pst::HeapReader heap(blocks);
        (void)heap.Validate();
        if (table) {
            const pst::Table t = pst::ReadTc(heap, subnodes);
            for (const pst::TableRow& r : t.rows) (void)r;
        } else {
            (void)pst::ReadPc(heap, subnodes, 1 << 20);
        }
    } catch (const StoreError&) {
    }
    return "";
}

}  // namespace korvale::fuzz
