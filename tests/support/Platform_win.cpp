#include <windows.h>

#include "TestSupport.h"

// Qt's file dialogs give forward slashes; the user reads backslashes.
TUserPath AnnasDocument() {
  return {QStringLiteral("C:/Users/anna/Documents/Mahnbescheide/Miete.kln"),
          QStringLiteral("C:\\Users\\anna\\Documents\\Mahnbescheide\\Miete.kln")};
}

int DiskFullError() { return ERROR_DISK_FULL; }
