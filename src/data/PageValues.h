#pragma once

#include "FieldValue.h"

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
