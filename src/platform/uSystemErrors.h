#pragma once
#include <QString>

class QFileDevice;

// The system's error code of the last failed file call (errno, or GetLastError on Windows).
// ClearSystemError before the call, so an error left from an earlier one is not taken for it.
void ClearSystemError();
int LastSystemError();
// The German text for a system error code; empty for a code without a text of its own.
QString SystemErrorGermanText(int error);
// Puts what was written to `file` on the disk, so a power cut leaves the old or the new file.
bool FlushToDisk(QFileDevice& file);
