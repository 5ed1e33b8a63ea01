// StopSignal: when the Microsoft 365 client's waits and queued items end. Raised by the component
// itself, or by the save job's stop flag, which can be attached after the sign-in (the desktop
// program signs in from a dialog before the job that may be stopped exists).
#pragma once

#include <atomic>

namespace korvale {

class StopSignal {
public:
    bool Raised() const
    {
        const std::atomic<bool>* external = m_external.load();
        return m_own.load() || (external && external->load());
    }
    void Raise() { m_own = true; }
    void Reset() { m_own = false; }
    // Follows `external` from now on (null: no outside flag).
    void Attach(const std::atomic<bool>* external) { m_external = external; }

private:
    std::atomic<bool> m_own{false};
    std::atomic<const std::atomic<bool>*> m_external{nullptr};
};

}  // namespace korvale
