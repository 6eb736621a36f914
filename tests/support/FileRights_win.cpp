/*
 * Gives test files and folders Windows attributes and access-control lists: folder rights come
 * from SDDL strings with a protected DACL, file attributes are set and listed by name, and a write
 * probe checks whether closing a folder took effect.
 */
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <QDir>
#include <QFile>

#include "TestSupport.h"

namespace {
std::wstring Native(const QString& fileName) { return QDir::toNativeSeparators(fileName).toStdWString(); }

bool SetFolderRights(const QString& folder, const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  // The DACL points into `sd`, so `sd` is freed only after SetNamedSecurityInfoW has used it.
  GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  std::wstring name = Native(folder);
  // The protected flag keeps the parent folder's inherited entries from being added.
  const DWORD rc = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                         nullptr, dacl, nullptr);
  LocalFree(sd);
  return rc == ERROR_SUCCESS;
}
}  // namespace

QString SetUnusualFileRights(const QString& fileName) {
  // Replaces every attribute with hidden alone, so FileRights then reads exactly the returned
  // text.
  SetFileAttributesW(Native(fileName).c_str(), FILE_ATTRIBUTE_HIDDEN);
  return QStringLiteral("hidden");
}

QString FileRights(const QString& fileName) {
  const DWORD a = GetFileAttributesW(Native(fileName).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return QStringLiteral("<none>");
  QStringList out;
  if (a & FILE_ATTRIBUTE_READONLY) out << QStringLiteral("read-only");
  if (a & FILE_ATTRIBUTE_HIDDEN) out << QStringLiteral("hidden");
  if (a & FILE_ATTRIBUTE_SYSTEM) out << QStringLiteral("system");
  if (a & FILE_ATTRIBUTE_NOT_CONTENT_INDEXED) out << QStringLiteral("not indexed");
  // A file with none of the listed attributes gives an empty string; several read like "read-only,
  // hidden".
  return out.join(QStringLiteral(", "));
}

// Everyone may read and enter the folder, nobody may add a file or a folder to it.
bool CloseFolderToWrites(const QString& folder) {
  if (!SetFolderRights(folder, L"D:P(D;;0x6;;;WD)(A;OICI;FA;;;WD)")) return false;
  QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
  // A refused open shows the deny entry is enforced; an open that succeeds shows it is not, so the
  // probe is removed and the folder opened again.
  if (!probe.open(QIODevice::WriteOnly)) return true;
  probe.close();
  probe.remove();
  OpenFolderToWrites(folder);
  return false;
}

void OpenFolderToWrites(const QString& folder) { SetFolderRights(folder, L"D:P(A;OICI;FA;;;WD)"); }
