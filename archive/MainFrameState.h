// The non-UI state of the open mailbox (the main window's members in the original design),
// owned by the Qt main window and by the CLI and worked on by one job at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/FolderRecords.h"
#include "archive/FolderTree.h"
#include "items/ItemRecords.h"

namespace korvale {

// Threading: a job writes this state on its worker thread and then raises an event; the UI
// thread reads the state only after the job's outcome event (jobs never overlap). Only
// m_bStop is written by one thread while another reads it.
struct MainFrameState {
    // File and job.
    std::string m_strOlmPath;
    std::uint64_t m_nOlmFileSize = 0;
    std::atomic<bool> m_bStop{false};
    int m_nJobMode = 0;  // 1 scan, 3 save, 4 folder load, 5 item preview

    // Progress texts and counters (copied into ProgressInfo by each event).
    int m_nProgressPhase = 0;
    std::uint64_t m_nNextProgressMark = 0;
    std::string m_strCurrentFolderName;
    std::string m_strMailboxName;
    std::string m_strCurrentSubject;
    std::string m_strItemTitle;
    int m_nItemCount = 0;

    // Scan outcome and run status words.
    bool m_bScanFinished = false;
    bool m_bTreeHasFolders = false;
    bool m_bSaveEnabled = false;
    std::string m_strValidity;   // "Valid File" / "Invalid File"
    std::string m_strScanState;  // "ScanCompleted"
    std::string m_strSaveState;  // "SaveCompleted" / "SaveAborted"
    std::string m_strStartTime;
    std::string m_strEndTime;

    // Scan results.
    std::vector<basic_info> m_arrFolderEntries;
    // Every attachment entry, filed under its full entry name (the path a mail's attachment
    // URL names), so entries of two accounts that share a file name stay apart.
    std::map<std::string, OlmAttachmentEntry> m_mapAttachments;
    // The short attachment keys, per account: "<account>/<key>" -> the first entry of that
    // account with the key (an entry of m_mapAttachments). The fallback for URLs that name no
    // entry; never consulted across accounts.
    std::map<std::string, const OlmAttachmentEntry*> m_mapAttachmentKeys;
    // Damage found while reading the archive: entries refused, passed over or found only
    // through the central directory, items that could not be read.
    std::uint64_t m_nSkippedEntries = 0;
    std::vector<std::string> m_arrSkippedEntries;  // one line per report (name, offset, why)

    // Folder tree.
    FolderTree m_tree;
    NodeId m_hRootNode = kNoNode;
    NodeId m_hStartNode = kNoNode;     // last "Inbox" or "Sent Mail" node
    NodeId m_hSelectedNode = kNoNode;  // node whose items are loaded
    std::vector<Name_detailsNew> m_arrFolderRecords;
    std::vector<FolderTreeView> m_arrFolderNodes;
    std::vector<stAccountinfo> m_arrAccounts;
    std::vector<OutlookShortcutBarFoldersDetails> m_arrCalendarFolders;
    std::vector<OutlookShortcutBarFoldersDetails> m_arrContactFolders;
    std::vector<OutlookShortcutBarFoldersDetails> m_arrTaskFolders;
    std::vector<OutlookShortcutBarFoldersDetails> m_arrNoteFolders;

    // Per-folder item rows and the rows of the folder shown.
    std::vector<FolderItemList> m_listFolderItems;
    std::vector<RecoveredOlmHeaderData> m_arrShownHeaders;
    // Items of the other kinds from the header step; their folderName holds the folder key.
    std::vector<ContactsDetailsData> m_arrContactItems;  // contacts and groups
    std::vector<CalendarItem> m_arrCalendarItems;
    std::vector<TasksItem> m_arrTaskItems;
    std::vector<RecoveredNotesData> m_arrNoteItems;
    std::string m_strCurrentFolderPath;  // folder key of the folder loaded
    int m_nCurrentFolderKind = 0;

    // Working folders and extraction results.
    std::string m_strWorkFolder;
    std::string m_strAttachFolder;
    std::string m_strPreviewFolder;
    std::vector<std::string> m_arrExtractedFiles;

    // Empties every scan result (tree, records, lists, attachment index, folder entries),
    // stopping early when m_bStop is raised.
    void ReleaseScanResults();
};

}  // namespace korvale
