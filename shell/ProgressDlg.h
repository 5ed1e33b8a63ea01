// CProgressControlDlg: the modal progress dialog of every job (phases, texts, two bars, Stop).
#pragma once

#include "archive/JobEvents.h"

#include <QDialog>
#include <QPointer>
#include <atomic>

class QLabel;
class QDialog;
class QProgressBar;
class QPushButton;

namespace korvale {

class CProgressControlDlg : public QDialog {
    Q_OBJECT
public:
    enum Layout { kFull, kCompact, kItemLoading };
    CProgressControlDlg(QWidget* parent, std::atomic<bool>& stopFlag, Layout layout);

    QString Title() const;
    QString Line2() const;
    QString Line3() const;
    int MainBarValue() const;
    int ItemBarValue() const;

    // The subject line: the first 70 characters, "unknown" when empty.
    static QString SubjectText(const QString& title);

public slots:
    void OnNewPhase(const korvale::ProgressInfo& info);  // 1037
    void OnStep(const korvale::ProgressInfo& info);      // 1036
    // `count` steps at once (the worker's steps arrive in batches); the texts follow the last one.
    void OnSteps(const korvale::ProgressInfo& info, qulonglong count);
    void OnItemLoading(const korvale::ProgressInfo& info);  // 1038
    // Stop buttons: ask, and raise the stop flag on Yes.
    void OnStop();
    // The job has ended: a Stop confirmation still open is closed unanswered (there is nothing left to
    // stop) and the stop flag stays as it is.
    void JobEnded();
    bool StopQuestionOpen() const { return m_stopQuestion != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CountStep(QProgressBar* bar, std::uint64_t total);
    static QString KbText(const ProgressInfo& info);

    std::atomic<bool>& m_bStop;
    QLabel* m_title = nullptr;
    QLabel* m_line2 = nullptr;
    QLabel* m_line3 = nullptr;
    QProgressBar* m_mainBar = nullptr;
    QProgressBar* m_itemBar = nullptr;
    QPushButton* m_stop = nullptr;
    std::uint64_t m_nStepCounter = 0;
    int m_nPhase = 0;
    bool m_bJobEnded = false;
    QPointer<QDialog> m_stopQuestion;  // the open Stop confirmation
};

}  // namespace korvale
