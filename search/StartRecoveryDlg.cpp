// "Select OLM File" dialog: Browse, Find (on a std::thread), Clear List, Stop and Convert.
#include "search/StartRecoveryDlg.h"

#include "app/MessageDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

namespace {

enum GridColumn { kColPath = 0, kColSize = 1 };

// Paths sort case-insensitively; sizes by the byte count their text stands for.
class FileRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : kColPath;
        if (column == kColSize)
            return FileListSizeFromText(text(kColSize)) < FileListSizeFromText(other.text(kColSize));
        return text(kColPath).compare(other.text(kColPath), Qt::CaseInsensitive) < 0;
    }
};

}  // namespace

CStartRecoveryDlg::CStartRecoveryDlg(QWidget* parent, bool mailboxLoaded)
    : QDialog(parent), m_bMailboxLoaded(mailboxLoaded)
{
    setObjectName(QStringLiteral("CStartRecoveryDlg"));
    setWindowTitle(tr("Select OLM File"));
    auto* intro = new QLabel(tr("Click 'Browse' to select the mailbox.\n\nClick 'Find' to find mailbox database, if "
                                "you are not aware of its location."),
                             this);
    intro->setWordWrap(true);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("PathField"));
    m_path->setReadOnly(true);
    m_browse = new QPushButton(tr("Browse"), this);
    m_find = new QPushButton(tr("Find"), this);
    m_grid = new QTreeWidget(this);
    m_grid->setObjectName(QStringLiteral("FileGrid"));
    m_grid->setColumnCount(2);
    m_grid->setHeaderLabels({tr("File Path"), tr("File Size")});
    m_grid->setRootIsDecorated(false);
    m_grid->setSortingEnabled(true);
    m_grid->sortByColumn(kColPath, Qt::AscendingOrder);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_animation = new QProgressBar(this);
    m_animation->setRange(0, 0);  // a running strip while the search runs
    m_animation->setTextVisible(false);
    m_animation->hide();
    m_clear = new QPushButton(tr("Clear List"), this);
    m_stop = new QPushButton(tr("Stop"), this);
    m_convert = new QPushButton(tr("Convert"), this);
    m_clear->hide();
    m_stop->hide();
    m_convert->setEnabled(false);
    m_convert->setDefault(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    pathRow->addWidget(m_find);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clear);
    buttons->addStretch(1);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_convert);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(pathRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_animation);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(m_browse, &QPushButton::clicked, this, &CStartRecoveryDlg::OnBrowse);
    connect(m_find, &QPushButton::clicked, this, &CStartRecoveryDlg::OnFind);
    connect(m_clear, &QPushButton::clicked, this, &CStartRecoveryDlg::ClearList);
    connect(m_stop, &QPushButton::clicked, this, &CStartRecoveryDlg::StopSearch);
    connect(m_convert, &QPushButton::clicked, this, &CStartRecoveryDlg::Convert);
    connect(m_grid, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        m_path->setText(item->text(kColPath));
        m_convert->setEnabled(true);
    });
}

CStartRecoveryDlg::~CStartRecoveryDlg()
{
    m_bStop = true;
    JoinSearch();
}

QString CStartRecoveryDlg::HandOffTextFor(const QString& path)
{
    return QStringLiteral("<Details><FilePath>") + path.toHtmlEscaped() + QStringLiteral("</FilePath></Details>");
}

void CStartRecoveryDlg::AddRow(const QString& path, std::uint64_t size)
{
    if (!m_listed.insert(path).second) return;  // already listed
    auto* row = new FileRow(m_grid);
    row->setText(kColPath, path);
    row->setText(kColSize, FileListSizeText(size));
    row->setToolTip(kColPath, path);
}

void CStartRecoveryDlg::AddChosenFiles(const QStringList& files)
{
    for (const QString& file : files) {
        const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        if (native.indexOf(QDir::separator(), 1) < 0) continue;  // not a path inside some folder
        AddRow(native, std::uint64_t(QFileInfo(file).size()));
        m_strOlmPath = native;
        m_path->setText(native);
        m_convert->setEnabled(true);
        m_bChosenByBrowse = true;
    }
    if (!m_listed.empty()) {
        m_clear->show();
        m_clear->setEnabled(true);
    }
}

void CStartRecoveryDlg::OnBrowse()
{
    const QStringList files =
        QFileDialog::getOpenFileNames(this, tr("Select OLM File"), QString(), tr("OLM File (*.OLM *.olm)"));
    AddChosenFiles(files);
}

void CStartRecoveryDlg::OnFind()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select file path"));
    if (folder.isEmpty()) return;
    StartFind(folder);
}

void CStartRecoveryDlg::SetSearchingUi(bool searching)
{
    m_stop->setVisible(searching);
    m_stop->setEnabled(searching);
    m_convert->setVisible(!searching);
    m_browse->setEnabled(!searching);
    m_find->setEnabled(!searching);
    m_animation->setVisible(searching);
    if (searching) {
        m_convert->setEnabled(false);
        m_clear->hide();
    }
    m_grid->setEnabled(!searching);
}

void CStartRecoveryDlg::StartFind(const QString& folder)
{
    if (Searching()) return;
    m_path->clear();
    SetSearchingUi(true);
    m_bStop = false;
    m_found.clear();
    const std::filesystem::path root = std::filesystem::path(folder.toStdU16String());
    m_thread = std::thread([this, root] {
        const std::size_t count = FindOlmFiles(root, m_bStop, m_found);
        // The list is read by the dialog only after this last message (the dialog joins the thread first).
        QMetaObject::invokeMethod(
            this, [this, count] { OnFindFinished(int(count)); }, Qt::QueuedConnection);
    });
}

void CStartRecoveryDlg::JoinSearch()
{
    if (m_thread.joinable()) m_thread.join();
}

void CStartRecoveryDlg::OnFindFinished(int count)
{
    JoinSearch();
    if (m_bClosing) return;  // the dialog was closed while the search ended
    for (const FoundOlmFile& f : m_found)
        AddRow(QDir::toNativeSeparators(QString::fromStdU16String(f.path.u16string())), f.size);
    m_found.clear();
    m_bStop = false;
    m_animation->hide();
    if (count >= 1)
        ShowMessage(this, tr("Find Complete"), tr("Find process complete. %n OLM file(s) were found.", nullptr, count),
                    kIconNotice, true);
    else
        ShowMessage(this, tr("Find Complete"), tr("No OLM files found."), kIconNotice, true);
    SetSearchingUi(false);
    if (!m_listed.empty()) {
        m_clear->setEnabled(true);
        m_clear->show();
    }
    m_convert->setEnabled(!m_path->text().isEmpty() || m_grid->currentItem());
    emit findFinished(count);
}

void CStartRecoveryDlg::StopSearch()
{
    m_stop->setEnabled(false);
    const int answer =
        ShowMessage(this, tr("Stop Process"), tr("Do you want to stop the current process?"), kIconQuestion, false);
    if (answer == kAnswerYes)
        m_bStop = true;
    else
        m_stop->setEnabled(true);
}

void CStartRecoveryDlg::ClearList()
{
    m_grid->clear();
    m_listed.clear();
    m_bChosenByBrowse = false;
    m_strOlmPath.clear();
    m_path->clear();
    m_clear->setEnabled(false);
    m_clear->hide();
    m_convert->setEnabled(false);
}

void CStartRecoveryDlg::Convert()
{
    m_found.clear();
    if (m_bMailboxLoaded) {
        const int answer =
            ShowMessage(this, tr("Select OLM File"),
                        tr("Previous scan results will be lost.\nDo you want to scan the newly selected OLM mailbox?"),
                        kIconQuestion, false);
        if (answer != kAnswerYes) {
            m_listed.clear();
            QDialog::reject();
            return;
        }
    }
    m_strHandOffText.clear();
    if (!m_bChosenByBrowse) m_strOlmPath.clear();
    if (QTreeWidgetItem* row = m_grid->currentItem(); row && row->isSelected())
        m_strOlmPath = row->text(kColPath);
    else if (m_strOlmPath.isEmpty()) {
        ShowMessage(this, tr("Select OLM Mailbox"), tr("Select an OLM file."), kIconNotice, true);
        return;
    }
    m_strHandOffText = HandOffTextFor(m_strOlmPath);
    m_listed.clear();
    accept();
}

void CStartRecoveryDlg::reject()
{
    if (Searching()) {
        const int answer = ShowMessage(this, tr("Korvale Converter for OLM"),
                                       tr("Do you want to stop the current process?"), kIconQuestion, false);
        if (answer != kAnswerYes) return;
        m_bStop = true;
        JoinSearch();
    }
    m_bClosing = true;
    m_listed.clear();
    QDialog::reject();
}

void CStartRecoveryDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale
