#pragma once
#include <QString>

// The running program's file as the system names it, also before the application object exists
// (the settings get "InstallDir" then). Empty where the system cannot say.
QString ExecutableFile();
