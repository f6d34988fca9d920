#include "FontSetup.h"

using namespace Qt::StringLiterals;

QStringList ProgramFontFormats()
{
    return {u"ttf"_s, u"otf"_s}; // Qt on Windows reads no WOFF2
}

// Windows has "Arial" and "MS Sans Serif" itself, and they are the faces the page and the
// dialogs were made for: the CD's Liberation Sans stands in only for a face that is missing.
bool MachineFacesFirst()
{
    return true;
}

bool UseProgramFontConfig(const QString &)
{
    return false; // Windows' fonts need no configuration of the program's
}
