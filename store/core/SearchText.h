#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace notivar::store::search {

// The words of a text as the search index sees them: runs of letters and
// digits (with the combining marks inside them), compared case-folded and
// without diacritics, as the index's unicode61 tokenizer compares them.
struct Token {
    qsizetype start = 0;
    qsizetype length = 0;
    QString folded;
};

QList<Token> tokenize(QStringView text);
QString fold(QStringView word);

// The columns of the index, as bits of a mask.
enum Column : int { TitleColumn = 1, DescriptionColumn = 2, CategoryColumn = 4, OsColumn = 8 };
inline constexpr int kAllColumns = 15;
inline constexpr int kColumnCount = 4;

// One thing looked for: a word or a phrase (folded words in order), the last
// word maybe a prefix, in the columns of the mask. `typed` holds the same
// words as the user wrote them, for an engine that folds words itself.
struct Term {
    QStringList words;
    QStringList typed;
    bool prefix = false;
    int columns = kAllColumns;
};

struct Mark {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Mark&) const = default;
};

// Where the terms that look in `column` occur in `text`, in text order,
// overlapping occurrences merged.
QList<Mark> findMarks(QStringView text, const QList<Term>& terms, Column column);

// A short passage of `text` around its best cluster of marks (the opening
// words when nothing matches), with the marks moved into the passage and an
// ellipsis where the text was cut.
struct Snippet {
    QString text;
    QList<Mark> marks;
};
Snippet makeSnippet(QStringView text, const QList<Term>& terms, int words = 24);

} // namespace notivar::store::search
