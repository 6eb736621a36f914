#include "storage/uProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/uProgramFile.h"

namespace {
QString& Override() {
  static QString folder;
  return folder;
}

QString WithSlash(QString s) {
  if (!s.endsWith(QLatin1Char('/'))) s += QLatin1Char('/');
  return s;
}
}  // namespace

QString ProgramFolder() {
  if (!Override().isEmpty()) return WithSlash(Override());
  if (QCoreApplication::instance()) return WithSlash(QCoreApplication::applicationDirPath());
  // The working directory is a last resort only: a program started by a double-click on a
  // document works in the document's folder.
  const QString exe = ExecutableFile();
  if (!exe.isEmpty()) return WithSlash(QFileInfo(exe).absolutePath());
  return WithSlash(QDir::currentPath());
}

QString RuntimeFolder() { return ProgramFolder() + QStringLiteral("Mahnbescheid Runtime/"); }

void SetProgramFolderForTesting(const QString& folder) { Override() = folder; }

QString NativeProgramFolder() {
  QString s = QDir::toNativeSeparators(ProgramFolder());
  return s;
}
