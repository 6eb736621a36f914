#include "platform/uConsole.h"

#include <windows.h>

#include <cstdio>

namespace {
bool Usable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
}  // namespace

void UseParentConsole() {
  const bool out = Usable(STD_OUTPUT_HANDLE), err = Usable(STD_ERROR_HANDLE);
  if (!(out && err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    // Redirected handles stay as they are; only the missing ones go to the console.
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode))
    SetConsoleOutputCP(CP_UTF8);
}
