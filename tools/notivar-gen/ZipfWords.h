#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <vector>

// Words drawn from a real vocabulary with Zipf-distributed frequencies (the
// k-th most frequent word k times rarer than the first), as words occur in
// real notes: a few very common, most rare. The vocabulary is a Hunspell
// dictionary's words, in an order shuffled once so that frequency does not
// follow the alphabet.
class ZipfWords {
public:
    // False when the dictionary cannot be read or holds no words.
    bool load(const QString& dicPath);
    int size() const { return int(m_words.size()); }
    // `count` words joined by blanks, the first capitalised.
    QString sentence(QRandomGenerator& rnd, int count) const;

private:
    const QString& draw(QRandomGenerator& rnd) const;

    QStringList m_words;
    std::vector<double> m_cumulative; // P(rank <= i)
};
