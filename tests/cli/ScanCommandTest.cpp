// olmconv scan run as a program: the sample archive's tree, damaged inputs and usage errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "fixtures/SampleMailbox.h"
#include "support/RunOlmconv.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

using testing::RunOlmconv;
using testing::Slurp;

std::string Quote(const std::string& text)
{
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct TempFile {
    fs::path path;
    explicit TempFile(const std::string& name, const std::string& bytes)
    {
        path = fs::temp_directory_path() / ("olmconv-scan-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~TempFile() { fs::remove(path); }
};

// (key, name, parent, kind, items) of every non-account folder of a --json output.
std::set<std::string> FolderRows(const nlohmann::json& doc)
{
    std::set<std::string> rows;
    for (const auto& f : doc.at("folders")) {
        if (f.at("type") == "account") continue;
        rows.insert(f.at("key").get<std::string>() + "|" + f.at("name").get<std::string>() + "|" +
                    f.at("parent").get<std::string>() + "|" + std::to_string(f.at("kind").get<int>()) + "|" +
                    std::to_string(f.at("items").get<int>()));
    }
    return rows;
}

TEST(ScanCommand, SampleJsonListsEveryFolderWithKindAndItems)
{
    const testing::OlmconvRun r = RunOlmconv("scan " + Quote(KORVALE_SAMPLE_OLM) + " --json");
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc.at("file"), KORVALE_SAMPLE_OLM);
    EXPECT_EQ(doc.at("size").get<std::uint64_t>(), fs::file_size(KORVALE_SAMPLE_OLM));
    EXPECT_EQ(doc.at("attachments").get<int>(), fixtures::SampleAttachmentCount());
    EXPECT_EQ(doc.at("skipped").get<int>(), 0);

    std::set<std::string> expected;
    for (const auto& f : fixtures::SampleFolders())
        expected.insert(f.key + "|" + f.name + "|" + f.parentKey + "|" + std::to_string(f.kind) + "|" +
                        std::to_string(f.items));
    EXPECT_EQ(FolderRows(doc), expected);

    // Accounts come before their folders, and every parent is listed before its children.
    std::set<std::string> seen{""};
    for (const auto& f : doc.at("folders")) {
        const std::string parent = f.at("parent");
        if (parent != "Local") {
            EXPECT_TRUE(seen.count(parent)) << f.at("key");
        }
        seen.insert(f.at("key").get<std::string>());
    }
}

TEST(ScanCommand, TextOutputShowsTheTree)
{
    const testing::OlmconvRun r = RunOlmconv("scan " + Quote(KORVALE_SAMPLE_OLM));
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("    Inbox  [mail, 3 items]  alice@example.com/Inbox\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("日本語フォルダ  [mail, 1 item]"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;  // no progress line when stderr is not a terminal
}

TEST(ScanCommand, TruncatedArchiveKeepsWhatIsReadableAndCountsSkips)
{
    const std::string full = Slurp(KORVALE_SAMPLE_OLM);
    const testing::OlmconvRun whole = RunOlmconv("scan " + Quote(KORVALE_SAMPLE_OLM) + " --json");
    ASSERT_EQ(whole.rc, 0);
    const auto complete = nlohmann::json::parse(whole.out);

    TempFile cut("truncated.olm", full.substr(0, full.size() * 2 / 3));
    const testing::OlmconvRun r = RunOlmconv("scan " + Quote(cut.path.string()) + " --json");
    ASSERT_EQ(r.rc, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_GE(doc.at("skipped").get<int>(), 1);
    EXPECT_NE(r.err.find("skipped"), std::string::npos);
    // Every folder that remains reports no more items than the complete archive.
    std::map<std::string, int> before;
    for (const auto& f : complete.at("folders")) before[f.at("key")] = f.at("items");
    int items = 0;
    for (const auto& f : doc.at("folders")) {
        ASSERT_TRUE(before.count(f.at("key"))) << f.at("key");
        EXPECT_LE(f.at("items").get<int>(), before[f.at("key")]);
        items += f.at("items").get<int>();
    }
    EXPECT_GT(items, 0);
}

TEST(ScanCommand, FailuresAndUsage)
{
    std::mt19937 random(7);
    std::string noise(200000, '\0');
    for (auto& c : noise) c = static_cast<char>(random());
    TempFile junk("random.olm", noise);
    TempFile empty("empty.olm", "");

    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"scan " + Quote(junk.path.string()), 1, "not an OLM archive"},
        {"scan " + Quote(empty.path.string()) + " --json", 1, "not an OLM archive"},
        {"scan /nonexistent/box.olm", 1, "does not exist"},
        {"scan " + Quote(fs::temp_directory_path().string()), 1, "not a regular file"},
        {"scan", 2, "usage"},
        {"scan a.olm b.olm", 2, "more than one"},
        {"scan a.olm --xml", 2, "unknown option"},
        {"frobnicate", 2, "unknown command"},
        {"", 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const testing::OlmconvRun r = RunOlmconv(c.args);
        EXPECT_EQ(r.rc, c.exitCode);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
}  // namespace korvale
