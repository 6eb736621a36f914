/*
 * Sets and reads the Unix mode bits of test files and folders through Qt's permission calls, and
 * describes them as nine characters in the style of ls.
 */
#include <QFile>

#include "TestSupport.h"

QString SetUnusualFileRights(const QString& fileName) {
  QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  return QStringLiteral("rw-r-----");
}

QString FileRights(const QString& fileName) {
  const QFileDevice::Permissions p = QFile::permissions(fileName);
  const QFileDevice::Permission bits[] = {QFileDevice::ReadOwner, QFileDevice::WriteOwner, QFileDevice::ExeOwner,
                                          QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ExeGroup,
                                          QFileDevice::ReadOther, QFileDevice::WriteOther, QFileDevice::ExeOther};
  QString out;
  // Each bit takes the letter of its place in its triple: i = 4 is WriteGroup and gives 'w' when
  // set, '-' when not.
  for (int i = 0; i < 9; ++i) out += (p & bits[i]) ? QLatin1Char("rwx"[i % 3]) : QLatin1Char('-');
  return out;
}

bool CloseFolderToWrites(const QString& folder) {
  return QFile::setPermissions(folder, QFileDevice::Permissions(0x5555));
}

void OpenFolderToWrites(const QString& folder) {
  // Leaves the folder rwx for the owner only, not the mode it had before it was closed.
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
