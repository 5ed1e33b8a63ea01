// Attachment data encoded and checksummed for a PST ahead of the store.
#include "store/pst/EncodeAhead.h"

#include "store/pst/Ltp.h"
#include "store/pst/PstLayout.h"

#include <algorithm>

namespace korvale::pst {

// Encodes in place, block by block; each CRC covers the encoded bytes of one block, the last of
// which may be shorter.
PermutedData::PermutedData(Binary&& data) : m_bytes(std::move(data))
{
    m_crcs.reserve((m_bytes.size() + kMaxBlockData - 1) / kMaxBlockData);
    for (size_t off = 0; off < m_bytes.size(); off += kMaxBlockData) {
        const size_t cb = std::min(kMaxBlockData, m_bytes.size() - off);
        PermuteEncode(m_bytes.data() + off, cb);
        m_crcs.push_back(Crc32(m_bytes.data() + off, cb));
    }
}

void PermutedData::Decode(const std::function<void(const uint8_t*, size_t)>& sink) const
{
    constexpr size_t kChunk = size_t(64) << 10;
    Binary chunk;
    for (size_t off = 0; off < m_bytes.size(); off += kChunk) {
        const size_t n = std::min(kChunk, m_bytes.size() - off);
        // Decoding works on a copy, so the stored bytes stay encoded and their CRCs valid. The
        // buffer is reused, so sink must not keep the pointer.
        chunk.assign(m_bytes.begin() + std::ptrdiff_t(off), m_bytes.begin() + std::ptrdiff_t(off + n));
        PermuteDecode(chunk.data(), n);
        sink(chunk.data(), n);
    }
}

void EncodeAttachmentsAhead(Message& message)
{
    for (Attachment& a : message.attachments) {
        // Skipping what is already encoded makes a second call harmless; data of at most
        // kMaxHeapItem bytes stays as it is.
        if (a.encoded || !a.dataFile.empty() || a.data.size() <= kMaxHeapItem) continue;
        if (a.Method() != AttachMethod::ByValue) continue;
        a.encoded = std::make_shared<PermutedData>(std::move(a.data));
        // From here on the bytes are held only in encoded, and data is definitely empty.
        a.data.clear();
    }
}

}  // namespace korvale::pst
