#pragma once

#include <QList>
#include <QString>

namespace notivar::browse {

// One run of a word-level comparison: text both versions share, or text
// only the newer (Added) or only the older (Removed) holds.
struct DiffPiece {
    enum Kind { Same, Added, Removed };
    Kind kind = Same;
    QString text;
    bool operator==(const DiffPiece&) const = default;
};

// Compares two texts word by word (runs of letters and digits, runs of
// blanks, and each other character on its own), merging neighbouring words
// of one kind into one piece. Uses the Diff Template Library's O(ND) diff.
QList<DiffPiece> wordDiff(const QString& older, const QString& newer);

// The pieces as HTML that reads without colour too: an insertion is
// {+underlined+} on green, a deletion [-struck out-] on red, as wdiff marks them.
QString diffHtml(const QList<DiffPiece>& pieces);

} // namespace notivar::browse
