#pragma once

#include "store/core/SearchText.h"

#include <QList>
#include <QString>

namespace notivar::store::search {

// Why a query cannot be searched (or, for UnclosedQuote, what was assumed).
enum class QueryNote {
    None,
    Empty,         // nothing typed: nothing is shown and nothing is searched
    OnlySigns,     // no letters or digits anywhere
    OnlyExcluded,  // every word is excluded with -
    LonelyOr,      // OR without a word on each side
    ExcludedInOr,  // -word inside an OR
    EmptyField,    // title:, category: or os: with nothing after it
    ShortPrefix,   // fewer than kMinPrefix letters before *
    TooManyWords,  // more than kMaxWords words in all
    UnclosedQuote, // searched: the phrase runs to the end of the query
};

inline constexpr int kMinPrefix = 2;
inline constexpr int kMaxWords = 64;

QString noteText(QueryNote note);

// One parsed query, as a plain tree every engine compiles its own way: every
// group must match (a group is one term or several joined by OR), no
// excluded term may. A term is a word, a prefix or a phrase, in some fields.
// Its words are the tokenizer's runs of letters and digits only, so no text
// of the user's can reach an engine as syntax.
struct SearchQuery {
    QueryNote note = QueryNote::Empty;
    QList<QList<Term>> groups;
    QList<Term> excluded;

    // Whether the query can be searched (a note may still be shown).
    bool searchable() const { return note == QueryNote::None || note == QueryNote::UnclosedQuote; }
    // The terms to highlight.
    QList<Term> positiveTerms() const;
};

SearchQuery parseQuery(const QString& text);

} // namespace notivar::store::search
