/*
 * Builds the inputs and reads back the outputs of the print tests. A font helper and a seven-step
 * field list feed the code under test, and a settings writer stores the calibrated offset and the
 * test-print flag under the "Mahnbescheid" section. Three readers run pdftotext or pdfinfo through
 * RunHostTool and parse the text they print with regular expressions. The helpers share no state,
 * and each reader call starts its own tool run.
 */
#pragma once
// Field lists and PDF read-back shared by the print tests.
#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QSpinBox>
#include <QString>
#include <QTimer>
#include <vector>

#include "PrinterDialogOffer.h"
#include "TestSupport.h"
#include "fields/uFormFields.h"
#include "platform/UserDialogs.h"
#include "storage/uQVRegistry.h"

inline QFont PrintFont(const QString& family, int points, bool bold = false) {
  QFont f(family);
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

// Seven steps, with the four entries the completeness check asks for when `complete`.
inline TFieldLists SevenSteps(bool complete) {
  // Steps 3 to 5 stay empty: only steps 0, 1, 2 and 6 get one edit field each, so a test sees the
  // same four fields whatever `complete` is.
  TFieldLists lists(7);
  const QFont font = PrintFont(QStringLiteral("Courier New"), 10);
  auto add = [&](int step, const char* name, float top, const char* value) {
    TFormField* f = lists[std::size_t(step)].AddEdit(QLatin1String(name), 35, 20, top, 60, 5, font);
    // When `complete` is false the field is still added; only its value is left unset.
    if (complete) f->SetValue(QLatin1String(value));
  };
  add(0, "AntragstellerNachnameSp1", 40, "Antragsteller");
  add(1, "AntragsGegnerNachnameSp1", 180, "Gegner");
  add(2, "HauptAnspruchKatalogNr1", 20, "10");
  add(6, "AmtsgerichtPLZOrt", 250, "Wedding");
  return lists;
}

// Writes the offset the user calibrated and whether a test print was made.
inline void StorePrintSettings(double offX, double offY, bool testPrintDone) {
  // Each write opens a fresh QVRegIniFile, and all three keys go to the same section, so a later
  // read sees the offset and the test-print flag together.
  QVRegIniFile().WriteFloat(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetX"), offX);
  QVRegIniFile().WriteFloat(QStringLiteral("Mahnbescheid"), QStringLiteral("OffsetY"), offY);
  QVRegIniFile().WriteBool(QStringLiteral("Mahnbescheid"), QStringLiteral("Testdruck"), testPrintDone);
}

// One word of `pdftotext -bbox`, in millimetres from the sheet's top-left corner.
struct TPdfWord {
  int Page = 0;  // 1-based
  QString Text;
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  double CentreY() const { return (YMin + YMax) / 2; }
};

inline std::vector<TPdfWord> PdfWords(const QString& pdf) {
  const QString html =
      QString::fromUtf8(RunHostTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).Out);
  std::vector<TPdfWord> words;
  // One alternation matches both page starts and words, so matches arrive in document order and
  // each word takes the number of the page seen last; a word before any page tag would carry page
  // 0.
  static const QRegularExpression tag(QStringLiteral(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  int page = 0;
  auto it = tag.globalMatch(html);
  // pdftotext reports points, 72 to the inch, so multiplying by 25.4/72 gives millimetres: 72 pt
  // becomes 25.4 mm.
  const double mm = 25.4 / 72.0;
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) {
      ++page;
      continue;
    }
    TPdfWord w;
    w.Page = page;
    w.XMin = m.captured(1).toDouble() * mm;
    w.YMin = m.captured(2).toDouble() * mm;
    w.XMax = m.captured(3).toDouble() * mm;
    w.YMax = m.captured(4).toDouble() * mm;
    w.Text = m.captured(5);
    words.push_back(w);
  }
  return words;
}

inline int PdfPageCount(const QString& pdf) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                        .match(QString::fromUtf8(RunHostTool(QStringLiteral("pdfinfo"), {pdf}).Out));
  // -1 stands for output without a "Pages:" line, as when pdfinfo could not read the file.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size of page `page` (1-based) in points, as pdfinfo reports it; invalid when unreadable.
inline QSizeF PdfPageSizePt(const QString& pdf, int page = 1) {
  // -f and -l limit pdfinfo to the one page, which makes it print a "Page N size:" line; the
  // pattern embeds N, so a line for another page cannot match.
  const THostToolRun info = RunHostTool(
      QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf});
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page))
                                        .match(QString::fromUtf8(info.Out));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

