// CProgressThread's stand-in: runs one job at a time on a std::thread and forwards the job's events to
// the user-interface thread.
#pragma once

#include "archive/FolderRecords.h"
#include "archive/JobEvents.h"

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(korvale::ProgressInfo)
Q_DECLARE_METATYPE(korvale::RecoveredOlmHeaderData)

namespace korvale {

// Job modes.
enum JobMode : int { kJobScan = 1, kJobSave = 3, kJobFolderLoad = 4, kJobItemPreview = 5, kJobReadingPane = 6 };

// The JobEvents a worker calls. The calls are queued in order and handed to the receiver's thread in
// batches: at most one delivery is waiting in the event queue at any time, consecutive progress steps
// become one step with a count, and consecutive mail rows one batch of rows. A folder of 150,000 mails
// thus costs the user-interface thread a few deliveries instead of 300,000 queued events it would work
// through long after the job ended (with the Stop confirmation open on top of them).
class QtJobEvents : public QObject, public JobEvents {
    Q_OBJECT
public:
    explicit QtJobEvents(QObject* parent = nullptr);

    void OnNewPhase(const ProgressInfo& info) override;
    void OnStep(const ProgressInfo& info) override;
    void OnItemLoading(const ProgressInfo& info) override;
    void OnScanOutcome(ScanOutcome outcome) override;
    void OnSaveFinished() override;
    void OnMailRow(std::size_t index, const RecoveredOlmHeaderData& row) override;
    void OnSelectFirstNode() override;
    void OnItemCountText(int itemCount) override;
    void OnKindLoaded(int message, int folderKind) override;
    void OnItemCount(int count) override;
    void OnItemsCleared() override;
    void OnSelectFirstMailRow() override;
    void OnRefreshAfterScan(int wParam) override;
    void OnEntrySkipped(const std::string& text) override;

    // Delivers everything queued so far (on the receiver's thread; also run by the queued delivery).
    void Deliver();
    // Number of deliveries that reached the receiver's thread (tests watch the batching).
    int DeliveryCount() const { return m_nDeliveries; }

signals:
    void newPhase(const korvale::ProgressInfo& info);
    // `count` steps were taken; `info` is the state at the last of them.
    void steps(const korvale::ProgressInfo& info, qulonglong count);
    void itemLoading(const korvale::ProgressInfo& info);
    void scanOutcome(int outcome);
    void saveFinished();
    void mailRows(const std::vector<korvale::RecoveredOlmHeaderData>& rows);
    void selectFirstNode();
    void itemCountText(int itemCount);
    void kindLoaded(int message, int folderKind);
    void itemCount(int count);
    void itemsCleared();
    void selectFirstMailRow();
    void refreshAfterScan(int wParam);
    void entrySkipped(const QString& text);

private:
    enum class Kind {
        NewPhase,
        Steps,
        ItemLoading,
        ScanOutcome,
        SaveFinished,
        MailRows,
        SelectFirstNode,
        ItemCountText,
        KindLoaded,
        ItemCount,
        ItemsCleared,
        SelectFirstMailRow,
        RefreshAfterScan,
        EntrySkipped
    };
    struct Pending {
        explicit Pending(Kind k, ProgressInfo i = {}) : kind(k), info(std::move(i)) {}
        Kind kind;
        ProgressInfo info;
        std::uint64_t count = 0;
        int a = 0;
        int b = 0;
        std::vector<RecoveredOlmHeaderData> rows;
        std::string text;
    };
    void Push(Pending&& event);
    void PushSimple(Kind kind, int a = 0, int b = 0);

    std::mutex m_mutex;
    std::deque<Pending> m_queue;
    // Where consecutive steps and rows are merged: the last entry of that kind, as long as only steps
    // and rows came after it (their relative order does not matter to anyone).
    std::ptrdiff_t m_nLastSteps = -1;
    std::ptrdiff_t m_nLastRows = -1;
    bool m_bDeliveryPosted = false;
    int m_nDeliveries = 0;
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
