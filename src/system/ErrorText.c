/*
 * Turns an errno value into German text for messages: a switch gives a fixed UTF-8 phrase for the
 * common numbers, and DescribeError adds the C library's strerror wording in brackets, keeping
 * only the phrase, cut on a character boundary, when the buffer is too small.
 */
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

/* Cuts the text back to its last whole UTF-8 character when it ends inside one. */
static void EndOnWholeCharacter(char *text)
{
    size_t length = strlen(text), start = length;
    /* Steps back over continuation bytes (10xxxxxx) to the last character's lead byte. */
    while (start > 0 && ((unsigned char)text[start - 1] & 0xC0) == 0x80)
        --start;
    /* Only continuation bytes or empty text: no lead byte, left as it is. */
    if (start == 0)
        return;
    const unsigned char lead = (unsigned char)text[start - 1];
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    /* Example: text cut to end in 0xC3, the first byte of "ä": lead 0xC3 needs 2 bytes, only 1 is
       there, so it is dropped. */
    if (length - (start - 1) < needed)
        text[start - 1] = '\0';
}

void DescribeError(int error, char *text, size_t size)
{
    if (size == 0)
        return;
    const char *reason = GermanErrorReason(error);
    const int written = snprintf(text, size, "%s (%s)", reason, strerror(error));
    /* snprintf gives the full length it wanted; a value of size or more means the text was cut. */
    if (written >= 0 && (size_t)written < size)
        return;
    /* Too short for the detail: the German reason alone, cut on a character's boundary. */
    snprintf(text, size, "%s", reason);
    EndOnWholeCharacter(text);
}
