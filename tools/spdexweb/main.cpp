// spdexweb [--ziel ZIEL] [ORDNER]: writes the web archive of a CD folder (the current one by
// default) into its WEB folder, or a copy for a web server into ZIEL. Exit status 0 when
// written, 1 when it could not be, 2 when the folder cannot serve; --help explains.
#include "CdCheck.h"
#include "UserErrors.h"
#include "WebArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Printed alone on a wrong argument and as the first line of the help.
const QString kUsage = u"Aufruf: spdexweb [--ziel ZIEL] [ORDNER]"_s;

QString Help()
{
    return kUsage + u"\n\n"
                    u"Schreibt die Tests eines CD-Ordners des Spieldex als Web-Archiv: eine Startseite mit allen\n"
                    u"Spielen (sortierbar, mit Titelsuche), eine Seite je Test, die Tipps und die Info. Jeder\n"
                    u"Browser öffnet es direkt von der CD, ohne Server und ohne Internet.\n\n"
                    u"  ORDNER        der CD-Ordner (ohne Angabe der aktuelle Ordner); das Archiv kommt nach\n"
                    u"                ORDNER/WEB und nutzt die Bilder unter DATA und die Schriften unter fonts\n"
                    u"  --ziel ZIEL   stattdessen eine eigenständige Kopie für einen Webserver nach ZIEL,\n"
                    u"                Bilder und Schriften hineinkopiert\n"
                    u"  --help        diese Hilfe\n\n"
                    u"Das alte Archiv wird erst ersetzt, wenn das neue vollständig ist. Solange ein Editor den\n"
                    u"Ordner bearbeitet (spieldex /e), schreibt spdexweb nichts.\n\n"
                    u"Rückgabewert: 0 geschrieben, 1 nicht geschrieben, 2 wenn der Ordner nicht dienen kann.\n"_s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    WebArchiveOptions options;
    // The first argument is the program's own path.
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--help"_s || argument == u"-h"_s) {
            out << Help();
            return 0;
        } else if (argument == u"--ziel"_s && i + 1 < arguments.size() && options.target.isEmpty()) {
            options.target = arguments.at(++i);
        } else if (argument.startsWith(u"--ziel="_s) && options.target.isEmpty()) {
            // Seven is the length of "--ziel=", so the rest is the target.
            options.target = argument.mid(7);
        } else if (argument.startsWith(u'-') || !options.folder.isEmpty()) {
            err << kUsage << u"\n(spdexweb --help erklärt die Angaben.)"_s << Qt::endl;
            return 2;
        } else {
            options.folder = argument;
        }
    }
    if (options.folder.isEmpty())
        options.folder = QDir::currentPath();
    // A null target means no --ziel was given; an empty but non-null one, as from --ziel "", is an
    // empty folder name and is refused.
    if (!options.target.isNull() && options.target.isEmpty()) {
        err << u"spdexweb: --ziel braucht einen Ordner."_s << Qt::endl;
        return 2;
    }
    // Any text coming back is the reason the folder cannot serve, and is shown as it stands.
    if (const QString problem = CdFolderProblem(options.folder); !problem.isEmpty()) {
        err << u"spdexweb: "_s << problem << Qt::endl;
        return 2;
    }
    // Progress overwrites one line with "\r", which only makes sense on a terminal; into a file or
    // pipe the updates would pile up, so they are left out.
    if (isatty(STDERR_FILENO))
        options.progress = [&err](int done, int total) {
            err << u"\rSeiten geschrieben: "_s << done << u" von "_s << total << Qt::flush;
        };
    try {
        const WebArchiveOutcome outcome = WriteWebArchive(options);
        // Overwrites the last progress line with 40 spaces so the results that follow start on a
        // clean line.
        if (options.progress)
            err << u'\r' << QString(40, u' ') << u'\r' << Qt::flush;
        for (const QString &warning : outcome.warnings)
            err << u"spdexweb: Warnung: "_s << warning << Qt::endl;
        // "1 Spiel" but "0 Spiele" or "2 Spiele".
        out << u"Web-Archiv geschrieben: "_s << QDir::toNativeSeparators(outcome.archive) << u" ("_s << outcome.games
            << (outcome.games == 1 ? u" Spiel, "_s : u" Spiele, "_s) << outcome.tipsPages << u" mit Tipps)"_s << Qt::endl;
        return 0;
    } catch (const EUserError &error) {
        // Ends the unfinished progress line so the reason starts at the left margin.
        if (options.progress)
            err << Qt::endl;
        err << u"spdexweb: "_s << error.message() << Qt::endl;
        return 1;
    }
}
