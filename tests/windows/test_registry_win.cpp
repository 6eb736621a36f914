// The settings store on Windows is the registry of the current user under
// HKEY_CURRENT_USER\Software\KALNO\Mahnbescheid, sections as sub-keys, every value a REG_SZ text.
// Checked here through the registry API itself; tests/windows/check_registry.sh runs this program
// and then looks at the same keys with `wine reg query` from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "storage/uProgramPaths.h"
#include "storage/uQVRegistry.h"

static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
const wchar_t* const kRoot = L"Software\\KALNO\\Mahnbescheid";

// The REG_SZ value `name` of the sub-key `sub` ("" for the program's key itself); "<none>" when
// missing, "<type N>" when of another type.
QString RegText(const QString& sub, const QString& name) {
  std::wstring key = kRoot;
  if (!sub.isEmpty()) key += L"\\" + sub.toStdWString();
  DWORD type = 0, size = 0;
  const std::wstring value = name.toStdWString();
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
    return QStringLiteral("<none>");
  if (type != REG_SZ) return QStringLiteral("<type %1>").arg(type);
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, data.data(), &size);
  return QString::fromWCharArray(data.c_str());
}

QStringList SubKeys() {
  HKEY key = nullptr;
  QStringList names;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names << QString::fromWCharArray(name, int(size));
  }
  RegCloseKey(key);
  names.sort();
  return names;
}

void SetRegText(const QString& sub, const QString& name, const QString& text) {
  const std::wstring key = std::wstring(kRoot) + L"\\" + sub.toStdWString();
  const std::wstring value = name.toStdWString(), data = text.toStdWString();
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), REG_SZ, data.c_str(),
                            DWORD((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

class RegistryWin : public ::testing::Test {
 protected:
  void SetUp() override { ClearTestSettings(); }
};
}  // namespace

TEST_F(RegistryWin, EveryWriteIsATextValueUnderTheProgramsKey) {
  // Section spellings of the program: with leading, trailing and doubled separators.
  struct {
    const char* Section;
    const char* SubKey;
  } const cases[] = {{"\\Help\\", "Help"}, {"Help\\", "Help"}, {"\\\\Werbung\\\\", "Werbung"},
                     {"FormPosition", "FormPosition"}, {"Mahnbescheid", "Mahnbescheid"}};
  for (const auto& c : cases) {
    const QString section = QString::fromLatin1(c.Section);
    QVRegIniFile().WriteString(section, QStringLiteral("Probe"), section);
    EXPECT_EQ(RegText(QString::fromLatin1(c.SubKey), QStringLiteral("Probe")), section) << c.Section;
  }
  QVRegIniFile().WriteBool(QStringLiteral("\\Help\\"), QStringLiteral("StepHelp"), false);
  QVRegIniFile().WriteInteger(QStringLiteral("\\Werbung\\"), QStringLiteral("Count"), 3);
  QVRegIniFile().WriteFloat(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetX"), 1.5);
  QVRegIniFile().WriteBool(QStringLiteral("\\FormPosition\\"), QStringLiteral("saved"), true);
  EXPECT_EQ(RegText(QStringLiteral("Help"), QStringLiteral("StepHelp")), QStringLiteral("0"));
  EXPECT_EQ(RegText(QStringLiteral("Werbung"), QStringLiteral("Count")), QStringLiteral("3"));
  EXPECT_EQ(RegText(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetX")), QStringLiteral("1,5"));
  EXPECT_EQ(RegText(QStringLiteral("FormPosition"), QStringLiteral("saved")), QStringLiteral("1"));
  // Exactly these sub-keys: none named after an empty path component or with a separator in it.
  EXPECT_EQ(SubKeys(), QStringList({QStringLiteral("FormPosition"), QStringLiteral("Help"),
                                    QStringLiteral("Mahnbescheid"), QStringLiteral("Werbung")}));
}

TEST_F(RegistryWin, InstallDirIsTheProgramFolderInWindowsSpelling) {
  WriteInstallDir();
  const QString dir = RegText(QString(), QStringLiteral("InstallDir"));
  EXPECT_TRUE(dir.endsWith(QLatin1Char('\\'))) << dir.toStdString();
  EXPECT_EQ(dir.mid(1, 2), QStringLiteral(":\\")) << dir.toStdString();
  EXPECT_FALSE(dir.contains(QLatin1Char('/'))) << dir.toStdString();
}

TEST_F(RegistryWin, ValuesAnotherProgramWroteAreRead) {
  SetRegText(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetY"), QStringLiteral("-2,25"));
  SetRegText(QStringLiteral("Werbung"), QStringLiteral("Count"), QStringLiteral("7"));
  TQVRegIniFile::ResetForTesting();
  EXPECT_EQ(QVRegIniFile().ReadFloat(QStringLiteral("\\Mahnbescheid\\"), QStringLiteral("OffsetY"), 0), -2.25);
  EXPECT_EQ(QVRegIniFile().ReadInteger(QStringLiteral("\\\\Werbung\\\\"), QStringLiteral("Count"), 8), 7);
}

// Left for check_registry.sh to find with `wine reg query` after this program ended.
TEST_F(RegistryWin, LeavesItsValuesForTheOutsideCheck) {
  QVRegIniFile().WriteBool(QStringLiteral("\\Help\\"), QStringLiteral("StepHelp"), false);
  QVRegIniFile().WriteInteger(QStringLiteral("\\\\Werbung\\\\"), QStringLiteral("Count"), 5);
  QVRegIniFile().WriteFloat(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetX"), -0.75);
  WriteInstallDir();
}
