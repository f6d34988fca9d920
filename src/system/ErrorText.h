#pragma once

/* The reason a system call failed, in German, for every message a reader or editor reads;
 * plain C, so that the CD's launcher says it in the same words as the programs and tools. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The reason for the error number `error` (errno), in German, UTF-8: "keine Berechtigung"
 * for EACCES, "Systemfehler" for numbers without a German text of their own. */
const char *GermanErrorReason(int error);

/* The German reason with the C library's own words after it as a detail:
 * "keine Berechtigung (Permission denied)". Written into `text` (size bytes, always ended);
 * where the detail does not fit, the reason alone, cut short on a whole UTF-8 character. */
void DescribeError(int error, char *text, size_t size);

#ifdef __cplusplus
}
#endif
