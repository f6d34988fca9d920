#include "ProcessSetup.h"

#include "CommandLine.h"
#include "FontSetup.h"

#include <QFile>
#include <QFileInfo>

#include <sys/prctl.h>

namespace {

// Without a session bus no screen reader can be listening, yet the window framework's
// accessibility probe asks for one, and libdbus then tries to start a bus of its own
// (dbus-launch, in a forked copy of the program) before the first page is shown. An
// address that leads nowhere ends the probe at once. A bus given in the environment or
// lying in its usual place is used as always.
void SkipAbsentSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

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
    SkipAbsentSessionBus();
    UseProgramFontConfig(programFolder);
}
