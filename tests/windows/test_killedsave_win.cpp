// A save killed at any point, the Windows way: a child process writes the document and is ended
// with TerminateProcess (QProcess::kill) after a random delay, again and again, each time writing
// the other of two versions. Whenever it dies, the file must be byte for byte one of the two.
// The child is this test program itself, started with KALNO_SAVE_CHILD naming what to write.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "../reliability/KilledSaveRounds.h"
#include "TestSupport.h"
#include "storage/uSafeFile.h"

namespace {
constexpr int kRounds = 60;

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two versions of different lengths, some 200 KB, so that the save writes several pieces.
QByteArray Version(int v) { return QByteArray(v == 0 ? 200000 : 260000, v == 0 ? 'a' : 'b'); }

// Starts the child that writes `source` to `target`; returns when it is about to write.
bool StartChild(QProcess& child, const QString& source, const QString& target) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KALNO_SAVE_CHILD"), source + QLatin1Char('|') + target);
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledSaveWin.*")});
  if (!child.waitForStarted(30000)) return false;
  while (!child.readAllStandardOutput().contains("ready"))
    if (!child.waitForReadyRead(30000)) return false;
  return true;
}
}  // namespace

TEST(KilledSaveWin, TheDocumentIsAlwaysTheOldOrTheNewVersion) {
  const QString job = qEnvironmentVariable("KALNO_SAVE_CHILD");
  if (!job.isEmpty()) {  // the child: one save, then gone
    const QStringList parts = job.split(QLatin1Char('|'));
    const QByteArray bytes = ReadAll(parts[0]);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    std::_Exit(WriteFileSafely(parts[1], bytes, nullptr) ? 0 : 1);
  }
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("akte.kln"));
  QByteArray versions[2] = {Version(0), Version(1)};
  QString sources[2];
  for (int v : {0, 1}) {
    sources[v] = dir.filePath(QStringLiteral("v%1").arg(v));
    QFile f(sources[v]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(versions[v]);
  }
  ASSERT_TRUE(WriteFileSafely(path, versions[0], nullptr));

  // How long one whole write takes in a child after it said "ready".
  int onDisk = 0;
  QElapsedTimer timer;
  qint64 totalUs = 0;
  for (int i = 0; i < 2; ++i) {
    onDisk = 1 - onDisk;
    QProcess child;
    ASSERT_TRUE(StartChild(child, sources[onDisk], path));
    timer.start();
    ASSERT_TRUE(child.waitForFinished(30000));
    totalUs += timer.nsecsElapsed() / 1000;
    ASSERT_EQ(ReadAll(path), versions[onDisk]);
  }
  const qint64 saveUs = qMax<qint64>(totalUs / 2, 1000);

  KillSavesAtRandom(kRounds, saveUs, path, versions, onDisk, [&](const QByteArray& bytes, qint64 delayUs) {
    QProcess child;
    ASSERT_TRUE(StartChild(child, sources[bytes == versions[1]], path));
    QThread::usleep(delayUs);
    child.kill();  // TerminateProcess
    child.waitForFinished(30000);
  });
}
