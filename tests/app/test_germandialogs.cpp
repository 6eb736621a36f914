// The dialogs and menus Qt draws itself speak German, also on a desktop whose language is not
// German (this test runs with LANG=C); the open dialog takes a typed name of a new document.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "PrinterDialogOffer.h"
#include "ShippedForm.h"
#include "TestSupport.h"
#include "app/Wizardframe.h"
#include "app/uStartup.h"
#include "definition/WizardSteps.h"
#include "editor/uFormEditors.h"
#include "editor/uFormularManager.h"
#include "platform/UserDialogs.h"
#include "platform/uQtTranslations.h"
#include "storage/uProgramPaths.h"

namespace {

// A text as the user reads it: without the accelerator mark and the shortcut after a tab.
QString Shown(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

// Every caption of a window: buttons, labels, menu entries.
QStringList Captions(QWidget* window) {
  QStringList out;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) out << Shown(b->text());
  for (QLabel* l : window->findChildren<QLabel*>()) out << Shown(l->text());
  if (auto* menu = qobject_cast<QMenu*>(window))
    for (QAction* a : menu->actions()) out << Shown(a->text());
  out.removeAll(QString());
  return out;
}

// Runs `step` from the event loop of the modal call that follows, again and again until it
// returns true; by then it must have closed what the call showed. Ends with the returned object
// also where the call showed nothing.
std::unique_ptr<QTimer> UntilDone(std::function<bool()> step) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(10);
  QTimer* t = timer.get();
  QObject::connect(t, &QTimer::timeout, [t, step] {
    if (step()) t->stop();
  });
  t->start();
  return timer;
}

// Once `find` sees the window the next modal call shows, `act` runs on it; `act` must close it.
std::unique_ptr<QTimer> WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act) {
  return UntilDone([find, act] {
    QWidget* w = find();
    if (!w || !w->isVisible()) return false;
    act(w);
    return true;
  });
}

QWidget* ModalDialog();

// The dialog the next modal call shows, drawn by Qt or by the system (Windows' printer and file
// dialogs), read and cancelled.
struct TSeen {
  QString Title;
  QStringList Captions;
  QStringList Numbers;  // number fields (a printer dialog's "from" and "to"), as "name=value"
  bool System = false;
  std::string All() const { return (Title + QLatin1Char('|') + Captions.join(QLatin1Char('|'))).toStdString(); }
};
std::unique_ptr<QTimer> ReadAndCancelNextDialog(TSeen* seen) {
  return UntilDone([seen] {
    TSystemDialog native;
    if (ReadAndCancelSystemDialog(&native)) {
      seen->System = true;
      seen->Title = native.Title;
      for (const QString& c : native.Captions) seen->Captions << Shown(c);
      seen->Numbers = native.PageRange;
      seen->Captions.removeAll(QString());
      return true;
    }
    QWidget* w = ModalDialog();
    if (!w || !w->isVisible() || w->findChildren<QAbstractButton*>().isEmpty()) return false;
    seen->Title = w->windowTitle();
    seen->Captions = Captions(w);
    for (QSpinBox* box : w->findChildren<QSpinBox*>())  // also those under "Optionen >>"
      seen->Numbers << box->objectName() + QLatin1Char('=') + box->text();
    static_cast<QDialog*>(w)->reject();
    return true;
  });
}

// The system's own dialogs speak the language of the system, whatever the program does: German on
// a German Windows (the run test_germandialogs_de), which is what they are checked on.
bool InTheSystemsOtherLanguage(const TSeen& seen) {
  return seen.System && QLocale::system().language() != QLocale::German;
}

QWidget* ModalDialog() { return QApplication::activeModalWidget(); }
QWidget* Popup() { return QApplication::activePopupWidget(); }

class GermanDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The program's own set-up of the application object, as at every start.
    SetUpApplication();
  }
  void SetUp() override {
    UseShippedForm();
    frame = std::make_unique<TMainFrame>();
  }
  void TearDown() override {
    frame.reset();
    ReleaseWizardDefinition();
    SetProgramFolderForTesting(QString());
  }
  std::unique_ptr<TMainFrame> frame;
};

}  // namespace

TEST_F(GermanDialogs, TheDesktopIsNotGermanButQtSpeaksGerman) {
  // Without this the test would prove nothing: the desktop's own language must not be German.
  EXPECT_NE(QLocale::system().language(), QLocale::German);
  EXPECT_FALSE(InstallQtGermanTranslations().isEmpty()) << "qtbase_de.qm from qt6-translations-l10n is missing";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Speichern"));
}

TEST_F(GermanDialogs, SaveDialogIsGerman) {
  TSeen seen;
  auto poll = ReadAndCancelNextDialog(&seen);
  frame->smSpeichernUnterClick();
  EXPECT_EQ(seen.Title, QStringLiteral("Mahnbescheid speichern"));
  // Cancelled: nothing was stored and the document is still unnamed.
  EXPECT_TRUE(frame->FileName().isEmpty());
  if (InTheSystemsOtherLanguage(seen)) GTEST_SKIP() << "the system's dialog in its own language: " << seen.All();
  EXPECT_TRUE(seen.Captions.contains(QStringLiteral("Speichern"))) << seen.All();
  EXPECT_TRUE(seen.Captions.contains(QStringLiteral("Abbrechen"))) << seen.All();
  EXPECT_FALSE(seen.Captions.contains(QStringLiteral("Cancel")));
  EXPECT_FALSE(seen.Captions.contains(QStringLiteral("Save")));
}

TEST_F(GermanDialogs, PrinterDialogIsGermanAndItsRangeReadsBothPagesOfTheForm) {
  TSeen seen;
  auto poll = ReadAndCancelNextDialog(&seen);
  EnsureAPrinter();
  QPrinter printer;
  EXPECT_FALSE(Dialogs().PrintDialog(printer, 2));
  ASSERT_TRUE(seen.System || !seen.Title.isEmpty()) << "no printer dialog was shown";
  EXPECT_TRUE(seen.Numbers.contains(QStringLiteral("from=1"))) << seen.Numbers.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(seen.Numbers.contains(QStringLiteral("to=2"))) << seen.Numbers.join(QLatin1Char('|')).toStdString();
  // Cancelled: the printer is left as it was, without a range of pages.
  EXPECT_NE(printer.printRange(), QPrinter::PageRange);

  if (InTheSystemsOtherLanguage(seen)) GTEST_SKIP() << "the system's dialog in its own language: " << seen.All();
  EXPECT_TRUE(seen.Captions.contains(QStringLiteral("Drucken")) || seen.Title == QStringLiteral("Drucken")) << seen.All();
  EXPECT_TRUE(seen.Captions.contains(QStringLiteral("Abbrechen"))) << seen.All();
  EXPECT_FALSE(seen.Captions.contains(QStringLiteral("Print")));
  EXPECT_FALSE(seen.Captions.contains(QStringLiteral("Cancel")));
}

TEST_F(GermanDialogs, EditorContextMenuIsGerman) {
  QWidget* editor = frame->FormularManager().Editors().EditorByName(QStringLiteral("AntragstellerNachnameSp1"));
  ASSERT_NE(editor, nullptr);
  QStringList seen;
  auto poll = WhenShown(Popup, [&](QWidget* w) {
    seen = Captions(w);
    w->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(editor, &event);
  for (const char* text : {"Rückgängig", "Ausschneiden", "Kopieren", "Einfügen", "Alles auswählen"})
    EXPECT_TRUE(seen.contains(QString::fromUtf8(text))) << text << ": " << seen.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(seen.contains(QStringLiteral("Cut")));
}

TEST_F(GermanDialogs, MessageBoxKeepsTheProgramsButtons) {
  QStringList seen;
  auto poll = WhenShown(ModalDialog, [&](QWidget* w) {
    seen = Captions(w);
    static_cast<QDialog*>(w)->reject();
  });
  Dialogs().Message(TDialogKind::Confirmation, QStringLiteral("Frage?"), dbYes | dbNo | dbCancel, dbYes);
  EXPECT_TRUE(seen.contains(QStringLiteral("Ja"))) << seen.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(seen.contains(QStringLiteral("Nein"))) << seen.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(seen.contains(QStringLiteral("Abbrechen"))) << seen.join(QLatin1Char('|')).toStdString();
}

TEST_F(GermanDialogs, OpenDialogTakesTheTypedNameOfANewDocument) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("Neuer Antrag.kln"));
  ASSERT_FALSE(QFileInfo::exists(path));
  // Values of an earlier document must not survive.
  TFormField* name = FieldByName(frame->FieldLists(), QStringLiteral("AntragstellerNachnameSp1"));
  ASSERT_NE(name, nullptr);
  name->SetValue(QStringLiteral("Alt"));
  bool refused = false;
  QString title;
  bool answered = false;
  auto poll = UntilDone([&] {
    // The system's own dialog (Windows): the name typed into its name field, Open pressed. One
    // that is still there, or asks, afterwards refused the name.
    TSystemDialog native;
    if (answered) {
      if (ReadAndCancelSystemDialog(&native)) {
        refused = true;
        return false;
      }
      return !ModalDialog() || !ModalDialog()->isVisible();
    }
    if (AnswerSystemFileDialog(path, &native)) {
      title = native.Title;
      answered = true;
      return false;
    }
    // Qt's dialog.
    auto* dialog = qobject_cast<QFileDialog*>(ModalDialog());
    if (!dialog || !dialog->isVisible()) return false;
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return false;  // drawn by the system: its window comes
    title = dialog->windowTitle();
    dialog->setDirectory(dir.path());
    edit->setText(QStringLiteral("Neuer Antrag.kln"));
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    // A dialog that refuses the name stays open; close it so the test ends.
    if (dialog->isVisible()) {
      refused = true;
      dialog->reject();
    }
    return true;
  });
  frame->btnOeffnenClick();
  EXPECT_EQ(title, QStringLiteral("Mahnbescheid öffnen"));
  EXPECT_FALSE(refused);
  EXPECT_EQ(QFileInfo(frame->FileName()).absoluteFilePath(), path);
  EXPECT_FALSE(frame->Dirty());
  // Every field empty; only the application's date is today's, as on any new application.
  for (const TFormFieldList& list : frame->FieldLists())
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Fields(i)->Name() != QLatin1String("DatumAntrag")) {
        EXPECT_TRUE(list.Fields(i)->Value().isEmpty()) << list.Fields(i)->Name().toStdString();
      }
    }
  EXPECT_EQ(ValueByName(frame->FieldLists(), QStringLiteral("DatumAntrag")),
            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  // Opening creates nothing on disk; the first save does.
  EXPECT_FALSE(QFileInfo::exists(path));
}
