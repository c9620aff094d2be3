#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstring>

namespace notivar {
class Collator;
}

namespace notivar::store {

// Cuts UTF-8 text to at most `maxBytes` bytes without splitting a character.
QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

// Reads a blank-padded STRING(n): the text without its trailing blanks.
QString readFixed(const char* field, int size);
// Writes a STRING(n): the text cut at a character boundary at or below n
// bytes, padded with blanks.
void writeFixed(char* field, int size, const QString& text);
void writeFixedUtf8(char* field, int size, const QByteArray& utf8);

template <int N> QString fieldText(const char (&field)[N]) {
    return readFixed(field, N);
}

template <int N> void setFieldText(char (&field)[N], const QString& text) {
    writeFixed(field, N, text);
}

// The folded value of a case-insensitive key component: the collator's
// sort key as a blob, or '' for a blank text (which sorts first, and which
// the optional keys leave out).
QVariant foldKey(const Collator& collator, const QString& text);
// The lowest folded value of any text beginning with `prefix`.
QVariant foldPrefix(const Collator& collator, const QString& prefix);

} // namespace notivar::store
