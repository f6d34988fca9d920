/*
 * Drives the program once the application object exists. It first captures the program folder and
 * enters it. Then it fixes the operating mode, resets the screenshot, badge and search-text state,
 * and runs the main window until its event loop ends. The order matters: the mode is decided only
 * after the folder is current, because the tables and the edit lock are named relative to it.
 * Every path through RunSpieldex returns 0; a failed step has already shown its own error box.
 */
#include "Startup.h"

#include "CommandLine.h"
#include "Detail.h"
#include "ErrorDisplay.h"
#include "EditLock.h"
#include "FileSystem.h"
#include "FirstPaintProbe.h"
#include "Messages.h"
#include "Misc.h"
#include "Paintlog.h"
#include "Paintpic.h"
#include "ScreenScale.h"
#include "TableFile.h"
#include "TableSchemas.h"
#include "TerminateSignal.h"

#include <QApplication>
#include <QDir>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// If the window's constructor throws, the global Detailansicht is set back to nullptr before the
// exception goes on to RunGuarded. The window is destroyed when the lambda ends, after app.exec()
// returns.
void RunMainWindow(QApplication &app)
{
    RunGuarded([&app] {
        std::unique_ptr<TDetailansicht> window;
        try {
            window = std::make_unique<TDetailansicht>();
        } catch (...) {
            Detailansicht = nullptr;
            throw;
        }
        // The raw pointer stays valid for the signal's handler, because the window outlives the
        // event loop in which the signal can arrive.
        RunOnTerminateSignal(window.get(), [target = window.get()] { target->close(); });
        ReportFirstPaint(window.get());
        window->show();
        app.exec();
    });
}

} // namespace

QString CommandLineTail(const QStringList &arguments)
{
    return ProcessCommandLine(arguments).tail;
}

bool EditModeAsked(const QString &commandLineTail)
{
    // Case-sensitive prefix test: "/edit" counts as edit mode, "/E" does not.
    return commandLineTail.startsWith(u"/e"_s, Qt::CaseSensitive);
}

bool CaptureProgramFolder()
{
    // A result of 0 from the capture means the start path could not be taken. The message shown
    // blames its length.
    if (ProgramFolder(pfCapture) != 0)
        return true;
    ShowErrorBox(
        u"Spieldex: Kommandozeile zu lang"_s,
        u"Der Pfad, mit dem der Spieldex gestartet wird, ist zu lang. Bitte verkürzen Sie den Pfad (zum Beispiel, "
        u"indem Sie den Spieldex in der Verzeichnishirarchie in einem weiter oben liegenden Verzeichnis unterbringen) "
        u"und starten Sie das Programm erneut."_s);
    return false;
}

bool FixOperatingMode(const QString &commandLineTail)
{
    if (!EditModeAsked(commandLineTail)) {
        EditModeFlag(emNormal);
        return true;
    }
    // Edit mode needs both tables writable, and it is decided before the lock is taken.
    if (MakeFileWritable(kGameTableFile) && MakeFileWritable(kTipsTableFile)) {
        // Two editors on one folder would each save over the other's edits at their end.
        const EditLock lock = TakeEditLock(kEditLockFile);
        // A folder already held by another editor does not stop the start. The program falls back
        // to read-only mode.
        if (lock == EditLock::Busy) {
            ShowErrorBox(u"Spieldex: Edit-Modus bereits aktiv"_s,
                         u"Der Spieldex läuft in diesem Ordner bereits im Edit-Modus. Damit keine Änderungen verloren "
                         u"gehen, startet er jetzt nur zum Lesen. Beenden Sie zuerst das andere Programm, um hier "
                         u"zu bearbeiten."_s);
            EditModeFlag(emNormal);
            return true;
        }
        // Any other lock result still enters edit mode, but leaves the save leftovers in place.
        if (lock == EditLock::Taken) { // no other editor is saving: what a killed save left can go
            RemoveSaveLeftovers(kGameTableFile);
            RemoveSaveLeftovers(kTipsTableFile);
        }
        EditModeFlag(emEdit);
        return true;
    }
    // Unwritable tables end the start. RunSpieldex then returns 0 without opening a window.
    ShowErrorBox(
        u"Spieldex: Edit-Modus nicht ausführbar"_s,
        u"Sie haben den Spieldex im Edit-Modus gestartet. Der Datenträger mit der Datenbank ist allerdings "
        u"schreibgeschützt (z.B. Diskette) oder kann nicht beschrieben werden (CD-ROM). Bitte kopieren Sie den "
        u"Spieldex auf einen beschreibbaren Datenträger und starten Sie ihn erneut im Edit-Modus."_s);
    return false;
}

int RunSpieldex(QApplication &app, const QStringList &arguments)
{
    if (!CaptureProgramFolder())
        return 0;
    ProgramFolder(pfEnter);
    // The CD's Linux program keeps the skin for screens of more pixels beside it (the program
    // folder is the current one now).
    ScreenScale::SetArtFile(QDir::current().absoluteFilePath(u"spieldex-hd.rcc"_s));
    if (!FixOperatingMode(CommandLineTail(arguments)))
        return 0;
    Screenshot(ssInit);
    Screenshot(ssSwitch, nullptr, 1);
    BadgeOverlay(boInit);
    SearchTextStore(stClear);
    RunMainWindow(app);
    // Reached whatever the mode, once the window's event loop has returned.
    ReleaseEditLock(); // the tables are saved: the folder is left as the editor found it
    return 0;
}
