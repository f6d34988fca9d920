#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The page in the CD's root that leads a reader on any system into the archive.
inline const QString kRootPage = QStringLiteral("Testberichte im Browser.html");

// The web archive of a CD folder: the reviews as static pages any browser opens straight
// from the disc, made with the program's own table engine, page geometry, screenshot check
// and info text.
struct WebArchiveOptions {
    QString folder;     // the CD folder: tables, DATA/, fonts/
    // Empty: the archive goes to folder/WEB and uses the CD's screenshots and faces where
    // they are. Else a folder for a web server, with screenshots and faces copied in.
    QString target;
    // Called now and then while pages are written.
    std::function<void(int done, int total)> progress;
};

struct WebArchiveOutcome {
    int games = 0;
    int tipsPages = 0;
    QString archive; // the folder written
    QStringList warnings;
};

// Writes the whole archive beside its place and puts it there in one step once it is
// complete: a failed or killed run leaves the old archive as it was. Raises EUserError with
// the German reason when the archive cannot be written (the place is untouched then).
WebArchiveOutcome WriteWebArchive(const WebArchiveOptions &options);
