/*
 * Writes to the program's registry key under HKEY_CURRENT_USER and locks it: INI lines become
 * string values in sub-keys, and access rights come from SDDL strings.
 */
#include <windows.h>

#include <sddl.h>

#include <QStringList>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {
const std::wstring kRoot = L"Software\\KALNO\\Mahnbescheid";

// The program's key gets the access rights of `sddl` (its sub-keys inherit them).
void SetKeyRights(const wchar_t* sddl) {
  HKEY key = nullptr;
  // Only WRITE_DAC is asked for, which is the right needed to replace the key's DACL; the key is
  // created if it is missing.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRoot.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot open the settings key";
    return;
  }
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr) ||
      RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd) != ERROR_SUCCESS)
    ADD_FAILURE() << "cannot set the settings key's access rights";
  LocalFree(sd);
  RegCloseKey(key);
}
}  // namespace

void WriteSettingsByHand(const QByteArray& iniLines) {
  QString section;
  for (const QString& raw : QString::fromUtf8(iniLines).split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // "[Fenster]" gives "Fenster", the text between the bracket and the first ']'.
      section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Lines without '=' or with nothing before it are skipped, blank lines included.
    if (eq <= 0) continue;
    QString text = line.mid(eq + 1).trimmed();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
      text = text.mid(1, text.size() - 2);
    // Entries before any section go into the program's key itself.
    const std::wstring key = section.isEmpty() ? kRoot : kRoot + L"\\" + section.toStdWString();
    const std::wstring name = line.left(eq).trimmed().toStdWString(), data = text.toStdWString();
    // Every value is stored as REG_SZ, its size counting the terminating null: "ab" takes (2 + 1)
    // * 2 = 6 bytes.
    if (RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, data.c_str(),
                        DWORD((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
      ADD_FAILURE() << "cannot write " << line.toStdString();
  }
}

// Everyone may read the key, nobody may set a value or make a sub-key.
void BlockSettingsWrites() { SetKeyRights(L"D:(D;OICI;KW;;;WD)(A;OICI;KA;;;WD)"); }
void UnblockSettingsWrites() { SetKeyRights(L"D:(A;OICI;KA;;;WD)"); }
