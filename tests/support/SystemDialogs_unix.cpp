/*
 * Linux has no system dialogs, so both calls report that none is shown.
 */
#include "TestSupport.h"

bool ReadAndCancelSystemDialog(TSystemDialog*) { return false; }
bool AnswerSystemFileDialog(const QString&, TSystemDialog*) { return false; }
