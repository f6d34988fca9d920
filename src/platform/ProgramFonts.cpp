/*
 * Registers the font files in fonts/ beside the program with Qt's font database and, when one of
 * them brings Liberation Sans, points each asked name at it. Formats are tried in the given order
 * and a file's base name marks its face done, so a registered A.woff2 makes A.ttf be skipped.
 */
#include "ProgramFonts.h"

#include "CommandLine.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSet>

using namespace Qt::StringLiterals;

int RegisterFacesInPlaceOf(const QStringList &asked, const QStringList &formats)
{
    const QDir folder(ProgramFileFolder() + u"/fonts"_s);
    QStringList families;
    QSet<QString> registered; // file names without their suffix: each face once
    for (const QString &format : formats) {
        for (const QString &file : folder.entryList({u"*."_s + format}, QDir::Files, QDir::Name)) {
            const QString face = QFileInfo(file).completeBaseName();
            if (registered.contains(face))
                continue;
            const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
            if (id >= 0) {
                families << QFontDatabase::applicationFontFamilies(id);
                // Marked only after a successful load, so a face whose first format fails is tried
                // again in the next format.
                registered.insert(face);
            }
        }
    }
    const QString sans = u"Liberation Sans"_s;
    // Without Liberation Sans among the registered families, the asked names are left to the
    // machine's fonts.
    if (families.contains(sans)) {
        for (const QString &name : asked)
            QFont::insertSubstitution(name, sans);
    }
    // Counts families, not files: one file may add several.
    return int(families.size());
}
