#include "ErrorText.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

const char *GermanErrorReason(int error)
{
    switch (error) {
    case EACCES: return "keine Berechtigung";
    case EPERM: return "nicht erlaubt";
    case ENOENT: return "nicht vorhanden";
    case ENOTDIR: return "ein Teil des Pfades ist kein Ordner";
    case EISDIR: return "ist ein Ordner";
    case EEXIST: return "ist schon vorhanden";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EIO: return "Lesefehler des Datenträgers";
    case ENOMEM: return "nicht genug Speicher";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case EBUSY: return "wird gerade benutzt";
    case EINVAL: return "ungültige Angabe";
    case ENOSYS: return "vom System nicht unterstützt";
    case ENOEXEC: return "kein ausführbares Programm";
    case EXDEV: return "liegt auf einem anderen Datenträger";
    case ENOTEMPTY: return "der Ordner ist nicht leer";
    case EFBIG: return "die Datei ist zu groß";
    case EAGAIN: return "vorübergehend nicht möglich";
#ifdef ETXTBSY
    case ETXTBSY: return "die Programmdatei wird gerade beschrieben";
#endif
#ifdef ELOOP
    case ELOOP: return "zu viele symbolische Verweise";
#endif
#ifdef EDQUOT
    case EDQUOT: return "das Speicherkontingent ist erschöpft";
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP: return "vom Dateisystem nicht unterstützt";
#endif
    default: return "Systemfehler";
    }
}

void DescribeError(int error, char *text, size_t size)
{
    if (size == 0)
        return;
    snprintf(text, size, "%s (%s)", GermanErrorReason(error), strerror(error));
}
