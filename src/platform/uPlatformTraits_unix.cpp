/*
 * Linux: settings in an INI file, and no window on offscreen.
 */
#include "platform/uPlatformTraits.h"

bool NativeSettingsAreIniFile() { return true; }
const char* WindowlessPlatformName() { return "offscreen"; }
