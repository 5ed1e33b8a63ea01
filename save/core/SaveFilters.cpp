// Save filters: address test, filter choices, item filter and folder exclusions.
#include "save/core/SaveFilters.h"

#include <cmath>

namespace korvale {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

std::size_t CodePoints(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

bool IsFileMode(SaveMode mode)
{
    switch (mode) {
        case SaveMode::kEml:
        case SaveMode::kMsg:
        case SaveMode::kRtf:
        case SaveMode::kHtml:
        case SaveMode::kPdf: return true;
        default: return false;
    }
}

void ResetForNewSave(SaveSettings& settings)
{
    const bool autoSplit = settings.autoSplit;
    settings.filter = SaveFilter{};
    settings.saveArmed = false;
    settings.destinationPath.clear();
    settings.fileOutputFolder.clear();
    settings.autoSplit = autoSplit;
    // A Microsoft 365 sign-in belongs to one export.
    settings.m365.reset();
    settings.m365Status.clear();
}

bool IsValidSenderAddress(std::string_view text)
{
    if (CodePoints(text) <= 4) return false;
    const auto at = text.find('@');
    if (at == std::string_view::npos || text.find('.') == std::string_view::npos) return false;
    const auto lastAt = text.rfind('@');
    const auto lastUnderscore = text.rfind('_');
    if (lastUnderscore != std::string_view::npos && lastAt < lastUnderscore) return false;
    if (lastAt != at) return false;
    for (char c : text) {
        const char u = AsciiUpper(c);
        const bool ok =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == '.' || u == '@' || u == '_' || u == '-';
        if (!ok) return false;
    }
    return true;
}

SenderInput SplitSenderInput(std::string_view text)
{
    SenderInput result;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(pos, end - pos);
        if (!piece.empty()) {
            if (IsValidSenderAddress(piece))
                result.accepted.emplace_back(piece);
            else
                result.rejected.emplace_back(piece);
        }
        pos = end + 1;
    }
    return result;
}

void AddExcludedSender(SaveFilter& filter, std::string_view address)
{
    std::string a(address);
    if (filter.senderSet.insert(a).second) filter.senders.push_back(std::move(a));
    filter.anyFilter = filter.anyFilter || !filter.senders.empty();
}

void SetDateRange(SaveFilter& filter, double after, double before)
{
    filter.startDate = after;
    filter.endDate = before;
    filter.dateFilter = after != before;
    filter.anyFilter = filter.dateFilter || !filter.senders.empty();
}

FilterChoiceResult ApplyFilterChoices(SaveFilter& filter, bool excludeJunk, bool excludeDeleted, double after,
                                      double before, const std::vector<SenderRow>& rows)
{
    filter.senders.clear();
    filter.senderSet.clear();
    filter.excludeJunk = excludeJunk;
    filter.excludeDeleted = excludeDeleted;
    filter.startDate = after;
    filter.endDate = before;
    for (const SenderRow& row : rows) {
        if (!row.ticked) continue;
        if (filter.senderSet.insert(row.address).second) filter.senders.push_back(row.address);
    }
    if (filter.endDate < filter.startDate) return FilterChoiceResult::kBadDateRange;
    filter.dateFilter = filter.startDate != filter.endDate;
    filter.anyFilter = filter.dateFilter || !filter.senders.empty();
    return FilterChoiceResult::kAccepted;
}

bool IsItemFiltered(const SaveFilter& filter, double date, std::string sender)
{
    if (!filter.anyFilter) return false;
    if (filter.dateFilter) {
        if (std::isnan(date)) date = 0.0;
        // The picked days are whole days: everything from 00:00 of the first day up to the
        // end of the last day is in range. An end of 0 means no end was given.
        if (date < filter.startDate) return true;
        if (filter.endDate != 0.0 && date >= filter.endDate + 1.0) return true;
    }
    if (!sender.empty() && !filter.senders.empty()) {
        const std::string upperSender = AsciiUpper(sender);
        for (const std::string& listed : filter.senders)
            if (upperSender.find(AsciiUpper(listed)) != std::string::npos) return true;
    }
    return false;
}

bool IsFolderExcluded(const SaveFilter& filter, std::string_view folderName)
{
    if (filter.excludeDeleted && EqualsNoCase(folderName, "Deleted Items")) return true;
    if (filter.excludeJunk && (EqualsNoCase(folderName, "Junk E-mail") || EqualsNoCase(folderName, "Junk Email")))
        return true;
    return false;
}

}  // namespace korvale
