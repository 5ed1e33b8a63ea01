// Shared readers of the item parsers: document loading, numbers, categories, address lists,
// attachments, recurrence, and date helpers for the views.
#include "items/ItemXml.h"

#include <array>
#include <cmath>
#include <limits>

#include "items/TextHelpers.h"

namespace korvale::items_detail {

// The result is an owned string, so it stays usable after the document is loaded again or
// destroyed.
std::string Node::Attr(std::string_view name) const
{
    std::string value;
    if (*this) m_doc->AttributeValueAt(m_index, name, value);
    return value;
}

Node Node::FirstChild() const
{
    if (!*this) return {};
    const XmlElementEntry& e = m_doc->Element(m_index);
    // Index 0 means "no element" for children, as it does for a Node itself.
    if (e.firstChild != 0) return {m_doc, e.firstChild};
    // For an unended element without children of its own, the next sibling stands in as first
    // child. Those nodes are then reachable both here and through Next() of the same element,
    // while HasChildren() still answers false for it.
    if ((e.flags & kXmlElementNotEnded) != 0) return {m_doc, e.nextSibling};
    return {};
}

// Each call scans from the first child again, which is why the parsers loop once over the children
// and branch on the name instead of calling this per field. With duplicate names the earliest in
// document order wins.
Node Node::Child(std::string_view name) const
{
    for (Node c = FirstChild(); c; c = c.Next()) {
        if (c.Name() == name) return c;
    }
    return {};
}

// `out.root` keeps a pointer to `out.doc`, so it is valid only while `out` stays at its address
// and is not loaded again.
void LoadItem(std::string_view bytes, LoadedItem& out)
{
    out.doc.LoadBuffer(bytes);
    // Kind and root are reset before the search, so a reused `out` does not keep the item of an
    // earlier document when nothing is found.
    out.kind = OlmItemKind::kNone;
    out.root = {};
    // The kind is decided by the first of these names found at the document level, in this
    // order, so a stray second top-level element does not hide the item.
    static constexpr std::array<std::pair<std::string_view, OlmItemKind>, 6> kRoots{{
        {"emails", OlmItemKind::kMail},
        {"note", OlmItemKind::kNote},
        {"contact", OlmItemKind::kContact},
        {"group", OlmItemKind::kGroup},
        {"task", OlmItemKind::kTask},
        {"appointment", OlmItemKind::kEvent},
    }};
    // Entry 0 stands for the document level and is read below for its first child, so an empty
    // element table has to leave here.
    if (out.doc.ElementCount() == 0) return;
    const Node first(&out.doc, out.doc.Element(0).firstChild);
    // Names form the outer loop and elements the inner one, so rank in the table beats document
    // order: a top-level "note" followed by "emails" gives kMail with the "emails" element as
    // root.
    for (const auto& [name, kind] : kRoots) {
        for (Node n = first; n; n = n.Next()) {
            if (n.Name() == name) {
                out.kind = kind;
                out.root = n;
                return;
            }
        }
    }
}

void StartRecord(OlmItemRecord& record, OlmItemKind kind)
{
    record.kind = kind;
    record.filled = 1;
    // Mails are left alone here because ParseMailForSave sets the same two fields later, from the
    // mail's own read flag. The flag is OR-ed in, so other bits of messageFlags survive.
    if (kind != OlmItemKind::kMail) {
        record.messageFlags |= kItemFlagRead;
        record.readIndicator = 1;
    }
}

std::int32_t ParseCInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // At most one sign is consumed, so "+-5" stops at the "-" and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Before each step the value is at most 2^32, so multiplying by ten and adding a digit
        // cannot overflow 64 bits. "99999999999" leaves the loop after ten digits, at 9999999999,
        // and is then clamped to 2147483647.
        if (value > std::int64_t{1} << 32) break;  // far enough to clamp either way
    }
    // The sign is applied before clamping, so "-2147483648" comes out exactly as the 32-bit
    // minimum.
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::optional<bool> ParseFlag(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    // "yes" and "no" are accepted as well. The trimming above compares unsigned bytes, so UTF-8
    // bytes of 0x80 and up are not mistaken for blanks.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "1" || lower == "true" || lower == "yes") return true;
    if (lower == "0" || lower == "false" || lower == "no") return false;
    // Unknown text stays distinct from false; the caller chooses the default, as ParseMailForSave
    // does when it counts such a mail as unread.
    return std::nullopt;
}

void ReadCategories(Node list, MessageFields& message)
{
    std::string text;
    std::int32_t count = 0;
    for (Node c = list.FirstChild(); c; c = c.Next()) {
        if (c.Name() != "category") continue;
        std::string name = c.Attr("OPFCategoryCopyName");
        // A category without a name is neither listed nor counted: "Red", "" and "Blue" give
        // "Red;Blue;" with a count of 2.
        if (name.empty()) continue;
        text += name;
        text += ';';
        ++count;
    }
    // With no named category the message's fields keep what they held before the call.
    if (!text.empty()) {
        message.categories = std::move(text);
        message.categoryCount = count;
    }
}

void AppendListItem(std::string& list, std::string_view item)
{
    // Empty pieces are dropped before the separator is added, so "a", "" and "b" give "a,b".
    if (item.empty()) return;
    if (!list.empty()) list += ',';
    list += item;
}

std::vector<AddressPair> ReadAddresses(Node list, std::string_view childName, std::string_view addressAttr,
                                       std::string_view nameAttr, const std::atomic<bool>* stop)
{
    std::vector<AddressPair> out;
    // When `stop` is set, the addresses read so far are returned, so a caller cannot tell a short
    // list from an interrupted one.
    for (Node c = list.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        if (c.Name() != childName) continue;
        // An entry is added even if both attributes are empty; choosing between name and address
        // is left to the callers.
        out.push_back({c.Attr(nameAttr), c.Attr(addressAttr)});
    }
    return out;
}

// --- Attachments ---

namespace {

// Byte offset where the last `count` code points of `text` begin (0 when it has fewer).
std::size_t LastCodePointsStart(std::string_view text, std::size_t count)
{
    std::size_t pos = text.size();
    for (; count > 0 && pos > 0; --count) {
        // Each round steps back one byte and then over continuation bytes (10xxxxxx), so a
        // multi-byte character is not cut. In "aé", three bytes long, a count of 1 gives offset 1.
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) --pos;
    }
    return pos;
}

// The key rule on the last path segment `fileName` of `whole`.
std::string KeyOf(std::string_view whole, std::string_view fileName)
{
    std::string_view base;
    // The last "@" ends the base. For the segment "image001.png@01D2" the base is "image001.png"
    // and the key "image001.png01D2"; without an "@", "0001_file.pdf" loses its last six
    // characters and becomes "0001_fi.pdf".
    if (std::size_t at = fileName.rfind('@'); at != std::string_view::npos) {
        base = fileName.substr(0, at);
    } else {
        // A name of 6 characters or fewer leaves nothing.
        base = fileName.substr(0, LastCodePointsStart(fileName, 6));
    }
    while (!base.empty() && base.front() == '<') base.remove_prefix(1);
    // Nothing but "<" characters, or nothing at all, gives an empty key rather than one made of
    // the tail alone.
    if (base.empty()) return {};
    std::string key(base);
    // The tail comes from the whole path, which differs from the segment's own tail only when the
    // segment has fewer than four characters.
    key += whole.substr(LastCodePointsStart(whole, 4));
    return key;
}

// A path written with "\\" separators and no "/" is split at its backslashes (the scanner
// reads such entry names the same way).
std::string_view LastSegment(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    // Backslashes count only when there is no "/": "a/b\c" gives "b\c", while "a\b" gives "b".
    if (slash == std::string_view::npos) slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

}  // namespace korvale::items_detail

namespace korvale {

using namespace items_detail;

// ReadAttachment and ParseMailForPreview both build their keys here, so the same URL gives the
// same key in either. An empty URL gives an empty key.
std::string AttachmentKeyFromUrl(std::string_view url) { return KeyOf(url, LastSegment(url)); }

std::string AttachmentFileName(std::string_view name, std::string_view extension)
{
    std::string fileName = SanitizeFileName(name);
    // The test runs on the cleaned name, and a dot anywhere in it means `extension` is not used.
    // "report" with "pdf" becomes "report.pdf".
    if (fileName.find('.') == std::string::npos) {
        // The extension comes from the archive too: it must not add a path to the name.
        std::string ext = SanitizeFileName(extension);
        fileName += '.';
        fileName += ext.empty() ? std::string("eml") : ext;
    }
    return fileName;
}

bool AttachmentEntryNameMatches(std::string_view entryFileName, const AttachmentInfo& info)
{
    std::string_view name = info.originalName;
    // An empty name would be a prefix of every entry, so it matches nothing.
    if (name.empty() || entryFileName.size() < name.size()) return false;
    std::string_view rest = entryFileName;
    while (!rest.empty() && rest.front() == '<') rest.remove_prefix(1);
    // substr shortens itself when the rest is too short, and equality then proves the length that
    // the next remove_prefix relies on.
    if (rest.substr(0, name.size()) != name) return false;
    rest.remove_prefix(name.size());
    // The name must end the entry or be followed by "@": "image.png" matches "<image.png@01D2" but
    // not "image.png2".
    return rest.empty() || rest.front() == '@';
}

}  // namespace korvale

namespace korvale::items_detail {

AttachmentInfo ReadAttachment(Node element)
{
    AttachmentInfo info;
    info.originalName = element.Attr("OPFAttachmentName");
    info.extension = element.Attr("OPFAttachmentContentExtension");
    info.url = element.Attr("OPFAttachmentURL");
    info.contentType = element.Attr("OPFAttachmentContentType");
    info.contentId = element.Attr("OPFAttachmentContentID");
    // The brackets are removed because MarkInlineAttachments looks for the bare id after "cid:":
    // "<a@b>" becomes "a@b". The length test also keeps front() and back() off an empty string.
    if (info.contentId.size() >= 2 && info.contentId.front() == '<' && info.contentId.back() == '>') {
        info.contentId = info.contentId.substr(1, info.contentId.size() - 2);
    }
    std::string size = element.Attr("OPFAttachmentContentFileSize");
    // Only digits, and at most 18 of them, reach stoll, so it cannot throw: the largest such
    // number fits in 64 bits. Any other text leaves fileSize at its default.
    if (!size.empty() && size.find_first_not_of("0123456789") == std::string::npos && size.size() < 19) {
        info.fileSize = std::stoll(size);
    }
    info.fileName = AttachmentFileName(info.originalName, info.extension);
    info.entryKey = AttachmentKeyFromUrl(info.url);
    return info;
}

void ReadAttachments(Node list, std::string_view childName, std::vector<AttachmentInfo>& out,
                     const std::atomic<bool>* stop)
{
    for (Node c = list.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        // Entries are appended to what `out` already holds; a caller that wants a fresh list
        // clears it first, as ReadMailBody does.
        if (c.Name() == childName) out.push_back(ReadAttachment(c));
    }
}

// --- Recurrence ---

std::int32_t RecurrenceTypeOf(std::string_view text)
{
    // The words are searched anywhere in the text, so "RelativeMonthly" gives 3.
    if (text.find("Daily") != std::string_view::npos) return 1;
    if (text.find("Weekly") != std::string_view::npos) return 2;
    if (text.find("Monthly") != std::string_view::npos) return 3;
    if (text.find("Yearly") != std::string_view::npos) return 4;
    return 0;
}

namespace {

// Bit 0 Sunday .. bit 6 Saturday (the order of [MS-OXOCAL] 2.2.1.44.1 PatternTypeSpecific).
std::uint32_t DaysOfWeekMask(std::string_view text)
{
    bool numeric = !text.empty() && text.find_first_not_of("0123456789 ") == std::string_view::npos;
    // Digits are taken as a ready mask, cut to the seven day bits: "62" is 2+4+8+16+32, Monday to
    // Friday. ParseCInt stops at an inner space, so "2 4" counts as 2.
    if (numeric) return static_cast<std::uint32_t>(ParseCInt(text)) & 0x7F;
    static constexpr std::array<std::string_view, 7> kDays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::uint32_t mask = 0;
    for (std::size_t d = 0; d < kDays.size(); ++d) {
        // Matching three-letter parts accepts short and full names, with any separator:
        // "Monday,Wednesday" sets bits 1 and 3, giving 10.
        if (lower.find(kDays[d]) != std::string::npos) mask |= 1u << d;
    }
    return mask;
}

// Text of an element, or its children's texts joined by "," when it has children.
std::string TextOrChildTexts(Node n)
{
    if (!n.HasChildren()) return n.Text();
    std::string out;
    for (Node c = n.FirstChild(); c; c = c.Next()) AppendListItem(out, c.Text());
    return out;
}

}  // namespace

void ReadRecurrence(Node recurrence, RecurrenceFields& out)
{
    // Fields whose element is absent keep their value, and a repeated element overwrites the
    // earlier one.
    for (Node c = recurrence.FirstChild(); c; c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFRecurrenceCopyEndDate") {
            out.recurrenceEnd = ParseOlmDateTime(c.Text());
        } else if (name == "OPFRecurrenceCopyStartDate") {
            out.recurrenceStart = ParseOlmDateTime(c.Text());
        } else if (name == "OPFRecurrenceGetOccurenceCount") {
            out.occurrenceCount = c.Text();
        } else if (name == "OPFRecurrencePattern") {
            for (Node p = c.FirstChild(); p; p = p.Next()) {
                std::string_view pname = p.Name();
                std::string text = TextOrChildTexts(p);
                if (pname == "OPFRecurrencePatternInterval") {
                    out.interval = text;
                } else if (pname == "OPFRecurrencePatternType") {
                    out.patternTypeText = text;
                    out.recurrenceType = RecurrenceTypeOf(text);
                } else if (pname == "OPFRecurrencePatternDaysOfWeek") {
                    out.daysOfWeekText = text;
                    out.daysOfWeekMask = DaysOfWeekMask(text);
                } else if (pname == "OPFRecurrencePatternWeek") {
                    out.week = text;
                }
                // Every pattern child is kept in document order, also those with no field of their
                // own. The text is moved only here because the branches above still copy from it.
                out.patternElements.emplace_back(std::string(pname), std::move(text));
            }
        }
    }
}

// --- Dates for the views ---

OleDateValue PreviewLocalTime(OleDateValue utc, bool dateOnly)
{
    if (!utc.IsValid()) return utc;
    if (dateOnly) {
        double whole = std::floor(utc.value);
        // A whole OLE date is midnight. Converting it would show the previous day in zones west of
        // UTC, so 45000.0 is returned as it is while 45000.5 is converted.
        if (utc.value == whole) return utc;
    }
    return ToLocalTime(utc);
}

std::string FormatOleDate(OleDateValue date, std::string_view format)
{
    static constexpr std::array<std::string_view, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                               "Thursday", "Friday", "Saturday"};
    static constexpr std::array<std::string_view, 12> kMonthNames{"January",   "February", "March",    "April",
                                                                  "May",       "June",     "July",     "August",
                                                                  "September", "October",  "November", "December"};
    std::optional<OleDateParts> parts = OleDateToParts(date);
    if (!parts) return {};
    auto two = [](std::string& out, int v) {
        out += static_cast<char>('0' + (v / 10) % 10);
        out += static_cast<char>('0' + v % 10);
    };
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no letter after it, so it is copied; this also keeps the ++i
        // below inside the text.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const OleDateParts& p = *parts;
        switch (format[++i]) {
            case 'Y': {
                std::string y = std::to_string(p.year);
                // Years below 1000 are padded to four digits: 987 becomes "0987".
                out.append(y.size() < 4 ? 4 - y.size() : 0, '0');
                out += y;
                break;
            }
            case 'm': two(out, p.month); break;
            case 'd': two(out, p.day); break;
            case 'H': two(out, p.hour); break;
            case 'M': two(out, p.minute); break;
            case 'S': two(out, p.second); break;
            case 'A': out += kDayNames[p.dayOfWeek % 7]; break;
            case 'a': out += kDayNames[p.dayOfWeek % 7].substr(0, 3); break;
            // For 1 to 12 this equals month - 1, and the modulo keeps the index inside the table.
            case 'B': out += kMonthNames[(p.month + 11) % 12]; break;
            case 'b': out += kMonthNames[(p.month + 11) % 12].substr(0, 3); break;
            default:
                out += '%';
                out += format[i];
                break;
        }
    }
    return out;
}

}  // namespace korvale::items_detail
