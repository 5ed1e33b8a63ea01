// Save filters: the sender address test, the filter choices, the per-mail item filter and
// the junk/deleted folder exclusions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "save/core/SaveSettings.h"

namespace korvale {

// The address test of the filter dialog: longer than 4 characters, has "@" and ".", no "_"
// after the last "@", only one "@", and only digits, letters A-Z (any case), ".", "@", "_"
// and "-".
bool IsValidSenderAddress(std::string_view text);

// "Add to List": the text is split at ";" (empty pieces dropped); each piece is tested.
struct SenderInput {
    std::vector<std::string> accepted;
    std::vector<std::string> rejected;  // each one is reported to the user
};
SenderInput SplitSenderInput(std::string_view text);

// One row of the sender list as the dialog shows it.
struct SenderRow {
    std::string address;
    bool ticked = true;
};

enum class FilterChoiceResult { kAccepted, kBadDateRange };

// "Next" of the filter dialog. after/before are the picked days at 00:00 (0 when the picker is
// not ticked). Ticked rows go into the sender list without repeats. kBadDateRange (end before
// start) keeps the dialog open; the flags are then left as they were.
FilterChoiceResult ApplyFilterChoices(SaveFilter& filter, bool excludeJunk, bool excludeDeleted, double after,
                                      double before, const std::vector<SenderRow>& rows);

// Sets the date range directly (used by the command line, where a lone "after" means "from
// that day on"). Both 0 turns the date filter off.
void SetDateRange(SaveFilter& filter, double after, double before);
// Adds one excluded sender unless it is listed already.
void AddExcludedSender(SaveFilter& filter, std::string_view address);

// True when a mail is to be left out. `date` is the mail's sent time in the same local terms
// as the picked days (0 when the mail has none); `sender` its sender text. The range covers
// the whole of the "before" day: a mail sent at 18:00 on that day is kept.
bool IsItemFiltered(const SaveFilter& filter, double date, std::string sender);

// True when the folder is left out by the junk or deleted-items exclusion (names compared
// without regard to ASCII case).
bool IsFolderExcluded(const SaveFilter& filter, std::string_view folderName);

}  // namespace korvale
