// The Windows test build's stand-in for <sys/wait.h>: its macros and calls come from PosixShim.h.
#pragma once
