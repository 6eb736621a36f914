/*
 * Carries the hidden, system and not-indexed attribute bits from the replaced file over to the new
 * file written beside it, leaving the new file's other attributes as they are.
 */
#include "platform/uFileAttributes.h"

#include <windows.h>

#include <QDir>

namespace {
constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
std::wstring Native(const QString& fileName) { return QDir::toNativeSeparators(fileName).toStdWString(); }
}  // namespace

quint32 KeptFileAttributes(const QString& fileName) {
  const DWORD a = GetFileAttributesW(Native(fileName).c_str());
  // A file that is missing or cannot be read gives 0, which makes the restore do nothing.
  return a == INVALID_FILE_ATTRIBUTES ? 0 : quint32(a & kKept);
}

void RestoreFileAttributes(const QString& fileName, quint32 attributes) {
  if (!attributes) return;
  const std::wstring name = Native(fileName);
  const DWORD now = GetFileAttributesW(name.c_str());
  // The kept bits are cleared before the saved ones are added, so among them only the old file's
  // choice remains.
  if (now != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(name.c_str(), (now & ~kKept) | attributes);
}
