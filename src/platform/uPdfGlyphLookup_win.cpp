#include "platform/uPdfGlyphLookup.h"

// A DLL's imports cannot be answered by the program (Qt's FreeType lies inside Qt6Gui.dll, and
// Windows' own font engine embeds without it), so the scope does nothing here.
TPdfGlyphLookupScope::TPdfGlyphLookupScope() = default;
TPdfGlyphLookupScope::~TPdfGlyphLookupScope() = default;
bool TPdfGlyphLookupScope::Available() { return false; }
