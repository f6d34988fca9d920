/*
 * Turns a game's rating, title and badge fields into what the review page shows: numbers, lit
 * blocks of the bars and German words. The functions build on RatingForm, which decides what
 * counts as a rating.
 */
#include "PageValues.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

// Integers are taken as they are, and texts are parsed as whole numbers. For example, "56" gives
// 56, while "-3", "abc" and 5000000000 give none.
std::optional<quint32> RatingForm(const FieldValue &value)
{
    if (value.isUnassigned())
        return 0;
    qint64 number = 0;
    if (value.isInteger())
        number = value.integer();
    else if (!value.isText() || !ParseWholeNumber(value.text(), number))
        return std::nullopt;
    if (number < 0 || number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(number);
}

quint32 RowRating(const FieldValue &value)
{
    // A number above 100, such as 150, comes back unchanged. The callers treat it as no rating.
    return value.isNull() ? kNoRating : RatingForm(value).value_or(kNoRating);
}

int RatingBlocksLit(quint32 rating)
{
    // 56 lights 5 blocks and 100 lights 10. Anything above 100, kNoRating included, lights none.
    return rating <= 100 ? int(rating / 10) : 0;
}

int OverallBlocksLit(const FieldValue &overall)
{
    // Adding 2 before dividing by 5 rounds: 83 gives 85 / 5 = 17, and 82 gives 84 / 5 = 16. A
    // non-numeric value counts 0 and lights nothing, and any huge number is capped at 20.
    const qint64 count = overall.isNull() ? 0 : qint64(RatingForm(overall).value_or(0)) + 2;
    return int(std::min<qint64>(20, count / 5));
}

QString OutOfHundredWords()
{
    return u" von 100"_s;
}

QString NoRatingWords()
{
    return u"keine Wertung"_s;
}

QString RatingRowWords(const FieldValue &value)
{
    const quint32 rating = RowRating(value);
    return rating <= 100 ? QString::number(rating) + OutOfHundredWords() : NoRatingWords();
}

QString OverallWords(const FieldValue &overall)
{
    if (overall.isNull())
        return NoRatingWords();
    const std::optional<quint32> number = RatingForm(overall);
    // The field's own text is kept. "120" or "gut" is said without " von 100".
    return overall.toText() + (number && *number <= 100 ? OutOfHundredWords() : QString());
}

QString DisplayTitle(const FieldValue &title)
{
    const QString text = title.isNull() ? QString() : title.toText();
    return text.trimmed().isEmpty() ? u"(ohne Titel)"_s : text;
}

Award AwardOf(const FieldValue &extras)
{
    if (extras.isNull() || extras.toText().isEmpty())
        return Award::None;
    // Only the exact text "GA" is gold. Any other non-empty text, for example "PA", is platinum.
    return extras.toText() == u"GA"_s ? Award::Gold : Award::Platinum;
}

QString AwardName(Award award)
{
    switch (award) {
    case Award::Gold: return u"Goldaward"_s;
    case Award::Platinum: return u"Platinaward"_s;
    default: return {};
    }
}

bool OnExtraCd(const FieldValue &extraCd)
{
    return !extraCd.isNull() && !extraCd.toText().isEmpty();
}

QString ExtraCdName()
{
    return u"Auf der Zusatz-CD"_s;
}
