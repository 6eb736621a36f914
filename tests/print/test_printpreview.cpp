// The print preview and the PDF of the filled form: the same drawing as the print job, with the
// step pictures of the shipped form as the blank form under the values.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <map>

#include "../app/MainFrameTestData.h"
#include "PrintFixtures.h"
#include "PrintRecorder.h"
#include "TestSupport.h"
#include "app/Wizardframe.h"
#include "definition/WizardSteps.h"
#include "print/FDruckvorschau.h"
#include "render/uDrawContext.h"
#include "print/uPrintJob.h"
#include "print/uPrintPdfCommand.h"
#include "render/uPictureLoader.h"
#include "render/uPrinterDrawContext.h"
#include "storage/uDocuments.h"
#include "storage/uProgramPaths.h"

namespace {
// Print offset stored for every FormPreview test. The PDF checks expect each value at its field's
// position plus these two numbers, in the units of the field metrics.
constexpr double kOffX = 1.5, kOffY = -0.5;

// The shipped definition with its generated pictures, values in one Edit field of every step and
// in the first digit-box field.
class FormPreview : public ::testing::Test {
 protected:
  // The order matters. Settings are cleared and the offset is stored before anything reads them,
  // and the program folder is set before the definition is loaded from the runtime folder.
  void SetUp() override {
    ClearTestSettings();
    StorePrintSettings(kOffX, kOffY, true);
    // The program folder is the parent of the build's runtime folder, given with a trailing slash.
    QDir build(BuildRuntimeFolder());
    build.cdUp();
    SetProgramFolderForTesting(build.absolutePath() + QLatin1Char('/'));
    definition = TWizardDefinition::Load(DefinitionFileName(RuntimeFolder()));
    // Turns the loaded definition into one field list per step. The loops below fill values into
    // these lists, which the preview, the print command and the PDF writers all read.
    BuildFieldLists(*definition, lists);
    steps = definition->StepCount();
    // Each step's first Edit field gets "Wert" plus the step number counted from 1, so step 0 gets
    // "Wert1". `words` records that field under its step.
    for (int s = 0; s < steps; ++s) {
      const TFormFieldList& list = lists[std::size_t(s)];
      for (int i = 0; i < list.Count(); ++i) {
        TFormField* f = list.Fields(i);
        if (f->Kind() == TFormFieldKind::Edit && !words.count(s)) {
          f->SetValue(QStringLiteral("Wert%1").arg(s + 1));
          words[s] = f;
        }
        // Only the first EditExt field with at least five digit cells is used, so the
        // five-character value "97531" fits its cells.
        if (f->Kind() == TFormFieldKind::EditExt && f->NumberOfDigits() >= 5 && !digits) {
          f->SetValue(QStringLiteral("97531"));
          digits = f;
          digitsStep = s;
        }
      }
    }
    // Every step must have an Edit field, or the position checks below would skip a step
    // unnoticed.
    ASSERT_EQ(int(words.size()), steps);
    ASSERT_NE(digits, nullptr);
  }
  // Frees the lists that BuildFieldLists filled and clears the program folder so later tests start
  // without it.
  void TearDown() override {
    FreeFieldLists(lists);
    SetProgramFolderForTesting(QString());
  }

  // `--preview-pdf` of the shipped sample into `preview`, as a user runs it; its messages in `err`.
  static int RunSamplePreview(const QString& preview, QString* err) {
    // The command writes its messages through the stream into `err`. The returned exit code is 0
    // on success, as the tests assert.
    QTextStream errStream(err);
    return PrintPdfCommand({QStringLiteral("--preview-pdf"), preview, SamplePath()}, errStream);
  }
  static QString SamplePath() { return RuntimeFolder() + QStringLiteral("examples/Beispiel.kln"); }

  std::unique_ptr<TWizardDefinition> definition;
  TFieldLists lists;
  int steps = 0;
  std::map<int, TFormField*> words;  // by step
  TFormField* digits = nullptr;
  int digitsStep = -1;
};

// Two runs count as the same when text, origin, per-character offsets, pixel height, font family
// and boldness agree. Colour and other font attributes are not compared.
bool SameRun(const TTextRun& a, const TTextRun& b) {
  return a.Text == b.Text && a.Origin == b.Origin && a.Offsets == b.Offsets && a.PixelHeight == b.PixelHeight &&
         a.Font.family() == b.Font.family() && a.Font.bold() == b.Font.bold();
}

TEST_F(FormPreview, PreviewDrawsThePagesOfThePrintJob) {
  // The background holds one picture per step, taken from the shipped runtime folder.
  const TFormBackground background(*definition, RuntimeFolder());
  ASSERT_EQ(background.PictureCount(), steps);
  TDruckvorschau dialog(lists, steps, background);
  // The preview's sheet is the whole A4 page at the preview resolution: device pixels then mean
  // the same on both sides.
  TQPrinterDevice previewDevice(dialog.Printer());
  // With no physical offset and the preview resolution, a recording device built with kResolution
  // measures in the same pixels as the preview sheet. That lets runs be compared coordinate for
  // coordinate.
  ASSERT_EQ(previewDevice.PhysicalOffset(), QPoint(0, 0));
  ASSERT_EQ(previewDevice.ResolutionY(), TDruckvorschau::kResolution);
  EXPECT_EQ(dialog.Preview->pageCount(), 2);

  TRecordingPrintDevice preview(TDruckvorschau::kResolution, 0.0);
  // PaintPages puts both pages into a single job, one recorded page each.
  dialog.PaintPages(preview);
  ASSERT_EQ(preview.Jobs.size(), 1u);
  ASSERT_EQ(preview.Jobs[0].Pages.size(), 2u);

  TScriptedDialogs dialogs;
  TFakeClock clock;
  clock.StepMs = 100;
  dialogs.AnswerPrintDialog(true);
  dialogs.AnswerMessage(dbYes);  // completeness warning
  dialogs.AnswerMessage(dbYes);  // page 1
  dialogs.AnswerMessage(dbYes);  // page 2
  TRecordingPrintDevice paper(TDruckvorschau::kResolution, 0.0);
  // The print command draws into a second recording device at the same resolution. Printed is only
  // returned once the scripted answers let it through.
  ASSERT_EQ(TPrintCommand(lists, steps, paper).Run(), TPrintResult::Printed);
  // On paper each page is its own job, so job 0 and job 1 each hold one page, while the preview
  // held both pages in one job.
  ASSERT_EQ(paper.Jobs.size(), 2u);

  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page + 1);
    // Preview page `page` is compared with the first page of paper job `page`.
    const std::vector<TTextRun>& a = preview.Jobs[0].Pages[std::size_t(page)].Runs;
    const std::vector<TTextRun>& b = paper.Jobs[std::size_t(page)].Pages.at(0).Runs;
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameRun(a[i], b[i])) << a[i].Text.toStdString();
  }

  // The widget itself paints through the same code: every run of both pages once more, in order.
  std::vector<TTextRun> shown;
  // Every run drawn while the widget repaints is appended to `shown`.
  SetTextRunRecorder([&](const TTextRun& r) { shown.push_back(r); });
  dialog.Preview->updatePreview();
  // The recorder is removed before `shown` goes out of scope, so later drawing does not call a
  // lambda holding a dead reference.
  SetTextRunRecorder(nullptr);
  // The paper runs of page 1 followed by those of page 2, the order in which the widget paints
  // them.
  std::vector<TTextRun> printed = paper.Jobs[0].Pages[0].Runs;
  printed.insert(printed.end(), paper.Jobs[1].Pages[0].Runs.begin(), paper.Jobs[1].Pages[0].Runs.end());
  ASSERT_EQ(shown.size(), printed.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(SameRun(shown[i], printed[i])) << i;
}

// Drives the dialog through its buttons as a user would, checking the current page, the zoom and
// the dialog result.
TEST_F(FormPreview, PageSwitchZoomPrintAndClose) {
  const TFormBackground background(*definition, RuntimeFolder());
  TDruckvorschau dialog(lists, steps, background);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Druckvorschau"));
  // The dialog opens on page 1 with its button checked. The two page buttons behave as a pair, so
  // checking one unchecks the other.
  EXPECT_EQ(dialog.CurrentPage(), 1);
  EXPECT_TRUE(dialog.btnSeite1->isChecked());
  dialog.btnSeite2->click();
  EXPECT_EQ(dialog.CurrentPage(), 2);
  EXPECT_TRUE(dialog.btnSeite2->isChecked());
  EXPECT_FALSE(dialog.btnSeite1->isChecked());
  // ShowPage clamps: 7 is past the last page, so the current page stays 2.
  dialog.ShowPage(7);  // beyond the last page: stays on the last
  EXPECT_EQ(dialog.CurrentPage(), 2);

  // The zoom factor at opening is the fit-to-view one and serves as reference.
  const qreal fit = dialog.Preview->zoomFactor();
  dialog.btnVergroessern->click();
  EXPECT_GT(dialog.Preview->zoomFactor(), fit);
  // Two zoom-out clicks are needed: the first only undoes the zoom-in and returns to about `fit`,
  // and the second goes below it.
  dialog.btnVerkleinern->click();
  dialog.btnVerkleinern->click();
  EXPECT_LT(dialog.Preview->zoomFactor(), fit);
  dialog.btnGanzeSeite->click();
  EXPECT_EQ(dialog.Preview->zoomMode(), QPrintPreviewWidget::FitInView);

  // Each button paired with the dialog result it must leave: Drucken accepts, Schließen rejects.
  const struct {
    QPushButton* Button;
    int Result;
  } buttons[] = {{dialog.btnDrucken, QDialog::Accepted}, {dialog.btnSchliessen, QDialog::Rejected}};
  for (const auto& b : buttons) {
    // Shown again each round, because the previous click closed the dialog.
    dialog.show();
    b.Button->click();
    EXPECT_EQ(dialog.result(), b.Result) << b.Button->text().toStdString();
    EXPECT_FALSE(dialog.isVisible());
  }
}

// --- The PDF ----------------------------------------------------------------------------------

struct TPdfImage {
  // One embedded image of the PDF: its page, counted from 1 as pdfimages prints it, and its
  // printed size in millimetres.
  int Page = 0;
  double WidthMM = 0, HeightMM = 0;
};

// Runs pdfimages -list and turns each image row into page and size. Header lines and rows of any
// type other than "image" (for example soft masks) fail the pattern and are skipped.
std::vector<TPdfImage> PdfImages(const QString& pdf) {
  const THostToolRun list = RunHostTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  static const QRegularExpression row(QStringLiteral(
      "^\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s+(\\d+)\\s+(\\d+)"));
  std::vector<TPdfImage> images;
  for (const QString& line : QString::fromUtf8(list.Out).split(QLatin1Char('\n'))) {
    const QRegularExpressionMatch m = row.match(line);
    if (!m.hasMatch()) continue;
    // Size in mm is pixels divided by pixels per inch, times 25.4. For example, 827 pixels at 100
    // ppi make 8.27 inches, or 210.058 mm.
    images.push_back({m.captured(1).toInt(), m.captured(2).toDouble() / m.captured(4).toDouble() * 25.4,
                      m.captured(3).toDouble() / m.captured(5).toDouble() * 25.4});
  }
  return images;
}

// Exports the filled form both through the menu command and through --preview-pdf, then checks
// pages, step pictures and value positions in each PDF.
TEST_F(FormPreview, PdfHasBothPagesTheBlankFormAndTheValuesAtTheirPositions) {
  QTemporaryDir dir;
  // Both ways to the PDF: the menu command and --preview-pdf.
  TScriptedDialogs dialogs;
  const QString exported = dir.filePath(QStringLiteral("export.pdf"));
  // The scripted save dialog returns this path.
  dialogs.AnswerFile(exported);
  // The document is named Miete.kln, so the dialog must propose Miete.pdf in the same folder
  // (checked below).
  ASSERT_TRUE(ExportFormPdf(lists, steps, *definition, dir.filePath(QStringLiteral("Miete.kln"))));
  ASSERT_EQ(dialogs.SaveRequests.size(), 1u);
  EXPECT_EQ(dialogs.SaveRequests[0].Filter, QStringLiteral("PDF-Dateien (*.pdf)|*.pdf"));
  EXPECT_EQ(dialogs.SaveRequests[0].DefaultExtension, QStringLiteral("pdf"));
  EXPECT_EQ(dialogs.SaveRequests[0].FileName, QStringLiteral("Miete.pdf"));
  EXPECT_EQ(QDir(dialogs.SaveRequests[0].InitialDir), QDir(dir.path()));
  // A successful export shows no message.
  EXPECT_TRUE(dialogs.Messages.empty());

  const QString doc = dir.filePath(QStringLiteral("werte.kln"));
  {
    // The document is written from the filled lists, so the command line reads the same values.
    // The inner scope closes it before the command runs.
    TDocument document(lists);
    ASSERT_TRUE(document.WriteDocument(doc));
  }
  const QString command = dir.filePath(QStringLiteral("command.pdf"));
  QString err;
  QTextStream errStream(&err);
  ASSERT_EQ(PrintPdfCommand({QStringLiteral("--preview-pdf"), command, doc}, errStream), 0);

  // Both PDFs must pass the same checks.
  for (const QString& pdf : {exported, command}) {
    SCOPED_TRACE(pdf.toStdString());
    ASSERT_EQ(PdfPageCount(pdf), 2);
    // Every step picture on its page, at the size of its step region.
    const std::vector<TPdfImage> images = PdfImages(pdf);
    // One image per step. The loop assumes pdfimages lists them in step order.
    ASSERT_EQ(int(images.size()), steps);
    for (int s = 0; s < steps; ++s) {
      const TStepMetric& m = definition->StepMetric(s);
      EXPECT_EQ(images[std::size_t(s)].Page, PageOfStep(s)) << s;
      // Width and height may differ from the step region by 1 % of that region's size.
      EXPECT_NEAR(images[std::size_t(s)].WidthMM, m.Width, m.Width * 0.01) << s;
      EXPECT_NEAR(images[std::size_t(s)].HeightMM, m.Height, m.Height * 0.01) << s;
    }
    // The values at their boxes plus the print offset.
    std::multimap<QString, TPdfWord> found;
    // Keyed by word text, so each value's word can be looked up. Duplicates stay visible through
    // the multimap's count.
    for (const TPdfWord& w : PdfWords(pdf)) found.emplace(w.Text, w);
    for (const auto& [step, field] : words) {
      SCOPED_TRACE(field->Name().toStdString());
      // Each value must appear as exactly one word. Two or more would leave its position unclear.
      ASSERT_EQ(found.count(field->Value()), 1u);
      const TPdfWord& w = found.find(field->Value())->second;
      EXPECT_EQ(w.Page, PageOfStep(step));
      // The word's left edge and vertical centre must lie within 0.3 of the field's left edge and
      // centre, each shifted by the print offset.
      EXPECT_NEAR(w.XMin, field->Left() + kOffX, 0.3);
      EXPECT_NEAR(w.CentreY(), field->Top() + field->Height() / 2 + kOffY, 0.3);
    }
    // The digit boxes: one character per cell. Close cells make one word of pdftotext, so the
    // words inside the box together hold the value, from the first cell's left edge to the end
    // of the character in the last filled cell.
    const double cell = digits->Width() / digits->NumberOfDigits() + 0.1;
    // Left edge and centre line of the box, both shifted by the print offset.
    const double left = digits->Left() + kOffX, centre = digits->Top() + digits->Height() / 2 + kOffY;
    std::vector<TPdfWord> inBox;
    // Keeps words on the digit field's page whose centre lies on the box's centre line and whose
    // left edge falls inside the box. The right bound is widened by 0.1 per cell like the pitch.
    for (const auto& [word, w] : found)
      if (w.Page == PageOfStep(digitsStep) && std::abs(w.CentreY() - centre) < 0.3 && w.XMin > left - 0.3 &&
          w.XMin < left + digits->Width() + digits->NumberOfDigits() * 0.1)
        inBox.push_back(w);
    // Sorted by left edge, so concatenating the texts follows the cells from left to right.
    std::sort(inBox.begin(), inBox.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.XMin < b.XMin; });
    ASSERT_FALSE(inBox.empty());
    QString text;
    for (const TPdfWord& w : inBox) text += w.Text;
    const double xMin = inBox.front().XMin, xMax = inBox.back().XMax;
    EXPECT_EQ(text, digits->Value());
    EXPECT_NEAR(xMin, left, 0.3);
    TDrawContext measure;
    measure.SetFont(digits->Font());
    const QString last = digits->Value().right(1);
    // Right edge is the left edge plus one pitch for each cell before the last filled one, plus
    // the width of the last character. For "97531" that is 4 pitches plus the width of "1" in the
    // field's font.
    EXPECT_NEAR(xMax, left + (digits->Value().size() - 1) * cell + measure.TextWidth(last), 0.3);
  }
}

// A PDF export whose target cannot be written, then one whose dialog is cancelled. Neither may
// leave a file.
TEST_F(FormPreview, PdfExportThatCannotBeWrittenSaysSoAndCancelWritesNothing) {
  QTemporaryDir dir;
  TScriptedDialogs dialogs;
  // The subfolders do not exist, so no file can be created at this path.
  const QString blocked = dir.filePath(QStringLiteral("kein/ordner/a.pdf"));
  dialogs.AnswerFile(blocked);
  // An empty document name stands for a document not yet saved.
  EXPECT_FALSE(ExportFormPdf(lists, steps, *definition, QString()));
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Kind, TDialogKind::Error);
  EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(QStringLiteral("Die Datei \""))) << dialogs.Messages[0].Text.toStdString();
  EXPECT_TRUE(dialogs.Messages[0].Text.contains(QStringLiteral("kann nicht geschrieben werden")));
  EXPECT_FALSE(QFile::exists(blocked));
  // An unnamed document starts in the documents folder without a proposed name.
  EXPECT_EQ(dialogs.SaveRequests.at(0).FileName, QString());

  EXPECT_FALSE(ExportFormPdf(lists, steps, *definition, QString()));  // dialog cancelled
  // The cancelled export adds no second message, and the temporary folder still holds no file.
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// --- The sample's preview PDF: small, and the same pages as before -----------------------------

// Pages of a PDF rendered by poppler at `dpi`, page 1 first.
std::vector<QImage> RenderPdf(const QString& pdf, int dpi) {
  // pdftoppm writes one PNG per page named after the prefix "p". The files are read back in name
  // order.
  QTemporaryDir dir;
  RunHostTool(QStringLiteral("pdftoppm"),
              {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("p"))});
  std::vector<QImage> pages;
  QStringList files = QDir(dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
  // Converted to RGB32 so Compare can read each scan line as QRgb values.
  for (const QString& f : files) pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
  return pages;
}

// How far two renderings of a page lie apart: the mean difference of the colour channels and
// the share of pixels with a channel more than 40 apart. Thin lines of the form come out a little
// differently when poppler scales a picture of 114 dpi rather than one of 300 dpi; a picture out of
// place or missing, or another page, is far beyond.
struct TPageDifference {
  // The defaults are the worst values, returned when the two images cannot be compared, so Close
  // never accepts such a pair.
  double Mean = 255;
  double FarShare = 1;
};

// Sums the absolute red, green and blue differences of each pixel pair. A pixel counts as far when
// any one channel differs by more than 40.
TPageDifference Compare(const QImage& a, const QImage& b) {
  TPageDifference d;
  // Images of different size, or a null image, give the maximal difference.
  if (a.size() != b.size() || a.isNull()) return d;
  double sum = 0;
  qint64 far = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int dr = std::abs(qRed(ra[x]) - qRed(rb[x])), dg = std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                db = std::abs(qBlue(ra[x]) - qBlue(rb[x]));
      sum += dr + dg + db;
      // Example: (200,100,50) against (190,100,0) adds 60 to the sum and counts as far, since the
      // blue difference is 50.
      if (std::max({dr, dg, db}) > 40) ++far;
    }
  }
  const double pixels = double(a.width()) * a.height();
  // Mean per channel, so it lies between 0 and 255.
  d.Mean = sum / (3 * pixels);
  d.FarShare = double(far) / pixels;
  return d;
}

// Accepts a page pair only when the mean channel difference is below 6 and fewer than 4 % of the
// pixels are far apart.
bool Close(const TPageDifference& d) { return d.Mean < 6.0 && d.FarShare < 0.04; }

// The pages as the preview drew them before: every step picture resampled into a bitmap at the
// PDF's resolution (DrawImageOrthogonalBlt), then the mark and the values as now.
bool WriteResampledPdf(const QString& pdf, const TWizardDefinition& definition, const TFieldLists& lists) {
  // The PDF device opens its job before any drawing and must be ended for the file to be complete.
  TPdfPrintDevice device(pdf);
  if (!device.BeginJob(QStringLiteral("Vorher"))) return false;
  // A background without pictures: DrawFormPage then adds only the mark and the values, since the
  // pictures are drawn by hand above.
  const TFormBackground markOnly;
  for (int page = 1; page <= 2; ++page) {
    // New pages start only from page 2 on, because BeginJob already opened page 1.
    if (page > 1) device.NewPage();
    TPrinterDrawContext context(device.Painter(), device.PageRect(), device.ResolutionY());
    // The context gets the device's transformation before anything is drawn, so millimetre
    // positions land on the page.
    SetDeviceTransformation(context.Transformation(), device);
    for (int s = 0; s < definition.StepCount(); ++s) {
      // Only the steps whose region lies on this page are drawn.
      if (PageOfStep(s) != page) continue;
      const TStepPicture picture = LoadStepPicture(RuntimeFolder() + QStringLiteral("images/Step%1.jpg").arg(s + 1));
      const TStepMetric& m = definition.StepMetric(s);
      context.DrawImageOrthogonalBlt(picture.Picture.toImage(), m.Left, m.Top, m.Width, m.Height);
    }
    // Values and mark use the stored print offset, as the print path does.
    DrawFormPage(context, lists, definition.StepCount(), page, ReadPrintOffset(), &markOnly);
  }
  return device.EndJob();
}

// The command's preview PDF must stay small and still render, page by page, close to the pages
// drawn with resampled pictures.
TEST_F(FormPreview, SamplePreviewPdfIsSmallAndShowsThePagesAsBefore) {
  QTemporaryDir dir;
  const QString sample = SamplePath();
  const QString preview = dir.filePath(QStringLiteral("vorschau.pdf"));
  QString err;
  ASSERT_EQ(RunSamplePreview(preview, &err), 0) << err.toStdString();
  // At most 600 KiB.
  EXPECT_LE(QFileInfo(preview).size(), 600 * 1024);

  TDocument document(lists);
  // The sample's values go into the fixture's lists, so the hand-made PDF shows the same values as
  // the command's.
  ASSERT_TRUE(document.LoadDocument(sample));
  const QString before = dir.filePath(QStringLiteral("vorher.pdf"));
  ASSERT_TRUE(WriteResampledPdf(before, *definition, lists));
  // The resampled PDF must be more than four times the size of the command's.
  EXPECT_GT(QFileInfo(before).size(), 4 * QFileInfo(preview).size());

  // Both PDFs are rendered at 50 dpi, so each page pair has the same pixel size.
  const std::vector<QImage> now = RenderPdf(preview, 50), then = RenderPdf(before, 50);
  ASSERT_EQ(now.size(), 2u);
  ASSERT_EQ(then.size(), 2u);
  for (std::size_t page = 0; page < 2; ++page) {
    const TPageDifference d = Compare(now[page], then[page]);
    EXPECT_TRUE(Close(d)) << "page " << page + 1 << ": mean " << d.Mean << ", far " << d.FarShare;
  }
  // The measure tells pages apart: page 1 is not page 2.
  const TPageDifference other = Compare(now[0], then[1]);
  // Comparing page 1 with the other page must fail, or Close would accept anything.
  EXPECT_FALSE(Close(other)) << "mean " << other.Mean << ", far " << other.FarShare;
}

// pdfimages -j writes JPEG images out as the bytes stored in the PDF. Comparing them with the
// shipped files shows each step picture is embedded unchanged.
TEST_F(FormPreview, PreviewPdfCarriesTheStepPicturesAsTheirFilesAndOpensWithoutWarnings) {
  QTemporaryDir dir;
  const QString preview = dir.filePath(QStringLiteral("vorschau.pdf"));
  QString err;
  ASSERT_EQ(RunSamplePreview(preview, &err), 0) << err.toStdString();

  const THostToolRun extract =
      RunHostTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), preview, dir.filePath(QStringLiteral("bild"))});
  ASSERT_EQ(extract.ExitCode, 0) << extract.Err.toStdString();
  // Any output on stderr counts as a warning about the PDF.
  EXPECT_TRUE(extract.Err.isEmpty());
  // pdfimages numbers the files in the order of the images in the PDF, so name order is step
  // order.
  const QStringList images = QDir(dir.path()).entryList({QStringLiteral("bild-*")}, QDir::Files, QDir::Name);
  ASSERT_EQ(images.size(), steps);
  for (int s = 0; s < steps; ++s) {
    SCOPED_TRACE(s + 1);
    QFile stored(dir.filePath(images[s])), shipped(RuntimeFolder() + QStringLiteral("images/Step%1.jpg").arg(s + 1));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll() == shipped.readAll());
  }
  // pdfinfo reads only the file structure, while pdftoppm decodes every page and its images. Both
  // must exit with 0 and print nothing on stderr.
  for (const QString& tool : {QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm")}) {
    const THostToolRun run =
        RunHostTool(tool, tool == QLatin1String("pdfinfo")
                              ? QStringList{preview}
                              : QStringList{QStringLiteral("-r"), QStringLiteral("20"), preview, dir.filePath(QStringLiteral("s"))});
    EXPECT_EQ(run.ExitCode, 0) << tool.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << tool.toStdString();
  }
}

TEST_F(FormPreview, PdfOnlyBackgroundCarriesGoodFilesAndDrawsTheOthersAsTheScreenDoes) {
  // Step 1 cut off (shown as far as it goes), step 2 a good progressive JPEG, step 3 no JPEG.
  QTemporaryDir runtime;
  // A private runtime folder with its own images subfolder, so the shipped pictures stay
  // untouched.
  QDir(runtime.path()).mkpath(QStringLiteral("images"));
  QFile shipped(RuntimeFolder() + QStringLiteral("images/Step1.jpg"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray whole = shipped.readAll();
  QByteArray good;
  {
    // The good JPEG is encoded progressively into memory: 300 × 120 pixels of one colour.
    QBuffer buffer(&good);
    buffer.open(QIODevice::WriteOnly);
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(image));
  }
  auto put = [&](int step, const QByteArray& bytes) {
    QFile f(runtime.filePath(QStringLiteral("images/Step%1.jpg").arg(step)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  // Step 1 gets only the first 60 % of the shipped picture's bytes.
  put(1, whole.left(whole.size() * 6 / 10));
  put(2, good);
  put(3, QByteArray("\x89PNG\r\n\x1a\nkein JPEG"));
  const QString folder = runtime.path() + QLatin1Char('/');

  // Both backgrounds count two pictures: the cut-off step 1 and the good step 2. The non-JPEG step
  // 3 is left out.
  const TFormBackground anyDevice(*definition, folder);
  const TFormBackground pdfOnly(*definition, folder, TFormBackground::TUse::PdfOnly);
  EXPECT_EQ(anyDevice.PictureCount(), 2);
  EXPECT_EQ(pdfOnly.PictureCount(), 2);

  const QString pdf = runtime.filePath(QStringLiteral("vorschau.pdf"));
  QString error;
  // Writes the PDF with the PdfOnly background. `error` carries the reason if writing fails.
  ASSERT_TRUE(WriteFormPdf(pdf, lists, steps, pdfOnly, &error)) << error.toStdString();
  const THostToolRun extract =
      RunHostTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), pdf, runtime.filePath(QStringLiteral("bild"))});
  ASSERT_EQ(extract.ExitCode, 0) << extract.Err.toStdString();
  const QStringList images = QDir(runtime.path()).entryList({QStringLiteral("bild-*")}, QDir::Files, QDir::Name);
  // Two images in the PDF: step 1 and step 2.
  ASSERT_EQ(images.size(), 2);
  QFile first(runtime.filePath(images[0])), second(runtime.filePath(images[1]));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  const QByteArray firstBytes = first.readAll();
  // The cut-off file must not be embedded as its own bytes. Whatever stands for step 1 has to be a
  // complete image.
  EXPECT_FALSE(whole.startsWith(firstBytes.left(whole.size() * 6 / 10)) && firstBytes.size() <= whole.size() * 6 / 10)
      << "the cut-off file went into the PDF as it is";
  // The embedded step 1 image must decode.
  EXPECT_FALSE(QImage::fromData(firstBytes).isNull());
  // The good JPEG goes into the PDF byte for byte.
  EXPECT_EQ(second.readAll(), good);
  // A cut-off file in the PDF would make every viewer complain.
  const THostToolRun render =
      RunHostTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), pdf, runtime.filePath(QStringLiteral("s"))});
  EXPECT_EQ(render.ExitCode, 0);
  // Rendering must leave stderr empty, where a viewer's complaint about a broken image would
  // appear.
  EXPECT_TRUE(render.Err.isEmpty());
}

// --- What the preview and the PDF say they are -------------------------------------------------

// The text of one page in the order it was drawn (the mark runs diagonally across the values).
QString PdfPageText(const QString& pdf, int page) {
  // -raw keeps the text in the order it was drawn. -f and -l limit the output to one page, and "-"
  // sends it to stdout.
  return QString::fromUtf8(RunHostTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"),
                                                                     QString::number(page), QStringLiteral("-l"),
                                                                     QString::number(page), pdf, QStringLiteral("-")})
                               .Out);
}

// Pixels of `image` inside the white sheet that are not white: the sheet is the bounding box of
// the pure white pixels (the preview shows it on a darker ground).
int MarkedPixelsOnTheSheet(const QImage& shown) {
  // Sheet is the bounding box of all pure white pixels, whatever else lies between them.
  const QImage image = shown.convertToFormat(QImage::Format_RGB32);
  QRect sheet;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) sheet |= QRect(x, y, 1, 1);
  int marked = 0;
  // Shrinking by 3 pixels on each side leaves out the sheet's edge. For example, a 100 × 140 sheet
  // leaves 94 × 134 pixels to count.
  const QRect inner = sheet.adjusted(3, 3, -3, -3);
  for (int y = inner.top(); y <= inner.bottom(); ++y)
    for (int x = inner.left(); x <= inner.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
  return marked;
}

// Checks the check-only mark on the preview and export PDFs, its absence on the print PDF, and its
// drawing in the preview window.
TEST_F(FormPreview, PreviewAndPdfSayTheyAreForCheckingOnlyThePrintNever) {
  EXPECT_EQ(CheckOnlyMarkText(), QStringLiteral("Nur zur Kontrolle – nicht bei Gericht einreichen"));
  QTemporaryDir dir;
  const QString doc = dir.filePath(QStringLiteral("werte.kln"));
  {
    TDocument document(lists);
    ASSERT_TRUE(document.WriteDocument(doc));
  }
  const QString preview = dir.filePath(QStringLiteral("vorschau.pdf")), print = dir.filePath(QStringLiteral("druck.pdf"));
  QString err;
  QTextStream errStream(&err);
  // Preview PDF and print PDF are made from the same saved document, so their pages differ only in
  // what each mode draws.
  ASSERT_EQ(PrintPdfCommand({QStringLiteral("--preview-pdf"), preview, doc}, errStream), 0);
  ASSERT_EQ(PrintPdfCommand({QStringLiteral("--print-pdf"), print, doc}, errStream), 0);
  TScriptedDialogs dialogs;
  const QString exported = dir.filePath(QStringLiteral("export.pdf"));
  dialogs.AnswerFile(exported);
  ASSERT_TRUE(ExportFormPdf(lists, steps, *definition, doc));
  // Whitespace is removed because pdftotext breaks the diagonal mark into lines and spaces
  // differently from the plain text.
  auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
  const QString mark = squeezed(CheckOnlyMarkText());
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(squeezed(PdfPageText(preview, page)).contains(mark)) << PdfPageText(preview, page).toStdString();
    EXPECT_TRUE(squeezed(PdfPageText(exported, page)).contains(mark));
    const QString printed = PdfPageText(print, page);
    // Page 1 holds the value of step 0, and page 2 the value of step 2.
    EXPECT_TRUE(printed.contains(words[page == 1 ? 0 : 2]->Value()));  // the values are there
    // The printed page must contain no part of the mark.
    EXPECT_FALSE(printed.contains(QStringLiteral("Kontrolle"))) << printed.toStdString();
  }

  // The preview window: an empty form on a blank sheet shows nothing but the mark.
  FreeFieldLists(lists);
  lists.resize(std::size_t(steps));
  const TFormBackground noPictures;
  TDruckvorschau dialog(lists, steps, noPictures);
  // Large enough for the sheet to show enough pixels to count.
  dialog.resize(700, 900);
  dialog.show();
  for (int page = 1; page <= 2; ++page) {
    dialog.ShowPage(page);
    // Lets the widget paint the page just chosen before it is grabbed.
    QCoreApplication::processEvents();
    const int marked = MarkedPixelsOnTheSheet(dialog.Preview->grab().toImage());
    // With no pictures and no values, only the mark can leave more than 500 non-white pixels
    // inside the sheet.
    EXPECT_GT(marked, 500) << "page " << page;
  }
}

TEST_F(FormPreview, OnlyThePreviewDrawsTextBesideTheValues) {
  // Every text item that reaches the device: on paper the values alone, in the preview one more.
  const TFormBackground background(*definition, RuntimeFolder());
  TDruckvorschau dialog(lists, steps, background);
  // Both devices use the preview resolution. The paper side goes through PrintPagesToOneJob with
  // the stored offset.
  TRecordingPrintDevice preview(TDruckvorschau::kResolution, 0.0);
  dialog.PaintPages(preview);
  TRecordingPrintDevice paper(TDruckvorschau::kResolution, 0.0);
  ASSERT_TRUE(PrintPagesToOneJob(lists, steps, paper, ReadPrintOffset(), QStringLiteral("Papier")));
  for (std::size_t page = 0; page < 2; ++page) {
    SCOPED_TRACE(page + 1);
    const TRecordedPage& p = paper.Jobs.at(0).Pages.at(page);
    const TRecordedPage& v = preview.Jobs.at(0).Pages.at(page);
    // On paper every glyph run that reaches the device belongs to a recorded value run.
    EXPECT_EQ(p.GlyphRuns, int(p.Runs.size()));
    EXPECT_EQ(v.Runs.size(), p.Runs.size());
    // The preview draws the same value runs plus at least one glyph run with no value behind it.
    EXPECT_GT(v.GlyphRuns, int(v.Runs.size()));
  }
}

// --- In the main window -----------------------------------------------------------------------

class PreviewWindow : public ::testing::Test {
 protected:
  // Settings with a zero offset, then a runtime of three steps. The main frame is built last,
  // after the runtime it loads from.
  void SetUp() override {
    ClearTestSettings();
    StorePrintSettings(0, 0, true);
    runtime = std::make_unique<TTestRuntime>(ThreeSteps());
    frame = std::make_unique<TMainFrame>();
  }
  // Torn down in reverse order: the frame first, then the loaded definition, then the runtime it
  // came from.
  void TearDown() override {
    frame.reset();
    ReleaseWizardDefinition();
    runtime.reset();
  }
  // A member, so the scripted answers are in place before SetUp builds the frame and last until
  // the frame is gone.
  TScriptedDialogs dialogs;
  std::unique_ptr<TTestRuntime> runtime;
  std::unique_ptr<TMainFrame> frame;
};

TEST_F(PreviewWindow, MenuAndToolBarEntries) {
  QStringList datei;
  for (QAction* a : frame->mnuDatei->actions()) datei << a->objectName();
  // The four entries must follow one another in the Datei menu, starting at Drucken.
  const int print = int(datei.indexOf(QStringLiteral("smDrucken")));
  ASSERT_GE(print, 0);
  EXPECT_EQ(datei.mid(print, 4), (QStringList{"smDrucken", "smDruckvorschau", "smPruefen", "smPdfExport"}));
  EXPECT_EQ(frame->smDruckvorschau->text(), QStringLiteral("Druckvorschau..."));
  EXPECT_EQ(frame->smPdfExport->text(), QStringLiteral("Als PDF exportieren..."));
  const QList<QAction*> tool = frame->MainToolBar->actions();
  // The preview button must sit right after the print button in the tool bar.
  const int button = int(tool.indexOf(frame->btnDrucken));
  ASSERT_GE(button, 0);
  EXPECT_EQ(tool.value(button + 1), frame->btnDruckvorschau);
  EXPECT_EQ(frame->btnDruckvorschau->toolTip(), QStringLiteral("Druckvorschau"));
  EXPECT_FALSE(frame->btnDruckvorschau->icon().isNull());
}

TEST_F(PreviewWindow, DruckenInThePreviewRunsThePrintCommand) {
  // A1 is the only filled field, so the recorded page holds exactly one run.
  TFormField* a1 = FieldByName(frame->FieldLists(), QStringLiteral("A1"));
  a1->SetValue(QStringLiteral("Anna"));
  std::vector<TTextRun> runs;
  // Runs while the preview dialog is open: it records page 1, clicks Drucken and hands back the
  // dialog's result.
  dialogs.AnswerDialog([&](QDialog& d) {
    auto& preview = dynamic_cast<TDruckvorschau&>(d);
    EXPECT_EQ(preview.Preview->pageCount(), 2);
    TRecordingPrintDevice device(TDruckvorschau::kResolution, 0.0);
    preview.PaintPages(device);
    runs = device.Jobs.at(0).Pages.at(0).Runs;
    preview.btnDrucken->click();
    return d.result();
  });
  // Answering No to the completeness warning stops the print command before any print dialog.
  dialogs.AnswerMessage(dbNo);  // the completeness warning ends the print command
  frame->smDruckvorschau->trigger();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Text, QStringLiteral("Anna"));
  // The log shows the dialog first, then the warning the print command raised after Drucken.
  EXPECT_EQ(dialogs.Log, (QStringList{"dialog", "message"}));
  EXPECT_EQ(dialogs.Messages.at(0).Kind, TDialogKind::Warning);

  // Closed with "Schließen": nothing else happens.
  dialogs.AnswerDialog([](QDialog& d) {
    dynamic_cast<TDruckvorschau&>(d).btnSchliessen->click();
    return d.result();
  });
  // Closing adds only the dialog to the log: no warning and no print.
  frame->btnDruckvorschau->trigger();
  EXPECT_EQ(dialogs.Log, (QStringList{"dialog", "message", "dialog"}));
}
}  // namespace
