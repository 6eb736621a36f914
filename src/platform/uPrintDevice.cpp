/*
 * Print devices draw the form's pages through one QPainter. The paged devices paint on a
 * QPagedPaintDevice: the real printer on a QPrinter, and the PDF file on a QPdfWriter that writes
 * into memory, with a QSaveFile replacing the file only after the JPEG pictures are set in. The
 * image device paints each page into its own white A4 QImage. A job runs as ChoosePrinter,
 * BeginJob, then NewPage per further page, then EndJob. The page lists the printer dialog chose
 * are rebuilt from the printer's range, the odd/even set and the CUPS ranges.
 */
#include "platform/uPrintDevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "diagnostics/udebug.h"
#include "platform/UserDialogs.h"
#include "platform/uPdfGlyphLookup.h"
#include "platform/uPdfJpegImages.h"
#include "platform/uPrintJobOptions.h"
#include "platform/uSystemErrors.h"
#include "storage/uSafeFile.h"

TPrintDevice::~TPrintDevice() = default;

// Without a printer dialog every page is chosen, in order; a count of 0 or less gives an empty
// list.
std::vector<int> TPrintDevice::ChosenPages(int pageCount) const {
  std::vector<int> pages;
  for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
  return pages;
}

// The sheet in device pixels, rounded to the nearest pixel: at 300 dpi A4's 210 × 297 mm give
// 2480.3 and 3507.9, hence 2480 × 3508.
QSize A4SizePixels(int dpi) {
  const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
  return QSize(int(std::lround(mm.width() / 25.4 * dpi)), int(std::lround(mm.height() / 25.4 * dpi)));
}

// --- Paged devices --------------------------------------------------------------------------

bool TPagedPrintDevice::BeginJob(const QString& title) {
  // A second BeginJob while painting fails rather than restarting the painter.
  if (painter_.isActive()) return false;
  SetJobTitle(title);
  return painter_.begin(&Device());
}

bool TPagedPrintDevice::NewPage() {
  if (!painter_.isActive()) return false;
  return Device().newPage();
}

bool TPagedPrintDevice::EndJob() {
  // With no job open there is nothing to finish, and that counts as success.
  if (!painter_.isActive()) return true;
  bool painted;
  {
    // Qt's PDF writer (also behind the printer) writes the fonts now.
    TPdfGlyphLookupScope glyphs;
    painted = painter_.end();
  }
  // FinishOutput runs even when ending the painter failed, and the job succeeds only when both
  // succeed.
  const bool written = FinishOutput();
  return painted && written;
}

int TPagedPrintDevice::ResolutionX() const { return Resolution(); }
int TPagedPrintDevice::ResolutionY() const { return Resolution(); }

QPoint TPagedPrintDevice::PhysicalOffset() const {
  const QPageLayout layout = Layout();
  // The printable area's corner relative to the sheet's corner, both taken at the device's
  // resolution.
  return layout.paintRectPixels(Resolution()).topLeft() - layout.fullRectPixels(Resolution()).topLeft();
}

QRect TPagedPrintDevice::PageRect() const {
  // Placed at the origin, with the size of the printable area.
  return QRect(QPoint(0, 0), Layout().paintRectPixels(Resolution()).size());
}

// --- The real printer -----------------------------------------------------------------------

TQPrinterDevice::TQPrinterDevice()
    : own_(std::make_unique<QPrinter>(QPrinter::HighResolution)), printer_(own_.get()) {}

// The printer is borrowed: own_ stays empty, and the caller keeps the printer alive for as long as
// the device lives.
TQPrinterDevice::TQPrinterDevice(QPrinter& printer) : printer_(&printer) {}

TQPrinterDevice::~TQPrinterDevice() {
  if (painter_.isActive()) painter_.end();
}

bool TQPrinterDevice::ChoosePrinter(UserDialogs& dialogs, int pageCount) {
  // Resetting to all pages first means PrintDialog sets the from/to fields to the whole form
  // instead of keeping the last job's range.
  ForgetChosenPages(*printer_);
  return dialogs.PrintDialog(*printer_, pageCount);
}

std::vector<int> TQPrinterDevice::ChosenPages(int pageCount) const { return PagesChosenOn(*printer_, pageCount); }

bool TQPrinterDevice::BeginJob(const QString& title) {
  if (painter_.isActive()) return false;
  // The sheet is set up on the printer before the painter begins on it.
  SetUpFormSheet(*printer_);
  return TPagedPrintDevice::BeginJob(title);
}

bool TQPrinterDevice::WritesToFile() const {
  // Output counts as a file when the format is PDF, when an output file is named, or when
  // PrinterWritesFile says so for the chosen printer.
  return printer_->outputFormat() == QPrinter::PdfFormat || !printer_->outputFileName().isEmpty() ||
         PrinterWritesFile(*printer_);
}

QPagedPaintDevice& TQPrinterDevice::Device() const { return *printer_; }
void TQPrinterDevice::SetJobTitle(const QString& title) { printer_->setDocName(title); }
int TQPrinterDevice::Resolution() const { return printer_->resolution(); }
QPageLayout TQPrinterDevice::Layout() const { return printer_->pageLayout(); }

// --- PDF file -------------------------------------------------------------------------------

// Qt's writer fills a buffer; the file gets it once the JPEG pictures are in place.
struct TPdfPrintDevice::TOutput {
  // Members are destroyed in reverse order, so the writer goes before the buffer it writes into,
  // and the buffer before the array it wraps.
  explicit TOutput(const QString& name) : File(name) {}
  QSaveFile File;
  QByteArray Pdf;
  QBuffer Buffer{&Pdf};
  std::unique_ptr<QPdfWriter> Writer;
  QString Title;
  TPdfJpegImages Jpegs;
};

// A dpi of 0 or less falls back to 1200, and the page is always A4 portrait with the given margins
// in millimetres.
TPdfPrintDevice::TPdfPrintDevice(const QString& fileName, int dpi, const QMarginsF& marginsMM)
    : fileName_(fileName),
      dpi_(dpi > 0 ? dpi : 1200),
      layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, marginsMM, QPageLayout::Millimeter) {}

TPdfPrintDevice::~TPdfPrintDevice() {
  // A job that was never ended leaves the old file as it was.
  if (painter_.isActive()) painter_.end();
  // cancelWriting drops the unwritten new file.
  if (out_) out_->File.cancelWriting();
}

bool TPdfPrintDevice::ChoosePrinter(UserDialogs&, int) { return true; }

void TPdfPrintDevice::SetJobTitle(const QString& title) {
  if (out_) out_->Title = title;
}

bool TPdfPrintDevice::BeginJob(const QString& title) {
  if (painter_.isActive()) return false;
  // Each job starts with a fresh error text and a fresh output, so nothing from an earlier job
  // remains.
  error_.clear();
  out_ = std::make_unique<TOutput>(fileName_);
  // The system error is cleared before the open, so LastSystemError reports only that open's
  // failure.
  ClearSystemError();
  if (!out_->File.open(QIODevice::WriteOnly)) {
    const int error = LastSystemError();
    error_ = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(QDir::toNativeSeparators(QFileInfo(fileName_).absoluteFilePath()),
                      OpenFailureReason(fileName_, error, out_->File.errorString()));
    out_.reset();
    return false;
  }
  out_->Buffer.open(QIODevice::WriteOnly);
  // The writer fills the memory buffer; the file gets nothing until FinishOutput.
  out_->Writer = std::make_unique<QPdfWriter>(&out_->Buffer);
  out_->Writer->setResolution(dpi_);
  out_->Writer->setPageLayout(layout_);
  out_->Writer->setTitle(title);
  out_->Writer->setCreator(ApplicationTitle());
  if (!painter_.begin(out_->Writer.get())) {
    error_ = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(QFileInfo(fileName_).absoluteFilePath()));
    // When the painter cannot begin, the open file is cancelled, so the old file stays as it was.
    out_->File.cancelWriting();
    out_.reset();
    return false;
  }
  return true;
}

// Valid only between BeginJob and FinishOutput, because out_ is empty outside that span.
QPagedPaintDevice& TPdfPrintDevice::Device() const { return *out_->Writer; }

// Null outside a running job, so pictures can be recorded only while the page is being painted.
TPdfJpegImages* TPdfPrintDevice::JpegImages() { return out_ && painter_.isActive() ? &out_->Jpegs : nullptr; }

bool TPdfPrintDevice::FinishOutput() {
  if (!out_) return false;
  // The writer is released and the buffer closed before Pdf is read and changed.
  out_->Writer.reset();
  out_->Buffer.close();
  QString why;
  // Apply edits the bytes in Pdf in place and, when it fails, says why in `why`.
  if (!out_->Jpegs.Apply(out_->Pdf, &why)) {
    // Qt laid the file out differently: without its pictures it would be wrong, so none is written.
    Debug().Log(QStringLiteral("PDF: Bilder nicht eingesetzt: ") + why);
    error_ = QStringLiteral("Die Bilder des Formulars konnten nicht in die PDF-Datei \"%1\" geschrieben werden.")
                 .arg(QDir::toNativeSeparators(QFileInfo(fileName_).absoluteFilePath()));
    out_->File.cancelWriting();
    out_.reset();
    return false;
  }
  ClearSystemError();
  // A short write counts as a failure; the old file is replaced only by commit, after the full
  // write.
  const bool ok = out_->File.write(out_->Pdf) == out_->Pdf.size() && out_->File.commit();
  // The error is read at once, before the later calls can overwrite it.
  const int error = LastSystemError();
  if (!ok)
    error_ = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(QDir::toNativeSeparators(QFileInfo(fileName_).absoluteFilePath()), SystemErrorText(error, out_->File.errorString()));
  // The output is released on every path, so Device() needs a new BeginJob before it can be used
  // again.
  out_.reset();
  return ok;
}

// --- Images ---------------------------------------------------------------------------------

TImagePrintDevice::TImagePrintDevice(int dpi, double physicalOffsetMM, bool writesToFile)
    : dpi_(dpi), writesToFile_(writesToFile) {
  // The same margin on every side: 5 mm at 300 dpi is 59.06, giving 59 pixels, so the A4 image
  // shrinks to 2480 − 118 by 3508 − 118, that is 2362 × 3390.
  const int off = int(std::lround(physicalOffsetMM / 25.4 * dpi));
  offset_ = QPoint(off, off);
  const QSize sheet = A4SizePixels(dpi);
  size_ = QSize(sheet.width() - 2 * off, sheet.height() - 2 * off);
}

TImagePrintDevice::~TImagePrintDevice() {
  if (painter_.isActive()) painter_.end();
}

bool TImagePrintDevice::ChoosePrinter(UserDialogs& dialogs, int pageCount) {
  // This printer only takes the dialog's choices and nothing is painted on it; it is made once and
  // kept, so later dialogs start from it.
  if (!dialogPrinter_) dialogPrinter_ = std::make_unique<QPrinter>();
  ForgetChosenPages(*dialogPrinter_);
  return dialogs.PrintDialog(*dialogPrinter_, pageCount);
}

std::vector<int> TImagePrintDevice::ChosenPages(int pageCount) const {
  // Before any dialog has run, every page is chosen.
  return dialogPrinter_ ? PagesChosenOn(*dialogPrinter_, pageCount) : TPrintDevice::ChosenPages(pageCount);
}

bool TImagePrintDevice::StartPage() {
  TJob& job = jobs_.back();
  // With reuse_ set and a page already present, painting goes onto the last existing image instead
  // of a new white one.
  if (!reuse_ || job.Pages.empty()) {
    QImage page(size_, QImage::Format_RGB32);
    // A null image means it could not be allocated, which becomes a failed page.
    if (page.isNull()) return false;
    // Dots per metre from dpi: 300 / 0.0254 = 11811.02, which rounds to 11811.
    page.setDotsPerMeterX(int(std::lround(dpi_ / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi_ / 0.0254)));
    page.fill(Qt::white);
    job.Pages.push_back(std::move(page));
  }
  return painter_.begin(&job.Pages.back());
}

bool TImagePrintDevice::BeginJob(const QString& title) {
  if (painter_.isActive()) return false;
  // With reuse_ set and a job present, that job is kept and only its title changes.
  if (!reuse_ || jobs_.empty()) jobs_.push_back(TJob{title, {}});
  jobs_.back().Title = title;
  return StartPage();
}

bool TImagePrintDevice::NewPage() {
  if (!painter_.isActive()) return false;
  // Each page is its own QImage, so the painter has to end on the old one before it begins on the
  // next.
  painter_.end();
  return StartPage();
}

bool TImagePrintDevice::EndJob() {
  if (!painter_.isActive()) return true;
  // The painted pages stay in jobs_ after the job ends.
  return painter_.end();
}

// --- The device in use ----------------------------------------------------------------------

namespace {
// The installed device is not owned, and the caller keeps it alive.
TPrintDevice* g_device = nullptr;
std::unique_ptr<TQPrinterDevice>& RealDevice() {
  static std::unique_ptr<TQPrinterDevice> real;
  return real;
}
}  // namespace

TPrintDevice& PrintDevice() {
  if (g_device) return *g_device;
  // One printer for the whole run, so the printer dialog remembers the last choice; released
  // with the application object, before the print system goes away.
  std::unique_ptr<TQPrinterDevice>& real = RealDevice();
  if (!real) {
    real = std::make_unique<TQPrinterDevice>();
    // The routine empties the static pointer, so a later call after that would make a new printer.
    qAddPostRoutine([] { RealDevice().reset(); });
  }
  return *real;
}

// nullptr goes back to the real printer device.
void SetPrintDevice(TPrintDevice* device) { g_device = device; }

// --- What the printer dialog chose ----------------------------------------------------------

namespace {
// "1-2,5", "3-", "-2": the pages of 1..pageCount the CUPS page-ranges syntax names.
std::vector<int> PagesInCupsRanges(const QString& ranges, int pageCount) {
  // Indexed by page number, with slot 0 unused; a count of 0 leaves only that slot.
  std::vector<bool> in(std::size_t(pageCount + 1), false);
  for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString range = part.trimmed();
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    bool okFrom = true, okTo = true;
    int from = 0, to = 0;
    if (dash < 0) {
      // A lone number names one page: "5" gives 5 to 5.
      from = to = range.toInt(&okFrom);
    } else {
      const QString a = range.left(dash).trimmed(), b = range.mid(dash + 1).trimmed();
      // An open end means the first or the last page: with 10 pages "3-" is 3..10 and "-2" is
      // 1..2.
      from = a.isEmpty() ? 1 : a.toInt(&okFrom);
      to = b.isEmpty() ? pageCount : b.toInt(&okTo);
    }
    // Parts that are not numbers are skipped without affecting the others.
    if (!okFrom || !okTo) continue;
    // Clipped to 1..pageCount, so with 10 pages "0-12" names 1..10, while a reversed "5-3" names
    // none.
    for (int page = qMax(1, from); page <= qMin(to, pageCount); ++page) in[std::size_t(page)] = true;
  }
  std::vector<int> pages;
  // The result is ascending and has no duplicates: "3,1-2" gives 1, 2, 3.
  for (int page = 1; page <= pageCount; ++page)
    if (in[std::size_t(page)]) pages.push_back(page);
  return pages;
}
}  // namespace

std::vector<int> ChosenFormPages(int pageCount, const QPageRanges& appRange, const QString& pageSet,
                                 const QString& cupsRanges) {
  std::vector<int> pages;
  // An empty application range means every page.
  for (int page = 1; page <= pageCount; ++page)
    if (appRange.isEmpty() || appRange.contains(page)) pages.push_back(page);
  const bool odd = pageSet == QLatin1String("odd"), even = pageSet == QLatin1String("even");
  if (odd || even) {
    std::vector<int> kept;
    for (std::size_t i = 0; i < pages.size(); ++i)
      if ((i % 2 == 0) == odd) kept.push_back(pages[i]);
    pages = kept;
  }
  // Blank CUPS ranges leave the list as it is; otherwise only pages they name stay, in the list's
  // order.
  if (!cupsRanges.trimmed().isEmpty()) {
    const std::vector<int> named = PagesInCupsRanges(cupsRanges, pageCount);
    std::vector<int> kept;
    for (int page : pages)
      if (std::find(named.begin(), named.end(), page) != named.end()) kept.push_back(page);
    pages = kept;
  }
  return pages;
}

std::vector<int> PagesChosenOn(const QPrinter& printer, int pageCount) {
  // The stored ranges count only when "Seiten" was picked; with all pages chosen, a range left
  // over from earlier restricts nothing.
  const QPageRanges appRange = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
  const TDialogPageChoice choice = DialogPageChoice(printer);
  return ChosenFormPages(pageCount, appRange, choice.PageSet, choice.Ranges);
}

void ForgetChosenPages(QPrinter& printer) {
  // Resets the range, the stored pages and the dialog's own page choice together, so PagesChosenOn
  // then gives every page.
  printer.setPrintRange(QPrinter::AllPages);
  printer.setPageRanges(QPageRanges());
  DropDialogPageChoice(printer);
}

void SetUpFormSheet(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setFullPage(true);
  // After A4, portrait and full page are set, the platform adds its own settings.
  SetUpPlatformFormSheet(printer);
}
