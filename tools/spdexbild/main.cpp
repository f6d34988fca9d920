// spdexbild: makes any picture into a screenshot of the Spieldex CD; --help explains the options.
#include "ParallelWork.h"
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
    run.progress = ProgressLine(err, u"Bilder umgewandelt"_s, isatty(STDERR_FILENO));
    return RunSpdexbild(run);
}
