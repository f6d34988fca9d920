#include "ScreenReaderBus.h"

// Windows asks the program itself (UI Automation) when a screen reader wants it.
void KeepOffBusesWithoutScreenReader() {}
