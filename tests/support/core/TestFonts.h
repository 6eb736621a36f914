#pragma once
#include <QFont>
#include <QGuiApplication>
#include <QSysInfo>

// Qt's offscreen platform on Windows reads the fonts of QT_QPA_FONTDIR (the Liberation faces, see
// tools/windows/wine-run) by their own names only, without the system's font replacements. The
// tests' Wine prefix maps the form's faces to the metric-compatible Liberation ones; offscreen,
// the same mapping is made here. Linux's fontconfig makes it by itself.
inline void MapFormFontsOffscreen() {
  if (QGuiApplication::platformName() != QLatin1String("offscreen") || QSysInfo::productType() != QLatin1String("windows"))
    return;
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
  QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Liberation Sans"));
}
