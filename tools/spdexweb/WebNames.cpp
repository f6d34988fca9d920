/*
 * Turns each game's title and issue into a file name of lower-case ASCII letters, digits and
 * single hyphens, then makes names shared by several games unique. NamePart does the text-to-name
 * step: named letters are spelt out, the rest is decomposed, accents are dropped and every other
 * run of characters becomes one hyphen. WebPageNames builds "title-key" for every game first, then
 * treats each group sharing a name, adding a fingerprint for differing games and a copy number for
 * identical ones.
 */
#include "WebNames.h"

#include "TableSchemas.h"

#include <QCryptographicHash>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTitleLength = 40;

// Letters whose plain spelling is not their decomposition.
QString SpeltOut(QChar c)
{
    switch (c.unicode()) {
    case u'ä': case u'Ä': case u'æ': case u'Æ': return u"ae"_s;
    case u'ö': case u'Ö': case u'œ': case u'Œ': return u"oe"_s;
    case u'ü': case u'Ü': return u"ue"_s;
    case u'ß': case u'ẞ': return u"ss"_s;
    case u'ø': case u'Ø': return u"o"_s;
    case u'ł': case u'Ł': return u"l"_s;
    case u'đ': case u'Đ': case u'ð': case u'Ð': return u"d"_s;
    case u'þ': case u'Þ': return u"th"_s;
    default: return {};
    }
}

// The first 8 hex digits of SHA-1 over title, unit separator and issue; the separator keeps
// "ab"+"c" and "a"+"bc" apart.
QString Fingerprint(const QString &title, const QString &issue)
{
    const QByteArray bytes = (title + QChar(0x1f) + issue).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(8));
}

QString TextOf(const FieldValue &value)
{
    return value.isNull() ? QString() : value.toText();
}

} // namespace

QString NamePart(const QString &text, int maximum)
{
    QString plain;
    // Spelt-out letters come first because NFKD would turn "ä" into "a" plus an accent, losing the
    // "e".
    for (const QChar c : text) {
        if (const QString spelt = SpeltOut(c); !spelt.isEmpty())
            plain += spelt;
        else
            plain += QString(c).normalized(QString::NormalizationForm_KD);
    }
    QString part;
    for (const QChar c : plain) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            part += c;
        else if (u >= u'A' && u <= u'Z')
            part += QChar(char16_t(u + 0x20));
        else if (c.category() == QChar::Mark_NonSpacing)
            continue; // an accent left over from the decomposition
        else if (!part.isEmpty() && !part.endsWith(u'-'))
            part += u'-';
    }
    // Cutting before removing trailing hyphens means the result never ends in "-" and may be
    // shorter than maximum.
    if (part.size() > maximum)
        part.truncate(maximum);
    while (part.endsWith(u'-'))
        part.chop(1);
    return part;
}

std::vector<QString> WebPageNames(const std::vector<FieldValue> &titles, const std::vector<FieldValue> &issues)
{
    const size_t count = titles.size();
    std::vector<QString> names(count);
    QHash<QString, QList<size_t>> byName;
    for (size_t i = 0; i < count; ++i) {
        QString title = NamePart(TextOf(titles[i]), kTitleLength);
        if (title.isEmpty())
            title = u"spiel"_s;
        // Without an issue for this game the key is taken from a null value; an empty key falls
        // back to "0".
        QString key = NamePart(PictureKey(i < issues.size() ? issues[i] : FieldValue::null()), 6);
        if (key.isEmpty())
            key = u"0"_s;
        names[i] = title + u'-' + key;
        byName[names[i]].append(i);
    }
    // Seeded with every base name, so the suffixes made below never take a name some game already
    // has.
    QHash<QString, int> taken;
    for (const QString &name : std::as_const(names))
        taken.insert(name, 1);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const QList<size_t> &games = it.value();
        if (games.size() < 2)
            continue;
        // Games told apart by title and issue get their fingerprint; copies of one game
        // are counted in stored order.
        QHash<QString, int> copies;
        // Alike means every game in the group has exactly the same raw title and issue; then the
        // first keeps the base name and the rest get "-2", "-3".
        bool alike = true;
        const QString first = TextOf(titles[games[0]]) + QChar(0x1f) + TextOf(issues[games[0]]);
        for (size_t game : games)
            alike = alike && TextOf(titles[game]) + QChar(0x1f) + TextOf(issues[game]) == first;
        for (size_t game : games) {
            const QString title = TextOf(titles[game]), issue = TextOf(issues[game]);
            // In a mixed group, "Elite" and "Elite!" of one issue both give "elite-<key>" and each
            // gets its own fingerprint; identical copies share it and are then numbered.
            QString name = alike ? it.key() : it.key() + u'-' + Fingerprint(title, issue);
            const int copy = ++copies[title + QChar(0x1f) + issue];
            if (copy > 1)
                name += u'-' + QString::number(copy);
            while (taken.contains(name) && name != it.key())
                name += u'x'; // a made-up name that another game has as its own
            // Recorded so a later group cannot make the same name again.
            if (name != it.key())
                taken.insert(name, 1);
            names[game] = name;
        }
    }
    return names;
}
