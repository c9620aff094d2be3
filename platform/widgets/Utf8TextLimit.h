#pragma once

#include <QObject>
#include <QPointer>

class QPlainTextEdit;

namespace notivar {

// Holds a text box to `limit` bytes of UTF-8, as the record store keeps it,
// so what the box shows is what is stored. Text typed, pasted or dropped
// past the limit is refused: what does not fit is dropped from the end of
// the text just inserted, a whole character at a time, the text already
// there is kept, and the user hears the beep and reads a note at the text
// cursor and in the status bar. A child of the box.
class Utf8TextLimit : public QObject {
    Q_OBJECT
public:
    Utf8TextLimit(QPlainTextEdit* edit, int limit);

    int limit() const { return m_limit; }

    // The beep and the note for text refused at `limit` bytes: in the
    // status bar, and at the cursor of `edit` when given.
    static void tellRefused(int limit, QPlainTextEdit* edit = nullptr);

signals:
    void refused();

private:
    void contentsChanged(int position, int removed, int added);

    QPointer<QPlainTextEdit> m_edit;
    int m_limit;
    bool m_cutting = false;
};

} // namespace notivar
