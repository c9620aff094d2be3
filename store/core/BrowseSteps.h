#pragma once

#include "store/core/Engine.h"
#include "store/core/Outcome.h"
#include "store/core/Tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// What the views over one key order share besides their paging: the
// thumb's steps on a text order and the tuples they start from.
namespace notivar::store::steps {

// Two leading letters give 27 * 27 steps (blank, a..z); enough for a thumb of 100.
constexpr int kLetterSteps = 27;
constexpr int kLetterSpan = kLetterSteps * kLetterSteps - 1;

// The beginning a thumb value stands for: the first letter is the high
// digit, so 0 .. 26 all stand for a blank beginning, then "a", "aa" .. "az",
// "b" .. "zz".
inline QString stepPrefix(int value) {
    const int first = value / kLetterSteps;
    const int second = value % kLetterSteps;
    QString prefix;
    if (first > 0) {
        prefix += QChar(u'a' + first - 1);
        if (second > 0)
            prefix += QChar(u'a' + second - 1);
    }
    return prefix;
}

inline Outcome fromStatus(const EngineStatus& st) {
    if (st.fault == Fault::NoRow)
        return Outcome::missing();
    return st.ok() ? Outcome::success() : Outcome::failure(st.error);
}

// The tuple that sorts before every row whose first component is `first`.
inline KeyTuple leadingTuple(Key order, const QVariant& first) {
    KeyTuple t;
    boundTuple(order, false, t);
    t.parts[0] = first;
    return t;
}

// The folded beginning of every thumb step of a text order, made once per
// engine and collation: the value a step stands for, and the step a folded
// value falls in (its inverse, in the collation's order).
class LetterSteps {
public:
    const QVariant& start(const Engine& engine, int value);
    int valueOf(const Engine& engine, const QVariant& folded);

private:
    void make(const Engine& engine);

    QList<QVariant> m_keys;
    QList<QByteArray> m_bytes; // the same, as they compare
    const Engine* m_engine = nullptr;
    QString m_collation;
};

} // namespace notivar::store::steps
