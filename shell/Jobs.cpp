// Folder-load and reading-pane jobs over OlmArchiveReader.
#include "shell/Jobs.h"

#include "archive/OlmArchiveReader.h"
#include "base/WorkFolder.h"

namespace korvale {

void RunFolderLoadJob(MainFrameState& state, JobEvents& events, NodeId node)
{
    state.m_nJobMode = 4;
    OlmArchiveReader reader(state, events);
    reader.LoadFolderItems(node);
    events.OnSelectFirstMailRow();  // 1033
    state.m_nJobMode = 0;
}

ReadingPaneResult RunReadingPaneJob(MainFrameState& state, JobEvents& events, const RecoveredOlmHeaderData& row)
{
    ReadingPaneResult result;
    OlmArchiveReader reader(state, events);
    PreviewMail mail = reader.LoadPreviewMail(row);
    if (!mail.loaded) return result;
    result.loaded = true;
    // The list row's title is cut and cleaned for lists and file names; the pane shows the subject as written.
    result.subject = row.title;
    if (auto bytes = reader.ReadItemBytes(row)) {
        const std::vector<OlmItemRecord> records = ParseItemRecords(*bytes, &state.m_bStop);
        if (!records.empty() && !records.front().message.subject.empty())
            result.subject = records.front().message.subject;
    }
    result.from = row.from;
    result.to = row.to;
    // A mail without an HTML body (flag "0E0") is shown as its plain text.
    const ItemBody& body = mail.body;
    result.isHtml = body.m_strItemHasHtml != "0E0" && !body.m_strItemHtmlBody.empty();
    result.body =
        result.isHtml ? body.m_strItemHtmlBody : (body.plainBody.empty() ? body.m_strItemHtmlBody : body.plainBody);
    for (const AttachmentInfo& info : body.m_arrItemAttachments) {
        result.attachmentNames.push_back(info.fileName);
        std::string path;
        for (const ExtractedAttachment& written : mail.attachments)
            if (written.fileName == info.fileName || written.fileName == info.originalName)
                path = written.path.string();
        result.attachmentPaths.push_back(path);
        if (!info.contentId.empty() && !path.empty()) result.inlineParts.emplace_back(info.contentId, path);
    }
    return result;
}

std::string PreviewFolder()
{
    auto folder = PrivateFolder(kPreviewFolderName);
    return folder ? folder->string() : std::string();
}

std::string PrivateRoot()
{
    auto root = PrivateWorkRoot();
    return root ? root->string() : std::string();
}

}  // namespace korvale
