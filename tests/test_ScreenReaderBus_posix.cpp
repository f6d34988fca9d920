// Whether the start leaves the session bus to the window framework: only where a screen
// reader listens on it. A session bus of the test's own (dbus-daemon) carries the
// accessibility service's status as a screen reader's desktop shows it, or none.
#include "ScreenReaderBus.h"

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// org.a11y.Status as the accessibility service shows it on the session bus.
class AccessibilityStatus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled MEMBER isEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled MEMBER screenReaderEnabled)

public:
    bool isEnabled = false;
    bool screenReaderEnabled = false;
};

// The environment variables the start reads, as they were, put back at the end.
class SavedEnvironment {
public:
    SavedEnvironment()
    {
        for (const char *name : kNames)
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    ~SavedEnvironment()
    {
        for (size_t i = 0; i < std::size(kNames); ++i)
            saved_[i] ? qputenv(kNames[i], *saved_[i]) : qunsetenv(kNames[i]);
    }

    static constexpr const char *kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "AT_SPI_BUS_ADDRESS",
                                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};

private:
    std::vector<std::optional<QByteArray>> saved_;
};

class ScreenReaderBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing";
        ASSERT_TRUE(runtime.isValid());
        address = u"unix:path="_s + runtime.path() + u"/bus"_s;
        QProcess daemon;
        daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--fork"_s, u"--print-pid=1"_s, u"--address="_s + address});
        ASSERT_TRUE(daemon.waitForFinished(60000)) << "dbus-daemon did not start";
        daemonPid = daemon.readAllStandardOutput().trimmed().toLongLong();
        ASSERT_GT(daemonPid, 0) << daemon.readAllStandardError().constData();
        for (const char *name : SavedEnvironment::kNames)
            qunsetenv(name);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }

    void TearDown() override
    {
        if (serviceThread.isRunning()) {
            QDBusConnection::disconnectFromBus(u"a11y-status"_s);
            serviceThread.quit();
            serviceThread.wait();
        }
        if (daemonPid > 0)
            ::kill(pid_t(daemonPid), SIGTERM);
    }

    // The accessibility service on the bus, answering from a thread of its own while the
    // start's question waits for it.
    void ServeStatus(bool isEnabled, bool screenReaderEnabled)
    {
        status.isEnabled = isEnabled;
        status.screenReaderEnabled = screenReaderEnabled;
        status.moveToThread(&serviceThread);
        serviceThread.start();
        QDBusConnection bus = QDBusConnection::connectToBus(address, u"a11y-status"_s);
        ASSERT_TRUE(bus.isConnected());
        ASSERT_TRUE(bus.registerObject(u"/org/a11y/bus"_s, &status, QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(bus.registerService(u"org.a11y.Bus"_s));
    }

    SavedEnvironment environment;
    QTemporaryDir runtime;
    QString address;
    qint64 daemonPid = 0;
    QThread serviceThread;
    AccessibilityStatus status;
};

TEST_F(ScreenReaderBus, TheBusIsLeftToTheFrameworkOnlyWhereAScreenReaderListens)
{
    // In this order: the accessibility service, once on the bus, stays there.
    struct Case {
        const char *what;
        bool service, isEnabled, screenReaderEnabled;
        bool addressGiven; // else the bus lies in its usual place, $XDG_RUNTIME_DIR/bus
        bool accessibilityBusGiven;
        bool busKept;
    };
    const Case cases[] = {
        {"no accessibility service", false, false, false, true, false, false},
        {"no service, but the accessibility bus named outright", false, false, false, true, true, true},
        {"the service, nothing switched on", true, false, false, true, false, false},
        {"assistive tools switched on", true, true, false, true, false, true},
        {"a screen reader switched on", true, false, true, true, false, true},
        {"a screen reader, the bus in its usual place", true, false, true, false, false, true},
        {"nothing switched on, the bus in its usual place", true, false, false, false, false, false},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        if (each.service && !serviceThread.isRunning())
            ServeStatus(each.isEnabled, each.screenReaderEnabled);
        // Read by the service's thread only while it answers the question below.
        status.isEnabled = each.isEnabled;
        status.screenReaderEnabled = each.screenReaderEnabled;
        each.addressGiven ? qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8()) : qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        each.accessibilityBusGiven ? qputenv("AT_SPI_BUS_ADDRESS", "unix:path=/nowhere") : qunsetenv("AT_SPI_BUS_ADDRESS");

        KeepOffBusesWithoutScreenReader();

        const QByteArray left = each.addressGiven ? address.toUtf8() : QByteArray();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), each.busKept ? left : QByteArrayLiteral("unix:path=/dev/null"));
    }
}

} // namespace

#include "test_ScreenReaderBus_posix.moc"
