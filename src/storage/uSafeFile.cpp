#include "storage/uSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/uFileAttributes.h"
#include "platform/uSystemErrors.h"

namespace {
TFileWriter& InjectedWriter() {
  static TFileWriter writer;
  return writer;
}
TSaveProgressHook& ProgressHook() {
  static TSaveProgressHook hook;
  return hook;
}

constexpr qint64 kPiece = 64 * 1024;
}  // namespace

QString OpenFailureReason(const QString& fileName, int error, const QString& qtText) {
  const QFileInfo file(fileName);
  const QFileInfo folder(file.absolutePath());
  if (file.isDir()) return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
  if (!folder.exists()) return QStringLiteral("Der Ordner %1 existiert nicht.").arg(QDir::toNativeSeparators(folder.filePath()));
  if (file.exists() && !file.isWritable()) return QStringLiteral("Die Datei ist schreibgeschützt.");
  if (!folder.isWritable())
    return QStringLiteral("In den Ordner %1 darf nicht geschrieben werden.").arg(QDir::toNativeSeparators(folder.filePath()));
  return SystemErrorText(error, qtText);
}

QString SystemErrorText(int error, const QString& fallback) {
  const QString text = SystemErrorGermanText(error);
  if (!text.isEmpty()) return text;
  if (fallback.isEmpty()) return QStringLiteral("Unbekannter Fehler.");
  return QStringLiteral("Systemmeldung: %1").arg(fallback);
}

void SetFileWriterForTesting(TFileWriter writer) { InjectedWriter() = std::move(writer); }
void SetSaveProgressHookForTesting(TSaveProgressHook hook) { ProgressHook() = std::move(hook); }

bool WriteFileSafely(const QString& fileName, const QByteArray& data, QString* reason) {
  QString dummy;
  if (!reason) reason = &dummy;
  if (InjectedWriter()) return InjectedWriter()(fileName, data, reason);

  if (QFileInfo(fileName).isDir()) {
    *reason = QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    return false;
  }
  const quint32 attributes = KeptFileAttributes(fileName);
  QSaveFile file(fileName);
  ClearSystemError();
  if (!file.open(QIODevice::WriteOnly)) {
    *reason = OpenFailureReason(fileName, LastSystemError(), file.errorString());
    return false;
  }
  // Written in pieces so that a progress hook can watch; the device's buffer is skipped by
  // flushing each piece, so a full disk shows at the piece that does not fit.
  const qint64 total = data.size();
  qint64 written = 0;
  while (written < total) {
    const qint64 n = qMin(kPiece, total - written);
    ClearSystemError();
    if (file.write(data.constData() + written, n) != n || !file.flush()) {
      *reason = SystemErrorText(LastSystemError(), file.errorString());
      file.cancelWriting();
      return false;
    }
    written += n;
    if (ProgressHook()) ProgressHook()(written, total);
  }
  ClearSystemError();
  if (!file.flush()) {
    *reason = SystemErrorText(LastSystemError(), file.errorString());
    file.cancelWriting();
    return false;
  }
  // On the disk before it replaces the old file, so a power cut leaves one or the other.
  if (!FlushToDisk(file)) {
    *reason = SystemErrorText(LastSystemError(), file.errorString());
    file.cancelWriting();
    return false;
  }
  ClearSystemError();
  if (!file.commit()) {
    *reason = SystemErrorText(LastSystemError(), file.errorString());
    return false;
  }
  RestoreFileAttributes(fileName, attributes);
  return true;
}

bool ReadFileLimited(const QString& fileName, qint64 maxSize, QByteArray* data, bool* exists, QString* reason) {
  data->clear();
  const QFileInfo info(fileName);
  *exists = info.exists();
  if (!*exists) {
    // A dangling link names a file that cannot be read, not a new document.
    if (info.isSymLink()) {
      *exists = true;
      *reason = QStringLiteral("Die Verknüpfung zeigt auf keine Datei.");
      return false;
    }
    return true;
  }
  if (info.isDir()) {
    *reason = QStringLiteral("Unter diesem Namen gibt es einen Ordner, keine Datei.");
    return false;
  }
  // A pipe or a device would block or never end.
  if (!info.isFile()) {
    *reason = QStringLiteral("Das ist keine gewöhnliche Datei.");
    return false;
  }
  QFile f(fileName);
  ClearSystemError();
  if (!f.open(QIODevice::ReadOnly)) {
    *reason = SystemErrorText(LastSystemError(), f.errorString());
    return false;
  }
  if (f.size() > maxSize) {
    *reason = QStringLiteral("Die Datei ist mit %1 MB zu groß für einen Mahnbescheid.").arg(f.size() / (1024 * 1024));
    return false;
  }
  // read() up to one byte past the limit: a device that reports no size (a pipe) is limited too.
  ClearSystemError();
  *data = f.read(maxSize + 1);
  if (f.error() != QFileDevice::NoError) {
    *reason = SystemErrorText(LastSystemError(), f.errorString());
    data->clear();
    return false;
  }
  if (data->size() > maxSize) {
    *reason = QStringLiteral("Die Datei ist zu groß für einen Mahnbescheid.");
    data->clear();
    return false;
  }
  return true;
}
