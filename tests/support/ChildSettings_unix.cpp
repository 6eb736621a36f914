/*
 * Opens, as an INI file, the settings file a child program writes below `home`.
 */
#include <QSettings>

#include "TestSupport.h"

std::unique_ptr<QSettings> ChildProgramSettings(const QString& home) {
  return std::make_unique<QSettings>(home + QStringLiteral("/config/KALNO/Mahnbescheid.conf"), QSettings::IniFormat);
}
