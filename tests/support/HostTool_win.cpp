#include <windows.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "TestSupport.h"

namespace {
// Wine's own export: the Unix path of a Windows file name (also of one that does not exist yet).
QString UnixPath(const QString& path) {
  using TGetUnixFileName = char* (*)(const wchar_t*);
  static const auto get = reinterpret_cast<TGetUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!get) return path;
  char* unix = get(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
  if (!unix) return path;
  const QString result = QString::fromUtf8(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}
}  // namespace

void StartHostTool(QProcess& process, const QString& tool, const QStringList& arguments) {
  static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
  QStringList args;
  for (const QString& a : arguments) args << (windowsPath.match(a).hasMatch() ? UnixPath(a) : a);
  process.start(QStringLiteral("Z:/usr/bin/") + tool, args);
}
