// Save filters: address test, "Add to List", filter choices, item filter and folder exclusions.
#include <gtest/gtest.h>

#include <cmath>

#include "save/core/SaveFilters.h"

namespace korvale {
namespace {

constexpr double kDay5Mar2024 = 45356.0;  // 2024-03-05 00:00

TEST(SenderAddressTest, FollowsTheDialogRules)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"a@b.c", true},
        {"john_doe@example.com", true},  // underscore before the "@"
        {"john@exa_mple.com", false},    // underscore in the domain
        {"x@y.z", true},                 // five characters are enough
        {"x@y.", false},                 // four are not
        {"a@bc", false},                 // no "."
        {"ab.cd", false},                // no "@"
        {"a@b", false},                  // too short
        {"a@b@c.com", false},            // two "@"
        {"first.last-1@Mail.EXAMPLE.org", true},
        {"name+tag@example.com", false},  // "+" is not allowed
        {"jürgen@example.com", false},    // non-ASCII letter
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidSenderAddress(c.text), c.valid) << c.text;
}

TEST(SenderAddressTest, AddToListSplitsAtSemicolonsAndReportsBadPieces)
{
    const SenderInput input = SplitSenderInput("a@example.com;;b@examplecom;c@example.org;");
    EXPECT_EQ(input.accepted, (std::vector<std::string>{"a@example.com", "c@example.org"}));
    EXPECT_EQ(input.rejected, (std::vector<std::string>{"b@examplecom"}));
}

TEST(FilterChoicesTest, BuildsListWithoutRepeatsAndChecksTheRange)
{
    SaveFilter filter;
    const std::vector<SenderRow> rows = {{"b@x.com", true}, {"a@x.com", true}, {"b@x.com", true}, {"c@x.com", false}};
    ASSERT_EQ(ApplyFilterChoices(filter, true, false, 0.0, 0.0, rows), FilterChoiceResult::kAccepted);
    EXPECT_EQ(filter.senders, (std::vector<std::string>{"b@x.com", "a@x.com"}));
    EXPECT_TRUE(filter.excludeJunk);
    EXPECT_FALSE(filter.dateFilter);
    EXPECT_TRUE(filter.anyFilter);

    // Only "After" ticked: the end (0) is before the start, the dialog reports it and stays.
    SaveFilter onlyAfter;
    EXPECT_EQ(ApplyFilterChoices(onlyAfter, false, false, kDay5Mar2024, 0.0, {}), FilterChoiceResult::kBadDateRange);
    EXPECT_FALSE(onlyAfter.anyFilter);

    // The same day twice turns the date filter off.
    SaveFilter sameDay;
    ASSERT_EQ(ApplyFilterChoices(sameDay, false, false, kDay5Mar2024, kDay5Mar2024, {}), FilterChoiceResult::kAccepted);
    EXPECT_FALSE(sameDay.dateFilter);
    EXPECT_FALSE(sameDay.anyFilter);
    EXPECT_FALSE(IsItemFiltered(sameDay, 1.0, "x@y.com"));
}

TEST(ItemFilterTest, DateRangeKeepsWholeDaysAndSendersMatchAsSubstrings)
{
    SaveFilter filter;
    ASSERT_EQ(ApplyFilterChoices(filter, false, false, kDay5Mar2024, kDay5Mar2024 + 2.0,
                                 {{"Boss@Example.com", true}, {"skip@me.com", false}}),
              FilterChoiceResult::kAccepted);
    struct Case {
        const char* what;
        double date;
        const char* sender;
        bool filtered;
    };
    const Case cases[] = {
        {"first day 00:00", kDay5Mar2024, "a@b.com", false},
        {"day before, 23:59", kDay5Mar2024 - 1.0 / 1440.0, "a@b.com", true},
        {"last day 18:00 (whole day kept)", kDay5Mar2024 + 2.75, "a@b.com", false},
        {"day after last, 00:00", kDay5Mar2024 + 3.0, "a@b.com", true},
        {"no sent time", 0.0, "a@b.com", true},
        {"not a number counts as 0", std::nan(""), "a@b.com", true},
        {"listed sender, other case, inside a longer text", kDay5Mar2024 + 1.0, "\"The Boss\" <xBOSS@EXAMPLE.COMx>",
         true},
        {"unticked row is not used", kDay5Mar2024 + 1.0, "skip@me.com", false},
        {"empty sender is never matched", kDay5Mar2024 + 1.0, "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsItemFiltered(filter, c.date, c.sender), c.filtered) << c.what;
}

TEST(ItemFilterTest, OpenEndedRangesAndNoFilter)
{
    SaveFilter onlyBefore;
    SetDateRange(onlyBefore, 0.0, kDay5Mar2024);
    EXPECT_FALSE(IsItemFiltered(onlyBefore, 0.0, ""));                 // from 0 on
    EXPECT_FALSE(IsItemFiltered(onlyBefore, kDay5Mar2024 + 0.5, ""));  // the day itself
    EXPECT_TRUE(IsItemFiltered(onlyBefore, kDay5Mar2024 + 1.0, ""));

    SaveFilter onlyAfter;  // the command line's lone --after: from that day on
    SetDateRange(onlyAfter, kDay5Mar2024, 0.0);
    EXPECT_TRUE(IsItemFiltered(onlyAfter, kDay5Mar2024 - 0.1, ""));
    EXPECT_FALSE(IsItemFiltered(onlyAfter, kDay5Mar2024 + 5000.0, ""));

    SaveFilter none;
    EXPECT_FALSE(IsItemFiltered(none, 0.0, "anyone@example.com"));
    AddExcludedSender(none, "anyone@example.com");
    AddExcludedSender(none, "anyone@example.com");
    EXPECT_EQ(none.senders.size(), 1u);
    EXPECT_TRUE(IsItemFiltered(none, 0.0, "Anyone@Example.com"));
}

TEST(FolderExclusionTest, JunkAndDeletedByNameInAnyCase)
{
    SaveFilter filter;
    EXPECT_FALSE(IsFolderExcluded(filter, "Deleted Items"));
    filter.excludeDeleted = true;
    EXPECT_TRUE(IsFolderExcluded(filter, "deleted ITEMS"));
    EXPECT_FALSE(IsFolderExcluded(filter, "Junk E-mail"));
    EXPECT_FALSE(IsFolderExcluded(filter, "Deleted Items Old"));
    filter.excludeJunk = true;
    EXPECT_TRUE(IsFolderExcluded(filter, "Junk E-mail"));
    EXPECT_TRUE(IsFolderExcluded(filter, "JUNK EMAIL"));
    EXPECT_FALSE(IsFolderExcluded(filter, "Junk"));
}

TEST(SaveSettingsTest, NewSaveResetsEverythingButAutoSplit)
{
    SaveSettings settings;
    settings.autoSplit = true;
    settings.saveArmed = true;
    settings.destinationPath = "/out";
    settings.filter.excludeJunk = true;
    AddExcludedSender(settings.filter, "a@b.com");
    ResetForNewSave(settings);
    EXPECT_TRUE(settings.autoSplit);
    EXPECT_FALSE(settings.saveArmed);
    EXPECT_TRUE(settings.destinationPath.empty());
    EXPECT_FALSE(settings.filter.excludeJunk);
    EXPECT_FALSE(settings.filter.anyFilter);
    EXPECT_TRUE(settings.filter.senders.empty());
    EXPECT_TRUE(IsFileMode(SaveMode::kPdf));
    EXPECT_FALSE(IsFileMode(SaveMode::kPst));
    EXPECT_FALSE(IsFileMode(SaveMode::kM365));
}

}  // namespace
}  // namespace korvale
