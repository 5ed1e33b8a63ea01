// Recent file list over the workspace settings ("File1" to "File4", newest first).
#include "shell/RecentFiles.h"

#include <QDir>
#include <QSettings>

namespace korvale {

CRecentFileList::CRecentFileList(QString settingsFile) : m_strSettingsFile(std::move(settingsFile)) {}

QStringList CRecentFileList::Files() const
{
    QSettings settings(m_strSettingsFile, QSettings::IniFormat);
    QStringList files;
    for (int i = 1; i <= kSize; ++i) {
        const QString f = settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!f.isEmpty() && !files.contains(f)) files << f;
    }
    return files;
}

void CRecentFileList::Store(const QStringList& files) const
{
    QSettings settings(m_strSettingsFile, QSettings::IniFormat);
    settings.remove(QStringLiteral("Recent File List"));
    for (int i = 0; i < files.size() && i < kSize; ++i)
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), files.at(i));
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty()) return;
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList files = Files();
    files.removeAll(absolute);
    files.prepend(absolute);
    Store(files.mid(0, kSize));
}

void CRecentFileList::Remove(const QString& path)
{
    QStringList files = Files();
    if (files.removeAll(path) > 0) Store(files);
}

}  // namespace korvale
