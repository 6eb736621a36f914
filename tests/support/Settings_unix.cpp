/*
 * Writes, blocks and unblocks the file that the program's native QSettings uses on Linux.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include "TestSupport.h"

void WriteSettingsByHand(const QByteArray& iniLines) {
  const QString fileName =
      QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KALNO"), QStringLiteral("Mahnbescheid"))
          .fileName();
  // The folder is made first because the open fails without it; the open then truncates any
  // earlier content.
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(iniLines) != iniLines.size())
    ADD_FAILURE() << "cannot write " << fileName.toStdString();
}

void BlockSettingsWrites() {
  // Putting a plain file at the folder's path makes every write inside it fail.
  QDir(TestSettingsFolder()).removeRecursively();
  QFile blocker(TestSettingsFolder());
  if (!blocker.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot block " << TestSettingsFolder().toStdString();
}

void UnblockSettingsWrites() { QFile::remove(TestSettingsFolder()); }
