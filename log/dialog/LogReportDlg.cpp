// Log report dialog over the core's log rows and its Save Log text format.
#include "log/dialog/LogReportDlg.h"

#include "app/MessageDlg.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLocale>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace korvale {

namespace {

// The texts the jobs write into the log, for the translation tools.
constexpr const char* kLogTexts[] = {
    QT_TRANSLATE_NOOP("korvale::LogText", "Source File Location:"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Conversion Start Time:"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Conversion End Time:"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Saving Start Time:"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Saving Completed Time:"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Message"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Calendar"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Contact"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Contact Group"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Note"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Task"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Account"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Folder"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Item"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Attachment"),
    QT_TRANSLATE_NOOP("korvale::LogText", "PST"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Skipped Entry"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Converted"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Failed"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Skipped"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Unknown"),
    QT_TRANSLATE_NOOP("korvale::LogText", "Login failed while creating .pst file"),
};

bool IsLogText(const std::string& text)
{
    for (const char* known : kLogTexts)
        if (text == known) return true;
    return false;
}

std::string Translate(const std::string& text)
{
    if (!IsLogText(text)) return text;
    return QCoreApplication::translate("korvale::LogText", text.c_str()).toStdString();
}

// A status "Failed: why": the word is translated, the reason (from the system or the store) is not.
std::string TranslateStatus(const std::string& status)
{
    const std::string::size_type colon = status.find(": ");
    if (colon != std::string::npos && IsLogText(status.substr(0, colon)))
        return Translate(status.substr(0, colon)) + status.substr(colon);
    return Translate(status);
}

bool IsTimeLabel(const std::string& itemType)
{
    return itemType == "Conversion Start Time:" || itemType == "Conversion End Time:" ||
           itemType == "Saving Start Time:" || itemType == "Saving Completed Time:";
}

// The log's time stamps have the C library's form ("Tue Mar  5 09:15:00 2024"); in another language
// they are shown in its locale.
std::string LocalTimeText(const std::string& text)
{
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::English || language == QLocale::C) return text;  // already the English form
    const QString simple = QString::fromStdString(text).simplified();
    const QDateTime when = QLocale::c().toDateTime(simple, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    if (!when.isValid()) return text;
    return QLocale().toString(when, QLocale::LongFormat).toStdString();
}

}  // namespace

LogHeader CLogReportDlg::TranslatedRow(const LogHeader& row)
{
    LogHeader out = row;
    out.itemType = Translate(row.itemType);
    out.status = TranslateStatus(row.status);
    if (IsTimeLabel(row.itemType))
        out.description = LocalTimeText(row.description);
    else if (row.description == "Unknown" || row.description == "Login failed while creating .pst file")
        out.description = Translate(row.description);
    return out;
}

LogLabels CLogReportDlg::TranslatedLabels()
{
    LogLabels labels;
    labels.itemType = tr("Item Type:").toStdString();
    labels.attachment = tr("Attachment").toStdString();
    labels.description = tr("Description:").toStdString();
    labels.status = tr("Status:").toStdString();
    return labels;
}

CLogReportDlg::CLogReportDlg(QWidget* parent, const LogReport& log) : QDialog(parent)
{
    for (const LogHeader& row : log.Rows()) m_rows.push_back(TranslatedRow(row));
    setObjectName(QStringLiteral("CLogReportDlg"));
    setWindowTitle(tr("Log Report"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LogList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({tr("Item Type"), tr("Attachment"), tr("Description"), tr("Status")});
    const int widths[] = {180, 75, 260, 75};
    for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c]);
    if (!m_rows.empty()) {
        auto* title = new QTreeWidgetItem(m_list);
        title->setText(0, QString::fromUtf8(kLogTitle.data(), int(kLogTitle.size())));
        for (const LogHeader& row : m_rows) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, QString::fromStdString(row.itemType));
            item->setText(1, QString::fromStdString(row.attachment));
            item->setText(2, QString::fromStdString(row.description));
            item->setText(3, QString::fromStdString(row.status));
        }
    }
    m_save = new QPushButton(tr("Save Log"), this);
    m_save->setEnabled(!m_rows.empty());
    connect(m_save, &QPushButton::clicked, this, &CLogReportDlg::OnSaveLog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    m_chooseFile = [](QWidget* parent) {
        QFileDialog dlg(parent, tr("Save Log"), QString(), tr("Log File (*.TXT *.txt)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };
}

bool CLogReportDlg::SaveTo(const QString& chosenName)
{
    const QString path = QString::fromStdString(LogFileName(chosenName.toStdString()));
    if (!SaveLogFile(std::filesystem::path(path.toStdU16String()), m_rows, TranslatedLabels())) {
        ShowMessage(this, tr("Log Report"), tr("File can't be opened"), kIconError, true);
        return false;
    }
    ShowMessage(this, tr("Log Report"), tr("Log information saved at: ") + path, kIconNotice, true);
    return true;
}

void CLogReportDlg::OnSaveLog()
{
    if (m_rows.empty()) return;
    // A file that cannot be created is reported and the user chooses again.
    for (;;) {
        const QString chosen = m_chooseFile(this);
        if (chosen.isEmpty() || SaveTo(chosen)) return;
    }
}

}  // namespace korvale
