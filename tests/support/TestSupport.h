#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/UserDialogs.h"
#include "platform/uClock.h"

// The folder the tests' QSettings write to.
QString TestSettingsFolder();
void SetTestSettingsFolder(const QString& folder);
// Empties the settings folder and reopens the settings store.
void ClearTestSettings();

// A file of tests/fixtures.
QString FixturePath(const QString& relative);
// The runtime data folder of the source tree (definition, help pages; no generated pictures).
QString SourceRuntimeFolder();
// The runtime data folder beside the built program, with the generated step pictures.
QString BuildRuntimeFolder();

// What a program wrote to its console, its line ends checked against the platform's (CR LF on
// Windows, each line; a failure names a line without), returned with LF line ends.
QByteArray ConsoleLines(const QByteArray& written);

// One of the Linux tools the tests read files with (pdftotext, pdfinfo, pdfimages, ...), run to
// its end: its exit code (-1 when it could not start, crashed or ran past the deadline), standard
// output and standard error. Under Wine the Linux program itself runs, and every argument that is
// a Windows file name (drive letter) is handed over as the Unix path Wine maps it to.
struct THostToolRun {
  int ExitCode = -1;
  QByteArray Out, Err;
};
constexpr int kHostToolDeadlineMs = 120000;
THostToolRun RunHostTool(const QString& tool, const QStringList& arguments);

class QSettings;
// The settings a child process of the program writes when started with HOME and XDG_CONFIG_HOME
// below `home`: its settings file there on Linux, the registry of the current user on Windows.
std::unique_ptr<QSettings> ChildProgramSettings(const QString& home);

class QWidget;
class QPoint;
// One turn of the wheel as the window system delivers it: to the widget under `global` in
// `window`, marked as coming from the system, so that Qt hands it on to the parents of a widget
// that does not use it, and, as it does with every real notch, from one and the same address.
void WheelNotch(QWidget* window, const QPoint& global, int delta);

// Types any text, one key event per character (QTest's key clicks know only ASCII keys).
void TypeText(QWidget* w, const QString& text);

// Dialogs answered from a script, recording everything asked. Unscripted boxes answer with
// their default button; unscripted file dialogs cancel.
class TScriptedDialogs : public UserDialogs {
 public:
  struct TRecord {
    TDialogKind Kind;
    QString Caption;
    QString Text;
    TDialogButtons Buttons;
  };

  TScriptedDialogs();   // installs itself with SetDialogs
  ~TScriptedDialogs() override;  // restores the Qt dialogs

  void AnswerMessage(TDialogButton answer) { messageAnswers_.push_back(answer); }
  void AnswerFile(const QString& name) { fileAnswers_.push_back(name); }
  void AnswerPrintDialog(bool ok) {
    printAnswers_.push_back([ok](QPrinter&) { return ok; });
  }
  // The next printer dialog runs `fn` on its printer (choose a queue, a page range ...) and returns
  // its result.
  void AnswerPrintDialogWith(std::function<bool(QPrinter&)> fn) { printAnswers_.push_back(std::move(fn)); }
  // Each scripted ExecDialog call runs the next function on the dialog and returns its result.
  void AnswerDialog(std::function<int(QDialog&)> fn) { dialogAnswers_.push_back(std::move(fn)); }

  TDialogButton Message(TDialogKind kind, const QString& text, TDialogButtons buttons,
                        TDialogButton defaultButton) override;
  QString OpenFileName(const TFileDialogRequest& request) override;
  QString SaveFileName(const TFileDialogRequest& request) override;
  bool PrintDialog(QPrinter& printer, int pageCount) override;
  int ExecDialog(QDialog& dialog) override;

  std::vector<TRecord> Messages;
  std::vector<TFileDialogRequest> OpenRequests, SaveRequests;
  int PrintDialogs = 0;
  std::vector<int> PrintDialogPageCounts;  // the page count each printer dialog was asked for
  int DialogsRun = 0;
  // Called on every event, in order: "message", "open", "save", "print", "dialog".
  QStringList Log;

 private:
  std::deque<TDialogButton> messageAnswers_;
  std::deque<QString> fileAnswers_;
  std::deque<std::function<bool(QPrinter&)>> printAnswers_;
  std::deque<std::function<int(QDialog&)>> dialogAnswers_;
};

// A clock that only moves when told to, or by `StepMs` on every ProcessEvents call.
class TFakeClock : public TClock {
 public:
  TFakeClock();   // installs itself with SetClock
  ~TFakeClock() override;
  qint64 NowMs() override { return now_; }
  void ProcessEvents() override;
  void SleepMs(int ms) override { now_ += ms; }
  void Advance(qint64 ms) { now_ += ms; }
  // The date the rules see; the real date while invalid.
  QDate TodayDate;
  QDate Today() override { return TodayDate.isValid() ? TodayDate : TClock::Today(); }
  qint64 StepMs = 0;
  int ProcessEventsCalls = 0;
  std::function<void()> OnProcessEvents;

 private:
  qint64 now_ = 0;
};

// A document's full name as the system gives it to the program (a home folder on Linux, a drive
// letter on Windows, Qt's forward slashes) and as the user must read it in titles and messages
// (the system's own separators).
struct TUserPath {
  QString Given;
  QString Shown;
};
// "Mahnbescheide/Miete.kln" in the documents of the user anna.
TUserPath AnnasDocument();

// The system's error code of a full disk (ENOSPC; ERROR_DISK_FULL on Windows).
int DiskFullError();

// A dialog the system draws itself, not Qt (Windows' print dialog): its title and the texts of
// its controls, read from its window as a screen reader does.
struct TSystemDialog {
  QString Title;
  QStringList Captions;
  QStringList PageRange;  // a printer dialog's "from" and "to" fields, as "from=N" and "to=N"
};
// The system dialog this program shows now, cancelled once read (as its Cancel button does);
// false while there is none (never on Linux, where Qt draws every dialog).
bool ReadAndCancelSystemDialog(TSystemDialog* dialog);
// The system's file dialog shown now, read, and answered as a user does: `fileName` typed into its
// name field and the Open or Save button pressed. False while there is none.
bool AnswerSystemFileDialog(const QString& fileName, TSystemDialog* dialog);

// Settings as a user or an administrator writes them by hand, given as the lines of an INI file.
// On Linux that file itself, as an editor saves it; on Windows the registry values regedit makes of
// the same entries: each section a sub-key of the program's key, each value the text after "=",
// trimmed, a pair of quotation marks around it being the .reg file's own.
void WriteSettingsByHand(const QByteArray& iniLines);

// Makes every write to the settings store fail, as a settings folder the user may not write to
// (on Linux a file where the folder should be; on Windows the program's key closed to writes by its
// access rights), and opens it again.
void BlockSettingsWrites();
void UnblockSettingsWrites();

// Gives an existing file rights that differ from a new file's, as a user sets them (on Linux
// rw-r-----; on Windows the attribute hidden), and describes them.
QString SetUnusualFileRights(const QString& fileName);
// The description of a file's rights of the kind SetUnusualFileRights sets.
QString FileRights(const QString& fileName);

// Closes a folder to new files of this user (on Linux r-x mode bits, which the test's nobody user
// obeys; on Windows an access-control entry denying the creation of files). False where the
// system does not enforce it (Wine running as root, which checks only the Unix rights).
bool CloseFolderToWrites(const QString& folder);
void OpenFolderToWrites(const QString& folder);
