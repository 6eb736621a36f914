#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

// The rounds of a killed-save test: each round `save(bytes, delayUs)` writes the other of the two
// versions in a child process that is killed after a random delay below 5/4 of a whole save's
// time; afterwards the file must be byte for byte one of the two versions. `onDisk` is the version
// on the disk at the start.
template <typename TSave>
void KillSavesAtRandom(int rounds, qint64 saveUs, const QString& path, const QByteArray (&versions)[2], int onDisk,
                       TSave save) {
  QRandomGenerator gen(12);
  int keptOld = 0, tookNew = 0;
  for (int round = 0; round < rounds; ++round) {
    const int next = 1 - onDisk;
    save(versions[next], qint64(gen.bounded(quint64(saveUs * 5 / 4))));
    QFile f(path);
    const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (now == versions[next]) {
      onDisk = next;
      ++tookNew;
    } else {
      ASSERT_EQ(now.size(), versions[onDisk].size()) << "round " << round << ": a mixed or cut file";
      ASSERT_TRUE(now == versions[onDisk]) << "round " << round << ": neither version";
      ++keptOld;
    }
  }
  // The kills fell before and after the file was replaced, or the test proved little.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(tookNew, 0);
  ::testing::Test::RecordProperty("kept_old", keptOld);
  ::testing::Test::RecordProperty("took_new", tookNew);
  ::testing::Test::RecordProperty("save_us", int(saveUs));
}
