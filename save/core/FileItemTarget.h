// The mail-file destination of the save loop: one file per mail (MSG, EML, RTF, HTML or PDF) in
// a folder tree below the Converted Data folder that mirrors the mailbox.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "save/core/ItemTarget.h"
#include "writers/MailFileWriter.h"

namespace korvale {

class FileItemTarget final : public ItemTarget {
public:
    FileItemTarget(std::filesystem::path outputRoot, MailFileFormat format);

    bool TakesKind(OlmItemKind kind) const override { return kind == OlmItemKind::kMail; }
    void PrepareMessage(Message& message, std::optional<std::string>& fileBytes) const override;
    Result<void> BeginPass(const TargetPass& pass) override;
    Result<void> OpenFolder(const std::vector<FolderPathEntry>& path) override;
    Result<ItemFate> WriteItem(TargetItem item) override;
    Result<void> Commit() override { return Ok(); }
    Result<void> EndPass() override { return Ok(); }
    std::vector<std::string> Outputs() const override { return {PathUtf8(m_outputRoot)}; }

private:
    std::filesystem::path m_outputRoot;
    MailFileFormat m_format;
    std::optional<OutputFolder> m_folder;  // none until a folder was opened
};

}  // namespace korvale
