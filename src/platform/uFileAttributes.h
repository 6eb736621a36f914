#pragma once
#include <QString>

// What a save must keep of the file it replaces beyond the mode bits, which QSaveFile carries over
// itself: on Windows the attributes the user set (hidden, system, not indexed), which the new file
// written beside it does not have. Nothing elsewhere.
quint32 KeptFileAttributes(const QString& fileName);
void RestoreFileAttributes(const QString& fileName, quint32 attributes);
