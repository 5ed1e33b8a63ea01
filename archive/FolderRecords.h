// Records of the scan results: attachment index entries, folder entries, folder and node
// records, navigation lists and the rows of the mail list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Kinds.h"

namespace korvale {

// Identifier of a node of the folder tree (stands for the tree item handle); -1 is no node.
using NodeId = std::int32_t;
inline constexpr NodeId kNoNode = -1;

// Tree images: 0-4 special mail folders, 5 calendar, 6 contacts, 7 notes, 8 tasks,
// 9 other mail folders, 10 the root, 11 nodes placed directly below the root.
inline constexpr int kImageRoot = 10;
inline constexpr int kImageTopLevel = 11;

// ZIP compression methods the reader handles ([APPNOTE] 4.4.5).
inline constexpr int kMethodStored = 0;
inline constexpr int kMethodDeflate = 8;

// How to get an item's bytes: the entry's bytes as stored in the file, and where the item
// lies inside the entry's uncompressed bytes (items of aggregate documents are slices).
struct EntryLocation {
    std::uint64_t storedOffset = 0;  // absolute offset of the entry's stored data
    std::uint64_t storedSize = 0;    // bytes stored in the file (compressed size)
    int compression = kMethodStored;
    std::uint64_t entrySize = 0;    // uncompressed size of the whole entry
    std::uint64_t innerOffset = 0;  // offset of the item in the uncompressed entry
    std::uint32_t crc = 0;          // CRC-32 of the whole entry's uncompressed bytes
    bool crcKnown = false;          // whether crc may be checked (a read of the whole entry)
};

// Where an attachment entry's bytes lie (value of m_mapAttachments, filed under the entry's
// full name). Empty attachment files are indexed too, with size 0.
struct OlmAttachmentEntry {
    std::uint64_t dataOffset = 0;  // absolute offset of the entry's data
    std::uint64_t size = 0;        // uncompressed size
    std::string key;               // the short attachment key of the entry name (may be empty)
    EntryLocation location;
};

// A directory entry of the archive (element of m_arrFolderEntries).
struct basic_info {
    std::string path;   // entry name as stored, usually ending with "/"
    std::string extra;  // empty
};

// Folder record (element of m_arrFolderRecords).
struct Name_detailsNew {
    NodeId treeItem = kNoNode;
    std::string text1;
    std::string displayName;
    std::string parentKey;  // empty for account nodes
    std::string folderKey;
    std::string text5;
    std::string typeWord;  // "Account" or "Folder"
    int reserved = 0;
    int kind = kFolderMail;
};

// Node record (element of m_arrFolderNodes); for the root the folder key is the OLM path.
struct FolderTreeView {
    std::string name;
    std::string folderKey;
    std::string text3;
    int kind = kFolderMail;
    NodeId treeItem = kNoNode;
};

// Element of m_arrAccounts.
struct stAccountinfo {
    std::string name;
    NodeId treeItem = kNoNode;
};

// Element of the navigation lists of calendar, contact, task and note folders.
struct OutlookShortcutBarFoldersDetails {
    NodeId treeItem = kNoNode;
    std::string name;
};

// One row of the mail list.
struct RecoveredOlmHeaderData {
    int hasAttachments = 0;
    std::string text1;
    std::string text2;
    std::string from;
    std::string to;
    std::string cc;
    std::string title;
    std::string date;
    std::string attachmentNames;   // file names joined with ";"
    std::uint64_t dataOffset = 0;  // the item's place in the OLM file
    std::uint64_t size = 0;
    int attachmentCount = 0;
    int reserved = 0;
    int priority = 0;
    EntryLocation location;             // how to read the item's bytes (ReadItemBytes)
    std::uint64_t attachmentBytes = 0;  // size of the attachments it names that the archive holds
};

// The rows of one folder (element of m_listFolderItems).
struct FolderItemList {
    NodeId treeItem = kNoNode;
    std::string folderKey;  // the folder's key; scopes the attachment lookup of its items
    std::string text1;
    std::string folderName;
    std::string text3;
    std::string text4;
    std::string olmPath;
    std::string typeWord;
    std::string text7;
    std::vector<RecoveredOlmHeaderData> rows;
};

}  // namespace korvale
