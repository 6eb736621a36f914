/*
 * Windows: settings in the registry, and no window on windows.
 */
#include "platform/uPlatformTraits.h"

bool NativeSettingsAreIniFile() { return false; }
const char* WindowlessPlatformName() { return "windows"; }
