#pragma once

#include "FieldValue.h"

#include <QString>

#include <vector>

// The file names of the web archive's game pages, without ".html": made from the game's
// title and issue (lower-case ASCII letters, digits and "-", umlauts spelt out, then the
// issue's picture key), so a link into the archive stays good when games are added or the
// table is sorted anew. Two different games that would share a name each get a short
// fingerprint of title and issue added; the second and further copies of the very same
// title and issue get "-2", "-3" in stored order. Safe on ISO 9660 with Joliet, FAT32 and
// web servers: about 60 characters at most, no letter case to clash.
// titles and issues are given in stored order; the names come back in the same order.
std::vector<QString> WebPageNames(const std::vector<FieldValue> &titles, const std::vector<FieldValue> &issues);

// One text as it stands in a name: "Die Völker – Teil 2" gives "die-voelker-teil-2",
// at most `maximum` characters, empty where nothing of it can stand in a name.
QString NamePart(const QString &text, int maximum);
