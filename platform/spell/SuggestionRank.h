#pragma once

#include <QString>
#include <QStringList>

namespace notivar::spell {

// How far a suggestion is from the word typed, as a typist errs: a single
// slip (one letter too many, one missing, two swapped, one struck for
// another) that the keyboard explains (a key struck twice or with its
// neighbour, a doubled letter typed once, a neighbouring key) comes
// first, then any other single slip, then everything else.
enum class Slip { NearKey = 0, Single = 1, Other = 2 };

Slip slipBetween(const QString& typed, const QString& suggestion);

// Sorts suggestions by slip, keeping the checker's order among equals.
void rankSuggestions(const QString& typed, QStringList& suggestions);

} // namespace notivar::spell
