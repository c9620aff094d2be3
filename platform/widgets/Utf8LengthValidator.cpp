#include "Utf8LengthValidator.h"

namespace notivar {

namespace {

// UTF-8 length of the code point starting at s[i]; `units` gets its UTF-16 length.
int utf8Length(const QString& s, int i, int* units) {
    const char32_t c = s.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return 4;
    }
    *units = 1;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

int utf8Size(const QString& s) {
    int bytes = 0;
    for (int i = 0, units = 1; i < s.size(); i += units)
        bytes += utf8Length(s, i, &units);
    return bytes;
}

} // namespace

Utf8LengthValidator::Utf8LengthValidator(int limit, QObject* parent)
    : QValidator(parent), m_limit(limit) {}

QValidator::State Utf8LengthValidator::validate(QString& input, int& pos) const {
    if (m_limit <= 0)
        return Acceptable;
    int excess = utf8Size(input) - m_limit;
    if (excess <= 0)
        return Acceptable;
    // What was just typed or pasted ends at the cursor: drop whole
    // characters from there backwards until the text fits.
    int end = qBound(0, int(pos), int(input.size()));
    int start = end;
    while (excess > 0 && start > 0) {
        int back = 1;
        if (start >= 2 && input.at(start - 1).isLowSurrogate() &&
            input.at(start - 2).isHighSurrogate())
            back = 2;
        int units = 1;
        excess -= utf8Length(input, start - back, &units);
        start -= back;
    }
    if (excess > 0)
        return Invalid; // the text after the cursor alone is too long
    input.remove(start, end - start);
    pos = start;
    return Acceptable;
}

QString Utf8LengthValidator::cut(const QString& text, int limit) {
    int bytes = 0;
    int i = 0;
    for (int units = 1; i < text.size(); i += units) {
        const int n = utf8Length(text, i, &units);
        if (bytes + n > limit)
            break;
        bytes += n;
    }
    return text.left(i);
}

} // namespace notivar
