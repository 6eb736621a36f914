/*
 * Holds the shared test helpers: the settings folder that the test main sets once and others read,
 * fixture and runtime paths from build-time macros, synthetic wheel and key events, and two
 * replacements that stay installed as long as they live. TScriptedDialogs records each dialog
 * request and answers it from its first-in, first-out queues. TFakeClock moves only when told to
 * or on ProcessEvents.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QSysInfo>

#include "storage/uQVRegistry.h"

namespace {
QString& SettingsFolder() {
  // Empty until SetTestSettingsFolder is called.
  static QString folder;
  return folder;
}
}  // namespace

QString TestSettingsFolder() { return SettingsFolder(); }
void SetTestSettingsFolder(const QString& folder) { SettingsFolder() = folder; }

void ClearTestSettings() {
  TQVRegIniFile::ResetForTesting();
  // Where the native settings are no files (the registry on Windows), their keys are emptied too.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KALNO"), QStringLiteral("Mahnbescheid")).clear();
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvanta"), QStringLiteral("DebugWin32")).clear();
  QDir dir(SettingsFolder());
  // The folder is removed and made anew, so afterwards it exists and is empty.
  dir.removeRecursively();
  QDir().mkpath(SettingsFolder());
}

QByteArray ConsoleLines(const QByteArray& written) {
  if (QSysInfo::productType() != QLatin1String("windows")) return written;
  QByteArray text = written;
  text.replace("\r\n", "\n");
  // Counts the LFs that had no CR before them: for a CR LF b LF the replaced text has two LFs,
  // minus one CR LF, which gives one.
  const qsizetype bare = text.count('\n') - written.count("\r\n");
  if (bare > 0) ADD_FAILURE() << bare << " line(s) without CR LF on the Windows console:\n" << written.toStdString();
  return text;
}

QString FixturePath(const QString& relative) { return QStringLiteral(KALNO_FIXTURES_DIR "/") + relative; }
QString SourceRuntimeFolder() { return QStringLiteral(KALNO_SOURCE_DIR "/data/Mahnbescheid Runtime/"); }
QString BuildRuntimeFolder() { return QStringLiteral(KALNO_BUILD_DIR "/Mahnbescheid Runtime/"); }

void WheelNotch(QWidget* window, const QPoint& global, int delta) {
  // The deepest child under the point receives the event, or the window itself when no child is
  // there.
  QWidget* target = window->childAt(window->mapFromGlobal(global));
  if (!target) target = window;
  QWheelEvent e(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::sendEvent(target, &e);
}

TScriptedDialogs::TScriptedDialogs() { SetDialogs(this); }
TScriptedDialogs::~TScriptedDialogs() { SetDialogs(nullptr); }

TDialogButton TScriptedDialogs::Message(TDialogKind kind, const QString& text, TDialogButtons buttons,
                                        TDialogButton defaultButton) {
  Messages.push_back({kind, DialogCaption(kind), text, buttons});
  Log << QStringLiteral("message");
  // The request is recorded before it is answered, so it appears even when unscripted.
  if (messageAnswers_.empty()) return defaultButton;
  const TDialogButton a = messageAnswers_.front();
  messageAnswers_.pop_front();
  return a;
}

QString TScriptedDialogs::OpenFileName(const TFileDialogRequest& request) {
  OpenRequests.push_back(request);
  Log << QStringLiteral("open");
  // Open and save dialogs share one answer queue, so the answers are used in the order of both
  // kinds of call together.
  if (fileAnswers_.empty()) return QString();
  const QString a = fileAnswers_.front();
  fileAnswers_.pop_front();
  return a;
}

QString TScriptedDialogs::SaveFileName(const TFileDialogRequest& request) {
  SaveRequests.push_back(request);
  Log << QStringLiteral("save");
  if (fileAnswers_.empty()) return QString();
  const QString a = fileAnswers_.front();
  fileAnswers_.pop_front();
  return a;
}

bool TScriptedDialogs::PrintDialog(QPrinter& printer, int pageCount) {
  ++PrintDialogs;
  PrintDialogPageCounts.push_back(pageCount);
  Log << QStringLiteral("print");
  if (printAnswers_.empty()) return false;
  auto fn = std::move(printAnswers_.front());
  printAnswers_.pop_front();
  return fn(printer);
}

int TScriptedDialogs::ExecDialog(QDialog& dialog) {
  ++DialogsRun;
  Log << QStringLiteral("dialog");
  // An unscripted dialog is rejected; each scripted function runs only once.
  if (dialogAnswers_.empty()) return QDialog::Rejected;
  auto fn = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  return fn(dialog);
}

TFakeClock::TFakeClock() { SetClock(this); }
TFakeClock::~TFakeClock() { SetClock(nullptr); }

void TFakeClock::ProcessEvents() {
  ++ProcessEventsCalls;
  // Time moves before the queued events run, so code run by those events reads the advanced NowMs;
  // the hook runs after them.
  now_ += StepMs;
  QCoreApplication::processEvents();
  if (OnProcessEvents) OnProcessEvents();
}

void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // Each character gets a press and a release, both sent synchronously to `w`.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}
