#include "platform/uShell.h"

// The debug viewer is a Windows program; no window of it exists here.
bool FindTopLevelWindow(const QString&) { return false; }
