#include "RowReader.h"

namespace notivar::store::inout {

QString shownText(const QByteArray& utf8) {
    constexpr int kShown = 100;
    // A character takes at most four bytes: decode no more than can be shown.
    QString text = QString::fromUtf8(utf8.left(4 * (kShown + 1)));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar::ReplacementCharacter;
    if (text.size() <= kShown && utf8.size() <= 4 * (kShown + 1))
        return text;
    qsizetype cut = kShown;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace notivar::store::inout
