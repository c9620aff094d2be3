/*
 * Moves text between QString and fixed-size record fields, and folds text into key values. Writes
 * cut at a character boundary and pad with blanks. Reads strip the padding, so a text's own
 * trailing blanks are lost on the round trip.
 */
#include "FieldText.h"

#include "platform/core/Collator.h"

namespace notivar::store {

QByteArray cutUtf8(const QByteArray& utf8, int maxBytes) {
    if (utf8.size() <= maxBytes)
        return utf8;
    // utf8[cut] is the first byte left out, in range because the text is longer than maxBytes.
    // With "aé" (3 bytes) and a limit of 2, byte 2 is a continuation, so only "a" stays.
    int cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that would be split, and cut before it.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

QString readFixed(const char* field, int size) {
    int n = size;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0'))
        --n;
    return QString::fromUtf8(field, n);
}

void writeFixedUtf8(char* field, int size, const QByteArray& utf8) {
    const QByteArray cut = cutUtf8(utf8, size);
    std::memcpy(field, cut.constData(), cut.size());
    std::memset(field + cut.size(), ' ', size - cut.size());
}

void writeFixed(char* field, int size, const QString& text) {
    writeFixedUtf8(field, size, text.toUtf8());
}

namespace {
QVariant folded(const QByteArray& key) {
    return key.isEmpty() ? QVariant(QString(QLatin1String(""))) : QVariant(key);
}
} // namespace

QVariant foldKey(const Collator& collator, const QString& text) {
    return folded(collator.sortKey(text));
}

QVariant foldPrefix(const Collator& collator, const QString& prefix) {
    return folded(collator.prefixKey(prefix));
}

} // namespace notivar::store
