/*
 * Picks the program's course from the command line: batch runs and text answers use the parent
 * console and no window, and any other run starts the window program.
 */
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/uCommandLine.h"
#include "app/uStartup.h"
#include "platform/uConsole.h"

int main(int argc, char** argv) {
  // Batch printing to PDF and the review need no window and no display.
  const char* unknown = nullptr;
  const TCommandLineAction action = CommandLineAction(argc, argv, &unknown);
  // Every action but Window prints to the console, so the console is attached before any output.
  if (action != TCommandLineAction::Window) UseParentConsole();
  switch (action) {
    case TCommandLineAction::PrintPdf:
    case TCommandLineAction::Check:
    case TCommandLineAction::HelpFields: return RunWithoutWindow(argc, argv, action);
    case TCommandLineAction::Help:
      std::printf("%s", CommandLineHelp().toUtf8().constData());
      return 0;
    case TCommandLineAction::Version:
      std::printf("%s\n", qPrintable(ProgramVersionLine()));
      return 0;
    case TCommandLineAction::Unknown:
      std::fprintf(stderr, "Unbekannte Option: %s\n\n%s", unknown, CommandLineHelp().toUtf8().constData());
      // An unknown option ends the program with code 2, after the help on standard error.
      return 2;
    case TCommandLineAction::Window: break;
  }
  return RunProgram(argc, argv);
}
