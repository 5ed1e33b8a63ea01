// Output naming and auto-split bookkeeping of the save job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/Files.h"
#include "save/core/AutoSplit.h"
#include "save/core/OutputNaming.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

TEST(OutputNamingTest, ConvertedDataFolderUsesLocalTwelveHourTime)
{
    // 2024-03-05 14:17:09 UTC.
    const std::time_t when = 1709648229;
    EXPECT_EQ(ConvertedDataFolderName(when), "Converted Data(05-Mar-2024 02.17.09)");

    // Tokyo has kept UTC+9 all year since 1951; the zone is given by its offset, which the C libraries of
    // Linux and Windows both read (Windows reads no zone names).
    fixtures::ScopedTz tz("JST-9");
    const std::string tokyo = ConvertedDataFolderName(when);
    const std::string midnight = ConvertedDataFolderName(1709650800);  // 00:00 in Tokyo
    EXPECT_EQ(tokyo, "Converted Data(05-Mar-2024 11.17.09)");
    EXPECT_EQ(midnight, "Converted Data(06-Mar-2024 12.00.00)");
}

TEST(OutputNamingTest, PstNamesAndContinuations)
{
    const std::filesystem::path dir = "/out/Converted Data(x)";
    EXPECT_EQ(PstPathForPass(dir, "Work Account", true), dir / "Work Account.pst");
    EXPECT_EQ(PstPathForPass(dir, "Work Account", false), dir / "Outlook.pst");
    // A mailbox name from the archive never leaves the folder.
    EXPECT_EQ(PstPathForPass(dir, "../../etc/x", true).parent_path(), dir);
    EXPECT_EQ(PstPathForPass(dir, "", true), dir / "Mailbox.pst");
    // A name in any script is the file's name as it stands (on Windows a path made from narrow text would read
    // it in the ANSI code page).
    EXPECT_EQ(PathUtf8(PstPathForPass(dir, "почта 邮件 📬", true).filename()), "почта 邮件 📬.pst");
    EXPECT_EQ(ContinuationPstPath(dir / "Work Account.pst", 2), dir / "Outlook2.pst");
}

TEST(AutoSplitTest, ReadsSizeEveryIntervalAndSplitsOnlyAboveTheLimit)
{
    EXPECT_EQ(SplitLimitForOutlook(12), 20078972108ULL);
    EXPECT_EQ(SplitLimitForOutlook(14), 50465865728ULL);
    EXPECT_EQ(SplitLimitForOutlook(16), 50465865728ULL);

    AutoSplitCounter counter(1000, 500);
    int checks = 0;
    int firstCheck = 0;
    for (int item = 1; item <= 1500; ++item)
        if (counter.CountItem()) {
            if (!firstCheck) firstCheck = item;
            ++checks;
        }
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(firstCheck, 499);
    EXPECT_FALSE(counter.IsOverLimit(1000));
    EXPECT_TRUE(counter.IsOverLimit(1001));
    counter.Reset();
    int afterReset = 0;
    for (int item = 1; item <= 499; ++item) afterReset += counter.CountItem() ? 1 : 0;
    EXPECT_EQ(afterReset, 1);
}

}  // namespace
}  // namespace korvale
