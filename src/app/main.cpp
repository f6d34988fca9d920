#include "CommandLine.h"
#include "DisplayGuard.h"
#include "EventReport.h"
#include "GermanTexts.h"
#include "ProcessSetup.h"
#include "ProgramFonts.h"
#include "ScreenReaderBus.h"
#include "Startup.h"
#include "TableFile.h"
#include "TableSchemas.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Taken before the window framework consumes its own options from argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString programFolder = QFileInfo(RunningProgramPath()).absolutePath();
    PrepareProcess(programFolder);
    // Asked before the table is read on its thread: the answer may change the environment.
    KeepOffBusesWithoutScreenReader();
    // A reader's start: the game table beside the program is read while the window framework
    // sets itself up. Edit mode reads it only once it holds the folder.
    if (!EditModeAsked(CommandLineTail(arguments)))
        ReadTableFileAhead(programFolder + u'/' + kGameTableFile, kGameTableFile);
    std::optional<DisplayGuard> displayGuard(std::in_place);
    QApplication app(argc, argv);
    displayGuard.reset();
    // What screen readers call the program.
    QApplication::setApplicationName(u"Spieldex"_s);
    StartEventReport(app);
    LoadGermanTexts(app);
    RegisterProgramFonts();
    return RunSpieldex(app, arguments);
}
