// Runs the npm readers of tests/readers (pst-extractor for PST, @kenjiuno/msgreader for MSG) and
// returns what they saw as JSON. scripts/deps.sh installs them; a missing reader fails the test,
// it is never skipped.
#pragma once

#include "support/Slurp.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace korvale::readers {

inline std::filesystem::path ReadersDir() { return std::filesystem::path(KORVALE_SOURCE_DIR) / "tests" / "readers"; }

namespace detail {

using korvale::testing::Slurp;

inline std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `node <script> <file>` with the JSON going to a file beside `file`. A reader that is missing or fails is a
// test failure, and the test stops there (an exception GoogleTest reports) rather than go on reading a dump that
// is not there.
inline nlohmann::json RunDump(const std::string& script, const std::string& package, const std::filesystem::path& file)
{
    const auto dir = ReadersDir();
    if (!std::filesystem::exists(dir / "node_modules" / package / "package.json")) {
        ADD_FAILURE() << "the npm reader " << package << " is not installed in " << dir
                      << "; scripts/deps.sh installs it (npm ci)";
        throw std::runtime_error(package + " gave no reading of " + file.string());
    }
    const std::string base = file.string() + "." + script;
    const std::string cmd = "node " + ShellQuote((dir / script).string()) + " " + ShellQuote(file.string()) + " >" +
                            ShellQuote(base + ".json") + " 2>" + ShellQuote(base + ".err");
    const int rc = std::system(cmd.c_str());
    const std::string out = Slurp(base + ".json");
    const std::string err = Slurp(base + ".err");
    std::error_code ec;
    std::filesystem::remove(base + ".json", ec);
    std::filesystem::remove(base + ".err", ec);
    if (rc != 0) {
        ADD_FAILURE() << package << " could not read " << file << " (status " << rc << "):\n" << err;
        throw std::runtime_error(package + " gave no reading of " + file.string());
    }
    nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded()) {
        ADD_FAILURE() << package << " printed no JSON for " << file << ":\n" << out.substr(0, 2000) << "\n" << err;
        throw std::runtime_error(package + " gave no reading of " + file.string());
    }
    return j;
}

}  // namespace detail

// The folder tree pst-extractor reads: {storeName, root: {name, containerClass, contentCount, items[], folders[]},
// problems[]}. Everything the reader only logged (a skipped item, an unreadable table) is in problems, and any
// problem fails the test.
inline nlohmann::json PstExtractorDump(const std::filesystem::path& pst)
{
    nlohmann::json dump = detail::RunDump("pst-dump.js", "pst-extractor", pst);
    if (dump.contains("problems") && !dump["problems"].empty())
        ADD_FAILURE() << "pst-extractor reported problems with " << pst << ":\n" << dump["problems"].dump(1);
    return dump;
}

// The fields msgreader decodes from an MSG file, with recipients[] and attachments[] (bytes as length + sha256,
// embedded messages under "embedded").
inline nlohmann::json MsgReaderDump(const std::filesystem::path& msg)
{
    return detail::RunDump("msg-dump.js", "@kenjiuno/msgreader", msg);
}

// The folder of a pst-extractor dump at a path of display names below `from` ("Inbox/Sub"); null when missing.
inline const nlohmann::json* FolderAt(const nlohmann::json& from, const std::string& path)
{
    const nlohmann::json* f = &from;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const nlohmann::json* next = nullptr;
        if (f->contains("folders"))
            for (const auto& sub : (*f)["folders"])
                if (sub.value("name", "") == name) next = &sub;
        if (!next) return nullptr;
        f = next;
    }
    return f;
}

}  // namespace korvale::readers
