#include <windows.h>

#include "TestSupport.h"

namespace {
QString WindowText(HWND hwnd) {
  wchar_t text[512];
  const int n = GetWindowTextW(hwnd, text, 512);
  return QString::fromWCharArray(text, n);
}

// A visible dialog box of the system's dialog class, made by this thread (the modal call runs
// the system's own message loop on it).
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM found) {
  wchar_t cls[64];
  if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 64) && wcscmp(cls, L"#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CollectCaption(HWND hwnd, LPARAM out) {
  if (IsWindowVisible(hwnd)) *reinterpret_cast<QStringList*>(out) << WindowText(hwnd);
  return TRUE;
}
}  // namespace

bool ReadAndCancelSystemDialog(TSystemDialog* dialog) {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
  if (!found) return false;
  dialog->Title = WindowText(found);
  dialog->Captions.clear();
  EnumChildWindows(found, CollectCaption, reinterpret_cast<LPARAM>(&dialog->Captions));
  PostMessageW(found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  return true;
}
