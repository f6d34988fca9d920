#include "InfoText.h"

#include "Version.h"

#include <QRegularExpression>

#include <png.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// libpng's own words, from the library the program runs with: " libpng version 1.6.39 -
// November 20, 2022" becomes "1.6.39 - November 20, 2022".
QString LinkedPngVersion()
{
    QString header = QString::fromLatin1(png_get_header_version(nullptr)).trimmed();
    // Trimming first lets the anchored pattern match the leading words.
    header.remove(QRegularExpression(u"^libpng version "_s));
    return header;
}

// Of libpng's copyright lines the newest, and the earliest year any of them names.
struct PngCopyright {
    QString newest;
    QString since;
};

PngCopyright LinkedPngCopyright()
{
    PngCopyright copyright;
    const QStringList lines = QString::fromLatin1(png_get_copyright(nullptr)).split(u'\n');
    int earliest = 0;
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (!text.startsWith(u"Copyright"_s))
            continue;
        if (copyright.newest.isEmpty())
            copyright.newest = text;
        // Matches whole four-digit years beginning with 19 or 20: "1998-2002" yields 1998 and
        // 2002, and the smallest year across all lines is kept.
        for (const QRegularExpressionMatch &year : QRegularExpression(u"\\b(19|20)\\d\\d\\b"_s).globalMatch(text)) {
            const int value = year.captured().toInt();
            if (earliest == 0 || value < earliest)
                earliest = value;
        }
    }
    // When no year is found, since stays empty and the credit line ends "seit  (Ordner LIZENZEN)".
    if (earliest)
        copyright.since = QString::number(earliest);
    return copyright;
}

} // namespace

QStringList InfoLines()
{
    // Credits stand three spaces in and thanks six, the same indent as the owner line that
    // FormShow appends.
    const QString indent = u"   "_s, thanks = u"      "_s;
    const PngCopyright png = LinkedPngCopyright();
    return {
        QStringLiteral(SPIELDEX_FULL_NAME),
        QString(),
        indent + u"Redaktion des Spielemagazins, 1998 - 2026"_s,
        indent + u"im Netz: www.spieldex.example"_s,
        QString(),
        QString(),
        indent + u"Programmiert 1998, überarbeitet 2026"_s,
        indent + u"vom Spieldex-Entwicklerteam der Redaktion"_s,
        indent + u"E-Mail: spieldex@redaktion.example"_s,
        indent + u"www.spieldex.example/entwicklung"_s,
        QString(),
        QString(),
        indent + u"PNG-Bildkompression"_s,
        indent + u"libpng "_s + LinkedPngVersion(),
        indent + png.newest,
        indent + u"und frühere Autoren seit "_s + png.since + u" (Ordner LIZENZEN)"_s,
        indent + u"frei verwendbar unter der libpng-Lizenz"_s,
        QString(),
        QString(),
        indent + u"ZLIB-Kompressionsroutinen"_s,
        indent + u"zlib "_s + QString::fromLatin1(zlibVersion()),
        indent + QStringLiteral(SPIELDEX_ZLIB_COPYRIGHT),
        QString(),
        QString(),
        indent + u"Vielen Dank an:"_s,
        QString(),
        thanks + u"die Redaktion des Magazins"_s,
        thanks + u"die Testerinnen und Tester"_s,
        thanks + u"die CD-Redaktion"_s,
        thanks + u"das Layout-Team"_s,
        thanks + u"die Grafikabteilung"_s,
        thanks + u"das Schlussredaktionsteam"_s,
        thanks + u"die Leser-Hotline"_s,
        thanks + u"alle Spielehersteller, die Testmuster schickten"_s,
        thanks + u"die Beta-Testerinnen und -Tester aus der Leserschaft"_s,
        thanks + u"alle Leserinnen und Leser"_s,
    };
}
