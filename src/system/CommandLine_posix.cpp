#include "CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

CommandLine ProcessCommandLine(const QStringList &arguments)
{
    return {arguments.value(0), arguments.mid(1).join(u' ')};
}

QString RunningProgramPath()
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty())
        return self;
    // Unpacked from the CD's compressed program file into memory (or, where memory may not
    // run programs, a private file removed at once), the program runs from no file of its
    // own: the launcher names the file it came from.
    const QString packed = QFileInfo(qEnvironmentVariable("SPIELDEX_PROGRAM_FILE")).canonicalFilePath();
    if (!packed.isEmpty())
        return packed;
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

QString ProgramFileFolder()
{
    return QFileInfo(RunningProgramPath()).absolutePath();
}

bool IsPathSeparator(QChar c)
{
    return c == u'/';
}
