#pragma once

#include <functional>

class QObject;

// Runs `action` (the window's close, as "Beenden" would, so that edit mode still saves its
// tables) on the event loop of `receiver` when the session ends the program: SIGTERM,
// SIGINT, SIGHUP; on Windows the log-off or shut-down that asks the program to end.
// Nothing runs once `receiver` is gone.
void RunOnTerminateSignal(QObject *receiver, std::function<void()> action);
