/*
 * Loads a dictionary, shuffles its words and gives each rank a share of the interval from 0 to 1,
 * which draw() looks up with a random number and sentence() strings together. load() must have
 * succeeded before a draw, since drawing needs at least one word.
 */
#include "ZipfWords.h"

#include <QFile>

#include <algorithm>

bool ZipfWords::load(const QString& dicPath) {
    QFile file(dicPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_words.clear();
    file.readLine(); // the word count
    while (!file.atEnd()) {
        // "word/FLAGS": the flags are Hunspell's affix rules.
        QString word = QString::fromUtf8(file.readLine()).trimmed().section('/', 0, 0);
        if (!word.isEmpty())
            m_words.append(word);
    }
    if (m_words.isEmpty())
        return false;
    // The same shuffle every run, so a word's frequency is the same in every file made.
    QRandomGenerator order(20261221);
    for (qsizetype i = m_words.size() - 1; i > 0; --i)
        m_words.swapItemsAt(i, order.bounded(i + 1));
    m_cumulative.resize(size_t(m_words.size()));
    double total = 0;
    // Three words weigh 1, 1/2 and 1/3, which scaled by their sum gives the bounds 0.545, 0.818
    // and 1.
    for (size_t i = 0; i < m_cumulative.size(); ++i)
        m_cumulative[i] = total += 1.0 / double(i + 1);
    for (double& c : m_cumulative)
        c /= total;
    return true;
}

const QString& ZipfWords::draw(QRandomGenerator& rnd) const {
    const double u = rnd.generateDouble();
    // Finds the first bound not below u: with those three words, 0.6 gives the second.
    const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u);
    return m_words[std::min<qsizetype>(it - m_cumulative.begin(), m_words.size() - 1)];
}

QString ZipfWords::sentence(QRandomGenerator& rnd, int count) const {
    QString out;
    for (int i = 0; i < count; ++i) {
        const QString& w = draw(rnd);
        if (i == 0)
            out += w.left(1).toUpper() + w.mid(1);
        else
            out += ' ' + w;
    }
    return out;
}
