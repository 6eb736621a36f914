#pragma once
#include <QString>

class QWidget;

// What a screen reader gets from the program's own controls. Qt's stock interfaces name a combo
// box by the text it shows on Linux, give a drawn button no name and no action, and report a
// focus change for widgets that are not (or no longer) focused; this puts the program's own
// interfaces in place and filters the focus reports. Called once before the first window shows;
// later calls do nothing.
void InstallAccessibility();

// Marks a checkable tool button as one of the step buttons: a page tab named by its hint.
void MarkStepButton(QWidget* button);

// Names the panel that carries a step's boxes after the step ("Schritt 2 von 7: Antragsgegner
// ..."), as a form that is new with every step: a screen reader says that title once, together
// with the first box the focus enters, and not again while the focus stays on the step.
void NameStepForm(QWidget* form, const QString& title);

// While one lives, focus changes are not reported to a screen reader: a step page being rebuilt
// moves the focus through widgets that are about to go, and only where it ends matters.
class TQuietFocusReports {
 public:
  TQuietFocusReports();
  ~TQuietFocusReports();
  TQuietFocusReports(const TQuietFocusReports&) = delete;
  TQuietFocusReports& operator=(const TQuietFocusReports&) = delete;
};

// Reports the focus on `widget` to a screen reader when it has it.
void ReportFocus(QWidget* widget);
// The same once `widget`'s window has become active: a focus given while another window was
// active is reported before the window, and a screen reader that then hears the window coming
// back does not hear the box.
void ReportFocusWhenActive(QWidget* widget);
