#include "DisplayGuard.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

struct HeldMessage {
    QtMsgType type;
    const char *category; // the framework's categories are names with static storage
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QMutex heldLock; // the game table is read ahead on a thread of its own meanwhile
QList<HeldMessage> *heldMessages = nullptr;

void PassHeldMessages()
{
    for (const HeldMessage &message : *heldMessages)
        previousHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
    heldMessages->clear();
}

// The X11 connection failed: the framework's xcb plugin says so before it gives up.
bool DisplayWasUnreachable()
{
    for (const HeldMessage &message : *heldMessages)
        if (qstrcmp(message.category, "qt.qpa.xcb") == 0 && message.text.startsWith(u"could not connect to display"_s))
            return true;
    return false;
}

void HoldOrRefuse(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker locker(&heldLock);
    if (!heldMessages) { // the screen was reached while this message was on its way
        previousHandler(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        heldMessages->append({type, context.category, text});
        return;
    }
    // Only the framework's failure to reach a screen is ours to explain.
    if (!text.contains(u"platform plugin"_s)) {
        PassHeldMessages();
        previousHandler(type, context, text);
        return;
    }
    const QString line = NoDisplayLine(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"),
                                       qEnvironmentVariable("QT_QPA_PLATFORM"), DisplayWasUnreachable(), text);
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(127);
}

} // namespace

DisplayGuard::DisplayGuard()
{
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(HoldOrRefuse);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(previousHandler);
    const QMutexLocker locker(&heldLock);
    PassHeldMessages();
    delete heldMessages;
    heldMessages = nullptr;
}

QString NoDisplayLine(const QString &display, const QString &waylandDisplay, const QString &platform,
                      bool displayUnreachable, const QString &detail)
{
    static const QString start = u"Spieldex kann nicht starten: "_s;
    static const QString needs = u"Spieldex braucht eine X11- oder XWayland-Sitzung"_s;
    if (displayUnreachable && display.isEmpty() && waylandDisplay.isEmpty())
        return start + u"keine grafische Sitzung (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt). "_s + needs
            + u": bitte starten Sie es auf dem Desktop, nicht auf einer Textkonsole."_s;
    if (displayUnreachable && display.isEmpty())
        return start + u"die Wayland-Sitzung bietet kein XWayland (DISPLAY ist nicht gesetzt). "_s + needs
            + u": bitte schalten Sie XWayland ein oder melden Sie sich in einer X11-Sitzung an."_s;
    if (displayUnreachable)
        return start + u"die Anzeige „%1“ (DISPLAY) ist nicht erreichbar. "_s.arg(display) + needs
            + u": bitte prüfen Sie, ob die Sitzung läuft, DISPLAY auf sie zeigt und Sie sie benutzen dürfen."_s;
    // No X11 connection was tried: the framework's first sentence as a detail.
    const QString words = detail.section(u'\n', 0, 0).section(u". "_s, 0, 0).left(160).trimmed();
    return start + u"die Anbindung an den Bildschirm ließ sich nicht herstellen"_s
        + (platform.isEmpty() ? QString() : u" (QT_QPA_PLATFORM=%1)"_s.arg(platform))
        + (words.isEmpty() ? QString() : u" (%1)"_s.arg(words)) + u". "_s + needs
        + (platform.isEmpty() ? u"."_s : u": bitte starten Sie es dort ohne QT_QPA_PLATFORM."_s);
}
