// Log report dialog over the core's log rows and its Save Log text format.
#include "log/dialog/LogReportDlg.h"

#include "app/MessageDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace korvale {

CLogReportDlg::CLogReportDlg(QWidget* parent, const LogReport& log) : QDialog(parent), m_rows(log.Rows())
{
    setObjectName(QStringLiteral("CLogReportDlg"));
    setWindowTitle(tr("Log Report"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LogList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({tr("Item Type"), tr("Attachment"), tr("Description"), tr("Status")});
    const int widths[] = {180, 75, 260, 75};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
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
    if (!SaveLogFile(std::filesystem::path(path.toStdU16String()), m_rows)) {
        ShowMessage(this, tr("Log Report"), tr("File can't be opened"), kIconError, true);
        return false;
    }
    ShowMessage(this, tr("Log Report"), tr("Log information saved at: ") + path, kIconNotice, true);
    return true;
}

void CLogReportDlg::OnSaveLog()
{
    if (m_rows.empty())
        return;
    // A file that cannot be created is reported and the user chooses again.
    for (;;) {
        const QString chosen = m_chooseFile(this);
        if (chosen.isEmpty() || SaveTo(chosen))
            return;
    }
}

}  // namespace korvale
