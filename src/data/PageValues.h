#pragma once

#include "FieldValue.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What the review page shows of a game's ratings, for the drawn page and the web archive
// alike: which numbers are ratings and how many blocks of a bar they light.

// A rating row without a number to show ("--"): missing, above 100, or not a rating at all.
inline constexpr quint32 kNoRating = 999;

// A rating as an unsigned 32-bit number: unassigned counts 0; Null, negative, fractional
// and non-numeric values have none.
std::optional<quint32> RatingForm(const FieldValue &value);

// The number a rating row shows; kNoRating where it shows "--" instead (Null too).
quint32 RowRating(const FieldValue &value);

// The lit blocks of a rating row's bar of ten: block r lights from 10·r on.
int RatingBlocksLit(quint32 rating);

// The lit blocks of the overall bar of twenty, rounded to the nearest multiple of 5 (83
// lights 17, 82 lights 16); none for a missing rating.
int OverallBlocksLit(const FieldValue &overall);

// The colour a lit block takes by its place in the bar (block counted from 1).
enum class BlockLight { Green, Amber, Red };
constexpr BlockLight RatingBlockLight(int block)
{
    return block <= 6 ? BlockLight::Green : block <= 8 ? BlockLight::Amber : BlockLight::Red;
}
constexpr BlockLight OverallBlockLight(int block)
{
    return block <= 10 ? BlockLight::Green : block <= 15 ? BlockLight::Amber : BlockLight::Red;
}

// How the page's values read as words, for a screen reader and the web archive's hidden text
// alike.

// What is said after a rating's number: " von 100".
QString OutOfHundredWords();
// What is said for a rating without a number ("--" or an empty box): "keine Wertung".
QString NoRatingWords();
// A rating row as words: "56 von 100", or "keine Wertung" where the row shows "--".
QString RatingRowWords(const FieldValue &value);
// The overall rating as words: its text, followed by " von 100" where that is a number up to
// 100; "keine Wertung" where it is missing.
QString OverallWords(const FieldValue &overall);

// A game's title as it is named: "(ohne Titel)" for a missing or blank one.
QString DisplayTitle(const FieldValue &title);

// The award badge a game's EXTRAS field shows: gold for exactly "GA", platinum for any other
// text, none for a missing or empty one.
enum class Award { None = 0, Gold = 1, Platinum = 2 };
Award AwardOf(const FieldValue &extras);
// The badge's name: "Goldaward", "Platinaward"; empty for none.
QString AwardName(Award award);
// Whether the extra-CD badge shows (ZUSATZCD is a non-empty text), and its name.
bool OnExtraCd(const FieldValue &extraCd);
QString ExtraCdName();
