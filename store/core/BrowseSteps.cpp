#include "BrowseSteps.h"

#include <algorithm>

namespace notivar::store::steps {

void LetterSteps::make(const Engine& engine) {
    if (m_engine == &engine && m_collation == engine.collator().identity())
        return;
    m_keys.clear();
    m_bytes.clear();
    // Kept ascending where a locale sorts a letter pair elsewhere (Danish
    // "aa" after "z"), so that the thumb still moves one way.
    for (int value = 0; value <= kLetterSpan; ++value) {
        const QVariant key = engine.foldPrefix(stepPrefix(value));
        const QByteArray bytes = foldedBytes(key);
        const bool ascending = m_bytes.isEmpty() || !(bytes < m_bytes.back());
        m_keys.append(ascending ? key : m_keys.back());
        m_bytes.append(ascending ? bytes : m_bytes.back());
    }
    m_engine = &engine;
    m_collation = engine.collator().identity();
}

const QVariant& LetterSteps::start(const Engine& engine, int value) {
    make(engine);
    return m_keys[std::clamp(value, 0, kLetterSpan)];
}

int LetterSteps::valueOf(const Engine& engine, const QVariant& folded) {
    make(engine);
    // The last step whose beginning sorts at or before the value.
    const auto above = std::upper_bound(m_bytes.begin(), m_bytes.end(), foldedBytes(folded));
    return std::max(0, int(above - m_bytes.begin()) - 1);
}

} // namespace notivar::store::steps
