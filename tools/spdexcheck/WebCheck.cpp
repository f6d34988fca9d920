/*
 * Checks the web archive of the CD folder, which must be the current directory because every path
 * here is relative to it. It reports whether WEB exists and holds the marker or the start page,
 * whether either table is newer than that stamp, and whether every game row has its page under
 * WEB/spiele. It also reports any link in any page (the root page included) that leads out of the
 * CD folder or to a file that is not there. Pages are gathered in one sorted walk, then scanned in
 * parallel: LinksInHtml pulls out the links, Resolve maps each to a path, and BrokenLinksOf keeps
 * those that lead nowhere, with each thread caching verdicts in its own PageScan. The findings are
 * then built in page order.
 */
#include "WebCheck.h"

#include "ParallelWork.h"
#include "TableSchemas.h"
#include "WebNames.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Severity = Finding::Severity;

// Relative to the current directory, like every path below; it is also the path the folder-wide
// findings name.
const QString kWeb = u"WEB"_s;
// What spdexweb writes into every archive, first: its time is the archive's; the start page
// stands in for it where it is missing.
const QString kArchiveMarker = u"WEB/.spdexweb"_s;
const QString kStartPage = u"WEB/index.html"_s;
// The plain page at the CD's root that leads a reader into the archive.
const QString kRootPage = u"Testberichte im Browser.html"_s;

// German quotation marks around a link as written, so that spaces at its ends stay visible in the
// message.
QString Quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

// HTML's ASCII whitespace only; other Unicode spaces do not separate a tag's attributes here.
bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Locale-free, so that neither "ä" after "<" nor a digit counts as the start of a tag or a URL
// scheme.
bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The character references a URL attribute may hold (&amp; above all), resolved.
QString DecodeEntities(const QString &text)
{
    // Without an ampersand there is nothing to resolve, and the text is handed back unchanged.
    if (!text.contains(u'&'))
        return text;
    // Besides numeric references, only these six names are known; any other "&name;" is kept as
    // written, ampersand included.
    static const QHash<QString, QString> named = {
        {u"amp"_s, u"&"_s}, {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"lt"_s, u"<"_s}, {u"gt"_s, u">"_s}, {u"nbsp"_s, QString(QChar(0xa0))}};
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The candidate reference runs from "&" to the next ";". For "&amp;" at i, end is i + 4.
        const qsizetype end = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
        // With no ";" at all, or one more than 10 characters on (a name longer than 9), the "&" is
        // plain text. A stray "&" in a query therefore does not swallow everything up to a distant
        // ";".
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        bool ok = false;
        uint code = 0;
        // "#x41" is read as hex 0x41 and "#65" as decimal 65; both give "A". The x may be upper or
        // lower case.
        if (name.startsWith(u"#x"_s, Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        // A number that fails to parse, is 0, or lies beyond U+10FFFF falls through to the named
        // lookup. That lookup never knows a "#" name, so such a reference ends up copied verbatim.
        if (ok && code > 0 && code <= 0x10ffff) {
            // The one code point is read as UCS-4 (uint and char32_t are both 32 bits wide) and
            // may become two UTF-16 units.
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (const auto it = named.constFind(name); it != named.cend()) {
            out += *it;
        } else {
            // Only the "&" is copied; `continue` skips `i = end`, so the rest of the reference is
            // copied character by character on the next rounds.
            out += text[i];
            continue;
        }
        // Jumps to the ";"; the loop's ++i then moves past it.
        i = end;
    }
    return out;
}

// Where a link leads, relative to the CD folder.
struct Target {
    // Unchecked covers fragments, other schemes and the page itself; Path covers a place inside
    // the CD folder; Outside covers file: URLs, rooted paths and paths that climb above the CD
    // folder.
    enum Kind { Unchecked, Path, Outside } kind = Unchecked;
    QString path;
};

// `pageFolder` is the page's folder relative to the CD folder ("" at its root).
Target Resolve(const QString &pageFolder, QStringView url)
{
    // Surrounding whitespace is dropped, as browsers drop it from URL attributes.
    url = url.trimmed();
    if (url.isEmpty() || url.front() == u'#')
        return {};
    // Another host, a script or data in place: nothing on the CD. A file: URL names a place
    // on the editor's machine, which the reader's has not.
    if (IsAsciiLetter(url.front())) {
        // A scheme is a letter followed by letters, digits, "+", "." or "-", then ":", as in
        // "http:" or "mailto:". In "bilder/a:b.png" the "/" stops the run, so it stays a path.
        qsizetype i = 1;
        while (i < url.size() && (IsAsciiLetter(url[i]) || url[i].isDigit() || url[i] == u'+' || url[i] == u'.' || url[i] == u'-'))
            ++i;
        // Only file: counts as broken; every other scheme is left unchecked.
        if (i < url.size() && url[i] == u':')
            return url.startsWith(u"file:", Qt::CaseInsensitive) ? Target{Target::Outside, {}} : Target{};
    }
    // Query and fragment are cut before the lookup: "seite.html?a#b" becomes "seite.html".
    for (qsizetype i = 0; i < url.size(); ++i)
        if (url[i] == u'?' || url[i] == u'#') {
            url.truncate(i);
            break;
        }
    // A URL that was only "?x" or "#x" after trimming.
    if (url.isEmpty())
        return {}; // the page itself
    QString path = url.toString();
    path.replace(u'\\', u'/'); // as browsers read a file's URL
    // Tested after the backslash turn, so "\bilder\x.png" counts as rooted too.
    if (path.startsWith(u'/'))
        return {Target::Outside, {}}; // the root of the reader's disc or another host
    // Decoded as UTF-8, and only when there is a "%", so "Gr%C3%BCn.png" matches the file name on
    // the disc.
    if (path.contains(u'%'))
        path = QString::fromUtf8(QByteArray::fromPercentEncoding(path.toUtf8()));
    // cleanPath folds "." and "..": in folder "WEB/spiele", "../bilder/a.png" becomes
    // "WEB/bilder/a.png".
    path = QDir::cleanPath(pageFolder.isEmpty() ? path : pageFolder + u'/' + path);
    // Climbing above the CD folder leaves a leading "..": in folder "WEB", "../../x.html" becomes
    // "../x.html".
    if (path == u".."_s || path.startsWith(u"../"_s))
        return {Target::Outside, {}};
    // The path is relative to the current directory, so QFileInfo::exists can test it as it
    // stands.
    return {Target::Path, path};
}

// A link of a page: its URL (entities decoded), as written, and the line it stands on.
struct PageLink {
    // Decoded, and so used for resolving and as the cache key.
    QString url;
    // Raw, for messages, for the `link` field and for reporting each link once per page.
    QString written;
    // 1-based; the line of the value's first character.
    int line;
};

// The links (href, src and each srcset candidate) of an HTML text; text, comments, scripts
// and styles are passed over.
std::vector<PageLink> LinksInHtml(const QString &html);

struct BrokenLink {
    QString written;
    int line;
    // Its kind is Outside, or Path for a path that does not exist.
    Target target;
};

// Each thread's own memory of the links it has followed, by the page's folder and the link:
// most pages link the same few places.
struct PageScan {
    // Keyed by the page's folder, "\n", then the decoded URL. nullopt means the link leads
    // somewhere or was not checked; the key is also remembered in that case, so it is resolved
    // only once per thread and needs no lock.
    QHash<QString, std::optional<Target>> nowhere; // the target where the link leads nowhere
};

// A page that cannot be opened yields no findings at all.
std::vector<BrokenLink> BrokenLinksOf(const QString &page, PageScan &scan)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The root page's folder is "."; it is cleared so that Resolve adds no "./" in front of its
    // links.
    QString folder = QFileInfo(page).path();
    if (folder == u"."_s)
        folder.clear();
    std::vector<BrokenLink> broken;
    QSet<QString> seen; // each link text once a page
    for (const PageLink &link : LinksInHtml(QString::fromUtf8(file.readAll()))) {
        const QString key = folder + u'\n' + link.url;
        auto known = scan.nowhere.constFind(key);
        if (known == scan.nowhere.cend()) {
            const Target target = Resolve(folder, link.url);
            // Unchecked links are never broken. A Path link is broken when nothing by that name
            // exists, whether file or folder.
            const bool leadsNowhere = target.kind == Target::Outside
                || (target.kind == Target::Path && !QFileInfo::exists(target.path));
            known = scan.nowhere.insert(key, leadsNowhere ? std::optional(target) : std::nullopt);
        }
        // The test is on the written text, so the same link repeated on a page is reported once,
        // at its first line.
        if (!*known || seen.contains(link.written))
            continue;
        seen.insert(link.written);
        broken.push_back({link.written, link.line, **known});
    }
    return broken;
}

Finding WebFinding(Severity severity, const QString &kind, const QString &path, const QString &message,
                   const std::optional<QString> &command)
{
    Finding f;
    f.severity = severity;
    f.kind = kind;
    f.path = path;
    f.command = command;
    // With a command, the message ends with it as a remedy, and the command is also kept on its
    // own in `command`.
    f.message = command ? message + u" Abhilfe: "_s + *command : message;
    return f;
}

} // namespace

QString WebArchiveCommand(const QString &folder)
{
    // The folder goes through ShellQuoted before it is appended to the command name.
    return u"spdexweb "_s + ShellQuoted(folder);
}

namespace {

// A forward scan, not a parser. It finds each "<", skips comments, reads a tag name and then
// name/value pairs up to ">", and after a script or style start tag jumps to the matching end tag.
// Text between tags is never looked at.
std::vector<PageLink> LinksInHtml(const QString &html)
{
    std::vector<PageLink> links;
    const qsizetype n = html.size();
    const QChar *s = html.constData();
    int line = 1;
    qsizetype counted = 0;
    // Counts newlines only from the last position counted, so the whole text is counted once. This
    // depends on callers passing positions that never decrease, which holds because the scan only
    // moves forward.
    const auto lineAt = [&](qsizetype at) {
        for (; counted < at; ++counted)
            line += s[counted] == u'\n' ? 1 : 0;
        return line;
    };
    const auto add = [&](const QString &written, qsizetype at) {
        links.push_back({DecodeEntities(written), written, lineAt(at)});
    };
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        // Everything up to "-->" is skipped; a comment without an end stops the scan, and no link
        // after it is found.
        if (QStringView(html).mid(i, 4) == u"<!--") {
            i = html.indexOf(u"-->"_s, i + 4);
            if (i < 0)
                break;
            i += 3;
            continue;
        }
        ++i;
        // Closing tags, "<!DOCTYPE", "<?" and a "<" in text such as "a < b" are passed over.
        if (i >= n || !IsAsciiLetter(s[i]))
            continue; // a closing tag, or text
        const qsizetype nameAt = i;
        // The name ends at a space, ">" or "/", so "<br/>" gives "br".
        while (i < n && !IsSpace(s[i]) && s[i] != u'>' && s[i] != u'/')
            ++i;
        const QStringView tag = QStringView(html).mid(nameAt, i - nameAt);
        while (i < n) {
            // Slashes count as separators, so "<img/src=a.png>" still yields src.
            while (i < n && (IsSpace(s[i]) || s[i] == u'/'))
                ++i;
            if (i >= n || s[i] == u'>')
                break;
            const qsizetype attributeAt = i;
            // An "=" ends the name except as its first character. That first "=" is taken into the
            // name, so the loop always moves on.
            while (i < n && !IsSpace(s[i]) && s[i] != u'>' && s[i] != u'/' && (s[i] != u'=' || i == attributeAt))
                ++i;
            const QStringView attribute = QStringView(html).mid(attributeAt, i - attributeAt);
            while (i < n && IsSpace(s[i]))
                ++i;
            // An attribute without a value, such as "defer"; i already stands on the next one.
            if (i >= n || s[i] != u'=')
                continue;
            ++i;
            while (i < n && IsSpace(s[i]))
                ++i;
            qsizetype valueAt = i, valueEnd;
            // Quoted values run to the same quote; an unclosed quote runs to the end of the text.
            // Afterwards i stands past the closing quote.
            if (i < n && (s[i] == u'"' || s[i] == u'\'')) {
                valueAt = i + 1;
                valueEnd = html.indexOf(s[i], valueAt);
                if (valueEnd < 0)
                    valueEnd = n;
                i = std::min(valueEnd + 1, n);
            } else {
                // An unquoted value ends at whitespace or ">".
                while (i < n && !IsSpace(s[i]) && s[i] != u'>')
                    ++i;
                valueEnd = i;
            }
            const auto named = [&attribute](QStringView name) { return attribute.compare(name, Qt::CaseInsensitive) == 0; };
            // href and src count in any tag and in any case of letters; the value is taken raw,
            // and entities are decoded in add.
            if (named(u"href") || named(u"src")) {
                add(html.mid(valueAt, valueEnd - valueAt), valueAt);
            } else if (named(u"srcset")) {
                // Candidates "URL [descriptor]" apart by commas; a URL may end in commas itself.
                for (qsizetype p = valueAt; p < valueEnd;) {
                    while (p < valueEnd && (IsSpace(s[p]) || s[p] == u','))
                        ++p;
                    const qsizetype urlAt = p;
                    while (p < valueEnd && !IsSpace(s[p]))
                        ++p;
                    qsizetype urlEnd = p;
                    // A URL token that ended in a comma has no descriptor. For "a.png, b.png 2x"
                    // the token "a.png," gives "a.png" and skips no descriptor; otherwise the skip
                    // below would swallow "b.png" as the descriptor.
                    const bool ended = urlEnd > urlAt && s[urlEnd - 1] == u',';
                    while (urlEnd > urlAt && s[urlEnd - 1] == u',')
                        --urlEnd;
                    if (urlEnd > urlAt)
                        add(html.mid(urlAt, urlEnd - urlAt), urlAt);
                    // Skips the descriptor ("2x", "100w") up to the comma before the next
                    // candidate.
                    while (!ended && p < valueEnd && s[p] != u',')
                        ++p;
                }
            }
        }
        // A script's or style's text is no markup.
        if (tag.compare(u"script", Qt::CaseInsensitive) == 0 || tag.compare(u"style", Qt::CaseInsensitive) == 0) {
            // The search for "</script" or "</style" starts at the tag's ">" and ignores case.
            // Without an end tag the scan stops. At the end tag itself, the "/" after "<" means it
            // is skipped as a closing tag.
            const qsizetype end = html.indexOf(u"</"_s + tag.toString(), i, Qt::CaseInsensitive);
            if (end < 0)
                break;
            i = end;
        }
    }
    return links;
}

} // namespace

// Findings come in this order: missing, stale, the game pages in row order, then the broken links
// page by page, the root page first.
std::vector<Finding> CheckWebArchive(const QString &folder, bool gameTableRead, const std::vector<FieldValue> &titles,
                                     const std::vector<FieldValue> &issues, const CheckOptions &options)
{
    std::vector<Finding> findings;
    const QString command = WebArchiveCommand(folder);

    const bool archive = QFileInfo(kWeb).isDir();
    // The stamp's modification time stands for when the archive was written: the marker's if it is
    // there, otherwise the start page's.
    QFileInfo stamp(kArchiveMarker);
    if (!stamp.exists())
        stamp = QFileInfo(kStartPage);
    // One kind, web-missing, covers two cases: no WEB folder at all, or a WEB folder with neither
    // the marker nor the start page. Both cases suggest the rewrite command.
    if (!archive)
        findings.push_back(WebFinding(Severity::Warning, u"web-missing"_s, kWeb,
                                      u"Das Web-Archiv fehlt: ohne den Ordner WEB können Leser die Tests nicht im "
                                      u"Browser lesen."_s,
                                      command));
    else if (!stamp.exists())
        findings.push_back(WebFinding(Severity::Warning, u"web-missing"_s, kWeb,
                                      u"Der Ordner WEB enthält kein Web-Archiv des Spieldex (weder %1 noch %2)."_s.arg(
                                          kArchiveMarker, kStartPage),
                                      command));

    // The archive's pages, in one sorted walk: for the game pages and the link scan.
    QStringList pages;
    // Pages are collected even without a stamp, so the links of a partial WEB are still checked.
    if (archive)
        for (QDirIterator it(kWeb, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            // The walk's paths begin with "WEB/", the form the page names below are built in.
            if (path.endsWith(u".html"_s, Qt::CaseInsensitive) || path.endsWith(u".htm"_s, Qt::CaseInsensitive))
                pages << QDir::cleanPath(path);
        }
    // Sorting makes the order of the findings independent of the directory listing and of which
    // thread scanned what.
    std::sort(pages.begin(), pages.end());

    if (archive && stamp.exists()) {
        const QDateTime written = stamp.lastModified();
        QStringList newer;
        // A table counts only if it exists and is strictly newer than the stamp; a missing table
        // adds nothing here.
        for (const QString &table : {kGameTableFile, kTipsTableFile})
            if (const QFileInfo info(table); info.exists() && info.lastModified() > written)
                newer << table;
        // One table or two decides between singular and plural; two are joined with " und ".
        if (!newer.isEmpty())
            findings.push_back(WebFinding(
                Severity::Warning, u"web-stale"_s, kWeb,
                (newer.size() == 1 ? u"Das Web-Archiv in WEB ist älter als die Tabelle %1: "_s
                                   : u"Das Web-Archiv in WEB ist älter als die Tabellen %1: "_s)
                        .arg(newer.join(u" und "_s))
                    + u"der Browser zeigt die Tests nicht auf dem Stand der Tabellen."_s,
                command));

        // Without a readable game table, titles and issues mean nothing, so no game page is looked
        // for.
        if (gameTableRead) {
            const QSet<QString> present(pages.cbegin(), pages.cend());
            // The same naming the archive writer uses (WebArchive.cpp calls WebPageNames on titles
            // and issues in stored order), so an expected name matches the written file as long as
            // both get the same rows.
            const std::vector<QString> names = WebPageNames(titles, issues);
            for (size_t row = 0; row < names.size(); ++row) {
                const QString page = u"WEB/spiele/"_s + names[row] + u".html"_s;
                if (present.contains(page))
                    continue;
                Finding &f = findings.emplace_back(WebFinding(
                    Severity::Warning, u"web-game-missing"_s, page,
                    u"Das Web-Archiv hat keine Seite für das Spiel: %1 fehlt."_s.arg(page), command));
                f.table = kGameTableFile;
                // 1-based row in stored order, the order the finding's table field refers to.
                f.record = int(row) + 1;
            }
        }
    }

    // Added after the sort and after the game-page test, so it is scanned first and never taken
    // for a game page.
    if (QFileInfo(kRootPage).isFile())
        pages.prepend(kRootPage);
    // One slot per page: each thread writes only its own elements, and the results are merged in
    // page order afterwards.
    std::vector<std::vector<BrokenLink>> broken(size_t(pages.size()));
    RunOnAllCores<PageScan>(
        int(pages.size()), options.threads,
        [&](int i, PageScan &scan) { broken[size_t(i)] = BrokenLinksOf(pages[i], scan); },
        pages.isEmpty() ? std::function<void(int, int)>() : options.pagesProgress);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        for (const BrokenLink &link : broken[size_t(i)]) {
            // Broken links are errors and carry no command.
            Finding &f = findings.emplace_back(WebFinding(
                Severity::Error, u"web-link-broken"_s, pages[i],
                // In one pass: a link's own "%20" is no place for the line.
                link.target.kind == Target::Outside
                    ? u"Der Verweis %1 in Zeile %2 führt aus dem CD-Ordner hinaus: auf der CD des Lesers gibt es sein "
                      u"Ziel nicht."_s.arg(Quoted(link.written), QString::number(link.line))
                    : u"Der Verweis %1 in Zeile %2 führt ins Leere: %3 gibt es nicht."_s.arg(
                          Quoted(link.written), QString::number(link.line), link.target.path),
                std::nullopt));
            f.link = link.written;
        }
    }
    return findings;
}
