// Worker thread and the batched forwarding of its events.
#include "shell/JobRunner.h"

#include <QMetaObject>

namespace korvale {

QtJobEvents::QtJobEvents(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<korvale::ProgressInfo>();
    qRegisterMetaType<korvale::RecoveredOlmHeaderData>();
}

void QtJobEvents::Push(Pending&& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto last = [this](std::ptrdiff_t at) -> Pending* {
        return at >= 0 && at < std::ptrdiff_t(m_queue.size()) ? &m_queue[std::size_t(at)] : nullptr;
    };
    if (event.kind == Kind::Steps) {
        if (Pending* p = last(m_nLastSteps)) {
            p->info = std::move(event.info);
            p->count += event.count;
            return;  // a delivery is already posted for the queued entry
        }
        m_nLastSteps = std::ptrdiff_t(m_queue.size());
    } else if (event.kind == Kind::MailRows) {
        if (Pending* p = last(m_nLastRows)) {
            p->rows.insert(p->rows.end(), std::make_move_iterator(event.rows.begin()),
                           std::make_move_iterator(event.rows.end()));
            return;
        }
        m_nLastRows = std::ptrdiff_t(m_queue.size());
    } else {
        m_nLastSteps = m_nLastRows = -1;
    }
    m_queue.push_back(std::move(event));
    if (!m_bDeliveryPosted) {
        m_bDeliveryPosted = true;
        QMetaObject::invokeMethod(this, &QtJobEvents::Deliver, Qt::QueuedConnection);
    }
}

void QtJobEvents::PushSimple(Kind kind, int a, int b)
{
    Pending p(kind);
    p.a = a;
    p.b = b;
    Push(std::move(p));
}

void QtJobEvents::OnNewPhase(const ProgressInfo& info) { Push(Pending(Kind::NewPhase, info)); }
void QtJobEvents::OnItemLoading(const ProgressInfo& info) { Push(Pending(Kind::ItemLoading, info)); }

void QtJobEvents::OnStep(const ProgressInfo& info)
{
    Pending p(Kind::Steps, info);
    p.count = 1;
    Push(std::move(p));
}

void QtJobEvents::OnMailRow(std::size_t, const RecoveredOlmHeaderData& row)
{
    Pending p(Kind::MailRows);
    p.rows.push_back(row);
    Push(std::move(p));
}

void QtJobEvents::OnEntrySkipped(const std::string& text)
{
    Pending p(Kind::EntrySkipped);
    p.text = text;
    Push(std::move(p));
}

void QtJobEvents::OnScanOutcome(ScanOutcome outcome) { PushSimple(Kind::ScanOutcome, int(outcome)); }
void QtJobEvents::OnSaveFinished() { PushSimple(Kind::SaveFinished); }
void QtJobEvents::OnSelectFirstNode() { PushSimple(Kind::SelectFirstNode); }
void QtJobEvents::OnItemCountText(int itemCount) { PushSimple(Kind::ItemCountText, itemCount); }
void QtJobEvents::OnKindLoaded(int message, int folderKind) { PushSimple(Kind::KindLoaded, message, folderKind); }
void QtJobEvents::OnItemCount(int count) { PushSimple(Kind::ItemCount, count); }
void QtJobEvents::OnItemsCleared() { PushSimple(Kind::ItemsCleared); }
void QtJobEvents::OnSelectFirstMailRow() { PushSimple(Kind::SelectFirstMailRow); }
void QtJobEvents::OnRefreshAfterScan(int wParam) { PushSimple(Kind::RefreshAfterScan, wParam); }

void QtJobEvents::Deliver()
{
    std::deque<Pending> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        batch.swap(m_queue);
        m_nLastSteps = m_nLastRows = -1;
        m_bDeliveryPosted = false;
    }
    if (batch.empty()) return;
    ++m_nDeliveries;
    for (const Pending& e : batch) {
        switch (e.kind) {
            case Kind::NewPhase: emit newPhase(e.info); break;
            case Kind::Steps: emit steps(e.info, qulonglong(e.count)); break;
            case Kind::ItemLoading: emit itemLoading(e.info); break;
            case Kind::ScanOutcome: emit scanOutcome(e.a); break;
            case Kind::SaveFinished: emit saveFinished(); break;
            case Kind::MailRows: emit mailRows(e.rows); break;
            case Kind::SelectFirstNode: emit selectFirstNode(); break;
            case Kind::ItemCountText: emit itemCountText(e.a); break;
            case Kind::KindLoaded: emit kindLoaded(e.a, e.b); break;
            case Kind::ItemCount: emit itemCount(e.a); break;
            case Kind::ItemsCleared: emit itemsCleared(); break;
            case Kind::SelectFirstMailRow: emit selectFirstMailRow(); break;
            case Kind::RefreshAfterScan: emit refreshAfterScan(e.a); break;
            case Kind::EntrySkipped: emit entrySkipped(QString::fromStdString(e.text)); break;
        }
    }
}

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

JobRunner::~JobRunner()
{
    // A worker still running here would use state that is being destroyed; wait for it.
    if (m_thread.joinable()) m_thread.join();
}

bool JobRunner::Start(int mode, std::function<void(JobEvents&)> job)
{
    if (m_nRunningMode != 0) return false;
    if (m_thread.joinable()) m_thread.join();
    m_nRunningMode = mode;
    m_thread = std::thread([this, mode, job = std::move(job)] {
        try {
            job(m_events);
        } catch (...) {
            // A job reports its own failures; anything escaping still ends the job normally so the
            // user-interface thread is never left behind the progress dialog.
        }
        // Queued after the job's last delivery, so the UI sees every event first.
        QMetaObject::invokeMethod(
            this,
            [this, mode] {
                m_events.Deliver();
                if (m_thread.joinable()) m_thread.join();
                m_nRunningMode = 0;
                emit finished(mode);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void JobRunner::Abandon()
{
    if (m_thread.joinable()) m_thread.detach();
}

}  // namespace korvale
