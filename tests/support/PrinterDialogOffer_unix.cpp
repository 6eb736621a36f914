/*
 * Inspects Qt's print dialog with a zero-delay timer that fires inside the dialog's modal loop,
 * reads its widgets and rejects it.
 */
#include <QApplication>
#include <QPrintDialog>
#include <QSpinBox>
#include <QTimer>

#include "PrinterDialogOffer.h"
#include "platform/UserDialogs.h"

TDialogOffer OfferOfThePrinterDialog(QPrinter& printer, int pageCount) {
  TDialogOffer offer;
  TQtUserDialogs dialogs;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    offer.Seen = true;
    // Either object name counts, and the range is offered if any widget found under one is
    // enabled.
    for (const char* name : {"printRange", "pagesRadioButton"})
      if (auto* radio = dlg->findChild<QWidget*>(QLatin1String(name)))
        offer.RangeOffered = offer.RangeOffered || radio->isEnabled();
    // MaxPage stays 0 when there is no spin box named "to".
    if (auto* to = dlg->findChild<QSpinBox*>(QStringLiteral("to"))) offer.MaxPage = to->maximum();
    offer.SelectionOffered = dlg->testOption(QAbstractPrintDialog::PrintSelection) ||
                             dlg->testOption(QAbstractPrintDialog::PrintCurrentPage);
    dlg->reject();
  });
  if (dialogs.PrintDialog(printer, pageCount)) offer.Seen = false;  // accepted: not the dialog looked at
  return offer;
}

bool EnsureAPrinter() { return false; }
