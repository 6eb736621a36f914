/*
 * Keeps the document state around the shared field lists, a file name and a dirty flag, and runs
 * the file commands through Dialogs(). The commands funnel into LoadChosen, NewDocument,
 * SaveDocument and SaveAsTemplate; these ask about unsaved changes before replacing values, call
 * OnFinishEntry before any write, and use LoadDocument or WriteDocument for the file itself.
 * SetFileName and SetDirty fire OnStateChanged only on a real change. The name is set only after a
 * successful read or write, and templates load without a name.
 */
#include "storage/uDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>
#include <vector>

#include "storage/uProfileFile.h"
#include "storage/uProgramPaths.h"
#include "storage/uSafeFile.h"

namespace {
const QString kDocumentFilter = QStringLiteral("KALNO Mahnbescheid (*.kln)|*.kln");
const QString kTemplateFilter = QStringLiteral("KALNO Mahnbescheid Vorlage (*.kln)|*.kln");
const QString kUnsavedQuestion =
    QStringLiteral("Sie haben Ihre Änderungen noch nicht gespeichert. Wollen Sie dies jetzt tun.");
const QString kWrongFile = NotADocumentMessage();
const QString kWrongTemplate =
    QStringLiteral("Dies ist keine korrekte Vorlagen Datei und kann daher nicht geöffnet werden.");
const QString kWrongName = QStringLiteral("Die ist keine korrekter Dateiname.");
const QString kTemplateSaved = QStringLiteral(
    "Die Vorlage wurde gespeichert und kann ab jetzt über den Button Neu -> Neu von Vorlage verwendet werden!");

// The folder beside the program when it is there (an installation that ships it), else the one
// in the user's documents folder: an installed program's folder is not writable.
QString DialogFolder(const QString& name) {
  // A folder of this name beside the program is used as it is; otherwise it is created under the
  // documents folder (or the home folder when there is none), and if that fails the documents
  // folder itself is offered.
  const QString beside = ProgramFolder() + name;
  if (QFileInfo(beside).isDir()) return beside;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) documents = QDir::homePath();
  const QString own = QDir(documents).filePath(name);
  if (QDir().mkpath(own)) return own;
  return documents;
}


QString FullPath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// A failed save: an error box with the program's title as its caption, as every box of the
// document commands has.
void ShowSaveError(const QString& text) { Dialogs().Message(TDialogKind::TitledError, text, dbOk, dbOk); }
QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

TDocument::TDocument(TFieldLists& fieldLists) : FieldLists_(fieldLists) {}

void TDocument::Changed() {
  // OnStateChanged is optional; with none set, a change only updates the state.
  if (OnStateChanged) OnStateChanged();
}

void TDocument::SetFileName(const QString& fileName) {
  if (FileName_ == fileName) return;
  FileName_ = fileName;
  Changed();
}

void TDocument::SetDirty(bool dirty) {
  if (Dirty_ == dirty) return;
  Dirty_ = dirty;
  Changed();
}

bool TDocument::HasDocumentExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  // Only the last dot of the file name counts, compared case-insensitively: "a.KLN" and ".kln"
  // pass, "a.kln.bak" does not, nor does a file inside a folder named "x.kln".
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 && name.mid(dot).compare(QLatin1String(".kln"), Qt::CaseInsensitive) == 0;
}

QString TDocument::DocumentFolder() { return DialogFolder(QStringLiteral("Mahnbescheide")); }
QString TDocument::TemplateFolder() { return DialogFolder(QStringLiteral("Mahnbescheid Vorlagen")); }

TFileDialogRequest TDocument::OpenRequest() const {
  return {QStringLiteral("Mahnbescheid öffnen"), kDocumentFilter, QString(), DocumentFolder(), QString()};
}

TFileDialogRequest TDocument::TemplateOpenRequest() const {
  return {QStringLiteral("Mahnbescheid Vorlage laden"), kTemplateFilter, QString(), TemplateFolder(), QString()};
}

TFileDialogRequest TDocument::SaveRequest() const {
  // Saving starts in the document's own folder once it has a name, else in the documents folder.
  const QString folder = FileName_.isEmpty() ? DocumentFolder() : QFileInfo(FileName_).absolutePath();
  // The document's own name, or none: a name chosen for another file (a template) would be
  // overwritten by a quick Return.
  const QString own = FileName_.isEmpty() ? QString() : QFileInfo(FileName_).fileName();
  return {QStringLiteral("Mahnbescheid speichern"), kDocumentFilter, QStringLiteral("kln"), folder, own};
}

TFileDialogRequest TDocument::TemplateSaveRequest() const {
  return {QStringLiteral("Mahnbescheid Vorlagen speichern"), kTemplateFilter, QStringLiteral("kln"), TemplateFolder(),
          QString()};
}

bool TDocument::LoadDocument(const QString& path) { return LoadDocument(path, kWrongFile); }

bool TDocument::LoadDocument(const QString& path, const QString& wrongFileMessage) {
  bool exists = false, notDocument = false;
  QString reason;
  // notDocument picks the message: the caller's wording (document or template) for a file that is
  // no document, otherwise a read error with the reason. On failure the fields keep their values
  // and the name is left alone.
  if (!ReadDocumentValues(path, FieldLists_, &exists, &reason, &notDocument)) {
    if (notDocument)
      Dialogs().ShowPlain(wrongFileMessage + QStringLiteral("\n\n") + Shown(path));
    else
      Dialogs().ShowError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.\n\n%2").arg(Shown(path), reason));
    return false;
  }
  return true;
}

bool TDocument::WriteDocument(const QString& path) {
  // The same heading leads every failure box, followed by the cause.
  const QString failed = QStringLiteral("In %1 kann nicht geschrieben werden").arg(Shown(path));
  QByteArray data;
  bool exists = false;
  QString reason;
  // The file's other entries and lines are kept, so what cannot be read is not overwritten.
  if (!ReadFileLimited(path, kMaxDocumentFileSize, &data, &exists, &reason)) {
    ShowSaveError(failed + QStringLiteral("\n\nDie vorhandene Datei kann nicht gelesen werden: ") + reason);
    return false;
  }
  // A picture or a program under a document's name is not written into.
  if (!IsDocumentText(data)) {
    ShowSaveError(failed + QStringLiteral("\n\nDie vorhandene Datei ist kein Mahnbescheid-Dokument."));
    return false;
  }
  TProfileFile file(data);
  std::vector<std::pair<QString, QString>> entries;
  for (const TFormFieldList& list : FieldLists_)
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.Fields(i)->Name(), list.Fields(i)->Value());
  // One entry per field in field-list order, empty values included.
  file.WriteStrings(QString::fromLatin1(kDocumentSection), entries);
  if (!WriteFileSafely(path, file.Data(), &reason)) {
    ShowSaveError(failed + QStringLiteral("\n\n") + reason);
    return false;
  }
  return true;
}

void TDocument::NewDocument() {
  // Every value is emptied, then the name; SetDirty(false) comes last, so the document ends clean
  // even if showing the first step changes a field.
  for (const TFormFieldList& list : FieldLists_)
    for (int i = 0; i < list.Count(); ++i) list.Fields(i)->SetValue(QString());
  SetFileName(QString());
  if (OnShowFirstStep) OnShowFirstStep();
  SetDirty(false);
}

bool TDocument::SaveDocument(bool askName) {
  if (OnFinishEntry) OnFinishEntry();
  // A known name without askName writes in place with no dialog; Save As or an unnamed document
  // goes through the dialog.
  if (!askName && !FileName_.isEmpty()) {
    if (!WriteDocument(FileName_)) return false;
    SetDirty(false);
    return true;
  }
  const QString chosen = Dialogs().SaveFileName(SaveRequest());
  // An empty name means the dialog was cancelled; nothing is written, and false stops a caller
  // such as AskUnsavedChanges.
  if (chosen.isEmpty()) return false;
  if (!HasDocumentExtension(chosen)) {
    Dialogs().ShowPlain(kWrongName);
    return false;
  }
  const QString path = FullPath(chosen);
  // The document takes the new name only once it is stored there.
  if (!WriteDocument(path)) return false;
  SetFileName(path);
  SetDirty(false);
  return true;
}

bool TDocument::OpenCommandLineDocument(const QStringList& arguments) {
  // arguments[0] is the program; only the first argument after it is tried, and only when it names
  // an existing file.
  if (arguments.size() < 2) return false;
  const QString path = arguments.at(1);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  if (!LoadDocument(path)) return false;
  // Stored absolute, so a relative argument still saves to the same place later.
  SetFileName(FullPath(path));
  return true;
}

bool TDocument::AskUnsavedChanges() {
  // True lets the caller go on: a clean document, No, or Yes with a successful save. Cancel,
  // closing the box or cancelling the save dialog under Yes all stop it.
  if (!Dirty_) return true;
  switch (Dialogs().Message(TDialogKind::Confirmation, kUnsavedQuestion, dbYes | dbNo | dbCancel, dbYes)) {
    case dbYes: return SaveDocument(false);
    case dbNo: return true;
    default: return false;  // Cancel, or the box closed
  }
}

bool TDocument::LoadChosen(const TFileDialogRequest& request, const QString& wrongExtensionMessage, bool keepName) {
  if (!AskUnsavedChanges()) return false;
  const QString chosen = Dialogs().OpenFileName(request);
  if (chosen.isEmpty()) return false;
  if (!HasDocumentExtension(chosen)) {
    Dialogs().ShowPlain(wrongExtensionMessage);
    return false;
  }
  if (!LoadDocument(chosen, wrongExtensionMessage)) return false;
  // A template is loaded without a name, so the next Save asks for one instead of overwriting the
  // template.
  SetFileName(keepName ? FullPath(chosen) : QString());
  if (OnShowFirstStep) OnShowFirstStep();
  // Loading sets every field, which does not count as a change.
  SetDirty(false);
  return true;
}

void TDocument::New() {
  if (!AskUnsavedChanges()) return;
  NewDocument();
}

void TDocument::Open() { LoadChosen(OpenRequest(), kWrongFile, true); }
void TDocument::NewFromTemplate() { LoadChosen(TemplateOpenRequest(), kWrongTemplate, false); }
void TDocument::Save() { SaveDocument(false); }
void TDocument::SaveUnder() { SaveDocument(true); }

void TDocument::SaveAsTemplate() {
  // The template is written under its own name without touching the file name or the dirty flag,
  // so the open document stays as it was.
  if (OnFinishEntry) OnFinishEntry();
  const QString chosen = Dialogs().SaveFileName(TemplateSaveRequest());
  if (chosen.isEmpty()) return;
  if (!HasDocumentExtension(chosen)) {
    Dialogs().ShowPlain(kWrongName);
    return;
  }
  if (!WriteDocument(FullPath(chosen))) return;
  Dialogs().ShowPlain(kTemplateSaved);
}
