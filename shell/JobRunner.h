// CProgressThread's stand-in: runs one job at a time on a std::thread and forwards the job's events to
// the user-interface thread as queued Qt signals.
#pragma once

#include "archive/FolderRecords.h"
#include "archive/JobEvents.h"

#include <QObject>
#include <functional>
#include <thread>

Q_DECLARE_METATYPE(korvale::ProgressInfo)
Q_DECLARE_METATYPE(korvale::RecoveredOlmHeaderData)

namespace korvale {

// Job modes.
enum JobMode : int { kJobScan = 1, kJobSave = 3, kJobFolderLoad = 4, kJobItemPreview = 5, kJobReadingPane = 6 };

// The JobEvents a worker calls; every call becomes a signal delivered on the receiver's thread.
class QtJobEvents : public QObject, public JobEvents {
    Q_OBJECT
public:
    explicit QtJobEvents(QObject* parent = nullptr);

    void OnNewPhase(const ProgressInfo& info) override { emit newPhase(info); }
    void OnStep(const ProgressInfo& info) override { emit step(info); }
    void OnItemLoading(const ProgressInfo& info) override { emit itemLoading(info); }
    void OnScanOutcome(ScanOutcome outcome) override { emit scanOutcome(int(outcome)); }
    void OnSaveFinished() override { emit saveFinished(); }
    void OnMailRow(std::size_t index, const RecoveredOlmHeaderData& row) override { emit mailRow(qulonglong(index), row); }
    void OnSelectFirstNode() override { emit selectFirstNode(); }
    void OnItemCountText(int itemCount) override { emit itemCountText(itemCount); }
    void OnKindLoaded(int message, int folderKind) override { emit kindLoaded(message, folderKind); }
    void OnItemCount(int count) override { emit itemCount(count); }
    void OnItemsCleared() override { emit itemsCleared(); }
    void OnSelectFirstMailRow() override { emit selectFirstMailRow(); }
    void OnRefreshAfterScan(int wParam) override { emit refreshAfterScan(wParam); }
    void OnEntrySkipped(const std::string& text) override { emit entrySkipped(QString::fromStdString(text)); }

signals:
    void newPhase(const korvale::ProgressInfo& info);
    void step(const korvale::ProgressInfo& info);
    void itemLoading(const korvale::ProgressInfo& info);
    void scanOutcome(int outcome);
    void saveFinished();
    void mailRow(qulonglong index, const korvale::RecoveredOlmHeaderData& row);
    void selectFirstNode();
    void itemCountText(int itemCount);
    void kindLoaded(int message, int folderKind);
    void itemCount(int count);
    void itemsCleared();
    void selectFirstMailRow();
    void refreshAfterScan(int wParam);
    void entrySkipped(const QString& text);
};

// One worker at a time. `finished(mode)` arrives on the UI thread after every event the job raised.
class JobRunner : public QObject {
    Q_OBJECT
public:
    explicit JobRunner(QObject* parent = nullptr);
    ~JobRunner() override;

    // False (and nothing started) while another job runs.
    bool Start(int mode, std::function<void(JobEvents&)> job);
    bool IsRunning() const { return m_nRunningMode != 0; }
    int RunningMode() const { return m_nRunningMode; }
    QtJobEvents& Events() { return m_events; }
    // Lets a running worker go on alone (the process is about to end without waiting for it).
    void Abandon();

signals:
    void finished(int mode);

private:
    QtJobEvents m_events;
    std::thread m_thread;
    int m_nRunningMode = 0;
};

}  // namespace korvale
