/*
 * Reads the running program's path from the /proc/self/exe symbolic link.
 */
#include "platform/uProgramFile.h"

#include <QFileInfo>

QString ExecutableFile() {
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  return exe.exists() ? exe.symLinkTarget() : QString();
}
