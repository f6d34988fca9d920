#include "PageValues.h"

#include <algorithm>
#include <limits>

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
    return value.isNull() ? kNoRating : RatingForm(value).value_or(kNoRating);
}

int RatingBlocksLit(quint32 rating)
{
    return rating <= 100 ? int(rating / 10) : 0;
}

int OverallBlocksLit(const FieldValue &overall)
{
    const qint64 count = overall.isNull() ? 0 : qint64(RatingForm(overall).value_or(0)) + 2;
    return int(std::min<qint64>(20, count / 5));
}
