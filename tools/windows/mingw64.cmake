# Cross-compiling for 64-bit Windows with Debian's mingw-w64, posix-threads variant (std::thread and
# std::mutex need it). Used for Qt itself (build-qt.sh) and for the program (`make windows`).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KALNO_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${KALNO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALNO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KALNO_MINGW_TRIPLE}-windres)

# Qt for Windows (and its FreeType) lives in the cache folder build-qt.sh prints; the caller passes
# it as KALNO_QT_WIN_PREFIX (or CMAKE_PREFIX_PATH).
set(CMAKE_FIND_ROOT_PATH /usr/${KALNO_MINGW_TRIPLE})
if(KALNO_QT_WIN_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KALNO_QT_WIN_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${KALNO_QT_WIN_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KALNO_QT_WIN_PREFIX)
