// Progress dialog: reacts to the phase, step and item-loading events of the running job.
#include "shell/ProgressDlg.h"

#include "app/MessageDlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvale {

CProgressControlDlg::CProgressControlDlg(QWidget* parent, std::atomic<bool>& stopFlag, Layout layout)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_bStop(stopFlag)
{
    setObjectName(QStringLiteral("CProgressControlDlg"));
    setWindowTitle(tr("Korvale Converter for OLM"));
    setModal(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ProgressTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_line2 = new QLabel(this);
    m_line2->setObjectName(QStringLiteral("ProgressLine2"));
    m_line3 = new QLabel(this);
    m_line3->setObjectName(QStringLiteral("ProgressLine3"));
    for (QLabel* l : {m_line2, m_line3}) {
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(460);
    }
    m_mainBar = new QProgressBar(this);
    m_mainBar->setObjectName(QStringLiteral("MainBar"));
    m_itemBar = new QProgressBar(this);
    m_itemBar->setObjectName(QStringLiteral("ItemBar"));
    m_stop = new QPushButton(tr("Stop"), this);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    connect(m_stop, &QPushButton::clicked, this, &CProgressControlDlg::OnStop);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(m_title);
    layoutBox->addWidget(m_line2);
    layoutBox->addWidget(m_line3);
    layoutBox->addWidget(m_mainBar);
    layoutBox->addWidget(m_itemBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    layoutBox->addLayout(buttons);

    m_mainBar->setVisible(layout == kFull);
    m_itemBar->setVisible(layout != kFull);
    if (layout == kItemLoading) {
        m_title->setText(tr("Please wait while loading item...."));
        m_itemBar->setRange(0, 0);  // busy until the loader reports counts
    }
}

QString CProgressControlDlg::Title() const { return m_title->text(); }
QString CProgressControlDlg::Line2() const { return m_line2->text(); }
QString CProgressControlDlg::Line3() const { return m_line3->text(); }
int CProgressControlDlg::MainBarValue() const { return m_mainBar->value(); }
int CProgressControlDlg::ItemBarValue() const { return m_itemBar->value(); }

QString CProgressControlDlg::SubjectText(const QString& title)
{
    if (title.isEmpty()) return tr("unknown");
    // Cut by code points so a surrogate pair is never split.
    const QList<uint> codePoints = title.toUcs4();
    if (codePoints.size() <= 70) return title;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 70);
}

QString CProgressControlDlg::KbText(const ProgressInfo& info)
{
    return tr("Processed %1 of %2 KB").arg(info.nextProgressMark / 1024).arg(info.fileSize / 1024);
}

void CProgressControlDlg::OnNewPhase(const ProgressInfo& info)
{
    m_nPhase = info.phase;
    const QString path = QString::fromStdString(info.olmPath);
    switch (info.phase) {
        case kPhaseScan:
            m_title->setText(tr("Processing file step 1 of 3...."));
            m_line2->setText(path);
            m_line3->setText(KbText(info));
            break;
        case kPhaseTree:
            m_title->setText(tr("Processing tree Step 2 of 3...."));
            m_line2->setText(path);
            m_line3->clear();
            break;
        case kPhaseHeaders:
            m_title->setText(tr("Processing headers Step 3 of 3...."));
            m_line2->setText(path);
            m_line3->clear();
            break;
        default: break;
    }
    // Ranges are ints; larger totals are scaled into them by CountStep.
    const int range = int(std::min<std::uint64_t>(info.totalSteps, 1000000));
    for (QProgressBar* bar : {m_mainBar, m_itemBar}) {
        bar->setRange(0, std::max(range, 1));
        bar->setValue(0);
    }
    m_nStepCounter = 0;
}

void CProgressControlDlg::CountStep(QProgressBar* bar, std::uint64_t total)
{
    if (total != 0 && m_nStepCounter >= total) {
        m_nStepCounter = 0;
        bar->setValue(bar->maximum());
        return;
    }
    ++m_nStepCounter;
    bar->setValue(int(std::min<std::uint64_t>(m_nStepCounter, std::uint64_t(bar->maximum()))));
}

void CProgressControlDlg::OnStep(const ProgressInfo& info) { OnSteps(info, 1); }

void CProgressControlDlg::OnSteps(const ProgressInfo& info, qulonglong count)
{
    m_nPhase = info.phase;
    switch (info.phase) {
        case kPhaseScan:
        case kPhaseTree:
        case kPhaseHeaders:
            for (qulonglong i = 0; i < count; ++i) CountStep(m_mainBar, info.totalSteps);
            if (info.phase == kPhaseScan) m_line3->setText(KbText(info));
            break;
        case kPhaseItemLoading: {
            m_mainBar->hide();
            m_itemBar->show();
            m_itemBar->setRange(0, std::max(info.itemCount, 1));
            for (qulonglong i = 0; i < count; ++i) CountStep(m_itemBar, std::uint64_t(std::max(info.itemCount, 0)));
            m_title->setText(tr("Please wait while loading item...."));
            m_line2->setText(
                QStringLiteral("%1  %2").arg(tr("Processing Folder:"), QString::fromStdString(info.currentFolderName)));
            m_line3->setText(
                QStringLiteral("%1  %2").arg(tr("Mail Subject:"), SubjectText(QString::fromStdString(info.itemTitle))));
            break;
        }
        default:  // saving: the bar runs round in cycles of 500 steps
            m_nStepCounter = (m_nStepCounter + count) % 500;
            m_mainBar->setRange(0, 500);
            m_mainBar->setValue(int(m_nStepCounter));
            m_title->clear();
            m_line2->setText(QStringLiteral("%1  %2  %3  %4")
                                 .arg(tr("Mailbox Name:"), QString::fromStdString(info.mailboxName),
                                      tr("Processing Folder:"), QString::fromStdString(info.currentFolderName)));
            m_line3->setText(
                QStringLiteral("%1  %2").arg(tr("Mail Subject:"), SubjectText(QString::fromStdString(info.itemTitle))));
            break;
    }
}

void CProgressControlDlg::OnItemLoading(const ProgressInfo& info)
{
    m_nPhase = info.phase;
    m_title->setText(tr("Please wait while loading items...."));
    m_mainBar->setRange(0, std::max(info.itemCount, 1));
    m_itemBar->setRange(0, std::max(info.itemCount, 1));
    CountStep(m_mainBar->isVisible() ? m_mainBar : m_itemBar, std::uint64_t(std::max(info.itemCount, 0)));
}

void CProgressControlDlg::OnStop()
{
    if (m_bJobEnded || m_stopQuestion) return;
    m_stop->setEnabled(false);
    // The question runs its own event loop, in which the job may end and this dialog be closed and
    // deleted: the question is a heap object the job's end closes, and nothing of this dialog is
    // touched once it is gone.
    QPointer<CProgressControlDlg> self(this);
    auto* question = new CStartStopDlg(
        this, tr("Stop Process"), tr("The process can't be resumed from current stage.\n\nDo you want to stop it?"),
        kIconQuestion, false);
    m_stopQuestion = question;
    QPointer<CStartStopDlg> guard(question);
    question->exec();
    const int answer = guard ? guard->Answer() : kAnswerNo;
    delete guard.data();
    if (!self) return;
    m_stopQuestion = nullptr;
    if (m_bJobEnded) return;  // answered after the job ended: a later job must not start stopped
    if (answer == kAnswerYes)
        m_bStop = true;
    else
        m_stop->setEnabled(true);
}

void CProgressControlDlg::JobEnded()
{
    m_bJobEnded = true;
    m_stop->setEnabled(false);
    if (m_stopQuestion) m_stopQuestion->reject();
}

void CProgressControlDlg::closeEvent(QCloseEvent* event)
{
    // Only the job closes this dialog (through done()); the title-bar button would leave the job alone.
    event->ignore();
}

void CProgressControlDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) return;  // Escape must not hide the dialog of a running job
    QDialog::keyPressEvent(event);
}

void CProgressControlDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale
