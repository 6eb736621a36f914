// Our profile-file reader against the Windows profile functions themselves: for a few thousand
// random files, every entry we read equals what GetPrivateProfileStringW returns, apart from the
// deliberate differences named in Deliberate() below.
#include <windows.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "storage/uProfileFile.h"
#include "storage/uWin1252.h"

static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// Pieces the random files are made of: the characters the profile rules treat specially (blanks,
// tabs, quotation marks, "=", ";", brackets), letters in both cases, and Windows-1252 letters.
const char* const kNameParts[] = {"Name", "name", "NAME", "Wert", "x", "Ä", "ß", "a b", " ", "\t", "_", "1", "é"};
const char* const kValueParts[] = {"Wert", "wert", " ", "  ", "\t", "\"", "'", "=", ";", "[", "]", "a", "Z",
                                   "0", "€", "ä", "Ö", "x y", "\"q\"", "'s'", "#", "\\", "//"};
const char* const kSectionParts[] = {"Mahn", "mahn", "Bescheid", " ", "Ü", "1", "-", "_", "a"};
const char* const kLineEnds[] = {"\r\n", "\r\n", "\r\n", "\n"};

struct TEntry {
  QString Section, Name;
};

class TRandomProfile {
 public:
  explicit TRandomProfile(unsigned seed) : rng_(seed) {}

  QString Pick(const char* const* parts, size_t n, int minCount, int maxCount) {
    const int count = Uniform(minCount, maxCount);
    QString s;
    for (int i = 0; i < count; ++i) s += QString::fromUtf8(parts[Uniform(0, int(n) - 1)]);
    return s;
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A file of a few sections with a few entries each, some names repeated in another case, some
  // lines without "=", comments and blank lines; `entries` gets every section/name pair written.
  QByteArray Make(std::vector<TEntry>* entries) {
    QString text;
    const int sections = Uniform(1, 4);
    std::vector<QString> sectionNames;
    for (int s = 0; s < sections; ++s) {
      QString section = Pick(kSectionParts, std::size(kSectionParts), 1, 3);
      if (!sectionNames.empty() && Uniform(0, 5) == 0) section = sectionNames[Uniform(0, int(sectionNames.size()) - 1)].toUpper();
      sectionNames.push_back(section);
      text += (Uniform(0, 6) == 0 ? QStringLiteral(" [") : QStringLiteral("[")) + section + QStringLiteral("]");
      text += QString::fromLatin1(kLineEnds[Uniform(0, 3)]);
      const int lines = Uniform(0, 6);
      std::vector<QString> names;
      for (int l = 0; l < lines; ++l) {
        const int kind = Uniform(0, 9);
        if (kind == 0) {
          text += QStringLiteral(";") + Pick(kValueParts, std::size(kValueParts), 0, 4);
        } else if (kind == 1) {
          // blank line
        } else {
          QString name = Pick(kNameParts, std::size(kNameParts), 1, 3);
          if (!names.empty() && Uniform(0, 4) == 0) name = names[Uniform(0, int(names.size()) - 1)].toLower();
          if (name.trimmed().isEmpty()) name += QStringLiteral("n");
          names.push_back(name);
          text += name + QStringLiteral("=") + Pick(kValueParts, std::size(kValueParts), 0, 6);
          entries->push_back({section.trimmed(), name.trimmed()});
        }
        text += QString::fromLatin1(kLineEnds[Uniform(0, 3)]);
      }
    }
    return ToWin1252(text);
  }

 private:
  std::mt19937 rng_;
};

QString ApiRead(const QString& file, const QString& section, const QString& name) {
  std::vector<wchar_t> buf(8192);
  const DWORD n = GetPrivateProfileStringW(reinterpret_cast<LPCWSTR>(section.utf16()),
                                           reinterpret_cast<LPCWSTR>(name.utf16()), L"", buf.data(),
                                           DWORD(buf.size()), reinterpret_cast<LPCWSTR>(file.utf16()));
  return QString::fromWCharArray(buf.data(), int(n));
}

// A name with only its ASCII letters folded.
QString AsciiFolded(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c.unicode() < 0x80) c = c.toLower();
  return r;
}

// The deliberate differences between our reader and the Windows functions, all in one place: each
// says whether the case is one of them, with its reason.
// - Names that differ only in the case of a letter outside ASCII ("NAMEÉ" and "nameé"): our rule
//   is that names are found regardless of letter case, every letter (Windows' own comparison,
//   lstrcmpi, folds Windows-1252 letters too), and the first entry of a name counts; Wine's profile
//   functions fold ASCII letters only, so they miss such a name or take a later entry.
// - A section whose name is blank ("[ ]"): we read its entries under the empty name, as any other
//   section; Wine's functions take an empty section name as none and answer "". No file of the
//   program has such a section.
bool Deliberate(const std::vector<TEntry>& entries, const TEntry& asked, const QString& ours, const QString& api) {
  Q_UNUSED(ours);
  Q_UNUSED(api);
  if (asked.Section.isEmpty()) return true;
  for (const TEntry& e : entries)
    if (e.Section.toCaseFolded() == asked.Section.toCaseFolded() && e.Name != asked.Name &&
        AsciiFolded(e.Name) != AsciiFolded(asked.Name) && e.Name.toCaseFolded() == asked.Name.toCaseFolded())
      return true;
  return false;
}
}  // namespace

TEST(ProfileApi, ReadsEveryEntryAsGetPrivateProfileStringW) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TRandomProfile random(20261213);
  int compared = 0, deliberate = 0, differing = 0;
  for (int f = 0; f < 3000; ++f) {
    std::vector<TEntry> entries;
    const QByteArray bytes = random.Make(&entries);
    const QString name = QDir::toNativeSeparators(dir.filePath(QStringLiteral("p%1.ini").arg(f)));
    {
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    const TProfileFile ours(bytes);
    for (const TEntry& e : entries) {
      // Also the names in another case: both sides must find them regardless of case.
      for (const QString& n : {e.Name, e.Name.toUpper()}) {
        const QString mine = ours.ReadString(e.Section, n);
        const QString api = ApiRead(name, e.Section, n);
        ++compared;
        if (mine == api) continue;
        if (Deliberate(entries, {e.Section, n}, mine, api)) {
          ++deliberate;
          continue;
        }
        if (++differing <= 20)
          ADD_FAILURE() << "file " << f << " [" << e.Section.toStdString() << "] " << n.toStdString()
                        << ": ours \"" << mine.toStdString() << "\", Windows \"" << api.toStdString()
                        << "\"\n" << QString::fromUtf8(bytes.toPercentEncoding(" =;[]\"'\t")).toStdString();
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(compared, 10000);
  std::printf("%d entries compared, %d deliberate differences\n", compared, deliberate);
}
