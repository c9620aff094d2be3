#pragma once

#include "store/SearchText.h"

#include <QByteArray>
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

// One parsed query: every group must match (a group is one term or several
// joined by OR), no excluded term may. `match` is the index's MATCH
// expression, built only from words the tokenizer keeps, so no text of the
// user's reaches it as syntax; `plan` tells the ranking function how to check
// each row: what the MATCH expression cannot say itself (a field filter on a
// phrase, an excluded phrase) and which phrase of the expression is which.
struct SearchQuery {
    QueryNote note = QueryNote::Empty;
    QList<QList<Term>> groups;
    QList<Term> excluded;
    QByteArray match;
    QByteArray plan;

    // Whether the query can be searched (a note may still be shown).
    bool searchable() const { return note == QueryNote::None || note == QueryNote::UnclosedQuote; }
    // The terms to highlight.
    QList<Term> positiveTerms() const;
};

SearchQuery parseQuery(const QString& text);

// The ranking function's plan, read back (for the function and for tests).
struct PlanAtom {
    int phrase; // index among the MATCH expression's counted phrases
    int columns;
};
struct Plan {
    int phrases = 0; // counted phrases in the MATCH expression
    QList<QList<PlanAtom>> groups;
    QList<PlanAtom> excluded;
};
bool readPlan(const char* data, int size, Plan& plan);

} // namespace notivar::store::search
