// MsgWriter: the MSG storage layout of [MS-OXMSG] 2.2-2.4 over CfbWriter.
//
//   Root Entry (CLSID {00020D0B-0000-0000-C000-000000000046})
//     __properties_version1.0          header (32 B top level, 24 B embedded, 8 B recipient/attachment)
//                                      + 16 B per property: tag, flags, value or {size, reserved}
//     __substg1.0_TTTTTTTT             value of each variable-size property (TTTTTTTT = tag in hex)
//     __recip_version1.0_#NNNNNNNN/    one storage per recipient, same scheme
//     __attach_version1.0_#NNNNNNNN/   one storage per attachment; an embedded message is the
//                                      substorage __substg1.0_3701000D
//     __nameid_version1.0/             named-property map (GUID, entry, string and hash streams)
#include "store/msg/MsgWriter.h"

#include "base/ByteOrder.h"
#include "base/Crc32.h"
#include "base/Files.h"
#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"
#include "store/msg/CfbWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

namespace korvale {

namespace {

// Root CLSID Outlook gives every .msg file.
constexpr Guid kMsgClsid{0x00020D0B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// [MS-OXMSG] 2.4.2.1 flags: readable | writable.
constexpr uint32_t kPropFlags = 6;
// The limit applies per message, because WriteMessage checks it again for every embedded message;
// exactly 2048 still passes.
constexpr size_t kMaxSubobjects = 2048;
// Divisor for the named-property hash: 31 buckets, so bucket ids run from 0x1000 to 0x101E.
constexpr uint32_t kNameIdBuckets = 0x1F;

// Top selects the 32-byte property header and the store support mask default in WriteMessage;
// other levels get 24 bytes and no default.
enum class Level { Top, Embedded, Sub };

// prefix and eight upper-case hex digits: "__substg1.0_0037001F".
std::string HexName(const char* prefix, uint32_t value)
{
    // The loop fills the digits from the right and runs eight times whatever the value, so leading
    // zeros stay: 0x1F gives "0000001F".
    static const char kDigits[] = "0123456789ABCDEF";
    std::string name(prefix);
    const size_t at = name.size();
    name.resize(at + 8);
    for (int i = 7; i >= 0; --i, value >>= 4) name[at + size_t(i)] = kDigits[value & 15];
    return name;
}

// Assigns ids 0x8000.. to the named properties of a message tree in first-use order; embedded
// messages share the top level's map ([MS-OXMSG] 2.2.3).
class NameMap {
public:
    // Has to visit every bag that WriteMessage later writes, including those of recipients,
    // attachments and nested messages, since IdOf throws for a property it has not met.
    void Collect(const Message& m)
    {
        Add(m.props);
        for (const Recipient& r : m.recipients) Add(r.props);
        for (const Attachment& a : m.attachments) {
            Add(a.props);
            if (a.embedded) Collect(*a.embedded);
        }
    }
    // The third distinct property has index 2 and so gets id 0x8002. The map's at() throws
    // std::out_of_range for a property that was never collected.
    uint16_t IdOf(const NamedProp& p) const { return uint16_t(0x8000 + m_index.at(p)); }
    const std::vector<NamedProp>& Props() const { return m_props; }

private:
    void Add(const PropertyBag& bag)
    {
        for (const auto& [prop, value] : bag.Named()) {
            // A property used again, in this bag or in another message of the tree, keeps the id
            // from its first use.
            if (m_index.count(prop)) continue;
            // The last index allowed is 0x7FFD, which keeps the ids within 0x8000 to 0xFFFD.
            if (m_props.size() >= 0x7FFE)
                throw StoreError(StoreErrorKind::InvalidArgument, "message uses more than 32766 named properties");
            // The index is taken before the push, so it equals the property's position in m_props.
            // WriteNameIdStorage relies on this when it numbers its entries by position.
            m_index[prop] = uint32_t(m_props.size());
            m_props.push_back(prop);
        }
    }

    std::map<NamedProp, uint32_t> m_index;
    std::vector<NamedProp> m_props;
};

// Turns one message into a tree of storages and streams in m_cfb, then writes it out. Binary
// values and attachment data are held by reference, so the message must stay alive and unchanged
// until Write has returned.
class MsgBuilder {
public:
    // Names are collected before anything is built, because WriteBag needs the final id of each
    // named property while it writes tags.
    explicit MsgBuilder(const Message& m) { m_names.Collect(m); }

    // Call it once, with the message given to the constructor: a second call would add the same
    // names under the root again, which CfbWriter rejects.
    void Build(const Message& m)
    {
        m_cfb.SetClsid(CfbWriter::kRoot, kMsgClsid);
        WriteMessage(CfbWriter::kRoot, m, Level::Top);
        WriteNameIdStorage();
    }

    void Write(std::ostream& out) { m_cfb.Write(out); }
    void Write(std::string& out) { m_cfb.Write(out); }

private:
    // Writes one message into the given storage and calls itself for embedded messages. The
    // property stream grows in memory while the value streams and substorages are added, and is
    // itself added last, once its entries are complete.
    void WriteMessage(uint32_t storage, const Message& m, Level level)
    {
        if (m.recipients.size() > kMaxSubobjects || m.attachments.size() > kMaxSubobjects)
            throw StoreError(StoreErrorKind::InvalidArgument,
                             "an MSG file holds at most 2048 recipients and 2048 attachments, this message has " +
                                 std::to_string(m.recipients.size()) + " and " + std::to_string(m.attachments.size()));
        // Bytes 0 to 7 stay zero. Offsets 8 and 12 hold the next free recipient and attachment
        // ids, 16 and 20 the counts. Substorages are numbered from 0 without gaps, so next id and
        // count are equal: three recipients give 3 in both places.
        std::vector<uint8_t> header(level == Level::Top ? 32 : 24, 0);
        le::Put32(&header[8], uint32_t(m.recipients.size()));
        le::Put32(&header[12], uint32_t(m.attachments.size()));
        le::Put32(&header[16], uint32_t(m.recipients.size()));
        le::Put32(&header[20], uint32_t(m.attachments.size()));

        std::vector<uint8_t> stream = std::move(header);
        // The default is added only when the message has no such property; otherwise WriteBag
        // writes the message's own value and the tag would appear twice.
        if (level == Level::Top && !m.props.Find(PropIdOf(kPidTagStoreSupportMask))) {
            // STORE_UNICODE_OK tells readers the strings are UTF-16; the other bits are Outlook's usual set.
            AppendFixed(stream, MakeTag(PropIdOf(kPidTagStoreSupportMask), PT_LONG), 0x00040E79);
        }
        WriteBag(storage, m.props, stream, nullptr);
        for (size_t i = 0; i < m.recipients.size(); ++i) {
            const uint32_t sub = m_cfb.AddStorage(storage, HexName("__recip_version1.0_#", uint32_t(i)));
            // Recipients and attachments have an 8-byte header of zeros, so their first property
            // entry starts at offset 8.
            std::vector<uint8_t> sstream(8, 0);
            WriteBag(sub, m.recipients[i].props, sstream, nullptr);
            m_cfb.AddStream(sub, "__properties_version1.0", std::move(sstream));
        }
        for (size_t i = 0; i < m.attachments.size(); ++i) {
            const Attachment& a = m.attachments[i];
            const uint32_t sub = m_cfb.AddStorage(storage, HexName("__attach_version1.0_#", uint32_t(i)));
            std::vector<uint8_t> sstream(8, 0);
            // Passing the attachment makes WriteBag leave out a stored data property whenever the
            // branches below supply the content, so that id gets one entry and not two.
            WriteBag(sub, a.props, sstream, &a);
            if (a.embedded) {
                const uint32_t inner = m_cfb.AddStorage(sub, HexName("__substg1.0_", kPidTagAttachDataObject));
                // The nested message uses the same m_names, so its named properties resolve
                // through the single map under the root.
                WriteMessage(inner, *a.embedded, Level::Embedded);
                // [MS-OXMSG] 2.4.2.2: an object entry carries 0xFFFFFFFF as its size.
                AppendVariable(sstream, kPidTagAttachDataObject, 0xFFFFFFFF);
            } else if (!a.DataInMemory() || !a.data.empty() || !a.props.Find(PropIdOf(kPidTagAttachDataBinary))) {
                // The size serves both as the length announced to CfbWriter and as the entry's
                // size field. ReadData must deliver exactly this many bytes or Write throws. The
                // 0x7FFFFFFF limit also keeps the cast to 32 bits below exact.
                const uint64_t size = a.DataSize();
                if (size > 0x7FFFFFFF)
                    throw StoreError(StoreErrorKind::InvalidArgument,
                                     "attachment of " + std::to_string(size) + " bytes is too large for an MSG file");
                // Bytes in memory are written from where they are; a file, or data encoded ahead for a store, is
                // read back as the attachment's plain bytes.
                if (a.DataInMemory())
                    m_cfb.AddStreamView(sub, HexName("__substg1.0_", kPidTagAttachDataBinary), a.data);
                else
                    m_cfb.AddStream(sub, HexName("__substg1.0_", kPidTagAttachDataBinary), size,
                                    [&a](const CfbWriter::Sink& sink) { a.ReadData(sink); });
                AppendVariable(sstream, kPidTagAttachDataBinary, uint32_t(size));
            }
            // Added after the branches above, since they may still append the data entry to
            // sstream.
            m_cfb.AddStream(sub, "__properties_version1.0", std::move(sstream));
        }
        m_cfb.AddStream(storage, "__properties_version1.0", std::move(stream));
    }

    // Appends the entries of a bag to a property stream and adds the value streams.
    void WriteBag(uint32_t storage, const PropertyBag& bag, std::vector<uint8_t>& stream, const Attachment* att)
    {
        // The type half of the tag comes from the value itself, so the tag always matches the
        // encoding that WriteValue chooses.
        for (const auto& [id, value] : bag.Tagged()) {
            // Attachment data from the model's data fields wins over a stored property.
            if (att && id == PropIdOf(kPidTagAttachDataBinary) &&
                (att->embedded || !att->DataInMemory() || !att->data.empty()))
                continue;
            WriteValue(storage, MakeTag(id, value.Type()), value, stream);
        }
        for (const auto& [prop, value] : bag.Named())
            WriteValue(storage, MakeTag(m_names.IdOf(prop), value.Type()), value, stream);
    }

    // One 16-byte entry: tag, flags, then the value in eight little-endian bytes. Narrower values
    // must arrive zero-extended so that the unused high bytes are zero.
    static void AppendFixed(std::vector<uint8_t>& stream, PropTag tag, uint64_t value)
    {
        le::Append32(stream, tag);
        le::Append32(stream, kPropFlags);
        le::Append64(stream, value);
    }

    // Also 16 bytes, but the value field holds a size and a zero word; the bytes themselves go in
    // a stream named after the same tag.
    static void AppendVariable(std::vector<uint8_t>& stream, PropTag tag, uint32_t size)
    {
        le::Append32(stream, tag);
        le::Append32(stream, kPropFlags);
        le::Append32(stream, size);
        le::Append32(stream, 0);
    }

    // entrySize is passed separately because it may differ from the stream's length, as it does
    // for strings.
    void AddValueStream(uint32_t storage, PropTag tag, std::vector<uint8_t> bytes, std::vector<uint8_t>& stream,
                        uint32_t entrySize)
    {
        m_cfb.AddStream(storage, HexName("__substg1.0_", tag), std::move(bytes));
        AppendVariable(stream, tag, entrySize);
    }

    // Fixed-size types are stored inside the entry itself; the others get an entry plus one or
    // more streams in the same storage.
    void WriteValue(uint32_t storage, PropTag tag, const PropValue& v, std::vector<uint8_t>& stream)
    {
        switch (v.Type()) {
            // The unsigned cast prevents sign extension: -1 is stored as 0xFFFF followed by zero
            // bytes. PT_LONG does the same at 32 bits.
            case PT_SHORT: return AppendFixed(stream, tag, uint16_t(v.AsShort()));
            case PT_LONG: return AppendFixed(stream, tag, uint32_t(v.AsLong()));
            case PT_BOOLEAN: return AppendFixed(stream, tag, v.AsBool() ? 1 : 0);
            case PT_DOUBLE: {
                uint64_t bits = 0;
                const double d = v.AsDouble();
                static_assert(sizeof bits == sizeof d);
                std::memcpy(&bits, &d, sizeof bits);
                return AppendFixed(stream, tag, bits);
            }
            case PT_I8: return AppendFixed(stream, tag, uint64_t(v.AsI8()));
            case PT_SYSTIME: return AppendFixed(stream, tag, v.AsTime().ticks);
            case PT_UNICODE: {
                // Empty strings are left out: [MS-OXMSG] does not allow zero-length string streams.
                if (v.AsString().empty()) return;
                std::vector<uint8_t> bytes = Utf8ToUtf16Le(v.AsString());
                // The entry counts a terminating NUL that the stream does not contain: "Hi" is 4
                // bytes in the stream and 6 in the entry. The size is taken before the move
                // empties the vector.
                const auto size = uint32_t(bytes.size() + 2);
                return AddValueStream(storage, tag, std::move(bytes), stream, size);
            }
            case PT_BINARY: {
                // The message outlives the writer: its bytes are written from where they are.
                const Binary& bytes = v.AsBinary();
                m_cfb.AddStreamView(storage, HexName("__substg1.0_", tag), bytes);
                return AppendVariable(stream, tag, uint32_t(bytes.size()));
            }
            case PT_CLSID: {
                const auto bytes = v.AsClsid().ToBytes();
                return AddValueStream(storage, tag, std::vector<uint8_t>(bytes.begin(), bytes.end()), stream, 16);
            }
            case PT_MV_LONG: {
                std::vector<uint8_t> bytes;
                // Values are packed without a count; a reader gets it from the size, so three
                // values make 12 bytes.
                for (int32_t x : v.AsMvLong()) le::Append32(bytes, uint32_t(x));
                const auto size = uint32_t(bytes.size());
                return AddValueStream(storage, tag, std::move(bytes), stream, size);
            }
            case PT_MV_UNICODE: {
                // [MS-OXMSG] 2.1.4.2.2: a length stream (4 bytes per value, NUL included) and one stream per value.
                std::vector<uint8_t> lengths;
                const auto& values = v.AsMvString();
                for (size_t i = 0; i < values.size(); ++i) {
                    // Here the NUL is really written, so an empty string still gives a 2-byte
                    // stream and later values keep their index. "a" and "bc" give lengths 4 and 6,
                    // and the entry size is 8, that of the length stream.
                    std::vector<uint8_t> bytes = Utf8ToUtf16Le(values[i], true);
                    le::Append32(lengths, uint32_t(bytes.size()));
                    m_cfb.AddStream(storage, HexName("__substg1.0_", tag) + HexName("-", uint32_t(i)),
                                    std::move(bytes));
                }
                const auto size = uint32_t(lengths.size());
                return AddValueStream(storage, tag, std::move(lengths), stream, size);
            }
            case PT_MV_BINARY: {
                std::vector<uint8_t> lengths;
                const auto& values = v.AsMvBinary();
                for (size_t i = 0; i < values.size(); ++i) {
                    // Each length takes 8 bytes here, the second half zero, unlike the 4 bytes
                    // used for strings; two values make an entry size of 16.
                    le::Append32(lengths, uint32_t(values[i].size()));
                    le::Append32(lengths, 0);
                    m_cfb.AddStreamView(storage, HexName("__substg1.0_", tag) + HexName("-", uint32_t(i)), values[i]);
                }
                const auto size = uint32_t(lengths.size());
                return AddValueStream(storage, tag, std::move(lengths), stream, size);
            }
            default:
                // One unsupported value abandons the whole message. WriteMsg and MsgBytes finish
                // Build before they write, so no output has been produced by then.
                throw StoreError(StoreErrorKind::Unsupported,
                                 HexName("property type 0x", v.Type()) + " in an MSG file");
        }
    }

    // [MS-OXMSG] 2.2.3: GUID stream (sets other than PS_MAPI and PS_PUBLIC_STRINGS), entry stream,
    // string stream, and the hash-bucket streams 0x1000 + (key ^ (guidIndex << 1 | kind)) % 31.
    void WriteNameIdStorage()
    {
        // The map exists once, directly under the root, and covers embedded messages too.
        const uint32_t storage = m_cfb.AddStorage(CfbWriter::kRoot, "__nameid_version1.0");
        std::vector<Guid> guids;
        std::vector<uint8_t> guidStream, entryStream, stringStream;
        std::map<uint32_t, std::vector<uint8_t>> buckets;
        const auto& props = m_names.Props();
        // Entries must follow the order of Props(), because position i in the entry stream stands
        // for property id 0x8000 + i.
        for (size_t i = 0; i < props.size(); ++i) {
            const NamedProp& p = props[i];
            // 1 and 2 are reserved for the two well-known sets, which are not put in the GUID
            // stream. Other sets count from 3 in order of first use, so the GUID at position 0 has
            // index 3.
            uint32_t guidIndex = 0;
            if (p.set == kPsMapi) {
                guidIndex = 1;
            } else if (p.set == kPsPublicStrings) {
                guidIndex = 2;
            } else {
                size_t k = 0;
                while (k < guids.size() && guids[k] != p.set) ++k;
                if (k == guids.size()) {
                    guids.push_back(p.set);
                    const auto bytes = p.set.ToBytes();
                    guidStream.insert(guidStream.end(), bytes.begin(), bytes.end());
                }
                guidIndex = uint32_t(3 + k);
            }
            const uint32_t kind = p.kind == NamedProp::Kind::Name ? 1 : 0;
            // Property index in the high half, GUID index above the lowest bit, kind in that bit:
            // the third property, in set 3 with a numeric id, gives 0x00020006.
            const uint32_t indexAndKind = (uint32_t(i) << 16) | (guidIndex << 1) | kind;
            // For a numeric property both keys are its lid. For a string name they differ: the
            // entry stream holds the name's offset in the string stream, the bucket its CRC.
            uint32_t key = p.lid;
            uint32_t entryKey = p.lid;
            if (kind == 1) {
                const std::vector<uint8_t> name = Utf8ToUtf16Le(p.name);
                // Must be read before the append, so that it points at the name's length prefix.
                // "abc" takes 4 + 6 bytes plus 2 of padding, which puts the next name 12 bytes
                // further on; the prefix does not count the padding.
                entryKey = uint32_t(stringStream.size());
                le::Append32(stringStream, uint32_t(name.size()));
                stringStream.insert(stringStream.end(), name.begin(), name.end());
                while (stringStream.size() % 4 != 0) stringStream.push_back(0);
                key = MapiCrc32(name.data(), name.size());
            }
            le::Append32(entryStream, entryKey);
            le::Append32(entryStream, indexAndKind);
            // Lid 0x8501 in set 3 gives 0x8501 ^ 6 = 0x8507, which is 17 modulo 31, so the entry
            // goes to 0x1011 and its stream is "__substg1.0_10110102". Properties that collide are
            // appended to the same bucket.
            std::vector<uint8_t>& bucket = buckets[0x1000 + (key ^ ((guidIndex << 1) | kind)) % kNameIdBuckets];
            le::Append32(bucket, key);
            le::Append32(bucket, indexAndKind);
        }
        // These three streams are added even when the message has no named properties; they are
        // then empty.
        m_cfb.AddStream(storage, HexName("__substg1.0_", 0x00020102), std::move(guidStream));
        m_cfb.AddStream(storage, HexName("__substg1.0_", 0x00030102), std::move(entryStream));
        m_cfb.AddStream(storage, HexName("__substg1.0_", 0x00040102), std::move(stringStream));
        // Only buckets that received an entry get a stream.
        for (auto& [id, bytes] : buckets)
            m_cfb.AddStream(storage, HexName("__substg1.0_", (id << 16) | PT_BINARY), std::move(bytes));
    }

    CfbWriter m_cfb;
    NameMap m_names;
};

}  // namespace

// Anything Build rejects is thrown before the first byte reaches out; an error during Write can
// leave partial output there.
void WriteMsg(const Message& message, std::ostream& out)
{
    MsgBuilder builder(message);
    builder.Build(message);
    builder.Write(out);
}

std::string MsgBytes(const Message& message)
{
    MsgBuilder builder(message);
    builder.Build(message);
    std::string out;
    builder.Write(out);
    return out;
}

// If building or writing throws, CommitReplacing is not reached and path is not replaced.
void WriteMsgFile(const Message& message, const std::filesystem::path& path)
{
    // Written under an unpredictable temporary name beside path and renamed over it when whole.
    auto pending = PendingFile::Begin(path);
    if (!pending) throw StoreError(StoreErrorKind::Io, pending.Err().Text());
    OutputFileStream out(pending->File());
    WriteMsg(message, out);
    // A write error recorded by the stream has to stop the function here, before the commit puts
    // the file in place of the old one.
    if (out.LastError()) throw StoreError(StoreErrorKind::Io, out.LastError()->Text());
    if (auto committed = pending->CommitReplacing(); !committed)
        throw StoreError(StoreErrorKind::Io, committed.Err().Text());
}

}  // namespace korvale
