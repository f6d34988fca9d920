#pragma once

// Whether a screen reader listens is asked of the session bus before the window framework
// starts. Where none does, or there is no session bus, the framework's accessibility bridge
// is given a bus address that leads nowhere: without a bus libdbus would start one of its own
// (dbus-launch, from a forked copy of the program) before the first page is shown, and with
// one the bridge would join the accessibility bus whenever the desktop runs it, screen reader
// or not. An accessibility bus named outright (AT_SPI_BUS_ADDRESS) or accessibility asked for
// always (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) is left to the framework.
void KeepOffBusesWithoutScreenReader();
