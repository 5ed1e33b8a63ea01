// Preview windows of the calendar, task, note and contact views.
#include "preview/ItemPreviewDlg.h"

#include "items/RtfText.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace korvale {

QString PreviewDateText(OleDateValue date, bool withTime)
{
    if (!date.IsValid() || date.value == 0.0) return {};
    const auto p = OleDateToParts(date);
    if (!p) return {};
    QString text = QString::asprintf("%02d/%02d/%04d", p->month, p->day, p->year);
    if (withTime) {
        const int hour12 = p->hour % 12 == 0 ? 12 : p->hour % 12;
        text += QString::asprintf(" %02d:%02d %s", hour12, p->minute, p->hour < 12 ? "AM" : "PM");
    }
    return text;
}

CItemPreviewDlg::CItemPreviewDlg(QWidget* parent, const QString& objectName, int fieldCount) : QDialog(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* grid = new QGridLayout;
    for (int i = 0; i < fieldCount; ++i) {
        auto* label = new QLabel(this);
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("PreviewField%1").arg(i));
        field->setReadOnly(true);
        field->setFrame(false);
        label->setBuddy(field);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        m_labels.push_back(label);
        m_fields.push_back(field);
    }
    m_attachLabel = new QLabel(this);
    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("AttachmentList"));
    m_attachments->setFlow(QListView::LeftToRight);
    m_attachments->setWrapping(false);
    m_attachments->setFixedHeight(m_attachments->fontMetrics().height() + 18);
    connect(m_attachments, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenAttachment(m_attachments->row(item)); });
    grid->addWidget(m_attachLabel, fieldCount, 0);
    grid->addWidget(m_attachments, fieldCount, 1);
    grid->setColumnStretch(1, 1);
    m_browser = new SafeTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("PreviewBody"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_browser, 1);
    m_attachLabel->setText(tr("Attachments:"));
    m_attachLabel->hide();
    m_attachments->hide();
    resize(620, 480);
}

void CItemPreviewDlg::SetPreviewFolder(const QString& folder)
{
    m_strFolder = folder;
    m_browser->SetAllowedFolder(folder);
}

QString CItemPreviewDlg::FieldLabel(int index) const
{
    return index >= 0 && index < FieldCount() ? m_labels[std::size_t(index)]->text() : QString();
}

QString CItemPreviewDlg::FieldText(int index) const
{
    return index >= 0 && index < FieldCount() ? m_fields[std::size_t(index)]->text() : QString();
}

void CItemPreviewDlg::SetFieldLabel(int index, const QString& text) { m_labels[std::size_t(index)]->setText(text); }

void CItemPreviewDlg::SetFieldText(int index, const QString& text)
{
    m_fields[std::size_t(index)]->setText(text);
    m_fields[std::size_t(index)]->setCursorPosition(0);
}

QString CItemPreviewDlg::BodyText() const { return m_browser->toPlainText(); }

void CItemPreviewDlg::ShowBody(const QString& text)
{
    m_browser->clear();
    m_browser->ResetRefusedLoads();
    if (Qt::mightBeRichText(text))
        m_browser->setHtml(text);
    else
        m_browser->setPlainText(text);
}

void CItemPreviewDlg::ShowAttachments(const QStringList& names, const QStringList& paths)
{
    m_attachments->clear();
    m_attachmentPaths.clear();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty()) continue;
        auto* item = new QListWidgetItem(CReadingPaneFormView::AttachmentIcon(names.at(i)), names.at(i), m_attachments);
        item->setToolTip(names.at(i));
        m_attachmentPaths << paths.value(i);
    }
    const bool any = m_attachments->count() > 0;
    m_attachLabel->setVisible(any);
    m_attachments->setVisible(any);
}

QStringList CItemPreviewDlg::AttachmentNames() const
{
    QStringList names;
    for (int i = 0; i < m_attachments->count(); ++i) names << m_attachments->item(i)->text();
    return names;
}

bool CItemPreviewDlg::AttachmentsShown() const { return !m_attachments->isHidden(); }

bool CItemPreviewDlg::OpenAttachment(int index)
{
    if (index < 0 || index >= m_attachmentPaths.size()) return false;
    return OpenPreviewFile(this, m_attachmentPaths.at(index), m_strFolder);
}

void CItemPreviewDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_attachLabel->setText(tr("Attachments:"));
        Retranslate();
    }
    QDialog::changeEvent(event);
}

CCalendarPreviewDlg::CCalendarPreviewDlg(QWidget* parent)
    : CItemPreviewDlg(parent, QStringLiteral("CCalendarPreviewDlg"), 4)
{
    Retranslate();
}

void CCalendarPreviewDlg::Retranslate()
{
    SetFieldLabel(0, tr("Subject:"));
    SetFieldLabel(1, tr("Location:"));
    SetFieldLabel(2, tr("Start Time:"));
    SetFieldLabel(3, tr("End Time:"));
}

void CCalendarPreviewDlg::ShowItem(const CalendarItem& item, const QStringList& attachmentPaths)
{
    const QString subject = QString::fromStdString(item.subject);
    setWindowTitle(subject);
    SetFieldText(0, subject);
    SetFieldText(1, QString::fromStdString(item.location));
    SetFieldText(2, PreviewDateText(item.startTime, true));
    SetFieldText(3, PreviewDateText(item.endTime, true));
    QStringList names;
    for (const std::string& name : item.attachmentNames) names << QString::fromStdString(name);
    ShowAttachments(names, attachmentPaths);
    ShowBody(QString::fromStdString(item.description));
}

CTasksJournalPreviewDlg::CTasksJournalPreviewDlg(QWidget* parent)
    : CItemPreviewDlg(parent, QStringLiteral("CTasksJournalPreviewDlg"), 4)
{
    Retranslate();
}

void CTasksJournalPreviewDlg::Retranslate()
{
    setWindowTitle(tr("Task"));
    SetFieldLabel(0, tr("Subject:"));
    SetFieldLabel(1, tr("Due Date:"));
    SetFieldLabel(2, tr("Start Date:"));
    SetFieldLabel(3, tr("Owner:"));
}

void CTasksJournalPreviewDlg::ShowItem(const TasksItem& item)
{
    SetFieldText(0, QString::fromStdString(item.name));
    SetFieldText(1, PreviewDateText(item.dueTime, false));
    SetFieldText(2, PreviewDateText(item.startTime, false));
    SetFieldText(3, QString());  // the archive names no owner
    ShowAttachments({}, {});
    ShowBody(QString::fromStdString(item.note.empty() ? item.notePlain : item.note));
}

CNotesPreviewDlg::CNotesPreviewDlg(QWidget* parent) : CItemPreviewDlg(parent, QStringLiteral("CNotesPreviewDlg"), 0)
{
    Retranslate();
}

void CNotesPreviewDlg::Retranslate() { setWindowTitle(tr("Notes")); }

void CNotesPreviewDlg::ShowItem(const RecoveredNotesData& note)
{
    m_bRichText = HoldsRtf(note.text);
    if (m_bRichText) {
        Browser()->clear();
        Browser()->setPlainText(QString::fromStdString(RtfToPlainText(note.text)));
        return;
    }
    ShowBody(QString::fromStdString(note.text));
}

CContactDetailsDlg::CContactDetailsDlg(QWidget* parent)
    : CItemPreviewDlg(parent, QStringLiteral("CContactDetailsDlg"), 0)
{
    m_photo = new QLabel(this);
    m_photo->setObjectName(QStringLiteral("ContactPhoto"));
    m_photo->setFixedSize(96, 120);
    m_photo->setAlignment(Qt::AlignCenter);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_photo);
    Retranslate();
}

void CContactDetailsDlg::Retranslate() {}

void CContactDetailsDlg::ShowItem(const ContactsDetailsData& record)
{
    setWindowTitle(QString::fromStdString(record.displayName));
    QPixmap photo;
    QImage image;
    if (!record.pictureData.empty() &&
        image.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(record.pictureData))))
        photo = QPixmap::fromImage(image.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_photo->setPixmap(photo);
    m_photo->setVisible(!photo.isNull());
    // The detail lines as written, one per line ("label value").
    QString text = QString::fromStdString(record.detailText);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Browser()->clear();
    Browser()->setPlainText(text.trimmed());
}

bool CContactDetailsDlg::HasPhoto() const { return !m_photo->isHidden() && !m_photo->pixmap().isNull(); }

}  // namespace korvale
