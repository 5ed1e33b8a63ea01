# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix).
# The posix-threads compilers give std::thread and std::mutex; the win32-threads ones do not.
# Programs are linked statically against the compiler's run-time libraries, so an .exe runs
# without libstdc++/libgcc/libwinpthread DLLs beside it (zlib is linked statically too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVALE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVALE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVALE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVALE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVALE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks only at the target's .pc files (zlib's; GMime, cairo and pango have none here).
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KORVALE_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Prefer the static zlib, so the programs need no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and olmconv.exe run under Wine where a build step or CTest needs them.
find_program(KORVALE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KORVALE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVALE_WINE})
endif()
