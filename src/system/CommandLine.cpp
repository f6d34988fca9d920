/*
 * Splits a Windows command line in one pass: quotes flip a flag and are dropped, and the first
 * blank or tab outside quotes ends the name.
 */
#include "CommandLine.h"

CommandLine SplitCommandLine(const QString &line)
{
    CommandLine split;
    bool quoted = false;
    qsizetype i = 0;
    for (; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && (c == u' ' || c == u'\t'))
            break;
        split.programName += c;
    }
    // E.g. "\"a b\"  c d" gives the name "a b" and the tail "c d".
    while (i < line.size() && (line.at(i) == u' ' || line.at(i) == u'\t'))
        ++i;
    split.tail = line.mid(i);
    return split;
}
