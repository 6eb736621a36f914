/*
 * Opens a URL, document or program the way the desktop would, unless an opener was set through
 * SetShellOpener, which then takes every request instead.
 */
#include "platform/uShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
TShellOpener& Opener() {
  static TShellOpener opener;
  return opener;
}

bool DesktopOpen(const QString& target) {
  const QUrl url(target, QUrl::StrictMode);
  // A one-letter scheme, as in the drive path C:/docs/a.pdf, is not taken for a URL, so the target
  // goes on as a file path.
  if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
    return QDesktopServices::openUrl(url);
  const QFileInfo fi(target);
  if (!fi.exists()) return false;
  // Starting a program is what the shell's default action does for an executable.
  if (fi.isFile() && fi.isExecutable()) return QProcess::startDetached(fi.absoluteFilePath(), {});
  return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}
}  // namespace

bool ShellOpen(const QString& target) {
  if (Opener()) return Opener()(target);
  return DesktopOpen(target);
}

void SetShellOpener(TShellOpener opener) { Opener() = std::move(opener); }
