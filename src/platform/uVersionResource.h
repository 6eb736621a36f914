#pragma once
#include <QByteArray>
#include <QString>

// The fixed version of the file at `path` as four little-endian 32-bit words: file version upper
// and lower half, product version upper and lower half. On Windows it is read from the file's
// version resource through the version API (any file); elsewhere only the running program has
// one, the version it was built with. Empty for a file without version information.
QByteArray FileVersionBlock(const QString& path);
