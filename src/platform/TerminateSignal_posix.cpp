/*
 * Turns SIGTERM, SIGINT and SIGHUP into closing a window: the handler only writes one byte to a
 * socket pair, and a QSocketNotifier on the other end reads it in the event loop and closes the
 * window there. The pair is made once and shared by every later call.
 */
#include "TerminateSignal.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // The handler does nothing but write(), which may be called from a signal handler; its result
    // is ignored.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void CloseOnTerminateSignal(QWidget *window)
{
    // Where the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // Owned by the window, so it goes with it.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
        char byte;
        // One byte per activation: several signals leave several bytes, and the notifier fires
        // again for each.
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        if (target)
            target->close();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}
