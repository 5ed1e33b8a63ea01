// Folder key, entry category and attachment key of an entry name. Characters are counted
// as code points, so a multi-byte UTF-8 character is never cut.
#include "archive/OlmKeys.h"

#include <algorithm>
#include <cstddef>

namespace korvale {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the last `count` code points of text (all of it when shorter).
std::size_t TailBytes(std::string_view text, std::size_t count)
{
    std::size_t pos = text.size();
    while (count > 0 && pos > 0) {
        --pos;
        while (pos > 0 && IsContinuation(text[pos])) --pos;
        --count;
    }
    return text.size() - pos;
}

std::string_view FileNameOf(std::string_view name)
{
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string_view HoldingDirOf(std::string_view name)
{
    const auto slash = name.rfind('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view dir = name.substr(0, slash);
    const auto before = dir.rfind('/');
    return before == std::string_view::npos ? dir : dir.substr(before + 1);
}

// Splits off the first "/"-separated component: returns it and leaves the rest in text.
std::string_view TakeComponent(std::string_view& text)
{
    const auto slash = text.find('/');
    const std::string_view head = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
    return head;
}

}  // namespace

std::string FolderKey(std::string_view entryName)
{
    const auto slash = entryName.rfind('/');
    const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : entryName.substr(0, slash);
    std::string_view rest = dir;
    const std::string_view c1 = TakeComponent(rest);
    const std::string_view second = TakeComponent(rest);
    if (c1 == "Local") {
        if (second == kMessagesDir) return "Local/" + std::string(rest);
        return std::string(dir);
    }
    const auto restSlash = rest.find('/');
    const std::string_view tail = restSlash == std::string_view::npos ? rest : rest.substr(restSlash + 1);
    return std::string(second) + "/" + std::string(tail);
}

std::string EntryCategory(std::string_view entryName)
{
    if (HoldingDirOf(entryName) == kAttachmentsDir) return std::string(kAttachmentsDir);
    const std::string_view file = FileNameOf(entryName);
    const auto underscore = file.rfind('_');
    return std::string(underscore == std::string_view::npos ? file : file.substr(0, underscore));
}

std::string AttachmentKey(std::string_view entryName)
{
    if (HoldingDirOf(entryName) != kAttachmentsDir) return {};
    const std::string_view file = FileNameOf(entryName);
    std::string_view base;
    const auto at = file.rfind('@');
    if (at != std::string_view::npos)
        base = file.substr(0, at);
    else
        base = file.substr(0, file.size() - TailBytes(file, 6));
    while (!base.empty() && base.front() == '<') base.remove_prefix(1);
    if (base.empty()) return {};
    return std::string(base) + std::string(entryName.substr(entryName.size() - TailBytes(entryName, 4)));
}

std::string NormaliseEntryName(std::string_view entryName)
{
    std::string name(entryName);
    if (name.find('/') == std::string::npos)
        for (char& c : name)
            if (c == '\\') c = '/';
    return name;
}

bool IsUnderAttachments(std::string_view entryName)
{
    const auto slash = entryName.rfind('/');
    if (slash == std::string_view::npos) return false;
    std::string_view dir = entryName.substr(0, slash);
    while (!dir.empty()) {
        if (TakeComponent(dir) == kAttachmentsDir) return true;
    }
    return false;
}

std::string AccountOfEntryName(std::string_view entryName)
{
    return std::string(AccountOfFolderKey(FolderKey(entryName)));
}

std::string_view AccountOfFolderKey(std::string_view folderKey)
{
    return folderKey.substr(0, std::min(folderKey.size(), folderKey.find('/')));
}

}  // namespace korvale
