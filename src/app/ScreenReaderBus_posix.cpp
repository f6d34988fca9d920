#include "ScreenReaderBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFileInfo>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

constexpr char kNoSessionBus[] = "unix:path=/dev/null";

// The session bus as libdbus finds it, but never one that libdbus would start for the asking.
// Connected to by address, so libdbus keeps no session bus address of its own from the
// question and reads the environment anew when the framework asks for the bus.
QString SessionBusAddress()
{
    const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!given.isEmpty())
        return given;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + u"/bus"_s;
    return !runtime.isEmpty() && QFileInfo::exists(socket) ? u"unix:path="_s + socket : QString();
}

// org.a11y.Status on the session bus: a screen reader, or any assistive tool, has asked for
// the programs' accessibility. The accessibility service is not started by the question.
bool ScreenReaderListening(const QString &address)
{
    const QString name = u"spieldex-screen-reader"_s;
    bool listening = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            QDBusMessage get = QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                                                              u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s);
            get << u"org.a11y.Status"_s;
            get.setAutoStartService(false);
            const QDBusMessage reply = bus.call(get);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                const auto status = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
                listening = status.value(u"IsEnabled"_s).toBool() || status.value(u"ScreenReaderEnabled"_s).toBool();
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return listening;
}

} // namespace

void KeepOffBusesWithoutScreenReader()
{
    if (qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS") || qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return;
    const QString address = SessionBusAddress();
    if (address.isEmpty() || !ScreenReaderListening(address))
        qputenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
}
