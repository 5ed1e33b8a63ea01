// CReadingPaneFormView: Subject, From and To of the selected mail, its body in a browser that loads
// nothing from outside, and the attachment strip.
#pragma once

#include <QHash>
#include <QTextBrowser>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace korvale {

// A QTextBrowser for untrusted mail bodies: it runs no scripts (QTextBrowser has none) and loads no
// resource except files inside its own folder, so a body cannot fetch remote images or read other files.
class SafeTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SafeTextBrowser(QWidget* parent = nullptr);
    void SetAllowedFolder(const QString& folder) { m_allowedFolder = folder; }
    void SetInlineParts(const QHash<QString, QString>& parts) { m_inlineParts = parts; }
    QVariant loadResource(int type, const QUrl& name) override;
    // Number of resource requests refused since the last clear (remote or outside the folder).
    int RefusedLoads() const { return m_nRefused; }
    void ResetRefusedLoads() { m_nRefused = 0; }

private:
    QString m_allowedFolder;
    QHash<QString, QString> m_inlineParts;
    int m_nRefused = 0;
};

// Opens a file extracted for a preview with the desktop's default program; only files inside `folder`
// (the private preview folder) are opened. False when the file is missing or lies elsewhere, or the
// desktop cannot open it (then a message over `parent` says so).
bool OpenPreviewFile(QWidget* parent, const QString& path, const QString& folder);

// What the reading pane shows of one mail.
struct MailPreview {
    QString subject;
    QString from;
    QString to;
    QString body;  // HTML or plain text
    bool isHtml = false;
    QStringList attachmentNames;          // in order
    QStringList attachmentPaths;          // extracted files, same order; may be shorter
    QHash<QString, QString> inlineParts;  // content id -> extracted file, for "cid:" references
};

class CReadingPaneFormView : public QWidget {
    Q_OBJECT
public:
    explicit CReadingPaneFormView(QWidget* parent = nullptr);

    void SetPreviewFolder(const QString& folder);
    // 1032: empties every field, the body and the attachment strip, and deletes the last mail's files.
    void Clear();
    // 1031: shows a mail.
    void ShowMail(const MailPreview& mail);
    // Opens attachment `index` with the desktop's default program; false when there is no such file.
    bool OpenAttachment(int index);
    void Retranslate();

    QString Subject() const;
    QString From() const;
    QString To() const;
    QString BodyText() const;
    QStringList AttachmentNames() const;
    bool AttachmentsShown() const;
    SafeTextBrowser* Browser() const { return m_browser; }
    QListWidget* AttachmentList() const { return m_attachments; }

    // The icon of an attachment by the type its file name says.
    static QIcon AttachmentIcon(const QString& fileName);

private:
    QLabel* m_subjectLabel = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QLabel* m_ccLabel = nullptr;
    QLabel* m_attachLabel = nullptr;
    QLineEdit* m_subject = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QListWidget* m_attachments = nullptr;
    SafeTextBrowser* m_browser = nullptr;
    QString m_strPreviewFolder;
    QStringList m_attachmentPaths;
};

}  // namespace korvale
