/*
 * Maps the file-call error state onto the thread's Windows last-error code, gives the same German
 * texts as the errno mapping for the related Windows codes, and flushes a file through its Win32
 * handle.
 */
#include "platform/uSystemErrors.h"

#include <windows.h>

#include <QFileDevice>
#include <io.h>

// GetLastError keeps a code from any earlier failed call and many successful calls leave it
// unchanged, hence the reset before the call that is checked.
void ClearSystemError() { SetLastError(ERROR_SUCCESS); }
int LastSystemError() { return int(GetLastError()); }

QString SystemErrorGermanText(int error) {
  switch (DWORD(error)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return QStringLiteral("Der Zugriff wurde verweigert.");
    case ERROR_WRITE_PROTECT: return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case ERROR_DIRECTORY: return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return QStringLiteral("Der Dateiname ist zu lang.");
    case ERROR_FILE_TOO_LARGE: return QStringLiteral("Die Datei wäre zu groß.");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE: return QStringLiteral("Beim Zugriff auf den Datenträger ist ein Fehler aufgetreten.");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return QStringLiteral("Die Datei wird gerade verwendet.");
    case ERROR_TOO_MANY_OPEN_FILES: return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    default: return QString();
  }
}

bool FlushToDisk(QFileDevice& file) {
  // The file's C runtime descriptor is turned into its Win32 handle; -1 means there is no valid
  // handle and gives false without flushing.
  const intptr_t h = _get_osfhandle(file.handle());
  return h != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(h));
}
