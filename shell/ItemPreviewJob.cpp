// Item-preview job over OlmArchiveReader.
#include "shell/ItemPreviewJob.h"

#include "archive/OlmArchiveReader.h"

namespace korvale {

std::vector<std::string> RunItemPreviewJob(MainFrameState& state, JobEvents& events, const CalendarItem& item)
{
    state.m_nJobMode = 5;
    std::vector<AttachmentInfo> attachments;
    for (std::size_t i = 0; i < item.attachmentNames.size() && i < item.attachmentKeys.size(); ++i) {
        AttachmentInfo info;
        info.fileName = item.attachmentNames[i];
        info.entryKey = item.attachmentKeys[i];
        if (i < item.attachmentUrls.size()) info.url = item.attachmentUrls[i];
        attachments.push_back(std::move(info));
    }
    OlmArchiveReader reader(state, events);
    const std::vector<ExtractedAttachment> written =
        reader.ExtractAttachments(attachments, OlmArchiveReader::AttachTarget::Preview, item.folderName);
    std::vector<std::string> paths;
    for (const std::string& name : item.attachmentNames) {
        std::string path;
        for (const ExtractedAttachment& w : written)
            if (w.fileName == name) path = w.path.string();
        paths.push_back(path);
    }
    state.m_nJobMode = 0;
    return paths;
}

}  // namespace korvale
