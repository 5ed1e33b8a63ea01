// The in-memory log of the jobs (one row per folder, item or time stamp) and its
// "Save Log" text form.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace korvale {

// One log row: four texts carry it, the other three stay empty.
struct LogHeader {
    std::string itemType;     // "Item Type" column: kind of entry or a label
    std::string attachment;   // "Attachment" column: attachment count or "--"
    std::string description;  // "Description" column: subject, folder, path or time
    std::string status;       // "Status" column: outcome such as "Converted"
    std::string text5;
    std::string text6;
    std::string text7;
};

// The text of the title row that precedes the rows in the dialog and the saved file.
inline constexpr std::string_view kLogTitle = "Korvale Converter for OLM ";

// A growable list of rows in insertion order. Appends may come from any thread.
class LogReport {
public:
    void Add(std::string_view itemType, std::string_view attachment, std::string_view description,
             std::string_view status);
    std::vector<LogHeader> Rows() const;  // a copy, safe to read while jobs append
    std::size_t Size() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogHeader> m_rows;
};

// The process-wide log that lives as long as the program.
LogReport& ProcessLog();

// Appends one row to the process-wide log.
void AddLogRow(std::string_view itemType, std::string_view attachment, std::string_view description,
               std::string_view status);

// The labels of the saved-log text; the desktop program passes them in the user's language.
struct LogLabels {
    std::string itemType = "Item Type:";
    std::string attachment = "Attachment";
    std::string description = "Description:";
    std::string status = "Status:";
};

// The saved-log text: the title row, then every row, CRLF line ends, UTF-8 without BOM.
std::string FormatLogText(const std::vector<LogHeader>& rows, const LogLabels& labels = {});

// The file name "Save Log" uses for a chosen name: kept when it is longer than 4
// characters and ends in ".txt" (any case), otherwise with ".txt" appended.
std::string LogFileName(std::string_view chosen);

// Writes FormatLogText(rows) to path (through a temporary file renamed into place).
// Returns false when the file cannot be written.
bool SaveLogFile(const std::filesystem::path& path, const std::vector<LogHeader>& rows, const LogLabels& labels = {});

// The C library's ctime() text of the current local time without its line break, the form
// of the log's time stamps.
std::string CurrentTimeText();

}  // namespace korvale
