/*
 * Turns two texts into a list of shared, removed and added pieces, and such a list into HTML.
 * wordDiff cuts both texts into tokens, has dtl work out the edit script and gathers neighbouring
 * steps of it into pieces; diffHtml escapes each piece and wraps the changed ones in marked spans.
 * Nothing is kept between calls.
 */
#include "WordDiff.h"

#include <dtl/dtl.hpp>

#include <vector>

namespace notivar::browse {

namespace {

enum class Run { Word, Blank, Other };

Run runOf(QChar c) {
    if (c.isLetterOrNumber() || c.isMark())
        return Run::Word;
    if (c.isSpace())
        return Run::Blank;
    return Run::Other;
}

// Each character lands in exactly one token, so the tokens joined give the text back: "ab, c"
// becomes "ab", ",", " ", "c". An empty text gives no tokens.
std::vector<QString> words(const QString& text) {
    std::vector<QString> out;
    int start = 0;
    // i runs one past the last character so that the final run is pushed too; the size test comes
    // first to keep text[i] in range.
    for (int i = 1; i <= text.size(); ++i) {
        if (i < text.size() && runOf(text[i]) == runOf(text[start]) &&
            runOf(text[start]) != Run::Other)
            continue;
        out.push_back(text.mid(start, i - start));
        start = i;
    }
    return out;
}

QString escaped(const QString& text) {
    // Escaping comes first, or the <br> put in for a line break would itself be escaped.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

QList<DiffPiece> wordDiff(const QString& older, const QString& newer) {
    const std::vector<QString> a = words(older);
    const std::vector<QString> b = words(newer);
    dtl::Diff<QString, std::vector<QString>> diff(a, b);
    // Past a few thousand differences the exact shortest script costs more
    // than it tells: dtl then settles for a near-shortest one.
    diff.onHuge();
    diff.compose();
    // Between two shared runs, what went and then what came, as one reads a
    // change; the script itself may interleave them.
    QList<DiffPiece> out;
    QString removed, added;
    const auto flush = [&] {
        if (!removed.isEmpty())
            out.append({DiffPiece::Removed, removed});
        if (!added.isEmpty())
            out.append({DiffPiece::Added, added});
        removed.clear();
        added.clear();
    };
    for (const auto& [word, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_ADD) {
            added += word;
        } else if (info.type == dtl::SES_DELETE) {
            removed += word;
        } else {
            // A shared word ends the pending change: "red car" against "blue car" gives Removed
            // "red", Added "blue", Same " car".
            flush();
            if (!out.isEmpty() && out.last().kind == DiffPiece::Same)
                out.last().text += word;
            else
                out.append({DiffPiece::Same, word});
        }
    }
    // A change at the very end has no shared word after it to flush it.
    flush();
    return out;
}

QString diffHtml(const QList<DiffPiece>& pieces) {
    QString out;
    for (const DiffPiece& p : pieces) {
        switch (p.kind) {
        case DiffPiece::Same:
            out += escaped(p.text);
            break;
        case DiffPiece::Added:
            out += QStringLiteral("<span style=\"background-color:#c6efce; color:#0b5d1e; "
                                  "text-decoration:underline\">{+%1+}</span>")
                       .arg(escaped(p.text));
            break;
        case DiffPiece::Removed:
            out += QStringLiteral("<span style=\"background-color:#ffc7ce; color:#8b0000; "
                                  "text-decoration:line-through\">[-%1-]</span>")
                       .arg(escaped(p.text));
            break;
        }
    }
    return out;
}

} // namespace notivar::browse
