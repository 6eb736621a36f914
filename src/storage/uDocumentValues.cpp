/*
 * Loads a document file's values into the field lists: the file is read up to
 * kMaxDocumentFileSize, refused unless its bytes pass IsDocumentText, parsed as a profile file and
 * read for all field names in one call. Only then does every field get its value, so a refused
 * file leaves the fields untouched.
 */
#include "storage/uDocumentValues.h"

#include <QHash>
#include <QStringList>

#include "storage/uProfileFile.h"
#include "storage/uSafeFile.h"
#include "storage/uWin1252.h"

const char* const kDocumentSection = "Mahnbescheid";

bool IsDocumentText(const QByteArray& data) {
  for (const char ch : data) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20) continue;
    // Every byte from 0x20 up passes, high bytes included; an empty buffer passes too.
    if (b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x1A) continue;
    return false;
  }
  return true;
}

QString NotADocumentMessage() {
  return QStringLiteral("Dies ist keine korrekte Datei und kann daher nicht geöffnet werden.");
}

bool ReadDocumentValues(const QString& path, TFieldLists& lists, bool* exists, QString* reason, bool* notDocument) {
  if (notDocument) *notDocument = false;
  QByteArray data;
  bool found = false;
  if (!ReadFileLimited(path, kMaxDocumentFileSize, &data, &found, reason)) return false;
  if (exists) *exists = found;
  if (!IsDocumentText(data)) {
    if (notDocument) *notDocument = true;
    if (reason) *reason = NotADocumentMessage();
    return false;
  }
  const TProfileFile file(data);
  QStringList names;
  for (const TFormFieldList& list : lists)
    for (int i = 0; i < list.Count(); ++i) names << list.Fields(i)->Name();
  const QHash<QString, QString> values = file.ReadStrings(QString::fromLatin1(kDocumentSection), names);
  for (const TFormFieldList& list : lists) {
    for (int i = 0; i < list.Count(); ++i) {
      TFormField* field = list.Fields(i);
      // A name the file lacks gives an empty string, so every field is overwritten and none keeps
      // a value from before.
      QString value = values.value(field->Name());
      // Field values hold only what Windows-1252 can, as the editors do.
      if (file.IsUtf8()) value = StripNonWin1252(value);
      field->SetValue(value);
    }
  }
  return true;
}
