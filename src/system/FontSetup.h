#pragma once

#include <QString>
#include <QStringList>

// How this system's font library meets the faces the program brings in fonts/ beside it
// (registered by RegisterProgramFonts, src/gui).

// The suffixes of the font files this system's font library reads, best first.
QStringList ProgramFontFormats();

// Whether the machine's own faces of the names the page asks for ("Arial", "MS Sans Serif")
// come before the program's: on Windows they are the faces the page was made for.
bool MachineFacesFirst();

// Before the application object exists: where the folder fonts/ in the program's folder holds
// its own font configuration (fonts.conf, naming no folder of the machine), the font
// library reads that one instead of the machine's dozens of rule files and every system
// font. A configuration or root given in the environment is kept. Returns whether it was taken.
bool UseProgramFontConfig(const QString &programFolder);
