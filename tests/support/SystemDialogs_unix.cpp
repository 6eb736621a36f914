#include "TestSupport.h"

bool ReadAndCancelSystemDialog(TSystemDialog*) { return false; }
