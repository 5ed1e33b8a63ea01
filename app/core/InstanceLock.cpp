// InstanceMutex over CreateMutexW.
#include "app/core/InstanceLock.h"

#ifdef _WIN32
#include "app/core/WideText.h"

namespace korvale {

bool InstanceMutex::Acquire()
{
    if (m_hMutex) return true;
    HANDLE mutex = CreateMutexW(nullptr, TRUE, WideOfUtf8(m_strName).c_str());
    if (!mutex) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    m_hMutex = mutex;
    return true;
}

void InstanceMutex::Release()
{
    if (!m_hMutex) return;
    ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
    m_hMutex = nullptr;
}

}  // namespace korvale
#endif
