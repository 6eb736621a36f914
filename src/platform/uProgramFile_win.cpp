/*
 * Gets the running program's path from Windows, growing the buffer while the returned path fills
 * it.
 */
#include "platform/uProgramFile.h"

#include <windows.h>

#include <vector>

QString ExecutableFile() {
  std::vector<wchar_t> buf(MAX_PATH);
  while (buf.size() <= 65536) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return QString();
    // A result shorter than the buffer is complete.
    if (n < buf.size()) return QString::fromWCharArray(buf.data(), int(n));
    buf.resize(buf.size() * 2);  // a long path was cut
  }
  return QString();
}
