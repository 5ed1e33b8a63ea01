// Shared by the item parser tests: a scoped time zone and a one-record parse helper.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/ScopedTz.h"
#include "items/ItemParser.h"

namespace korvale::testing {

using fixtures::ScopedTz;

// The single record a document yields; fails the test when there is not exactly one.
inline OlmItemRecord ParseOne(std::string_view xml)
{
    std::vector<OlmItemRecord> records = ParseItemRecords(xml);
    EXPECT_EQ(records.size(), 1u);
    if (records.empty()) return {};
    return std::move(records.front());
}

inline PreviewLists Preview(std::string_view xml, std::string_view folder = "Folder")
{
    PreviewLists lists;
    PreviewItemDocument(xml, folder, lists);
    return lists;
}

// "YYYY-MM-DD HH:MM:SS" of a date, for readable expectations.
inline std::string Iso(OleDateValue d)
{
    std::string s = FormatIsoDateTime(d);
    if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
    return s;
}

}  // namespace korvale::testing
