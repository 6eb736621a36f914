/*
 * Searches top-level windows of any class by exact caption through FindWindowW.
 */
#include <windows.h>

#include "platform/uShell.h"

bool FindTopLevelWindow(const QString& caption) {
  return FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(caption.utf16())) != nullptr;
}
