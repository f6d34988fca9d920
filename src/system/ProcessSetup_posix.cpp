#include "ProcessSetup.h"

#include "CommandLine.h"
#include "FontSetup.h"

#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>

namespace {

// Unpacked by the CD's launcher into memory (or a removed private file), the program runs
// from no file of its own, and process lists would show that file's name: it takes its
// program file's name.
void NameAfterProgramFile()
{
    if (!QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().isEmpty())
        return;
    const QByteArray name = QFile::encodeName(QFileInfo(RunningProgramPath()).fileName());
    if (!name.isEmpty())
        prctl(PR_SET_NAME, name.constData());
}

} // namespace

void PrepareProcess(const QString &programFolder)
{
    NameAfterProgramFile();
    UseProgramFontConfig(programFolder);
}
