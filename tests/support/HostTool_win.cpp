#include <windows.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "TestSupport.h"

// Wine starts a Linux program from CreateProcess, but hands back no process handle to wait on, and
// a Linux program cannot write into the named pipes of a Windows one. So the tool runs in a shell
// script that writes its output, its errors and at last its exit code into files of a folder both
// sides see, and this side waits for the exit code's file.

namespace {
// Wine's own export: the Unix path of a Windows file name (also of one that does not exist yet).
QByteArray UnixPath(const QString& path) {
  using TGetUnixFileName = char* (*)(const wchar_t*);
  static const auto get = reinterpret_cast<TGetUnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!get) return path.toUtf8();
  char* unix = get(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
  if (!unix) return path.toUtf8();
  const QByteArray result(unix);
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

QByteArray ShellQuoted(const QByteArray& word) {
  QByteArray quoted = word;
  quoted.replace('\'', "'\\''");
  return '\'' + quoted + '\'';
}

QByteArray ShellQuotedPath(const QString& path) { return ShellQuoted(UnixPath(path)); }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

THostToolRun RunHostTool(const QString& tool, const QStringList& arguments) {
  THostToolRun run;
  QTemporaryDir folder;  // in the prefix's C: drive, which is a Linux folder as well
  if (!folder.isValid()) {
    run.Err = "no temporary folder for the host tool";
    return run;
  }
  const QString out = folder.filePath(QStringLiteral("out")), err = folder.filePath(QStringLiteral("err")),
                exitCode = folder.filePath(QStringLiteral("exit")), script = folder.filePath(QStringLiteral("run.sh"));

  static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
  // Wine hands a Linux program its PATH from the Windows one, which names Windows folders.
  QByteArray text = "PATH=/usr/bin:/bin; export PATH\ncd / || exit 1\ntimeout " +
                    QByteArray::number(kHostToolDeadlineMs / 1000) + ' ' + ShellQuoted(tool.toUtf8());
  for (const QString& a : arguments) text += ' ' + (windowsPath.match(a).hasMatch() ? ShellQuotedPath(a) : ShellQuoted(a.toUtf8()));
  text += " >" + ShellQuotedPath(out) + " 2>" + ShellQuotedPath(err) + "\n";
  // Written under another name and renamed, so that this side never reads half a number.
  text += "echo $? >" + ShellQuotedPath(exitCode + QStringLiteral(".part")) + " && mv " +
          ShellQuotedPath(exitCode + QStringLiteral(".part")) + ' ' + ShellQuotedPath(exitCode) + "\n";
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush()) {
    run.Err = "the host tool's script could not be written";
    return run;
  }
  file.close();

  std::wstring commandLine = L"Z:\\bin\\sh \"" + QString::fromUtf8(UnixPath(script)).toStdWString() + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
    run.Err = "Z:\\bin\\sh could not be started";
    return run;
  }
  // For a Linux program Wine hands back no process handle and a thread handle that is not ours (a
  // stale number, in use by one of this program's threads): only a real pair is closed.
  if (info.hProcess) {
    CloseHandle(info.hProcess);
    if (info.hThread) CloseHandle(info.hThread);
  }

  // The script's own `timeout` ends the tool; this deadline only guards against a shell that died.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(exitCode) && waited.elapsed() < kHostToolDeadlineMs + 30000) QThread::msleep(10);
  if (!QFile::exists(exitCode)) {
    run.Err = "the host tool did not finish";
    return run;
  }
  const int code = ReadAll(exitCode).trimmed().toInt();
  // The shell reports a tool ended by a signal as 128 + the signal, which QProcess calls a crash.
  run.ExitCode = code >= 128 ? -1 : code;
  run.Out = ReadAll(out);
  run.Err = ReadAll(err);
  return run;
}
