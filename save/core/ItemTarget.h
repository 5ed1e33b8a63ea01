// Where a save job puts items: a PST, a folder of mail files, or (later) a Microsoft 365
// mailbox. The save loop walks the archive once and hands every folder and item to one of
// these; everything a destination does differently lives behind this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "items/ItemRecords.h"
#include "store/mapi/Message.h"
#include "writers/FolderPath.h"
#include "writers/ItemMessages.h"

namespace korvale {

// One pass of the job: a mailbox written on its own (one PST per mailbox), or everything
// ticked in one go.
struct TargetPass {
    std::string mailboxName;  // display name of the mailbox ("Outlook" for one PST for all)
    bool firstPass = false;
};

// One item as the loop hands it over: its record, the message the writers built from it (null
// for a target that takes no message), and the attachments read out of the archive. The message
// is the item: a target writes it as it stands. The record is there for what only a
// destination's own format keeps (Graph resources), and for names.
struct TargetItem {
    const OlmItemRecord& record;
    Message* message;
    std::vector<ItemAttachmentData>& attachments;  // a target that keeps them (queued uploads) moves them out
    const std::string* fileBytes = nullptr;        // what PrepareMessage made of the message, if anything
};

// What became of an item handed to WriteItem.
enum class ItemFate {
    kWritten,     // written; the loop logs and counts it
    kSaved,       // written, and counted by the target in Finish() once it is durable; the loop logs it
    kHandedOver,  // queued: the target finishes it later, logs it and counts it in Finish()
};

// Items a target finished after WriteItem returned.
struct DeferredCounts {
    std::uint64_t written = 0;
    std::uint64_t alreadyPresent = 0;  // an earlier run put them there
    std::uint64_t failed = 0;
};

class ItemTarget {
public:
    virtual ~ItemTarget() = default;

    // Item kinds this destination keeps (mail files take mails only); others are passed over
    // without a log row.
    virtual bool TakesKind(OlmItemKind kind) const = 0;
    // False for a destination that makes its own form of the record (no Message is built).
    virtual bool WantsMessage() const { return true; }

    // Work on an item's message that may be done before WriteItem and on another thread (a mail
    // file's bytes); it touches nothing WriteItem touches. What it leaves in fileBytes reaches
    // WriteItem with the item.
    virtual void PrepareMessage(Message& /*message*/, std::optional<std::string>& /*fileBytes*/) const {}

    // A pass begins: a PST target opens or creates the pass's file.
    virtual Result<void> BeginPass(const TargetPass& pass) = 0;
    // Opens the folder of `path` (top-most first, container classes chosen), creating what is
    // missing, as the folder the next items go to. An empty path is the top of the destination.
    virtual Result<void> OpenFolder(const std::vector<FolderPathEntry>& path) = 0;
    // Writes one item into the open folder. The message may be changed (a target may move its
    // attachment bytes out of it).
    virtual Result<ItemFate> WriteItem(TargetItem item) = 0;
    // What was written so far becomes durable (after each folder).
    virtual Result<void> Commit() = 0;
    // The pass ends; the pass's output is complete and closed.
    virtual Result<void> EndPass() = 0;

    // The job ends (also when stopped): what is open is closed, queued items are finished, and
    // the items of kSaved and kHandedOver are counted.
    virtual DeferredCounts Finish() { return {}; }

    // What the destination wrote, for the report: the files of every pass.
    virtual std::vector<std::string> Outputs() const { return {}; }
};

}  // namespace korvale
