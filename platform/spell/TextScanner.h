#pragma once

#include <QList>
#include <QString>

namespace notivar::spell {

// One blank-separated piece of text and the word inside it, with the
// punctuation around the word trimmed off.
struct WordToken {
    int chunkStart = 0; // the piece as written, up to the next blank
    int chunkEnd = 0;
    int start = 0; // the word without surrounding punctuation
    int length = 0;
    // An ordinary word worth a dictionary lookup. Not for words with digits,
    // URLs, e-mail addresses, file paths, all-caps acronyms, code-like names
    // (camelCase, snake_case, --options) and abbreviations with inner dots.
    bool checkable = false;

    int end() const { return start + length; }
};

QList<WordToken> scanWords(const QString& text);

} // namespace notivar::spell
