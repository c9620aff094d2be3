#include "SuggestionRank.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace notivar::spell {

namespace {

// A key's centre on a US keyboard, in key widths; rows are staggered.
std::optional<QPointF> keyOf(QChar c) {
    static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
    static const double offsets[] = {0.0, 0.5, 0.75, 1.25};
    const char16_t u = c.toLower().unicode();
    if (u >= 0x80)
        return std::nullopt;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; rows[r][k]; ++k)
            if (rows[r][k] == char(u))
                return QPointF(offsets[r] + k, r);
    return std::nullopt;
}

// The same key or one next to it (sideways or diagonally).
bool nearKeys(QChar a, QChar b) {
    if (a.toLower() == b.toLower())
        return true;
    const auto ka = keyOf(a);
    const auto kb = keyOf(b);
    if (!ka || !kb)
        return false;
    const QPointF d = *ka - *kb;
    return std::hypot(d.x(), d.y()) <= 1.2;
}

// Whether `c`, typed by mistake at `at` of `word`, sits beside a key it is
// next to: a doubled letter or a neighbouring key struck with it.
bool besideNearKey(const QString& word, qsizetype at, QChar c) {
    return (at > 0 && nearKeys(word[at - 1], c)) || (at < word.size() && nearKeys(word[at], c));
}

} // namespace

Slip slipBetween(const QString& typed, const QString& suggestion) {
    const qsizetype n = typed.size();
    const qsizetype m = suggestion.size();
    qsizetype head = 0;
    while (head < n && head < m && typed[head] == suggestion[head])
        ++head;
    if (head == n && n == m)
        return Slip::Other; // the same word
    if (n == m + 1) {
        // A letter too many at `head`: the rest must follow.
        if (QStringView(typed).mid(head + 1) != QStringView(suggestion).mid(head))
            return Slip::Other;
        QString rest = typed;
        rest.remove(head, 1);
        return besideNearKey(rest, head, typed[head]) ? Slip::NearKey : Slip::Single;
    }
    if (m == n + 1) {
        // A letter missing at `head`.
        if (QStringView(suggestion).mid(head + 1) != QStringView(typed).mid(head))
            return Slip::Other;
        // Only a doubled letter typed once is the keyboard's doing.
        const QChar missing = suggestion[head];
        const bool doubled =
            (head > 0 && typed[head - 1] == missing) || (head < n && typed[head] == missing);
        return doubled ? Slip::NearKey : Slip::Single;
    }
    if (n != m)
        return Slip::Other;
    // Two letters swapped: as near as a slip gets.
    if (head + 1 < n && typed[head] == suggestion[head + 1] &&
        typed[head + 1] == suggestion[head] &&
        QStringView(typed).mid(head + 2) == QStringView(suggestion).mid(head + 2))
        return Slip::NearKey;
    // One letter struck for another.
    if (QStringView(typed).mid(head + 1) != QStringView(suggestion).mid(head + 1))
        return Slip::Other;
    return nearKeys(typed[head], suggestion[head]) ? Slip::NearKey : Slip::Single;
}

void rankSuggestions(const QString& typed, QStringList& suggestions) {
    QList<std::pair<Slip, QString>> ranked;
    ranked.reserve(suggestions.size());
    for (const QString& s : std::as_const(suggestions))
        ranked.append({slipBetween(typed, s), s});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    suggestions.clear();
    for (const auto& [slip, s] : std::as_const(ranked))
        suggestions << s;
}

} // namespace notivar::spell
