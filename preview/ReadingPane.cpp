// Reading pane: fields, body and attachments of one mail; attachment files live in the preview folder.
#include "preview/ReadingPane.h"

#include "app/DesktopOpen.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeDatabase>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace korvale {

// Shows one mail at a time in read-only fields, a body browser and an attachment list, working on
// files already extracted to a preview folder. SetPreviewFolder has to come before ShowMail,
// because body images, opened attachments and deletions are all checked against that folder.
// ShowMail fills the widgets and remembers the attachment paths, while Clear empties them and
// deletes the files, so Clear belongs before the next mail or folder. The text getters read back
// from the widgets, as no copy of the mail is kept.
SafeTextBrowser::SafeTextBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("MailBody"));
    setOpenLinks(false);  // a click never navigates the pane to another document
    setOpenExternalLinks(false);
}

// The document asks here for each image or style sheet it needs. A refusal returns an invalid
// QVariant without calling the base class, so nothing is read.
QVariant SafeTextBrowser::loadResource(int type, const QUrl& name)
{
    QString local;
    if (name.scheme() == QLatin1String("cid"))
        local = m_inlineParts.value(name.path());  // an inline part of the mail, extracted beside it
    else if (name.isLocalFile())
        local = name.toLocalFile();
    // Canonical paths resolve symbolic links and "..", and are empty for a file that does not
    // exist. The added slash keeps sibling folders out: with the folder /tmp/pv, /tmp/pv/a.png
    // loads but /tmp/pv2/a.png is refused.
    if (!local.isEmpty() && !m_allowedFolder.isEmpty()) {
        const QString wanted = QFileInfo(local).canonicalFilePath();
        const QString folder = QFileInfo(m_allowedFolder).canonicalFilePath();
        if (!wanted.isEmpty() && !folder.isEmpty() && wanted.startsWith(folder + QLatin1Char('/')))
            return QTextBrowser::loadResource(type, QUrl::fromLocalFile(wanted));
    }
    // Remote addresses (http, https, ftp, ...), data outside the preview folder and unknown schemes.
    ++m_nRefused;
    return QVariant();
}

CReadingPaneFormView::CReadingPaneFormView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CReadingPaneFormView"));
    // Read-only rather than disabled, so the text can still be selected and copied.
    auto makeField = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    };
    m_subject = makeField("SubjectField");
    m_from = makeField("FromField");
    m_to = makeField("ToField");
    m_cc = makeField("CcField");
    QFont bold = m_subject->font();
    bold.setBold(true);
    // Scales the style's own size, so a 10 point font becomes 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_subject->setFont(bold);
    m_subjectLabel = new QLabel(this);
    m_fromLabel = new QLabel(this);
    m_toLabel = new QLabel(this);
    m_ccLabel = new QLabel(this);
    m_attachLabel = new QLabel(this);
    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("AttachmentList"));
    m_attachments->setFlow(QListView::LeftToRight);
    m_attachments->setWrapping(false);
    m_attachments->setViewMode(QListView::ListMode);
    m_attachments->setFixedHeight(m_attachments->fontMetrics().height() + 18);
    m_attachments->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_attachments, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenAttachment(m_attachments->row(item)); });
    m_browser = new SafeTextBrowser(this);

    auto* grid = new QGridLayout;
    grid->addWidget(m_subject, 0, 0, 1, 2);
    grid->addWidget(m_fromLabel, 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(m_toLabel, 2, 0);
    grid->addWidget(m_to, 2, 1);
    grid->addWidget(m_ccLabel, 3, 0);
    grid->addWidget(m_cc, 3, 1);
    grid->addWidget(m_attachLabel, 4, 0);
    grid->addWidget(m_attachments, 4, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(grid);
    layout->addWidget(m_browser, 1);
    // The subject stands as a heading, as Outlook shows it; its label only names it for screen readers.
    m_subjectLabel->hide();
    m_ccLabel->hide();
    m_cc->hide();
    Retranslate();
    // Starts in the empty state with the attachment strip hidden; no paths are held yet, so
    // nothing is deleted.
    Clear();
}

// Sets label texts only, so it can run again after a language change while a mail stays on show.
void CReadingPaneFormView::Retranslate()
{
    m_subjectLabel->setText(tr("Subject:"));
    m_fromLabel->setText(tr("From:"));
    m_toLabel->setText(tr("To:"));
    m_ccLabel->setText(tr("Cc:"));
    m_attachLabel->setText(tr("Attachments:"));
    m_subject->setAccessibleName(tr("Subject:"));
}

// The folder is held twice, here for opening and deleting attachments and in the browser for body
// resources; setting it through this method keeps the two equal.
void CReadingPaneFormView::SetPreviewFolder(const QString& folder)
{
    m_strPreviewFolder = folder;
    m_browser->SetAllowedFolder(folder);
}

void CReadingPaneFormView::Clear()
{
    m_subject->clear();
    m_from->clear();
    m_to->clear();
    m_cc->clear();
    m_browser->clear();
    m_browser->SetInlineParts({});
    m_browser->ResetRefusedLoads();
    m_attachments->clear();
    // Only files inside the preview folder are ours to delete.
    const QString folder = QFileInfo(m_strPreviewFolder).canonicalFilePath();
    // A file that is already gone has an empty canonical path, fails the prefix test and is
    // skipped.
    for (const QString& path : std::as_const(m_attachmentPaths)) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!folder.isEmpty() && canonical.startsWith(folder + QLatin1Char('/'))) QFile::remove(canonical);
    }
    // With the paths forgotten, a second Clear deletes nothing and OpenAttachment returns false.
    m_attachmentPaths.clear();
    m_attachLabel->hide();
    m_attachments->hide();
}

QIcon CReadingPaneFormView::AttachmentIcon(const QString& fileName)
{
    static QMimeDatabase db;
    // Matches on the extension alone, so the file is not read and need not exist.
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Tries the exact theme icon, then the generic one, then a style icon by type name. For
    // "a.zip" without theme icons, application/zip ends at the drive icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (!icon.isNull()) return icon;
    QStyle* style = QApplication::style();
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/"))) return style->standardIcon(QStyle::SP_DesktopIcon);
    if (name.startsWith(QLatin1String("text/"))) return style->standardIcon(QStyle::SP_FileDialogContentsView);
    if (name.contains(QLatin1String("zip")) || name.contains(QLatin1String("compressed")))
        return style->standardIcon(QStyle::SP_DriveFDIcon);
    if (name == QLatin1String("message/rfc822")) return style->standardIcon(QStyle::SP_MessageBoxInformation);
    return style->standardIcon(QStyle::SP_FileIcon);
}

void CReadingPaneFormView::ShowMail(const MailPreview& mail)
{
    m_browser->clear();
    m_subject->setText(mail.subject);
    m_from->setText(mail.from);
    m_to->setText(mail.to);
    // setText leaves the cursor at the end, which would show the tail of a long subject or address
    // list.
    m_subject->setCursorPosition(0);
    m_from->setCursorPosition(0);
    m_to->setCursorPosition(0);
    // Has to precede setHtml, since "cid:" images are looked up in this map once the body loads.
    m_browser->SetInlineParts(mail.inlineParts);
    // Plain text skips the HTML parser, so a typed "<b>" appears as written.
    if (mail.isHtml)
        m_browser->setHtml(mail.body);
    else
        m_browser->setPlainText(mail.body);

    m_attachmentPaths = mail.attachmentPaths;
    m_attachments->clear();
    for (const QString& name : mail.attachmentNames) {
        if (name.isEmpty()) continue;
        auto* item = new QListWidgetItem(AttachmentIcon(name), name, m_attachments);
        item->setToolTip(name);
    }
    const bool any = m_attachments->count() > 0;
    m_attachLabel->setVisible(any);
    m_attachments->setVisible(any);
}

bool CReadingPaneFormView::OpenAttachment(int index)
{
    // Bounded by the paths, which may be fewer than the names: with two paths, index 2 returns
    // false.
    if (index < 0 || index >= m_attachmentPaths.size()) return false;
    return OpenPreviewFile(this, m_attachmentPaths.at(index), m_strPreviewFolder);
}

bool OpenPreviewFile(QWidget* parent, const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Same folder test as for body resources. The resolved path is the one handed to the desktop,
    // so the file checked is the file opened.
    if (canonical.isEmpty() || root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/'))) return false;
    return OpenWithDesktop(parent, QUrl::fromLocalFile(canonical), CReadingPaneFormView::tr("Open Attachment"));
}

QString CReadingPaneFormView::Subject() const { return m_subject->text(); }
QString CReadingPaneFormView::From() const { return m_from->text(); }
QString CReadingPaneFormView::To() const { return m_to->text(); }
QString CReadingPaneFormView::BodyText() const { return m_browser->toPlainText(); }
// isHidden reports the strip's own state; isVisible would also be false while the pane itself is
// not on screen.
bool CReadingPaneFormView::AttachmentsShown() const { return !m_attachments->isHidden(); }

QStringList CReadingPaneFormView::AttachmentNames() const
{
    QStringList names;
    for (int i = 0; i < m_attachments->count(); ++i) names << m_attachments->item(i)->text();
    return names;
}

}  // namespace korvale
