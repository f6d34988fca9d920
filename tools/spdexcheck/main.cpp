// spdexcheck [--json] [FOLDER]: checks a CD folder (the current one by default) before it is
// pressed. Exit status 0 without errors (warnings allowed), 1 with errors, 2 when the folder
// cannot be checked at all (missing, not a folder, or no game table in it); --help explains
// the options.
#include "CdCheck.h"
#include "ParallelWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Printed on stderr for any argument the loop below does not accept, and as the first line of the
// help.
const QString kUsage = u"Aufruf: spdexcheck [--json | --startdateien] [ORDNER]"_s;

QString Help()
{
    return kUsage + u"\n\n"
                    u"Prüft einen CD-Ordner des Spieldex vor dem Pressen: die Tabellen spdex_d.cds und\n"
                    u"spdex_t.cds und die Bilder unter DATA, nach denselben Regeln, nach denen das Programm\n"
                    u"sie zeigt, und das Web-Archiv unter WEB (vorhanden, nicht älter als die Tabellen, eine\n"
                    u"Seite je Spiel, kein Verweis ins Leere; spdexweb ORDNER schreibt es neu). Jeder Befund\n"
                    u"nennt das Spiel oder den Tipp und seine Zeile in der gespeicherten Reihenfolge, die der\n"
                    u"Edit-Modus (spieldex /e) zeigt.\n\n"
                    u"  ORDNER     der CD-Ordner (ohne Angabe der aktuelle Ordner)\n"
                    u"  --json     der Bericht als ein JSON-Objekt statt einer Zeile je Befund\n"
                    u"  --startdateien\n"
                    u"             statt zu prüfen: die Dateien, die ein Start liest, in seiner Reihenfolge,\n"
                    u"             eine je Zeile (make cd-image legt sie so zuerst auf die CD)\n"
                    u"  --help     diese Hilfe\n\n"
                    u"Rückgabewert: 0 ohne Fehler (Warnungen erlaubt), 1 mit mindestens einem Fehler,\n"
                    u"2 wenn der Ordner nicht geprüft werden kann.\n"_s;
}

} // namespace

// Arguments may come in any order. "--help" or "-h" prints the help and returns 0 at once, even
// after other arguments; anything else starting with "-", or a second folder, prints the usage and
// exits with 2.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    bool json = false, startFiles = false;
    QString folder;
    // mid(1) drops the program's own name.
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument == u"--help"_s || argument == u"-h"_s) {
            out << Help();
            return 0;
        } else if (argument == u"--json"_s) {
            json = true;
        } else if (argument == u"--startdateien"_s) {
            startFiles = true;
        } else if (argument.startsWith(u'-') || !folder.isEmpty()) {
            err << kUsage << u"\n(spdexcheck --help erklärt die Angaben.)"_s << Qt::endl;
            return 2;
        } else {
            folder = argument;
        }
    }
    // Without a folder the current one is checked, and named as it is, not as ".".
    const QString named = folder.isEmpty() ? QDir::currentPath() : folder;
    if (folder.isEmpty())
        folder = u"."_s;
    // Exit status 2 comes before anything is checked.
    if (const QString problem = CdFolderProblem(named); !problem.isEmpty()) {
        err << u"spdexcheck: "_s << problem << Qt::endl;
        return 2;
    }

    // --startdateien takes precedence over --json; the folder is then listed, not checked.
    if (startFiles) {
        for (const QString &file : StartFiles(folder))
            out << file << u'\n';
        return 0;
    }

    CheckOptions options;
    // Both progress lines go to stderr and only when it is a terminal, so stdout carries nothing
    // but the report, and a redirected stderr gets no "\r" lines.
    options.progress = ProgressLine(err, u"Genannte Bilder geprüft"_s, isatty(STDERR_FILENO));
    options.pagesProgress = ProgressLine(err, u"Web-Seiten geprüft"_s, isatty(STDERR_FILENO));
    const CheckReport report = CheckCd(folder, options);
    if (json)
        out << QJsonDocument(ReportJson(report)).toJson(QJsonDocument::Indented);
    else
        out << ReportText(report);
    // Warnings alone leave the status at 0.
    return report.Count(Finding::Severity::Error) > 0 ? 1 : 0;
}
