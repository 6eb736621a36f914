#pragma once
class QPrinter;

// What the printer dialog the program opens offers for a form of `pageCount` pages on `printer`:
// it is opened through the program's dialogs, looked at and cancelled. On Linux that is Qt's own
// dialog; on Windows the system's.
struct TDialogOffer {
  bool Seen = false;
  bool RangeOffered = false;  // "Pages from ... to" or CUPS's "Pages" field can be chosen
  int MaxPage = 0;            // the highest page the range takes
  bool SelectionOffered = true;
};

TDialogOffer OfferOfThePrinterDialog(QPrinter& printer, int pageCount);

// Makes sure the system has a printer to show its printer dialog with; whether one was added (then
// the default printer). On Linux Qt's dialog needs none.
bool EnsureAPrinter();
