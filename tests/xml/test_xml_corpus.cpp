// Replays the fuzz seed corpus (and the inputs fuzzing found) as ordinary tests: every file
// loads both ways, and every indexed element is reachable through the cursor.
#include "XmlTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace korvale;

TEST(XmlCorpus, EveryFuzzInputLoadsAndWalks)
{
    const std::filesystem::path dir = std::filesystem::path(KORVALE_SOURCE_DIR) / "fuzz" / "corpus" / "xml";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        if (bytes.empty()) continue;
        std::string_view input = std::string_view(bytes).substr(1);  // first byte: the fuzzer's mode
        ++files;
        for (bool asBytes : {false, true}) {
            CXmlDocument doc;
            if (asBytes)
                doc.LoadBuffer(input);
            else
                doc.SetDocumentText(input);
            EXPECT_EQ(test::WalkAll(doc) + 1, doc.ElementCount()) << entry.path();
        }
    }
    EXPECT_GE(files, 7u);
}
