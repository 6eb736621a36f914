#include <QProcess>

#include "TestSupport.h"

void StartHostTool(QProcess& process, const QString& tool, const QStringList& arguments) {
  process.start(tool, arguments);
}
