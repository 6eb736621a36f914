/*
 * Only the running program reports a version here, the one compiled in; other paths, or calls
 * before the application object exists, give an empty block.
 */
#include "platform/uVersionResource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

#include "uVersion.h"

QByteArray FileVersionBlock(const QString& path) {
  const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  if (self.isEmpty() || QFileInfo(path).canonicalFilePath() != QFileInfo(self).canonicalFilePath()) return {};
  const quint32 upper = (quint32(KALNO_VERSION_MAJOR) << 16) | quint32(KALNO_VERSION_MINOR);
  const quint32 lower = (quint32(KALNO_VERSION_PATCH) << 16) | quint32(KALNO_VERSION_BUILD);
  QByteArray b(16, '\0');
  // The product version repeats the file version in bytes 8 to 15.
  for (int i = 0; i < 2; ++i) {
    qToLittleEndian(upper, b.data() + 8 * i);
    qToLittleEndian(lower, b.data() + 8 * i + 4);
  }
  return b;
}
