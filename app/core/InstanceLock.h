// The mark of a running instance on Windows: the named mutex "Korvale Converter for OLM", held for the
// life of this object. (Elsewhere the desktop program uses a lock file instead.)
#pragma once

#ifdef _WIN32
#include <string>

namespace korvale {

inline constexpr const char* kInstanceMutexName = "Korvale Converter for OLM";

class InstanceMutex {
public:
    explicit InstanceMutex(const std::string& name = kInstanceMutexName) : m_strName(name) {}
    ~InstanceMutex() { Release(); }
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // Creates the mutex, initially owned. False when it already existed (another instance runs) or cannot be
    // created; the handle is not kept then.
    bool Acquire();
    // Lets a new instance start (the restart after a component download does this before it ends).
    void Release();

private:
    std::string m_strName;
    void* m_hMutex = nullptr;  // HANDLE
};

}  // namespace korvale
#endif
