// The re-run journal of Microsoft 365 exports.
#include "m365/UploadJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "m365/Encoding.h"

#ifdef _WIN32
#include <io.h>
#define KORVALE_OPEN _wopen
#define KORVALE_WRITE _write
#define KORVALE_CLOSE _close
#else
#include <unistd.h>
#define KORVALE_WRITE ::write
#define KORVALE_CLOSE ::close
#endif

namespace korvale {
namespace {

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Keys and ids are written as single words; anything else would corrupt the line.
bool IsWord(const std::string& text)
{
    if (text.empty() || text.size() > 4096) return false;
    for (const char c : text)
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') return false;
    return true;
}

}  // namespace

UploadJournal::~UploadJournal() { Close(); }

std::filesystem::path UploadJournal::PathFor(const std::filesystem::path& folder, const std::string& graphUrl,
                                             const std::string& tenant, const std::string& user)
{
    const std::string id = Sha256Hex(Lower(graphUrl) + "\n" + Lower(tenant) + "\n" + Lower(user)).substr(0, 32);
    return folder / (id + ".journal");
}

bool UploadJournal::Open(const std::filesystem::path& path, std::string* error)
{
    namespace fs = std::filesystem;
    Close();
    std::lock_guard lock(m_mutex);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
#ifndef _WIN32
    ::chmod(path.parent_path().c_str(), 0700);
#endif
    {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // A line cut short by a kill has no end and is ignored by its shape alone.
            if (line.size() < 3 || line[1] != ' ') continue;
            const std::string rest = line.substr(2);
            const auto space = rest.find(' ');
            const std::string key = rest.substr(0, space);
            if (line[0] == 'B') {
                if (!m_done.count(key)) m_pending.insert(key);
            } else if (line[0] == 'D' && space != std::string::npos && space + 1 < rest.size()) {
                m_done[key] = rest.substr(space + 1);
                m_pending.erase(key);
            } else if (line[0] == 'C') {
                m_pending.erase(key);
            }
        }
    }
#ifdef _WIN32
    m_fd = _wopen(path.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    m_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
#endif
    if (m_fd < 0) {
        if (error) *error = "cannot open the upload journal " + path.string() + ": " + std::strerror(errno);
        m_done.clear();
        m_pending.clear();
        return false;
    }
    m_path = path;
    return true;
}

void UploadJournal::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0) {
#ifndef _WIN32
        ::fsync(m_fd);
#endif
        KORVALE_CLOSE(m_fd);
    }
    m_fd = -1;
    m_done.clear();
    m_pending.clear();
}

bool UploadJournal::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

bool UploadJournal::Append(const std::string& line)
{
    if (m_fd < 0) return false;
    // One write per line with O_APPEND: a killed process leaves whole lines, or one cut line
    // that Open passes over.
    std::size_t done = 0;
    while (done < line.size()) {
        const auto n = KORVALE_WRITE(m_fd, line.data() + done, static_cast<unsigned>(line.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool UploadJournal::IsDone(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_done.count(key) != 0;
}

bool UploadJournal::IsPending(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    return m_pending.count(key) != 0;
}

bool UploadJournal::Begin(const std::string& key)
{
    if (!IsWord(key)) return false;
    std::lock_guard lock(m_mutex);
    m_pending.insert(key);
    return Append("B " + key + "\n");
}

bool UploadJournal::Done(const std::string& key, const std::string& id)
{
    if (!IsWord(key) || !IsWord(id)) return false;
    std::lock_guard lock(m_mutex);
    m_pending.erase(key);
    m_done[key] = id;
    return Append("D " + key + " " + id + "\n");
}

bool UploadJournal::Cleared(const std::string& key)
{
    if (!IsWord(key)) return false;
    std::lock_guard lock(m_mutex);
    m_pending.erase(key);
    return Append("C " + key + "\n");
}

std::size_t UploadJournal::DoneCount() const
{
    std::lock_guard lock(m_mutex);
    return m_done.size();
}

}  // namespace korvale
