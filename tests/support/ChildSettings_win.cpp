#include <QSettings>

#include "TestSupport.h"

// HOME and XDG_CONFIG_HOME do not move the registry: a child writes the current user's key, as
// this program does.
std::unique_ptr<QSettings> ChildProgramSettings(const QString&) {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KALNO"),
                                     QStringLiteral("Mahnbescheid"));
}
