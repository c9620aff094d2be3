#pragma once

#include <QValidator>

namespace notivar {

// Limits an entry to `limit` bytes of UTF-8 (QLineEdit::maxLength counts
// UTF-16 units). What does not fit is dropped from the text just typed or
// pasted, a whole character at a time, so a character is never split and
// the text already there is kept.
class Utf8LengthValidator : public QValidator {
    Q_OBJECT
public:
    explicit Utf8LengthValidator(int limit, QObject* parent = nullptr);

    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }

    State validate(QString& input, int& pos) const override;

    // `text` cut at a character boundary to at most `limit` bytes.
    static QString cut(const QString& text, int limit);

private:
    int m_limit;
};

} // namespace notivar
