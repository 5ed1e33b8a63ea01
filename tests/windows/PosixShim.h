// Included first into every test program of the Windows build: the few POSIX calls the tests use to set
// the environment (TZ) and to read a child's output, over their Windows C library forms. Tests that need
// more of POSIX (fork, waitpid, rlimits) are left out of that build (tests/windows/skipped.txt).
#pragma once
#ifdef _WIN32
#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (!overwrite && std::getenv(name)) return 0;
    const int rc = _putenv_s(name, value);
    _tzset();
    return rc;
}

inline int unsetenv(const char* name)
{
    const int rc = _putenv_s(name, "");
    _tzset();
    return rc;
}

inline void tzset() { _tzset(); }
inline FILE* popen(const char* command, const char* mode) { return _popen(command, mode); }
inline int pclose(FILE* pipe) { return _pclose(pipe); }
#endif
