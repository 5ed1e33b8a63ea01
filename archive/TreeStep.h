// The tree step: turns the archive's directory entries into the mailbox folder tree, one node
// per folder with its kind, image and folder key.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/OlmScanner.h"

namespace korvale {

// How a prefix path of a directory entry maps to a node.
struct FolderNodeSpec {
    std::string displayName;
    std::string folderKey;
    std::string parentKey;
    std::string typeWord;   // "Account" or "Folder"
    std::string topFolder;  // first folder below the account / below Local
};

// Splits a prefix path (no trailing "/"); false for paths that make no node.
bool DescribeFolderPath(std::string_view prefix, FolderNodeSpec& out);

// Kind and image of a folder from its name, its top folder and the catalogue.
struct FolderKindImage {
    int kind = kFolderMail;
    int image = 9;
};
FolderKindImage ClassifyFolder(const FolderNodeSpec& spec, const EntryCatalogue& catalogue);

class TreeStep {
public:
    TreeStep(MainFrameState& state, JobEvents& events, const EntryCatalogue& catalogue);

    // Creates the root node for the OLM file (checked, bold, image 10) when the tree is empty.
    void EnsureRoot();
    // Runs over m_arrFolderEntries (phase 2 progress).
    void Run();
    // Adds the node for one prefix path, when it makes one and does not exist yet.
    void AddFolderNode(std::string_view prefix);

private:
    MainFrameState& m_state;
    JobEvents& m_events;
    const EntryCatalogue& m_catalogue;
    // Indexes of m_arrFolderRecords: (display name, parent key) pairs, and the last node of
    // each folder key, so large trees do not search the records for every prefix.
    std::set<std::pair<std::string, std::string>> m_seen;
    std::map<std::string, NodeId> m_nodeByKey;
};

}  // namespace korvale
