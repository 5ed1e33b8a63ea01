// The preview windows of calendar items, tasks, notes and contacts: labelled fields, the attachment
// list (hidden when there is none; a double click opens an attachment as the reading pane does) and the
// body in the same safe viewer as the reading pane.
#pragma once

#include "items/ItemRecords.h"
#include "preview/ReadingPane.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

namespace korvale {

// "%m/%d/%Y %I:%M %p" (withTime) or "%m/%d/%Y"; empty for a time that is 0 or not valid.
QString PreviewDateText(OleDateValue date, bool withTime);

class CItemPreviewDlg : public QDialog {
    Q_OBJECT
public:
    // Bodies may load files inside this folder only; attachments open only from inside it.
    void SetPreviewFolder(const QString& folder);
    int FieldCount() const { return int(m_fields.size()); }
    QString FieldLabel(int index) const;
    QString FieldText(int index) const;
    SafeTextBrowser* Browser() const { return m_browser; }
    QString BodyText() const;
    QListWidget* AttachmentList() const { return m_attachments; }
    QStringList AttachmentNames() const;
    bool AttachmentsShown() const;
    bool OpenAttachment(int index);

protected:
    CItemPreviewDlg(QWidget* parent, const QString& objectName, int fieldCount);
    void SetFieldLabel(int index, const QString& text);
    void SetFieldText(int index, const QString& text);
    // HTML when the text looks like HTML, else plain text.
    void ShowBody(const QString& text);
    void ShowAttachments(const QStringList& names, const QStringList& paths);
    void changeEvent(QEvent* event) override;
    virtual void Retranslate() {}
    QLabel* m_attachLabel = nullptr;

private:
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_fields;
    QListWidget* m_attachments = nullptr;
    SafeTextBrowser* m_browser = nullptr;
    QString m_strFolder;
    QStringList m_attachmentPaths;
};

// A calendar item: subject, location, start and end; the window title is the subject.
class CCalendarPreviewDlg : public CItemPreviewDlg {
    Q_OBJECT
public:
    explicit CCalendarPreviewDlg(QWidget* parent = nullptr);
    // `attachmentPaths`: the item's attachments extracted into the preview folder, in the order of
    // its attachment names (missing ones empty).
    void ShowItem(const CalendarItem& item, const QStringList& attachmentPaths);

protected:
    void Retranslate() override;
};

// A task: subject, due date, start date and owner.
class CTasksJournalPreviewDlg : public CItemPreviewDlg {
    Q_OBJECT
public:
    explicit CTasksJournalPreviewDlg(QWidget* parent = nullptr);
    void ShowItem(const TasksItem& item);

protected:
    void Retranslate() override;
};

// A note ("Notes"): its text only; a text that holds an RTF document is shown as that document's text.
class CNotesPreviewDlg : public CItemPreviewDlg {
    Q_OBJECT
public:
    explicit CNotesPreviewDlg(QWidget* parent = nullptr);
    void ShowItem(const RecoveredNotesData& note);
    bool ShowsRichText() const { return m_bRichText; }

protected:
    void Retranslate() override;

private:
    bool m_bRichText = false;
};

// A contact or group: the name as the window title, the photo and every detail line.
class CContactDetailsDlg : public CItemPreviewDlg {
    Q_OBJECT
public:
    explicit CContactDetailsDlg(QWidget* parent = nullptr);
    void ShowItem(const ContactsDetailsData& record);
    bool HasPhoto() const;

protected:
    void Retranslate() override;

private:
    QLabel* m_photo = nullptr;
};

}  // namespace korvale
