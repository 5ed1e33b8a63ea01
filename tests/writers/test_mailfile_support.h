// Helpers of the mail file writer tests: a sample mail record, scratch folders and running the
// independent readers (python's email package, olefile, msgconvert, pdftotext).
#pragma once

#include "support/Slurp.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "writers/MailFileWriter.h"

namespace korvale::testing {

namespace fs = std::filesystem;

// A fresh folder below the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("korvale-mailfile-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Runs a shell command; returns its standard output, and its exit status in *status.
inline std::string RunCommand(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return out;
}

inline std::string Quote(const fs::path& p)
{
    std::string s = "'";
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// Runs a python script with /usr/bin/python3 (it has olefile); argv[1] is `arg`.
inline std::string RunPython(const fs::path& dir, const std::string& script, const fs::path& arg, int* status = nullptr)
{
    const fs::path file = dir / "check.py";
    std::ofstream(file, std::ios::binary) << script;
    return RunCommand("/usr/bin/python3 " + Quote(file) + " " + Quote(arg) + " 2>&1", status);
}

// Reads "key<TAB>value" lines (values with \n, \r and \\ escaped) as the python checks print them.
inline std::map<std::string, std::string> ParseKeyValues(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::string value;
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char c = line[++i];
                value += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
            } else {
                value += line[i];
            }
        }
        out[line.substr(0, tab)] = value;
    }
    return out;
}

// MIME boundaries are random: each becomes "BOUNDARY-<n>" in order of first use.
inline std::string NormaliseBoundaries(std::string text)
{
    static const std::regex kBoundary("boundary=\"([^\"]+)\"");
    std::vector<std::string> seen;
    for (std::sregex_iterator it(text.begin(), text.end(), kBoundary), end; it != end; ++it) seen.push_back((*it)[1]);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const std::string name = "BOUNDARY-" + std::to_string(i + 1);
        for (std::size_t pos = 0; (pos = text.find(seen[i], pos)) != std::string::npos; pos += name.size())
            text.replace(pos, seen[i].size(), name);
    }
    return text;
}

// The python side of ParseKeyValues.
inline constexpr const char* kPythonEmit = R"(
def emit(key, value):
    value = str(value).replace('\\', '\\\\').replace('\r', '\\r').replace('\n', '\\n')
    print(key + '\t' + value)
)";

// The view the file formats get of a record: the Message the writers build of it, and its read.
struct BuiltView {
    BuiltView(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments)
        : message(BuildMailMessage(record, attachments)), view(ReadMailView(message))
    {
    }
    Message message;
    MailFileView view;
};

// A mail with sender, To and Cc recipients (non-ASCII names), both bodies and two attachments
// given in memory: one ASCII text file and one binary with a non-ASCII name.
inline OlmItemRecord SampleMailRecord()
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.filled = 1;
    r.subjectPresent = true;
    r.message.subject = "Квартальный отчёт – Übersicht 報告";
    r.message.senderName = "Zoë Müller";
    r.message.senderAddress = "zoe@example.com";
    r.message.messageId = "<abc.123@example.com>";
    r.message.hasHtmlText = "1";
    // 2019-08-05 14:03:00 UTC
    r.message.sentTime = OleDateFromParts({2019, 8, 5, 14, 3, 0});
    r.message.receivedTime = OleDateFromParts({2019, 8, 5, 14, 4, 0});
    r.recipients.push_back({RecipientEntry::kSender, "Zoë Müller", "zoe@example.com", ""});
    r.recipients.push_back({RecipientEntry::kTo, "Иван Петров", "ivan@example.com", ""});
    r.recipients.push_back({RecipientEntry::kTo, "Bob", "bob@example.com", ""});
    r.recipients.push_back({RecipientEntry::kCc, "Κώστας", "kostas@example.com", ""});
    r.message.toList = "ivan@example.com,bob@example.com";
    r.message.ccList = "kostas@example.com";
    r.plainBody = "Hello Иван,\nthe report is attached: 東京 café.\n";
    r.htmlBody =
        "<html><head><meta charset=\"iso-8859-1\"><style>p{color:red}</style></head>"
        "<body><p>Hello <b>Иван</b>,</p><p>the report is attached: 東京 café.</p></body></html>";
    return r;
}

inline std::vector<ItemAttachmentData> SampleAttachments()
{
    std::vector<ItemAttachmentData> out(2);
    out[0].info.fileName = "notes.txt";
    out[0].info.contentType = "text/plain";
    const std::string text = "line one\r\nline two\r\n";
    out[0].bytes.assign(text.begin(), text.end());
    out[1].info.fileName = "Отчёт 2019.bin";
    out[1].info.contentType = "application/octet-stream";
    for (int i = 0; i < 3000; ++i) out[1].bytes.push_back(static_cast<std::uint8_t>((i * 37) & 0xFF));
    return out;
}

}  // namespace korvale::testing
