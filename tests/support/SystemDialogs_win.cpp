#include <windows.h>

#include <dlgs.h>

#include <QDir>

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

// The first visible edit field: the file dialog's name field.
BOOL CALLBACK FindEdit(HWND hwnd, LPARAM found) {
  wchar_t cls[64];
  if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, cls, 64) && _wcsicmp(cls, L"Edit") == 0) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND ShownDialog(TSystemDialog* dialog) {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
  if (!found) return nullptr;
  dialog->Title = WindowText(found);
  dialog->Captions.clear();
  EnumChildWindows(found, CollectCaption, reinterpret_cast<LPARAM>(&dialog->Captions));
  dialog->PageRange.clear();
  // The page range fields of the printer dialog, by their standard ids.
  for (auto [id, name] : {std::pair{edt1, "from="}, std::pair{edt2, "to="}})
    if (HWND field = GetDlgItem(found, id)) dialog->PageRange << QLatin1String(name) + WindowText(field);
  return found;
}

void Press(HWND dialog, int button) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
}
}  // namespace

bool ReadAndCancelSystemDialog(TSystemDialog* dialog) {
  HWND found = ShownDialog(dialog);
  if (!found) return false;
  Press(found, IDCANCEL);
  return true;
}

bool AnswerSystemFileDialog(const QString& fileName, TSystemDialog* dialog) {
  HWND found = ShownDialog(dialog);
  if (!found) return false;
  HWND edit = nullptr;
  EnumChildWindows(found, FindEdit, reinterpret_cast<LPARAM>(&edit));
  if (!edit) {
    Press(found, IDCANCEL);
    return true;
  }
  SetWindowTextW(edit, reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(fileName).utf16()));
  Press(found, IDOK);
  return true;
}
