/*
 * Reads the current user's account entry with the reentrant getpwuid_r and takes the full name
 * from its GECOS field.
 */
#include "RegisteredOwner.h"

#include <cstring>
#include <vector>

#include <pwd.h>
#include <unistd.h>

std::optional<QString> SystemRegisteredOwner()
{
    // An entry whose strings need more than 16 KiB makes the lookup fail, giving nothing.
    std::vector<char> storage(16384);
    passwd entry;
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, storage.data(), storage.size(), &found) != 0 || !found)
        return std::nullopt;
    return OwnerFromGecos(found->pw_gecos);
}

std::optional<QString> OwnerFromGecos(const char *gecos)
{
    if (!gecos)
        return std::nullopt;
    const char *comma = std::strchr(gecos, ',');
    // Example: "Name,Room 4" gives "Name"; decoded in the locale's encoding.
    const QString name = QString::fromLocal8Bit(gecos, comma ? qsizetype(comma - gecos) : qsizetype(std::strlen(gecos)));
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
