// The raw scan: the window walk over the file, header handling and the split of aggregate
// documents into items.
#include "archive/OlmScanner.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "archive/EntryStream.h"
#include "archive/OlmKeys.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

constexpr std::uint64_t kOneGiB = 0x40000000;
constexpr std::uint64_t kLargeStep = 0x1400000;  // 20 MiB
// Length of <?xml version="1.0" encoding="UTF-8"?> that precedes the root start tag.
constexpr std::size_t kXmlDeclarationLength = 38;

struct AggregateKind {
    std::string_view fileName;  // matched anywhere after the first character of the entry name
    int kind;
    std::string_view root;     // root element name
    std::string_view itemTag;  // item start tag, compared byte for byte
};

constexpr AggregateKind kAggregates[] = {
    {"Contacts.xml", kEntryContact, "contacts", "<contact xml:space=\"preserve\">"},
    {"Groups.xml", kEntryGroup, "groups", "<group xml:space=\"preserve\">"},
    {"Tasks.xml", kEntryTask, "tasks", "<task xml:space=\"preserve\">"},
    {"Notes.xml", kEntryNote, "notes", "<note xml:space=\"preserve\">"},
    {"Calendar.xml", kEntryEvent, "appointments", "<appointment xml:space=\"preserve\">"},
};

const AggregateKind* AggregateOf(int kind)
{
    for (const auto& a : kAggregates)
        if (a.kind == kind) return &a;
    return nullptr;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

ScanProgressPlan PlanScanProgress(std::uint64_t fileSize)
{
    ScanProgressPlan plan;
    if (fileSize <= kOneGiB) {
        plan.totalSteps = 50;
        // A file under 50 bytes would give a zero step and a step at every position.
        plan.stepBytes = std::max<std::uint64_t>(1, fileSize / 50);
    } else {
        plan.totalSteps = fileSize / kLargeStep;
        plan.stepBytes = kLargeStep;
    }
    return plan;
}

ProgressInfo SnapshotProgress(const MainFrameState& state, std::uint64_t totalSteps)
{
    ProgressInfo info;
    info.phase = state.m_nProgressPhase;
    info.totalSteps = totalSteps;
    info.nextProgressMark = state.m_nNextProgressMark;
    info.fileSize = state.m_nOlmFileSize;
    info.olmPath = state.m_strOlmPath;
    info.currentFolderName = state.m_strCurrentFolderName;
    info.mailboxName = state.m_strMailboxName;
    info.itemTitle = state.m_strItemTitle;
    info.itemCount = state.m_nItemCount;
    return info;
}

OlmScanner::OlmScanner(MainFrameState& state, JobEvents& events, ScanOptions options)
    : m_state(state), m_events(events), m_options(options)
{
    m_options.chunkSize = std::max<std::size_t>(m_options.chunkSize, 1);
    m_options.minChunkSize = std::clamp<std::size_t>(m_options.minChunkSize, 1, m_options.chunkSize);
    m_options.startWindow = std::clamp<std::size_t>(m_options.startWindow, 1, m_options.chunkSize);
}

void OlmScanner::Progress(std::uint64_t position)
{
    // Jumps over entry data can pass several marks at once; report each so the bar keeps pace.
    while (position < m_state.m_nOlmFileSize && position > m_state.m_nNextProgressMark) {
        m_events.OnStep(SnapshotProgress(m_state, m_plan.totalSteps));
        m_state.m_nNextProgressMark += m_plan.stepBytes;
    }
}

void OlmScanner::Skip(std::string_view name, std::uint64_t at, std::string_view why, std::string_view status)
{
    ++m_stats.skipped;
    ++m_state.m_nSkippedEntries;
    std::string line = "entry \"" + std::string(name) + "\" at offset " + std::to_string(at) + ": " + std::string(why);
    AddLogRow("Skipped Entry", "--", line, std::string(status));
    m_events.OnEntrySkipped(line);
    if (m_state.m_arrSkippedEntries.size() < kMaxSkippedLines) m_state.m_arrSkippedEntries.push_back(std::move(line));
}

ScanStats OlmScanner::Run(ByteSource& source, EntryCatalogue& catalogue)
{
    m_stats = {};
    m_state.m_nProgressPhase = kPhaseScan;
    m_state.m_strCurrentFolderName.clear();
    m_state.m_nNextProgressMark = 0;
    const std::uint64_t fileSize = source.Size();
    m_state.m_nOlmFileSize = fileSize;
    m_plan = PlanScanProgress(fileSize);
    m_state.m_nNextProgressMark = m_plan.stepBytes;
    m_events.OnNewPhase(SnapshotProgress(m_state, m_plan.totalSteps));
    m_events.OnStep(SnapshotProgress(m_state, m_plan.totalSteps));
    m_ranges.clear();
    m_folderPaths.clear();
    m_itemFolders.clear();
    m_itemFolderOrder.clear();
    m_central = {};
    if (m_options.useCentralDirectory) {
        try {
            m_central = zip::ReadCentralDirectory(source);
        } catch (const std::bad_alloc&) {
            m_central = {};
            m_central.problem = "not enough memory to read the central directory";
        }
        m_stats.centralEntries = m_central.entries.size();
        m_stats.centralProblem = m_central.problem;
        if (!m_central.problem.empty())
            AddLogRow("Archive", "--", "central directory: " + m_central.problem, "Not used");
    }
    m_centralReached.assign(m_central.entries.size(), false);

    // One window buffer for the whole walk; when it cannot be had, smaller ones are tried.
    std::vector<unsigned char> buffer;
    std::size_t window = m_options.chunkSize;
    for (;;) {
        try {
            buffer.resize(
                static_cast<std::size_t>(std::min<std::uint64_t>(window, std::max<std::uint64_t>(fileSize, 1))));
            break;
        } catch (const std::bad_alloc&) {
            if (window <= m_options.minChunkSize) {
                m_stats.error = "cannot allocate a read buffer";
                return m_stats;
            }
            window = std::max(m_options.minChunkSize, window / 2);
        }
    }

    std::uint64_t base = 0;
    std::size_t minRead = 0;  // set when a header at the window start needs a longer window
    std::size_t current = std::min(m_options.startWindow, window);
    while (base < fileSize && !m_state.m_bStop) {
        const std::size_t want = std::max(current, minRead);
        minRead = 0;
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(want, fileSize - base));
        if (length > buffer.size()) {
            try {
                buffer.resize(length);
            } catch (const std::bad_alloc&) {
                m_stats.error =
                    "cannot allocate " + std::to_string(length) + " bytes at offset " + std::to_string(base);
                break;
            }
        }
        const std::size_t got = ReadFully(source, base, reinterpret_cast<char*>(buffer.data()), length);
        m_stats.bytesRead += got;
        if (got == 0) {
            m_stats.error = "read failed at offset " + std::to_string(base);
            break;
        }
        if (got < length) m_stats.error = "read failed at offset " + std::to_string(base + got);
        // Headers that run past the end of what can be read are not headers.
        const bool reachesEnd = base + got >= fileSize || got < length;
        const unsigned char* data = buffer.data();

        std::uint64_t next = got;  // where the next window starts, relative to base
        std::size_t p = 0;
        bool jumped = false;
        while (p < got && !m_state.m_bStop) {
            const void* hit = std::memchr(data + p, zip::kLocalSignature[0], got - p);
            if (!hit) {
                Progress(base + got - 1);
                break;
            }
            p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data);
            Progress(base + p);
            zip::LocalHeader header;
            std::size_t needed = 0;
            const auto parse = zip::ParseLocalHeader(data + p, got - p, header, &needed);
            if (parse == zip::HeaderParse::NotHeader) {
                ++p;
                continue;
            }
            if (parse == zip::HeaderParse::NeedMore) {
                if (reachesEnd) {
                    ++p;
                    continue;
                }
                if (p == 0) minRead = needed;
                next = p;
                break;
            }
            const std::uint64_t after = HandleHeader(base + p, header, source, catalogue);
            if (after >= base + got) {
                next = after - base;
                jumped = true;
                break;
            }
            p = static_cast<std::size_t>(after - base);
        }
        if (got < length) break;
        base += next;
        // After a jump the next header is expected right there; a window without one means
        // a stretch of unknown bytes, searched with growing windows.
        current = jumped ? std::min(m_options.startWindow, window) : std::min(window, current * 2);
    }
    if (!m_state.m_bStop) RecoverFromCentral(source, catalogue);
    AddImpliedFolders();
    m_stats.stopped = m_state.m_bStop;
    return m_stats;
}

const zip::CentralEntry* OlmScanner::NoteCentral(std::uint64_t at)
{
    const auto& entries = m_central.entries;
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), at,
                         [](const zip::CentralEntry& e, std::uint64_t offset) { return e.headerOffset < offset; });
    if (it == entries.end() || it->headerOffset != at) return nullptr;
    m_centralReached[static_cast<std::size_t>(it - entries.begin())] = true;
    return &*it;
}

void OlmScanner::RecoverFromCentral(ByteSource& source, EntryCatalogue& catalogue)
{
    const std::uint64_t fileSize = m_state.m_nOlmFileSize;
    std::string buffer;
    for (std::size_t i = 0; i < m_central.entries.size() && !m_state.m_bStop; ++i) {
        if (m_centralReached[i]) continue;
        m_centralReached[i] = true;
        const zip::CentralEntry& e = m_central.entries[i];
        // The fixed part, the name and the extra field are at most this long.
        const std::size_t most = zip::kLocalHeaderFixedSize + 2 * 0xFFFF;
        const std::size_t length =
            e.headerOffset < fileSize
                ? static_cast<std::size_t>(std::min<std::uint64_t>(most, fileSize - e.headerOffset))
                : 0;
        buffer.resize(length);
        const std::size_t got = length ? ReadFully(source, e.headerOffset, buffer.data(), length) : 0;
        zip::LocalHeader header;
        std::size_t needed = 0;
        const auto parse =
            zip::ParseLocalHeader(reinterpret_cast<const unsigned char*>(buffer.data()), got, header, &needed);
        if (parse != zip::HeaderParse::Ok || zip::NameHash(header.name) != e.nameHash) {
            Skip("(listed in the central directory)", e.headerOffset,
                 "the central directory names an entry here, but no matching local header is there");
            continue;
        }
        // Whose data hides it: the last entry the walk filed that starts before it.
        const auto after =
            std::upper_bound(m_ranges.begin(), m_ranges.end(), std::make_pair(e.headerOffset, ~std::uint64_t{0}));
        std::string why =
            "the walk through the archive passed over this entry; it was read through the central directory";
        if (after != m_ranges.begin() && std::prev(after)->second > e.headerOffset)
            why = "its header lies inside the data of the entry at offset " + std::to_string(std::prev(after)->first) +
                  " (overlapping entries); it was read through the central directory";
        ++m_stats.recovered;
        Skip(NormaliseEntryName(header.name), e.headerOffset, why, "Recovered");
        HandleHeader(e.headerOffset, header, source, catalogue);
    }
}

void OlmScanner::NoteItemFolder(std::string_view name)
{
    const auto slash = name.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return;
    std::string folder(name.substr(0, slash + 1));
    if (m_itemFolders.insert(folder).second) m_itemFolderOrder.push_back(std::move(folder));
}

void OlmScanner::AddImpliedFolders()
{
    for (std::string& folder : m_itemFolderOrder) {
        if (m_folderPaths.count(folder)) continue;
        ++m_stats.impliedFolders;
        m_state.m_arrFolderEntries.push_back(basic_info{std::move(folder), {}});
    }
    m_itemFolderOrder.clear();
    m_itemFolders.clear();
}

std::uint64_t OlmScanner::HandleHeader(std::uint64_t at, const zip::LocalHeader& header, ByteSource& source,
                                       EntryCatalogue& catalogue)
{
    try {
        return FileEntry(at, header, source, catalogue);
    } catch (const std::bad_alloc&) {
        Skip(NormaliseEntryName(header.name), at, "not enough memory to file the entry");
        return at + header.HeaderSize() + header.compressedSize;
    }
}

std::uint64_t OlmScanner::FileEntry(std::uint64_t at, const zip::LocalHeader& header, ByteSource& source,
                                    EntryCatalogue& catalogue)
{
    ++m_stats.headers;
    const std::uint64_t fileSize = m_state.m_nOlmFileSize;
    const std::uint64_t dataOffset = at + header.HeaderSize();
    const std::string name = NormaliseEntryName(header.name);
    const bool isDirectoryName = !name.empty() && name.back() == '/';
    std::uint64_t storedSize = header.compressedSize;
    std::uint64_t size = header.uncompressedSize;
    std::uint32_t crc = header.crc;

    const zip::CentralEntry* central = NoteCentral(at);
    if (header.flags & zip::kFlagDataDescriptor) {
        // CRC and sizes follow the data; the central directory repeats them.
        if (central) {
            crc = central->crc;
            if (storedSize == 0 && size == 0) {
                storedSize = central->compressedSize;
                size = central->uncompressedSize;
            }
        } else if (storedSize == 0 && size == 0 && !isDirectoryName) {
            // Without sizes the entry's end is unknown: pass it over and search on after the header.
            Skip(name, at, "sizes are not in the local header (data descriptor)");
            return dataOffset;
        }
    } else if (central &&
               (central->compressedSize != storedSize || central->uncompressedSize != size || central->crc != crc)) {
        // The directory is written once every entry is complete, and a local size that runs
        // past the entry would hide the entries after it: its values are used.
        Skip(name, at,
             "the local header gives " + std::to_string(storedSize) + " stored and " + std::to_string(size) +
                 " bytes with CRC-32 " + std::to_string(crc) + ", the central directory " +
                 std::to_string(central->compressedSize) + " and " + std::to_string(central->uncompressedSize) +
                 " with " + std::to_string(central->crc) + "; the central directory's are used",
             "Recovered");
        storedSize = central->compressedSize;
        size = central->uncompressedSize;
        crc = central->crc;
    }
    if (crc == 0 || crc == 0xFFFFFFFFu) {
        if (!IsUnderAttachments(name)) {
            m_folderPaths.insert(isDirectoryName ? name : name + "/");
            m_state.m_arrFolderEntries.push_back(basic_info{name, {}});
        } else if (!isDirectoryName && size == 0) {
            // An empty attachment file: a ZIP writer gives it CRC 0, the mark of a directory.
            OlmEntryRecord empty;
            empty.dataOffset = dataOffset;
            empty.location.storedOffset = dataOffset;
            empty.location.compression = kMethodStored;
            IndexAttachment(name, empty);
        }
        return dataOffset;
    }
    if (dataOffset > fileSize || storedSize > fileSize - dataOffset) {
        // A truncated file or a damaged size: searching on finds the entries after it.
        Skip(name, at, "entry data of " + std::to_string(storedSize) + " bytes runs past the end of the file");
        return dataOffset;
    }
    const std::uint64_t dataEnd = dataOffset + storedSize;
    m_ranges.emplace_back(at, dataEnd);
    if (header.method != kMethodStored && header.method != kMethodDeflate) {
        Skip(name, at, "compression method " + std::to_string(header.method) + " is not supported");
        return dataEnd;
    }
    if (header.method == kMethodStored && storedSize != size) {
        Skip(name, at,
             "stored entry with compressed size " + std::to_string(storedSize) + " and size " + std::to_string(size));
        return dataEnd;
    }
    if (const std::string why = CheckEntryLimits(m_options.limits, storedSize, size); !why.empty()) {
        ++m_stats.refused;
        Skip(name, at, "refused: " + why, "Refused");
        return dataEnd;
    }

    OlmEntryRecord record;
    record.size = size;
    record.dataOffset = dataOffset;
    record.folderKey = FolderKey(name);
    record.category = EntryCategory(name);
    record.location.storedOffset = dataOffset;
    record.location.storedSize = storedSize;
    record.location.compression = header.method;
    record.location.entrySize = size;
    record.location.crc = crc;
    record.location.crcKnown = true;

    // Whatever its name, an entry in an attachments folder is an attachment.
    if (IsUnderAttachments(name)) {
        IndexAttachment(name, record);
        return dataEnd;
    }
    const bool isMessage = name.find("message_", 1) != std::string::npos;
    if (isMessage) {
        record.kind = kEntryMessage;
        catalogue.emplace(record.folderKey, record);
        NoteItemFolder(name);
    }
    for (const auto& aggregate : kAggregates) {
        if (name.find(aggregate.fileName, 1) != std::string::npos) {
            record.kind = aggregate.kind;
            NoteItemFolder(name);
            SplitCollection(record, source, aggregate.kind, catalogue);
            return dataEnd;
        }
    }
    return dataEnd;
}

void OlmScanner::IndexAttachment(const std::string& name, const OlmEntryRecord& record)
{
    OlmAttachmentEntry attachment{record.dataOffset, record.size, AttachmentKey(name), record.location};
    const auto [it, added] = m_state.m_mapAttachments.emplace(name, std::move(attachment));
    if (!added || it->second.key.empty()) return;
    // Within one account the first entry with a key wins.
    m_state.m_mapAttachmentKeys.emplace(AccountOfEntryName(name) + "/" + it->second.key, &it->second);
}

void OlmScanner::SplitCollection(const OlmEntryRecord& entry, ByteSource& source, int kind, EntryCatalogue& catalogue)
{
    const AggregateKind* aggregate = AggregateOf(kind);
    if (!aggregate || entry.dataOffset == 0 || entry.size == 0) return;
    const std::string_view tag = aggregate->itemTag;
    const std::uint64_t head = kXmlDeclarationLength + aggregate->root.size() + 2;  // <root>
    const std::uint64_t closing = aggregate->root.size() + 3;                       // </root>

    EntryLocation whole = entry.location;
    whole.innerOffset = 0;
    EntryStream stream(source, whole, entry.size);
    if (entry.size <= head || !stream.Skip(head)) return;

    auto addItem = [&](std::uint64_t start, std::uint64_t size) {
        OlmEntryRecord item = entry;
        item.kind = kind;
        item.size = size;
        item.dataOffset = entry.location.storedOffset + start;
        item.location.innerOffset = start;
        catalogue.emplace(item.folderKey, std::move(item));
    };

    // Stream the document in blocks; the last tag-length-1 bytes of a block are kept so a tag
    // that straddles two blocks is still found.
    std::vector<char> block(tag.size() - 1 + static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 1u << 20)));
    std::size_t carry = 0;
    std::uint64_t blockStart = head;  // document offset of block[0]
    bool found = false;
    std::uint64_t itemStart = 0;
    std::string tail;  // last bytes of the document, for the end of the last item
    while (!m_state.m_bStop) {
        const std::size_t got = stream.Read(block.data() + carry, block.size() - carry);
        if (got == 0) break;
        m_stats.bytesRead += got;
        const std::size_t filled = carry + got;
        std::size_t pos = 0;
        while (filled - pos >= tag.size()) {
            const void* hit = std::memchr(block.data() + pos, tag[0], filled - pos - tag.size() + 1);
            if (!hit) break;
            pos = static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
            if (std::memcmp(block.data() + pos, tag.data(), tag.size()) == 0) {
                const std::uint64_t match = blockStart + pos;
                if (found) addItem(itemStart, match - itemStart);
                found = true;
                itemStart = match;
                pos += tag.size();
            } else {
                ++pos;
            }
        }
        const std::size_t keep = std::min(filled, tag.size() - 1);
        tail.append(block.data() + carry, got);
        if (tail.size() > 256) tail.erase(0, tail.size() - 256);
        std::memmove(block.data(), block.data() + filled - keep, keep);
        blockStart += filled - keep;
        carry = keep;
    }
    if (stream.Failed()) {
        // The open item's end is unknown; the items before it are complete.
        Skip(entry.folderKey + "/" + std::string(aggregate->fileName), entry.dataOffset,
             "document damaged: " + stream.Error());
        return;
    }
    if (!found || m_state.m_bStop) return;
    // Line breaks after the root end tag are not part of the last item.
    std::uint64_t end = entry.size;
    for (auto it = tail.rbegin(); it != tail.rend() && IsXmlSpace(*it); ++it) --end;
    const std::uint64_t last = end > itemStart + closing ? end - itemStart - closing : 0;
    addItem(itemStart, last);
}

}  // namespace korvale
