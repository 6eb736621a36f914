#pragma once

// Whether QSettings' native format is an INI file (Linux) rather than the registry (Windows),
// which keeps each value's type and needs none of the INI file's care for commas.
bool NativeSettingsAreIniFile();

// The Qt platform of the commands that show no window (--print-pdf, --check): one that needs no
// display and still finds the system's fonts. Linux's offscreen platform reads them through
// fontconfig; on Windows only the windows platform knows the system's fonts (and their
// replacements), and a Windows session always has a desktop.
const char* WindowlessPlatformName();
