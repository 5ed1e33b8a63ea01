// The four OLM files opened last, kept in the workspace settings and listed in the main menu.
#pragma once

#include <QString>
#include <QStringList>

namespace korvale {

class CRecentFileList {
public:
    static constexpr int kSize = 4;
    // `settingsFile`: the workspace INI file the list lives in (group "Recent File List").
    explicit CRecentFileList(QString settingsFile);

    QStringList Files() const;
    // Puts `path` first (moving it when listed already) and keeps the four latest.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Store(const QStringList& files) const;
    QString m_strSettingsFile;
};

}  // namespace korvale
