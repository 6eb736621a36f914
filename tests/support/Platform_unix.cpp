/*
 * On Linux the given and the shown path are the same text.
 */
#include <cerrno>

#include "TestSupport.h"

TUserPath AnnasDocument() {
  const QString path = QStringLiteral("/home/anna/Mahnbescheide/Miete.kln");
  return {path, path};
}

int DiskFullError() { return ENOSPC; }
