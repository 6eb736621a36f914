#pragma once
#include <QString>

#include "fields/uFormFields.h"

// Reading a document's values without any window: the open command and "--check" share it.

// The document file: section "Mahnbescheid" of a profile file, one entry per field name.
extern const char* const kDocumentSection;
// Larger files are refused: no document comes near it, and reading one must not exhaust memory.
constexpr qint64 kMaxDocumentFileSize = 64 * 1024 * 1024;

// Whether `data` can be a document: text lines, no NUL byte and no control byte but tab, line
// and page breaks and the old end-of-file mark. A picture or a program renamed to ".kln" is not.
bool IsDocumentText(const QByteArray& data);
// The message for a file that is not a document (without its name).
QString NotADocumentMessage();

// Every field's value from the document file `path`, section "Mahnbescheid". A file that does not
// exist empties every field (*exists false). False, with the fields untouched and the reason in
// *reason, when the file exists but cannot be read, is too large for a document or is no document
// at all (then *notDocument is true).
bool ReadDocumentValues(const QString& path, TFieldLists& lists, bool* exists, QString* reason,
                        bool* notDocument = nullptr);
