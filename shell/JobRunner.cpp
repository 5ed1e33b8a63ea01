// Worker thread and the queued forwarding of its events.
#include "shell/JobRunner.h"

#include <QMetaObject>

namespace korvale {

QtJobEvents::QtJobEvents(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<korvale::ProgressInfo>();
    qRegisterMetaType<korvale::RecoveredOlmHeaderData>();
}

JobRunner::JobRunner(QObject* parent) : QObject(parent)
{
}

JobRunner::~JobRunner()
{
    // A worker still running here would use state that is being destroyed; wait for it.
    if (m_thread.joinable())
        m_thread.join();
}

bool JobRunner::Start(int mode, std::function<void(JobEvents&)> job)
{
    if (m_nRunningMode != 0)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_nRunningMode = mode;
    m_thread = std::thread([this, mode, job = std::move(job)] {
        try {
            job(m_events);
        } catch (...) {
            // A job reports its own failures; anything escaping still ends the job normally so the
            // user-interface thread is never left behind the progress dialog.
        }
        // Queued after every signal the job emitted, so the UI sees them first.
        QMetaObject::invokeMethod(
            this,
            [this, mode] {
                if (m_thread.joinable())
                    m_thread.join();
                m_nRunningMode = 0;
                emit finished(mode);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void JobRunner::Abandon()
{
    if (m_thread.joinable())
        m_thread.detach();
}

}  // namespace korvale
