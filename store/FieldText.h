#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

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

// Unicode case folding used for every case-insensitive key component.
// kFoldVersion is recorded in each file; a file folded by another version is
// refolded and its keys rebuilt when it is opened.
QString foldKey(const QString& text);
extern const char* const kFoldVersion;

} // namespace notivar::store
