/*
 * Wraps errno for the file calls: clearing it, reading it, turning common codes into German
 * messages for the user, and forcing written data to disk with fsync.
 */
#include "platform/uSystemErrors.h"

#include <QFileDevice>
#include <cerrno>
#include <unistd.h>

// The reset is needed because no library function sets errno back to zero, so an old code would
// otherwise survive a later failure check.
void ClearSystemError() { errno = 0; }
int LastSystemError() { return errno; }

QString SystemErrorGermanText(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("Der Zugriff wurde verweigert.");
    case EROFS: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    // EDQUOT is not defined on every system; where it is, a full quota shares the disk-full text.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case ENOENT: return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case EISDIR: return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    case ENOTDIR: return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case ENAMETOOLONG: return QStringLiteral("Der Dateiname ist zu lang.");
    case EFBIG: return QStringLiteral("Die Datei wäre zu groß.");
    case EIO: return QStringLiteral("Beim Zugriff auf den Datenträger ist ein Fehler aufgetreten.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("Die Datei wird gerade verwendet.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    default: return QString();
  }
}

bool FlushToDisk(QFileDevice& file) { return ::fsync(file.handle()) == 0; }
