#pragma once
// What a printer job gets besides Qt's page layout, kept where the platform keeps it: CUPS job
// options on Linux, the printer's DEVMODE on Windows.
#include <QString>
#include <QStringList>

class QPrinter;

// Pages the print dialog chose beyond Qt's own range: a page set ("odd", "even", empty for all)
// and ranges in CUPS page-ranges syntax ("1-2,5", empty for all). Windows dialogs choose pages
// through Qt's range only, so there both stay empty.
struct TDialogPageChoice {
  QString PageSet;
  QString Ranges;
};
TDialogPageChoice DialogPageChoice(const QPrinter& printer);
void DropDialogPageChoice(QPrinter& printer);

// After A4, portrait and full page are set: whatever else would move, shrink, turn or filter the
// page on its way to paper (scaling, several pages per sheet, the queue's or driver's defaults)
// is set for the paper form. Copies, tray and other choices stay the user's.
void SetUpPlatformFormSheet(QPrinter& printer);

// True when the chosen printer writes a file rather than paper, such as a PDF or XPS printer or
// a printer port that asks for a file name.
bool PrinterWritesFile(const QPrinter& printer);

// Linux only: the CUPS job options as Qt's print dialog keeps them on the printer (name, value,
// name, value ...); empty for printers that are not CUPS queues.
QStringList CupsJobOptions(const QPrinter& printer);
void SetCupsJobOptions(QPrinter& printer, const QStringList& options);
