#pragma once

// The commands that print (--help, --version, --check, --print-pdf) write to the console they
// were started from. A Windows program of the window subsystem has none of its own: it takes the
// console of the command prompt that started it, unless its output goes to a file or pipe.
void UseParentConsole();
