#pragma once

#include <QStringList>

#include <functional>

class QTextStream;

// The editors' picture tool: spdexbild [--titel TITEL] [--ausgabe AUSGABE] [--name NAME]
// [--einpassen] BILD... [ORDNER], or spdexbild --reparieren [--original] [ORDNER].
// Writes each picture as the CD's screenshot under ORDNER/DATA/<key>/; with --titel also the
// game's BILDNAME, saved as the program saves, under its edit lock.
// Returns 0 when every picture was done, 1 when some could not be, 2 when nothing could be
// started (wrong call, no CD folder, the folder locked, an unknown or ambiguous title, a name
// that is another game's picture).
struct BildRun {
    QStringList arguments; // without the program's name
    QTextStream *out = nullptr;
    QTextStream *err = nullptr;
    int threads = 0; // pictures converted at once; 0: one per core
    // Called now and then while pictures are converted, from the calling thread.
    std::function<void(int done, int total)> progress;
};
int RunSpdexbild(const BildRun &run);
