/*
 * Runs a host tool through QProcess and collects its exit code and output.
 */
#include <QProcess>

#include "TestSupport.h"

THostToolRun RunHostTool(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  THostToolRun run;
  // A tool that never started or ran past the deadline keeps ExitCode -1 and reports Qt's error
  // text.
  if (!process.waitForFinished(kHostToolDeadlineMs)) {
    process.kill();
    process.waitForFinished();
    run.Err = process.errorString().toUtf8();
    return run;
  }
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = process.readAllStandardOutput();
  run.Err = process.readAllStandardError();
  return run;
}
