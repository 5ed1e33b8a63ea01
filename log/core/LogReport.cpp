// In-memory log rows and the "Save Log" text format.
#include "log/core/LogReport.h"

#include "base/Files.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace korvale {

void LogReport::Add(std::string_view itemType, std::string_view attachment, std::string_view description,
                    std::string_view status)
{
    LogHeader row;
    row.itemType = itemType;
    row.attachment = attachment;
    row.description = description;
    row.status = status;
    std::lock_guard lock(m_mutex);
    m_rows.push_back(std::move(row));
}

std::vector<LogHeader> LogReport::Rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

std::size_t LogReport::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_rows.size();
}

void LogReport::Clear()
{
    std::lock_guard lock(m_mutex);
    m_rows.clear();
}

LogReport& ProcessLog()
{
    static LogReport log;
    return log;
}

void AddLogRow(std::string_view itemType, std::string_view attachment, std::string_view description,
               std::string_view status)
{
    ProcessLog().Add(itemType, attachment, description, status);
}

namespace {

void AppendRow(std::string& out, const LogHeader& row, const LogLabels& labels)
{
    // A row without status ends its first line(s) with an empty line.
    const std::string_view lineEnd = row.status.empty() ? "\r\n\r\n" : "\r\n";
    if (!row.itemType.empty()) {
        out += labels.itemType + " ";
        out += row.itemType;
        out += lineEnd;
    } else if (row.status.empty()) {
        if (!row.description.empty()) {
            out += row.description;
            out += "\r\n";
        }
        return;
    }
    if (!row.attachment.empty()) {
        out += labels.attachment + " ";
        out += row.attachment;
        out += lineEnd;
    }
    if (!row.description.empty()) {
        out += labels.description + " ";
        out += row.description;
        out += "\r\n";
    }
    if (!row.status.empty()) {
        out += labels.status + " ";
        out += row.status;
        out += "\r\n\r\n";
    }
}

}  // namespace

std::string FormatLogText(const std::vector<LogHeader>& rows, const LogLabels& labels)
{
    std::string out;
    LogHeader title;
    title.itemType = kLogTitle;
    AppendRow(out, title, labels);
    for (const auto& row : rows) AppendRow(out, row, labels);
    return out;
}

std::string LogFileName(std::string_view chosen)
{
    std::string name(chosen);
    if (name.size() > 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".txt") return name;
    }
    return name + ".txt";
}

bool SaveLogFile(const std::filesystem::path& path, const std::vector<LogHeader>& rows, const LogLabels& labels)
{
    // The user chose the name (and to replace a file there).
    return static_cast<bool>(WriteFileAtomically(path, FormatLogText(rows, labels), ReplaceExisting::kYes));
}

std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Same layout as ctime(): "Www Mmm dd hh:mm:ss yyyy", the day padded with a blank. The day is put in
    // by hand: Windows' strftime has no %e.
    char names[16] = {};
    char clock[32] = {};
    std::strftime(names, sizeof names, "%a %b", &local);
    std::strftime(clock, sizeof clock, "%H:%M:%S %Y", &local);
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%s %2d %s", names, local.tm_mday, clock);
    return buffer;
}

}  // namespace korvale
