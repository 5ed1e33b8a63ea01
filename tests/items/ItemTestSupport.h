// Shared by the item parser tests: a scoped time zone and a one-record parse helper.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "items/ItemParser.h"

namespace korvale::testing {

// Sets TZ for one test and restores the previous value.
class ScopedTz {
public:
    explicit ScopedTz(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTz() {
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> m_old;
};

// The single record a document yields; fails the test when there is not exactly one.
inline OlmItemRecord ParseOne(std::string_view xml) {
    std::vector<OlmItemRecord> records = ParseItemRecords(xml);
    EXPECT_EQ(records.size(), 1u);
    if (records.empty()) return {};
    return std::move(records.front());
}

inline PreviewLists Preview(std::string_view xml, std::string_view folder = "Folder") {
    PreviewLists lists;
    PreviewItemDocument(xml, folder, lists);
    return lists;
}

// "YYYY-MM-DD HH:MM:SS" of a date, for readable expectations.
inline std::string Iso(OleDateValue d) {
    std::string s = FormatIsoDateTime(d);
    if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
    return s;
}

}  // namespace korvale::testing
