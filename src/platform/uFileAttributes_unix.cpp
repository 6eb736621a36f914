/*
 * Nothing to keep here: no attributes are read, and none are restored.
 */
#include "platform/uFileAttributes.h"

quint32 KeptFileAttributes(const QString&) { return 0; }
void RestoreFileAttributes(const QString&, quint32) {}
