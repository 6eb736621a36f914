// Hostile files for every reader of the program: each is refused, or shown without its bad part,
// with a German message where the user has to know, within sane time and memory; and the reader
// works normally on a good file right after it. Every case runs in a child process of its own,
// so that its peak memory can be measured and a crash or a hang fails only that case.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>

#include "TestSupport.h"
#include "definition/WizardSteps.h"
#include "help/uHelpPages.h"
#include "help/uHtmlView.h"
#include "render/uPictureLoader.h"
#include "storage/uDocuments.h"
#include "storage/uProfileFile.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Defined when the build uses AddressSanitizer: GCC sets __SANITIZE_ADDRESS__, and Clang reports
// it through __has_feature.
#define KALNO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALNO_ASAN 1
#endif
#endif

#ifdef KALNO_ASAN
// Freed memory stays in AddressSanitizer's quarantine (256 MB by default) and would count as
// peak memory of every case; a small one keeps the figures close to the real program's.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
#endif

// Lets gtest print QString values, such as parameters and failure texts, as quoted text instead of
// raw bytes.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Sanity bounds for one case, the good file after it included. The program's own figures are a
// second and 200 MB; the sanitizers make it several times slower and bigger. These catch what
// goes wrong by orders of magnitude (a parser that takes minutes, a decoder that takes gigabytes).
#ifdef KALNO_ASAN
constexpr qint64 kMemoryBoundMB = 500;
#else
// Outside the sanitizers the bound equals the program's own 200 MB.
constexpr qint64 kMemoryBoundMB = 200;
#endif
// A case, including the good file after it, must finish within 20 seconds, counted from the fork
// to the child's exit.
constexpr qint64 kHangBoundMs = 20000;

// Selects which reader Read uses for a case and which good file CheckStillUsable reads afterwards.
enum class TReader { Definition, Document, HelpPage, StepPicture };

// What a reader made of a file.
struct TResult {
  // For step pictures, an incomplete picture also counts as loaded.
  bool Loaded = false;
  QString Message;  // what the user is told (empty: nothing)
  QString Shown;    // what is shown: texts read, field values, page text, picture size
};

// One test parameter. Label names the test, so it must be a valid gtest name made of letters,
// digits and underscores.
struct THostile {
  const char* Label;
  TReader Reader;
  // Writes the fixture into the folder and returns its path.
  std::function<QString(const QString& folder)> Make;
  bool Loaded;           // shown (without its bad part) rather than refused
  const char* Message;   // a part of the German message, or null when nothing is said
  // A further check of what is shown; returns a failure text or nothing.
  std::function<QString(const TResult&)> Check;
};

// Returns an empty path if the file cannot be opened or is written short. The test asserts on
// that.
QString Write(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(folder).filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return QString();
  return path;
}

// ---- Fixtures ----------------------------------------------------------------------------------

QByteArray Definition(const QByteArray& doctype, const QByteArray& infoText, const QByteArray& width = "210") {
  // One step with one Edit field named "Name". `doctype`, the info text and the step width go in
  // unescaped, so entities, markup or odd numbers reach the parser. A good file reads back as
  // "Text|1".
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
         "<wizardSteps><wizardStep><infoText>" + infoText +
         "</infoText><navigationText>Schritt 1</navigationText>"
         "<stepMetric><left>0</left><top>0</top><width>" + width + "</width><height>100</height></stepMetric>"
         "<font><size>10</size><family>Arial</family><style>Regular</style></font>"
         "<fields><field Name=\"Name\"><type>Edit</type>"
         "<fieldMetric><left>1</left><top>1</top><width>50</width><height>5</height></fieldMetric>"
         "<validation><length>35</length></validation></field></fields>"
         "</wizardStep></wizardSteps>\n";
}

// Entity e0 is two bytes, and each of e1 to e10 refers ten times to the one before. So &e10; would
// expand to 10^10 copies of e0, about 20 GB.
QByteArray EntityBomb() {
  QByteArray dtd = "<!DOCTYPE wizardSteps [\n<!ENTITY e0 \"ha\">\n";
  for (int i = 1; i <= 10; ++i) {
    dtd += "<!ENTITY e" + QByteArray::number(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&e" + QByteArray::number(i - 1) + ';';
    dtd += "\">\n";
  }
  return Definition(dtd + "]>\n", "&e10;");
}

// `depth` elements, each nested in the one before, inside the info text. The reserves match the 3
// bytes of "<a>" and the 4 of "</a>".
QByteArray DeeplyNested(int depth) {
  QByteArray open, close;
  open.reserve(depth * 3);
  close.reserve(depth * 4);
  for (int i = 0; i < depth; ++i) open += "<a>";
  for (int i = 0; i < depth; ++i) close += "</a>";
  return Definition(QByteArray(), "Text" + open + close);
}

// Random pixels barely compress, so the JPEG keeps its size. The fixed seed makes the bytes the
// same in every run.
QByteArray Jpeg(int width, int height, int quality = 90) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator gen(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, gen.generate() | 0xFF000000u);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

// A small JPEG whose frame header claims another size: what a decoder would allocate for.
QByteArray JpegClaiming(int width, int height) {
  // Patches the first baseline or progressive frame header (marker FF C0 or FF C2). By the JPEG
  // layout, height and width follow big-endian at offsets 5 to 8 from the marker, while the scan
  // data stays that of 16 × 16 pixels.
  QByteArray bytes = Jpeg(16, 16);
  for (qsizetype i = 0; i + 9 < bytes.size(); ++i) {
    const auto m = static_cast<unsigned char>(bytes[i + 1]);
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
      bytes[i + 5] = char(height >> 8);
      bytes[i + 6] = char(height & 0xFF);
      bytes[i + 7] = char(width >> 8);
      bytes[i + 8] = char(width & 0xFF);
      break;
    }
  }
  return bytes;
}

// A solid red PNG of the given size, small enough that a help page must still show it.
QByteArray Png(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The hostile body sits between "Vorher" and "Nachher", so a check can see that text after the bad
// part is still shown.
QByteArray HelpPage(const QByteArray& body) {
  return "<html><head>CSSFILENAMEPATH</head><body><h1>Hilfe</h1><p>Vorher</p>" + body + "<p>Nachher</p></body></html>\r\n";
}

// Ort=Kassel comes after the hostile entries. Reading it shows the reader went on past them.
QByteArray Document(const QByteArray& entries) {
  return "[Allgemein]\r\nProgramm=KALNO\r\n\r\n[Mahnbescheid]\r\n" + entries + "Ort=Kassel\r\n";
}

// ---- Readers -----------------------------------------------------------------------------------

TFieldLists DocumentFields() {
  // Two steps whose fields Name, Strasse and Ort match the keys of the test documents.
  TFieldLists lists(2);
  const QFont f = TFormField::DefaultFont();
  lists[0].AddEdit("Name", 35, 10, 10, 50, 5, f);
  lists[0].AddEdit("Strasse", 35, 10, 20, 50, 5, f);
  lists[1].AddEdit("Ort", 35, 10, 10, 50, 5, f);
  return lists;
}

// Collects what the user would see. Exceptions other than EKalnoError are not caught, so they end
// the child and fail the case through its exit status.
TResult Read(TReader reader, const QString& path) {
  TResult r;
  switch (reader) {
    case TReader::Definition: {
      try {
        const auto def = TWizardDefinition::Load(path);
        TFieldLists lists;
        BuildFieldLists(*def, lists);
        r.Loaded = true;
        r.Shown = def->InfoText(0) + QLatin1Char('|') + QString::number(lists.at(0).Count());
      } catch (const EKalnoError& e) {
        r.Message = e.Message();
      }
      break;
    }
    case TReader::Document: {
      // Declared before the document is loaded, so every message box shown while loading is
      // recorded instead of opened.
      TScriptedDialogs dialogs;
      TFieldLists lists = DocumentFields();
      TDocument doc(lists);
      r.Loaded = doc.LoadDocument(path);
      for (const auto& m : dialogs.Messages) r.Message += m.Text;
      // Every field as "name=value|" in list order. An untouched document reads
      // "Name=|Strasse=|Ort=|".
      for (const TFormFieldList& l : lists)
        for (int i = 0; i < l.Count(); ++i) r.Shown += l.Fields(i)->Name() + '=' + l.Fields(i)->Value() + '|';
      break;
    }
    case TReader::HelpPage: {
      THtmlView view;
      view.resize(400, 300);
      r.Loaded = LoadHelpPage(view, path);
      (void)view.document()->size();  // lays the page out, which loads its images
      r.Shown = view.toPlainText();
      // A refused page shows its notice in the view: that is what the user is told.
      if (!r.Loaded) r.Message = r.Shown;
      // Each image as the document holds it: decoded, or the empty answer of a refused one.
      for (const QTextFormat& f : view.document()->allFormats())
        if (f.isImageFormat()) {
          // The document may hold an image as a QImage, a QPixmap or raw bytes. Each form counts
          // as shown only if it is not null once decoded.
          const QVariant res = view.document()->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
          const QImage image = res.value<QImage>();
          const bool shown = res.typeId() == QMetaType::QImage ? !image.isNull()
                             : res.typeId() == QMetaType::QPixmap ? !res.value<QPixmap>().isNull()
                                                                  : !QImage::fromData(res.toByteArray()).isNull();
          r.Shown += shown ? QStringLiteral("|image shown") : QStringLiteral("|image left out");
        }
      break;
    }
    case TReader::StepPicture: {
      const TStepPicture p = LoadStepPicture(path);
      // A partly decoded picture counts as loaded. Its problem text is the message.
      r.Loaded = p.State == TStepPicture::Loaded || p.State == TStepPicture::Incomplete;
      r.Message = p.Problem;
      r.Shown = QStringLiteral("%1x%2").arg(p.Picture.width()).arg(p.Picture.height());
      // The check a PDF relies on meets the same faults with the same words, and keeps nothing.
      const TStepPicture checked = CheckStepPicture(path, nullptr);
      // Any disagreement between the two calls is added to the message, so the case fails on an
      // unexpected message.
      if (checked.State != p.State || checked.Problem != p.Problem || checked.Size != p.Size || !checked.Picture.isNull())
        r.Message += QStringLiteral(" [CheckStepPicture: %1, \"%2\"]").arg(int(checked.State)).arg(checked.Problem);
      break;
    }
  }
  return r;
}

// A good file for each reader, read right after the hostile one: the reader still works.
QString CheckStillUsable(TReader reader, const QString& folder) {
  QString path;
  switch (reader) {
    // The shipped definition and help page from the source runtime folder, next to a freshly
    // written document and JPEG.
    case TReader::Definition: path = DefinitionFileName(SourceRuntimeFolder()); break;
    case TReader::Document: path = Write(folder, "gut.kln", Document("Name=Meier\r\n")); break;
    case TReader::HelpPage: path = SourceRuntimeFolder() + "help/Step1.html"; break;
    case TReader::StepPicture: path = Write(folder, "gut.jpg", Jpeg(40, 30)); break;
  }
  const TResult r = Read(reader, path);
  // A good file must load without any message.
  if (!r.Loaded || !r.Message.isEmpty()) return QStringLiteral("a good file is no longer read: ") + r.Message;
  // The good document must also show its value, not just load.
  if (reader == TReader::Document && !r.Shown.contains("Name=Meier|")) return "good document read wrongly: " + r.Shown;
  return QString();
}

// Collects every mismatch into one text: loaded state, message, the case's own check, then the
// good file. An empty result means the case passed. Messages are cut to 300 characters.
QString RunCase(const THostile& c, const QString& path, const QString& folder) {
  const TResult r = Read(c.Reader, path);
  QString failure;
  if (r.Loaded != c.Loaded)
    failure += QStringLiteral("loaded %1, expected %2 (message \"%3\"). ")
                   .arg(int(r.Loaded))
                   .arg(int(c.Loaded))
                   .arg(r.Message.left(300));
  if (c.Message && !r.Message.contains(QString::fromUtf8(c.Message)))
    failure += QStringLiteral("message \"%1\" lacks \"%2\". ").arg(r.Message.left(300), QString::fromUtf8(c.Message));
  if (!c.Message && !r.Message.isEmpty()) failure += QStringLiteral("unexpected message \"%1\". ").arg(r.Message.left(300));
  if (c.Check) failure += c.Check(r);
  failure += CheckStillUsable(c.Reader, folder);
  return failure;
}

// The second field of /proc/self/statm is the resident size in pages, multiplied here by the page
// size to give MB. Returns 0 if the file cannot be read.
qint64 ResidentMB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = statm.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : 0;
}

class HostileInput : public ::testing::TestWithParam<THostile> {};

// Runs the case in a forked child. The child sends back its starting size and failure text through
// a pipe, and the parent checks exit status, memory and time.
TEST_P(HostileInput, IsRefusedOrShownWithoutItsBadPart) {
  const THostile& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Made here, so that only reading the file counts in the child's figures.
  const QString path = c.Make(dir.path());
  ASSERT_FALSE(path.isEmpty()) << "fixture not written";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    // Taken before reading, so the parent can subtract what the child inherited.
    const qint64 startMB = ResidentMB();
    // The message is the starting MB, a space, then the failure text, which is empty on success.
    const QByteArray failure = QByteArray::number(startMB) + ' ' + RunCase(c, path, dir.path()).toUtf8();
    [[maybe_unused]] ssize_t n = write(pipeFds[1], failure.constData(), size_t(failure.size()));
    close(pipeFds[1]);
    // _exit skips the exit handlers and static destructors of the forked copy, so gtest's own
    // teardown and report do not run twice.
    _exit(0);
  }
  close(pipeFds[1]);
  QByteArray failure;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) failure.append(buf, n);
  close(pipeFds[0]);
  int status = 0;
  struct rusage usage = {};
  // wait4 also returns the child's resource usage, including its peak resident size.
  ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
  const qint64 elapsed = timer.elapsed();
  // A crash, an uncaught exception or a kill shows up here as a status other than a normal exit
  // with 0.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the reader crashed or was stopped (status " << status << ")";
  // The child's figure counts from what it had resident when it started.
  const qsizetype space = failure.indexOf(' ');
  ASSERT_GT(space, 0);
  const qint64 baseMB = failure.left(space).toLongLong();
  // The text after the space is the failure report, which must be empty.
  EXPECT_EQ(failure.mid(space + 1).toStdString(), "");
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB, minus what was resident at
  // the start.
  const qint64 peakMB = usage.ru_maxrss / 1024 - baseMB;
  EXPECT_LT(peakMB, kMemoryBoundMB) << "peak memory of the case";
  EXPECT_LT(elapsed, kHangBoundMs) << "the case hangs";
  RecordProperty("peak_mb", int(peakMB));
  RecordProperty("ms", int(elapsed));
}

// Returns nothing if the presence of `part` in what is shown matches `wanted`, and otherwise a
// failure text.
QString Contains(const TResult& r, const QString& part, bool wanted = true) {
  if (r.Shown.contains(part) == wanted) return QString();
  return QStringLiteral("shown \"%1\" %2 \"%3\". ")
      .arg(r.Shown.left(200), wanted ? QStringLiteral("lacks") : QStringLiteral("has"), part);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileInput,
    ::testing::Values(
        // The wizard definition.
        THostile{"DefinitionEntityBomb", TReader::Definition,
                 [](const QString& d) { return Write(d, "WizardSteps.xml", EntityBomb()); }, false, "fehlerhaft", {}},
        THostile{"DefinitionExternalEntity", TReader::Definition,
                 [](const QString& d) {
                   // Expected to load: the reference to the external entity must leave nothing
                   // from the named file in the text ("root:" absent), and the info text reads
                   // "VorherNachher".
                   return Write(d, "WizardSteps.xml",
                                Definition("<!DOCTYPE wizardSteps [<!ENTITY pw SYSTEM \"file:///etc/passwd\">]>\n",
                                           "Vorher&pw;Nachher"));
                 },
                 true, nullptr,
                 [](const TResult& r) { return Contains(r, "root:", false) + Contains(r, "VorherNachher|1"); }},
        THostile{"DefinitionNested100000", TReader::Definition,
                 [](const QString& d) { return Write(d, "WizardSteps.xml", DeeplyNested(100000)); }, false,
                 "verschachtelt", {}},
        THostile{"DefinitionNestedJustAllowed", TReader::Definition,
                 [](const QString& d) { return Write(d, "WizardSteps.xml", DeeplyNested(kMaxDefinitionDepth - 4)); },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Text|1"); }},
        THostile{"DefinitionTextNode20MB", TReader::Definition,
                 [](const QString& d) { return Write(d, "WizardSteps.xml", Definition({}, QByteArray(20 << 20, 'x'))); },
                 false, "zu groß", {}},
        THostile{"DefinitionNumberBeyondFloat", TReader::Definition,
                 [](const QString& d) { return Write(d, "WizardSteps.xml", Definition({}, "Text", "1e300")); }, false,
                 "keine Zahl", {}},
        // Documents.
        THostile{"Document50MB", TReader::Document,
                 [](const QString& d) {
                   // "Unbekannt=0123456789\r\n" is 22 bytes, so about 50 MB of unknown keys sit
                   // between Name and Ort. Both known keys must still be read.
                   return Write(d, "gross.kln",
                                Document("Name=Meier\r\n" + QByteArray("Unbekannt=0123456789\r\n").repeated((50 << 20) / 22)));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Name=Meier|Strasse=|Ort=Kassel|"); }},
        THostile{"DocumentNulBytes", TReader::Document,
                 [](const QString& d) {
                   // 26 is the byte length of the literal, which holds NULs and so cannot be
                   // measured up to its first NUL. 100000 more NUL bytes follow the document.
                   return Write(d, "nul.kln", Document(QByteArray("Name=Mei\0er\r\nStrasse=\0\0\0\r\n", 26)) +
                                                  QByteArray(100000, '\0'));
                 },
                 // NUL bytes make it no document: refused, and nothing of it reaches the fields.
                 false, "keine korrekte Datei", [](const TResult& r) { return Contains(r, "Name=|Strasse=|Ort=|"); }},
        THostile{"DocumentMegabyteLine", TReader::Document,
                 [](const QString& d) { return Write(d, "lang.kln", Document("Name=" + QByteArray(1 << 20, 'x') + "\r\n")); },
                 true, nullptr,
                 [](const TResult& r) {
                   // A value longer than allowed is cut to TProfileFile::MaxValueLength
                   // characters, without a message, and reading continues with Ort.
                   return Contains(r, "Name=" + QString(TProfileFile::MaxValueLength, 'x') + "|Strasse=|Ort=Kassel|");
                 }},
        THostile{"DocumentInvalidUtf8", TReader::Document,
                 [](const QString& d) {
                   return Write(d, "utf8.kln", "\xEF\xBB\xBF" + Document("Name=M\xFCller\xC3\xA4\xE2\x82\r\n"));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Name=Mller\u00e4|"); }},
        THostile{"DocumentUndefinedWin1252Bytes", TReader::Document,
                 [](const QString& d) { return Write(d, "bytes.kln", Document("Name=a\x81\x8D\x8F\x90\x9D\xFF\r\n")); },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Name=a\u0081\u008D\u008F\u0090\u009D\u00FF|"); }},
        // Help pages.
        THostile{"HelpPage10MB", TReader::HelpPage,
                 [](const QString& d) {
                   // "<p>Zeile mit Text</p>\r\n" is 23 bytes, so the page is about 10 MB.
                   return Write(d, "Step1.html", HelpPage(QByteArray("<p>Zeile mit Text</p>\r\n").repeated((10 << 20) / 23)));
                 },
                 false, "zu groß", {}},
        THostile{"HelpPageImage30000x30000", TReader::HelpPage,
                 [](const QString& d) {
                   // The picture claims 30000 × 30000 pixels. It must be left out while the text
                   // after it is still shown.
                   const QString image = Write(d, "riesig.jpg", JpegClaiming(30000, 30000));
                   return Write(d, "Step1.html", HelpPage("<p><img src=\"" + image.toUtf8() + "\"></p>"));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Nachher") + Contains(r, "|image left out"); }},
        THostile{"HelpPageImage7000x7000", TReader::HelpPage,
                 [](const QString& d) {
                   // A claimed 7000 × 7000 is also left out.
                   const QString image = Write(d, "gross.jpg", JpegClaiming(7000, 7000));
                   return Write(d, "Step1.html", HelpPage("<p><img src=\"" + image.toUtf8() + "\"></p>"));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "|image left out"); }},
        THostile{"HelpPageDataImage30000x30000", TReader::HelpPage,
                 [](const QString& d) {
                   // The same oversized JPEG as a data URL inside the page, not as a file.
                   return Write(d, "Step1.html",
                                HelpPage("<p><img src=\"data:image/jpeg;base64," + JpegClaiming(30000, 30000).toBase64() +
                                         "\"></p>"));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Nachher") + Contains(r, "|image left out"); }},
        THostile{"HelpPageImageIsADevice", TReader::HelpPage,
                 [](const QString& d) { return Write(d, "Step1.html", HelpPage("<p><img src=\"/dev/zero\"></p>")); },
                 true, nullptr, [](const TResult& r) { return Contains(r, "Nachher") + Contains(r, "|image left out"); }},
        THostile{"HelpPageSmallImageStillShown", TReader::HelpPage,
                 [](const QString& d) {
                   // A small real picture must still be shown, so the limits leave ordinary images
                   // alone.
                   const QString image = Write(d, "klein.png", Png(20, 10));
                   return Write(d, "Step1.html", HelpPage("<p><img src=\"" + image.toUtf8() + "\"></p>"));
                 },
                 true, nullptr, [](const TResult& r) { return Contains(r, "|image shown"); }},
        // Step pictures.
        THostile{"StepPictureTruncatedJpeg", TReader::StepPicture,
                 [](const QString& d) {
                   // Keeps only the first 60 % of the bytes. The picture loads as incomplete at
                   // its full 400 × 300 size, with a message containing "unvollständig".
                   const QByteArray full = Jpeg(400, 300);
                   return Write(d, "Step1.jpg", full.left(full.size() * 6 / 10));
                 },
                 true, "unvollständig", [](const TResult& r) { return Contains(r, "400x300"); }},
        THostile{"StepPictureHeaderOnly", TReader::StepPicture,
                 [](const QString& d) { return Write(d, "Step1.jpg", Jpeg(400, 300).left(60)); }, false, "JPEG", {}},
        THostile{"StepPictureNotAJpeg", TReader::StepPicture,
                 [](const QString& d) { return Write(d, "Step1.jpg", QByteArray("Das ist kein Bild.\r\n").repeated(100)); },
                 false, "kein JPEG-Bild", {}},
        THostile{"StepPicturePngNamedJpg", TReader::StepPicture,
                 [](const QString& d) { return Write(d, "Step1.jpg", Png(40, 30)); }, false, "kein JPEG-Bild", {}},
        THostile{"StepPicture30000x30000", TReader::StepPicture,
                 [](const QString& d) { return Write(d, "Step1.jpg", JpegClaiming(30000, 30000)); }, false, "zu groß",
                 {}}),
    [](const ::testing::TestParamInfo<THostile>& info) { return std::string(info.param.Label); });

}  // namespace
