#include "ProgramFonts.h"

#include "CommandLine.h"
#include "FontSetup.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The faces in fonts/ beside the program, registered, and the names asked for leading to
// them; the number of faces registered. Each face is registered once, from the first of
// `formats` (file suffixes, "woff2", "ttf") that the system's font library reads.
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
                registered.insert(face);
            }
        }
    }
    const QString sans = u"Liberation Sans"_s;
    if (families.contains(sans)) {
        for (const QString &name : asked)
            QFont::insertSubstitution(name, sans);
    }
    return int(families.size());
}

} // namespace

int RegisterProgramFonts()
{
    QStringList asked = {u"Arial"_s, u"MS Sans Serif"_s};
    // Asked only where it matters: the machine's whole font list takes a while to gather.
    if (MachineFacesFirst()) {
        const QStringList installed = QFontDatabase::families();
        asked.removeIf([&](const QString &name) { return installed.contains(name, Qt::CaseInsensitive); });
        if (asked.isEmpty())
            return 0;
    }
    return RegisterFacesInPlaceOf(asked, ProgramFontFormats());
}
