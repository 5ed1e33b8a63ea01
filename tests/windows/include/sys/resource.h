// The Windows test build's stand-in for <sys/resource.h>: Windows has no per-process resource limits, so
// setting one fails (ENOSYS); tests that need one are left out by name (tests/windows/skipped.txt).
#pragma once
#include <cerrno>

typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur;
    rlim_t rlim_max;
};
#define RLIMIT_FSIZE 1
#define RLIMIT_AS 9

inline int setrlimit(int, const struct rlimit*)
{
    errno = ENOSYS;
    return -1;
}

inline int getrlimit(int, struct rlimit*)
{
    errno = ENOSYS;
    return -1;
}
