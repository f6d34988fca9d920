#pragma once

#include "ScreenshotFile.h"
#include "UserErrors.h"

#include <QString>

class TImage;

// The current game's screenshot: DATA/<key>/<name>, decoded as ScreenshotFile.h says.
enum : unsigned { ssInit = 0, ssSwitch = 1, ssShow = 2 };

// ssInit: makes the shared decoding bitmap (once). ssSwitch: loading on (value 1) or off (0).
// ssShow: shows the screenshot `name` of the game with the six-character `key` in `image`,
// or the fallback spdexpic.bmp with a marker square; throws EFileError when the fallback
// is missing. Returns the code of ssShow, 0 for the other and unknown operations.
int Screenshot(unsigned op, TImage *image = nullptr, int value = 0, const QString &name = {},
               const char *key = nullptr);


// The code of the last ssShow (ssNoName before the first).
int ScreenshotShownCode();
