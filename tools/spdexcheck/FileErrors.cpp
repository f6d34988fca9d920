/*
 * Turns file and system errors into German messages for the check's reports. Qt reports a file's
 * error only as words, so FileErrorText finds the error number again from the C library's texts
 * and has SystemErrorText word it through DescribeError. When no text matches, it names the step
 * that failed and quotes Qt. NotAFolderText says why a path is no folder, and opens the path for
 * reading to tell a missing folder from one that cannot be reached.
 */
#include "FileErrors.h"

#include "ErrorText.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Qt gives a file's system error only as the C library's text (or its own English words for
// the commonest four): the error number is found again from it, the longest text first.
int ErrorNumberOf(const QString &qtWords)
{
    // Built once, on the first call: Qt's four English texts, then the C library's texts for
    // numbers 1 to 199, leaving out empty ones and those beginning "Unknown error".
    static const std::vector<std::pair<QString, int>> texts = [] {
        std::vector<std::pair<QString, int>> known = {{u"Permission denied"_s, EACCES},
                                                      {u"Too many open files"_s, EMFILE},
                                                      {u"No such file or directory"_s, ENOENT},
                                                      {u"No space left on device"_s, ENOSPC}};
        for (int error = 1; error < 200; ++error) {
            const QString text = QString::fromLocal8Bit(std::strerror(error)).trimmed();
            if (!text.isEmpty() && !text.startsWith(u"Unknown error"_s))
                known.emplace_back(text, error);
        }
        // Matching is by ending, so a shorter text that is the tail of a longer one would win too
        // early; the stable sort keeps the list's order among texts of equal length.
        std::stable_sort(known.begin(), known.end(),
                         [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
        return known;
    }();
    // Matched at the end, so any words before the system text do not stop a match.
    const QString words = qtWords.trimmed();
    for (const auto &[text, error] : texts)
        if (words.endsWith(text))
            return error;
    return 0;
}

QString StepThatFailed(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ReadError: return u"Lesefehler"_s;
    case QFileDevice::WriteError: return u"Schreibfehler"_s;
    case QFileDevice::OpenError: return u"kann nicht geöffnet werden"_s;
    case QFileDevice::ResourceError: return u"zu wenig Speicher oder Platz"_s;
    case QFileDevice::RemoveError: return u"kann nicht gelöscht werden"_s;
    case QFileDevice::RenameError: return u"kann nicht umbenannt werden"_s;
    case QFileDevice::ResizeError: return u"die Größe kann nicht geändert werden"_s;
    case QFileDevice::PermissionsError: return u"die Rechte können nicht gesetzt werden"_s;
    case QFileDevice::CopyError: return u"kann nicht kopiert werden"_s;
    default: return u"Dateifehler"_s;
    }
}

} // namespace

QString SystemErrorText(int error)
{
    std::array<char, 256> text{};
    DescribeError(error, text.data(), text.size());
    return QString::fromUtf8(text.data());
}

QString FileErrorText(const QFileDevice &file)
{
    if (const int error = ErrorNumberOf(file.errorString()))
        return SystemErrorText(error);
    // Fallback, e.g. a read failure with unknown words gives "Lesefehler (Meldung von Qt: „…“)".
    return u"%1 (Meldung von Qt: „%2“)"_s.arg(StepThatFailed(file.error()), file.errorString());
}

int OpenForReadingError(const QString &path)
{
    // Cleared so a failed fopen that sets no errno is detected; that case is reported as EIO.
    errno = 0;
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return errno ? errno : EIO;
    std::fclose(file);
    return 0;
}

QString NotAFolderText(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {};
    if (info.isFile())
        return u"%1 ist kein Ordner, sondern eine Datei."_s.arg(path);
    if (info.exists())
        return u"%1 ist kein Ordner."_s.arg(path);
    // Missing, or behind a folder that cannot be entered: the system tells which.
    if (const int error = OpenForReadingError(path); error && error != ENOENT)
        return u"Der Ordner %1 kann nicht erreicht werden: %2."_s.arg(path, SystemErrorText(error));
    return u"Den Ordner %1 gibt es nicht."_s.arg(path);
}
