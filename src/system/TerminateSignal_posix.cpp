/*
 * A self-pipe: the signal handler only writes one byte to a socket pair, which is
 * async-signal-safe, and a socket notifier on the receiver's event loop reads that byte and runs
 * the action there.
 */
#include "TerminateSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

void RunOnTerminateSignal(QObject *receiver, std::function<void()> action)
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // Owned by the receiver: gone with it, so nothing acts on what is gone.
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, receiver);
    QObject::connect(notifier, &QSocketNotifier::activated, receiver, [action = std::move(action)] {
        char byte;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        action();
    });
    struct sigaction handler = {};
    handler.sa_handler = OnSignal;
    sigemptyset(&handler.sa_mask);
    // SA_RESTART keeps system calls interrupted by the signal from failing with EINTR.
    handler.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &handler, nullptr);
}
