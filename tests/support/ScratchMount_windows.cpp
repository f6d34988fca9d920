#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

// A Windows program mounts nothing; the script that runs the tests under Wine does it for
// them, asked through files in its control folder (see tests/wine/unit.sh).
namespace {

const QString kControl = qEnvironmentVariable("SPIELDEX_MOUNT_CONTROL");

// Asks for one step and waits for the answer; true when it was done.
bool Ask(const QString &name, const char *request)
{
    const QString path = QDir(kControl).filePath(name + QLatin1Char('.') + QLatin1String(request));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    QElapsedTimer waited;
    waited.start();
    QFile answer(path + QStringLiteral(".done"));
    while (!answer.exists()) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    const bool done = answer.open(QIODevice::ReadOnly) && answer.readAll().trimmed() == "0";
    answer.close();
    answer.remove();
    return done;
}

} // namespace

ScratchMount::ScratchMount()
{
    if (kControl.isEmpty()) {
        reason_ = QStringLiteral("no one to mount a medium for the Windows tests (the Wine run needs root)");
        return;
    }
    name_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!Ask(name_, "new")) {
        reason_ = QStringLiteral("the test run could not mount a tmpfs");
        return;
    }
    path_ = QDir(kControl).filePath(name_ + QStringLiteral(".dir"));
    mounted_ = true;
}

ScratchMount::~ScratchMount()
{
    if (mounted_)
        Ask(name_, "end");
}

bool ScratchMount::makeReadOnly()
{
    return mounted_ && Ask(name_, "ro");
}
