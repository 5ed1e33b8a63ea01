// Included first into every test program of the Windows build: the POSIX calls the tests use, over their
// Windows C library forms where Windows has them (environment, pipes to a child's output, exit statuses).
// fork, kill, waitpid and resource limits have no Windows form: they fail here (ENOSYS) so that the files
// that use them compile, and the tests that need them are left out by name (tests/windows/skipped.txt).
#pragma once
#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// popen and pclose: <stdio.h> defines them as macros for _popen and _pclose. Defining them here as well
// would define _popen as calling itself, which the compiler makes an endless loop.
inline char* mkdtemp(char* pattern)
{
    if (_mktemp_s(pattern, std::strlen(pattern) + 1) != 0 || _mkdir(pattern) != 0) return nullptr;
    return pattern;
}
inline int pipe(int fds[2]) { return _pipe(fds, 64 * 1024, _O_BINARY); }

// Exit statuses: system() and _pclose() give the exit code itself, and no process ends by a signal.
#ifndef WIFEXITED
#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)
#define WIFSIGNALED(status) 0
#define WTERMSIG(status) 0
#define WNOHANG 1
#endif
#ifndef SIGKILL
#define SIGKILL 9
#endif
#ifndef SIGXFSZ
#define SIGXFSZ 25
#endif

inline pid_t fork()
{
    errno = ENOSYS;
    return -1;
}

inline pid_t waitpid(pid_t, int*, int)
{
    errno = ENOSYS;
    return -1;
}

inline int kill(pid_t, int)
{
    errno = ENOSYS;
    return -1;
}

// Windows has no numeric user ids: no process runs as root, and files cannot be given to another user.
typedef unsigned int uid_t;
typedef unsigned int gid_t;
inline uid_t geteuid() { return uid_t(-1); }
// Paths come as char or, from std::filesystem::path::c_str(), wchar_t.
template <class Char>
inline int chown(const Char*, uid_t, gid_t)
{
    errno = ENOSYS;
    return -1;
}
template <class Char>
inline int lchown(const Char*, uid_t, gid_t)
{
    errno = ENOSYS;
    return -1;
}

#define _SC_PAGESIZE 30
inline long sysconf(int) { return 4096; }
#endif
