#include "FontSetup.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// WOFF2 first: the same faces in a third of the bytes, which a start from the disc reads
// whole; TrueType where the system's FreeType reads no WOFF2 (one built without brotli).
QStringList ProgramFontFormats()
{
    return {u"woff2"_s, u"ttf"_s, u"otf"_s};
}

bool MachineFacesFirst()
{
    return false; // a Linux machine's "Arial" is whatever its rules make of it
}

bool UseProgramFontConfig(const QString &programFolder)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_PATH")
        || qEnvironmentVariableIsSet("FONTCONFIG_SYSROOT"))
        return false;
    const QFileInfo config(programFolder + u"/fonts/fonts.conf"_s);
    if (!config.isFile())
        return false;
    // The font library also reads every rule file of the machine's template folder at its
    // start, to describe them, though it applies none. With the fonts folder as the root
    // of its file names, that folder is not found there and nothing is read; a name that
    // already starts with the root, like the configuration's own, is taken as it is.
    const QString canonical = config.canonicalFilePath();
    return qputenv("FONTCONFIG_SYSROOT", QFile::encodeName(QFileInfo(canonical).path()))
           && qputenv("FONTCONFIG_FILE", QFile::encodeName(canonical));
}
