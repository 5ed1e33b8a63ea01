// Tree step: prefix lists of directory entries, node descriptions, kind and image rules.
#include "archive/TreeStep.h"

#include <algorithm>

#include "archive/OlmKeys.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

// Turns directory entry paths into folder tree nodes. Run cuts each entry into prefix paths and
// hands them to AddFolderNode parent first; DescribeFolderPath then supplies name and keys,
// ClassifyFolder supplies kind and image, and the node is inserted and recorded. A parent is found
// through its folder key in m_nodeByKey, so it must be added before its children, while m_seen
// drops prefixes that several entries share. The catalogue has to be filled before Run, because a
// folder whose name says nothing takes its kind from its items.
std::vector<std::string_view> Components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // With <= an empty last component is kept: "a/" gives "a" and "", and an empty path gives one
    // empty part, so the result is never empty.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += '/';
        out += parts[i];
    }
    return out;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

// The key the scanner gives an entry stored directly in folder `path`.
std::string KeyOfFolderPath(std::string_view path) { return FolderKey(std::string(path) + "/x"); }

}  // namespace

// Works on the components alone, without touching the tree. The first one matters only when it is
// "Local"; otherwise the second is the account. On false, out may already be partly filled.
bool DescribeFolderPath(std::string_view prefix, FolderNodeSpec& out)
{
    const auto parts = Components(prefix);
    if (parts.size() < 2) return false;
    out = {};
    out.displayName = std::string(parts.back());
    // These directories make no node of their own, so the keys built below leave the messages
    // level out and its children hang directly under the account or top level.
    if (out.displayName == kMessagesDir || out.displayName == kAttachmentsDir) return false;
    const bool local = parts[0] == "Local";
    if (!local && parts.size() == 2) {
        out.folderKey = out.displayName;
        out.typeWord = "Account";
        return true;
    }
    out.typeWord = "Folder";
    // With M for the messages directory, "Local/M/A/B" gets key "Local/A/B" and parent "Local/A";
    // "Local/M/A" gets parent "Local".
    if (local && parts[1] == kMessagesDir && parts.size() >= 3) {
        out.folderKey = "Local/" + Join(parts, 2, parts.size());
        out.parentKey = parts.size() == 3 ? std::string("Local") : "Local/" + Join(parts, 2, parts.size() - 1);
        out.topFolder = std::string(parts[2]);
        return true;
    }
    // parts[2] exists here, as two-part account paths have returned above. "X/me/M/Inbox/Work"
    // gets key "me/Inbox/Work", parent "me/Inbox" and top folder "Inbox".
    if (!local && parts[2] == kMessagesDir && parts.size() >= 4) {
        const std::string account(parts[1]);
        out.folderKey = account + "/" + Join(parts, 3, parts.size());
        out.parentKey = parts.size() == 4 ? account : account + "/" + Join(parts, 3, parts.size() - 1);
        out.topFolder = std::string(parts[3]);
        return true;
    }
    // Other folders (calendar, contacts, ... of an account or of Local).
    out.folderKey = KeyOfFolderPath(prefix);
    // Parent keys go through the same key function as folder keys, so they match what the parent's
    // own prefix was registered under.
    const std::string parentPath = Join(parts, 0, parts.size() - 1);
    if (local)
        out.parentKey = parts.size() == 2 ? std::string("Local") : KeyOfFolderPath(parentPath);
    else
        out.parentKey = parts.size() == 3 ? std::string(parts[1]) : KeyOfFolderPath(parentPath);
    out.topFolder = std::string(local ? parts[1] : parts[2]);
    return true;
}

// The first matching rule wins, so order matters: "Drafts" below "Calendar" is mail, but "Junk
// E-Mail" below "Contacts" is a contacts folder, because the top folder is tested before that
// name.
FolderKindImage ClassifyFolder(const FolderNodeSpec& spec, const EntryCatalogue& catalogue)
{
    const std::string& n = spec.displayName;
    const std::string& t = spec.topFolder;
    auto nameOrTop = [&](std::initializer_list<std::string_view> names) { return OneOf(n, names) || OneOf(t, names); };
    if (n == "Inbox") return {kFolderMail, 0};
    if (n == "Outbox") return {kFolderMail, 1};
    if (n == "Sent Items") return {kFolderMail, 2};
    if (n == "Deleted Items" || n == "Trash") return {kFolderMail, 3};
    if (n == "Drafts") return {kFolderMail, 4};
    if (nameOrTop({"Calendar", "Calendars", "Alarms"})) return {kFolderCalendar, 5};
    if (nameOrTop({"Contacts", "Address Book"})) return {kFolderContacts, 6};
    if (n == "Junk E-Mail") return {kFolderMail, 9};
    if (nameOrTop({"Notes", "Note"})) return {kFolderNotes, 7};
    if (nameOrTop({"Tasks", "Task", "ToDo"})) return {kFolderTasks, 8};
    if (OneOf(n, {"All", "Follow-Up", "Inbox-Categorized1"})) return {kFolderMail, 9};
    if (spec.typeWord == "Folder" && !spec.folderKey.empty()) {
        // The last record filed under the key decides.
        const auto range = catalogue.equal_range(spec.folderKey);
        // Without this test, std::prev on an empty range would step to a record of another key or
        // before the beginning.
        if (range.first != range.second) {
            switch (std::prev(range.second)->second.kind) {
                case kEntryContact:
                case kEntryGroup: return {kFolderContacts, 6};
                case kEntryTask: return {kFolderTasks, 8};
                case kEntryNote: return {kFolderNotes, 7};
                case kEntryEvent: return {kFolderCalendar, 5};
                default: break;
            }
        }
    }
    return {kFolderMail, 9};
}

TreeStep::TreeStep(MainFrameState& state, JobEvents& events, const EntryCatalogue& catalogue)
    : m_state(state), m_events(events), m_catalogue(catalogue)
{
    // Loads the folders already recorded in the state, so a new TreeStep on the same state does
    // not add them again and can still find them as parents.
    for (const auto& r : m_state.m_arrFolderRecords) {
        m_seen.emplace(r.displayName, r.parentKey);
        m_nodeByKey[r.folderKey] = r.treeItem;
    }
}

void TreeStep::EnsureRoot()
{
    if (!m_state.m_tree.Empty()) return;
    const NodeId root =
        m_state.m_tree.Insert(kNoNode, m_state.m_strOlmPath, kImageRoot, kFolderRoot, m_state.m_strOlmPath);
    auto& node = m_state.m_tree.Node(root);
    node.bold = true;
    node.check = kCheckChecked;
    node.expanded = true;
    m_state.m_hRootNode = root;
    m_state.m_arrFolderNodes.push_back(
        FolderTreeView{m_state.m_strOlmPath, m_state.m_strOlmPath, {}, kFolderRoot, root});
}

void TreeStep::Run()
{
    EnsureRoot();
    m_state.m_nProgressPhase = kPhaseTree;
    const std::uint64_t total = m_state.m_arrFolderEntries.size();
    m_events.OnNewPhase(SnapshotProgress(m_state, total));
    m_events.OnStep(SnapshotProgress(m_state, total));
    std::vector<std::string> prefixes;
    for (std::size_t i = 0; i < m_state.m_arrFolderEntries.size() && !m_state.m_bStop; ++i) {
        std::string path = m_state.m_arrFolderEntries[i].path;
        while (!path.empty() && path.back() == '/') path.pop_back();
        // One "/" is an account alone, which makes no node; Local/<folder> is the exception,
        // or the local calendar, contacts, tasks and notes would have no folder.
        const auto slashes = std::count(path.begin(), path.end(), '/');
        const bool localTop = slashes == 1 && path.rfind("Local/", 0) == 0;
        if (slashes > 1 || localTop) {
            prefixes.clear();
            prefixes.push_back(path);
            // For "X/me/Work/Sub" this adds "X/me/Work" and "X/me", then stops at "X", which has
            // no slash. The break also keeps cut - 1 from wrapping when cut is 0.
            for (auto cut = path.rfind('/'); cut != std::string::npos; cut = path.rfind('/', cut - 1)) {
                const std::string parent = path.substr(0, cut);
                if (parent.find('/') == std::string::npos || cut == 0) break;
                prefixes.push_back(parent);
            }
            // The list runs from longest to shortest, so it is walked backwards to create parents
            // before the children that look them up.
            for (auto it = prefixes.rbegin(); it != prefixes.rend() && !m_state.m_bStop; ++it) AddFolderNode(*it);
        }
        // Sent for entries that made no node too, since the total counts entries and not nodes.
        m_events.OnStep(SnapshotProgress(m_state, total));
    }
}

void TreeStep::AddFolderNode(std::string_view prefix)
{
    FolderNodeSpec spec;
    if (!DescribeFolderPath(prefix, spec)) return;
    // Identity is display name plus parent key, not folder key. The pair is entered here, so a
    // later call with the same prefix returns at this point.
    if (!m_seen.emplace(spec.displayName, spec.parentKey).second) return;
    const auto parentIt = m_nodeByKey.find(spec.parentKey);
    // An unknown or empty parent key is no error: the node goes directly under the root and shows
    // the top-level image, though it keeps the kind found by ClassifyFolder.
    const NodeId parent = parentIt != m_nodeByKey.end() ? parentIt->second : kNoNode;
    if (!spec.typeWord.empty()) AddLogRow(spec.typeWord, "--", spec.displayName, "Converted");

    const FolderKindImage ki = ClassifyFolder(spec, m_catalogue);
    // Run has done this already; a direct call to AddFolderNode needs it before tree.Root() is
    // used.
    EnsureRoot();
    auto& tree = m_state.m_tree;
    const NodeId node = parent != kNoNode
                            ? tree.Insert(parent, spec.displayName, ki.image, ki.kind, spec.folderKey)
                            : tree.Insert(tree.Root(), spec.displayName, kImageTopLevel, ki.kind, spec.folderKey);
    tree.ExpandPath(node);
    tree.SetCheckState(node, kCheckChecked);
    m_state.m_bTreeHasFolders = true;

    m_state.m_arrFolderNodes.push_back(FolderTreeView{spec.displayName, spec.folderKey, {}, ki.kind, node});
    const OutlookShortcutBarFoldersDetails nav{node, spec.displayName};
    switch (ki.kind) {
        case kFolderCalendar: m_state.m_arrCalendarFolders.push_back(nav); break;
        case kFolderContacts: m_state.m_arrContactFolders.push_back(nav); break;
        case kFolderTasks: m_state.m_arrTaskFolders.push_back(nav); break;
        case kFolderNotes: m_state.m_arrNoteFolders.push_back(nav); break;
        default: break;
    }
    if (spec.typeWord == "Account") m_state.m_arrAccounts.push_back(stAccountinfo{spec.displayName, node});
    // Each match overwrites the one before, so with several accounts the last such folder added
    // becomes the start node.
    if (spec.displayName == "Inbox" || spec.displayName == "Sent Mail") m_state.m_hStartNode = node;

    Name_detailsNew record;
    record.treeItem = node;
    record.displayName = spec.displayName;
    record.parentKey = spec.parentKey;
    record.folderKey = spec.folderKey;
    record.typeWord = spec.typeWord;
    record.kind = ki.kind;
    // If two nodes share a folder key, the later one takes over and receives the children added
    // after it.
    m_nodeByKey[spec.folderKey] = node;
    m_state.m_arrFolderRecords.push_back(std::move(record));
}

}  // namespace korvale
