// Recursive OLM file search over std::filesystem, portable to Windows.
#include "search/FileFinder.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace korvale {

namespace fs = std::filesystem;

namespace {

bool IsHiddenOrSystem(const fs::directory_entry& entry)
{
#ifdef _WIN32
    const DWORD attrs = GetFileAttributesW(entry.path().c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
#else
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] == '.';
#endif
}

bool HasOlmExtension(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".olm";
}

void Search(const fs::path& folder, const std::atomic<bool>& stop, std::vector<FoundOlmFile>& out, std::size_t& count)
{
    std::error_code ec;
    std::vector<fs::path> subfolders;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;  // a folder that cannot be read is skipped silently
    for (const fs::directory_entry& entry : it) {
        if (stop) return;
        if (IsHiddenOrSystem(entry)) continue;
        std::error_code e2;
        if (entry.is_symlink(e2)) {
            // A link to a file is a file found; a link to a folder is not entered.
            if (!entry.is_regular_file(e2)) continue;
        }
        if (entry.is_directory(e2)) {
            subfolders.push_back(entry.path());
            continue;
        }
        if (!entry.is_regular_file(e2) || !HasOlmExtension(entry.path())) continue;
        const std::uintmax_t size = entry.file_size(e2);
        if (e2 || size == 0) continue;
        out.push_back(FoundOlmFile{folder, entry.path(), std::uint64_t(size)});
        ++count;
    }
    for (const fs::path& sub : subfolders) {
        if (stop) return;
        Search(sub, stop, out, count);
    }
}

// Formats with "%f" and keeps two digits after the point without rounding.
QString CutTwoDecimals(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", value);
    QString text = QString::fromLatin1(buf);
    const int dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot + 3);
}

}  // namespace

std::size_t FindOlmFiles(const fs::path& folder, const std::atomic<bool>& stop, std::vector<FoundOlmFile>& out)
{
    std::size_t count = 0;
    Search(folder, stop, out, count);
    return count;
}

QString FileListSizeText(std::uint64_t bytes)
{
    const double b = double(bytes);
    if (bytes >= (1ULL << 30)) return CutTwoDecimals(b / double(1ULL << 30)) + QStringLiteral("GB");
    if (bytes >= (1ULL << 20)) return CutTwoDecimals(b / double(1ULL << 20)) + QStringLiteral("MB");
    if (bytes >= 1024) return CutTwoDecimals(b / 1024.0) + QStringLiteral("KB");
    return QString();
}

double FileListSizeFromText(const QString& text)
{
    if (text.size() < 3) return 0.0;
    const QString unit = text.right(2);
    const double number = text.left(text.size() - 2).toDouble();
    if (unit == QLatin1String("GB")) return number * 1024.0 * 1024.0 * 1024.0;
    if (unit == QLatin1String("MB")) return number * 1024.0 * 1024.0;
    if (unit == QLatin1String("KB")) return number * 1024.0;
    return number;
}

}  // namespace korvale
