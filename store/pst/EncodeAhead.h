// Work on a message that a PST store would otherwise do while it writes: attachment data permuted
// ([MS-PST] 2.2.2.8.3.1.1, NDB_CRYPT_PERMUTE) and checksummed block by block, on whatever thread
// prepares the message, so the store's own thread only places the blocks.
#pragma once

#include "store/mapi/Message.h"

#include <vector>

namespace korvale::pst {

// By-value data as the data blocks of a permutatively encoded PST hold it: the bytes encoded, and the
// CRC of every block of kMaxBlockData bytes (the last one shorter), as its trailer carries it.
class PermutedData final : public EncodedData {
public:
    explicit PermutedData(Binary&& data);
    uint64_t Size() const override { return m_bytes.size(); }
    void Decode(const std::function<void(const uint8_t*, size_t)>& sink) const override;
    const Binary& Bytes() const { return m_bytes; }
    const std::vector<uint32_t>& BlockCrcs() const { return m_crcs; }

private:
    Binary m_bytes;
    std::vector<uint32_t> m_crcs;
};

// Encodes the in-memory by-value data of the message's attachments that are too large for a heap item (the
// store writes those as data trees of their own). Touches nothing but the message, so it may run on any thread.
void EncodeAttachmentsAhead(Message& message);

}  // namespace korvale::pst
