// spdexbild: makes any picture into a screenshot of the Spieldex CD; --help explains the options.
#include "Spdexbild.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    BildRun run;
    run.arguments = app.arguments().mid(1);
    run.out = &out;
    run.err = &err;
    if (isatty(STDERR_FILENO)) {
        run.progress = [&err](int done, int total) {
            err << u"\rBilder umgewandelt: %1 von %2"_s.arg(done).arg(total);
            if (done == total)
                err << u'\n';
            err.flush();
        };
    }
    return RunSpdexbild(run);
}
