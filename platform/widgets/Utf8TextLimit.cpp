/*
 * Cuts back text inserted into a plain text box when the whole text exceeds a limit in UTF-8
 * bytes. A change of the document leads to contentsChanged(), which measures the text, picks the
 * range to drop, removes it through a cursor and then reports the refusal. That removal changes
 * the document again, so m_cutting is held meanwhile to keep the slot from acting on its own edit.
 */
#include "Utf8TextLimit.h"

#include "platform/widgets/WindowBehaviour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

namespace notivar {

namespace {

// A surrogate pair counts 4 bytes, a lone surrogate 3 like other units from 0x800 up.
qsizetype utf8Size(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

} // namespace

Utf8TextLimit::Utf8TextLimit(QPlainTextEdit* edit, int limit)
    : QObject(edit), m_edit(edit), m_limit(limit) {
    connect(edit->document(), &QTextDocument::contentsChange, this,
            &Utf8TextLimit::contentsChanged);
}

void Utf8TextLimit::tellRefused(int limit, QPlainTextEdit* edit) {
    QApplication::beep();
    const QString note =
        QCoreApplication::translate("Utf8TextLimit", "The description holds at most %1 bytes")
            .arg(limit);
    if (StatusSink* sink = WindowBehaviour::defaultStatusSink())
        sink->showStatus(note);
    // A form covers the frame's status bar: the note shows where the user
    // types too, under the cursor, until the next key or move.
    if (edit && edit->isVisible()) {
        // cursorRect() is in viewport coordinates, so the viewport does the mapping.
        const QRect cursor = edit->cursorRect();
        const QPoint at = edit->viewport()->mapToGlobal(cursor.bottomLeft());
        QToolTip::showText(at, note, edit->viewport(), {}, 5000);
    }
}

void Utf8TextLimit::contentsChanged(int position, int, int added) {
    // A pure removal cannot push the text over the limit. A limit of zero or less means none.
    if (m_cutting || !m_edit || m_limit <= 0 || added <= 0)
        return;
    // Line breaks take one unit here as in the document, so indexes into this string serve as
    // cursor positions.
    const QString text = m_edit->document()->toPlainText();
    qsizetype excess = utf8Size(text) - m_limit;
    if (excess <= 0)
        return;
    QScopedValueRollback<bool> cutting(m_cutting, true);
    // The inserted text ends at position + added: drop whole characters from
    // there backwards until the text fits.
    const qsizetype end = qMin<qsizetype>(position + added, text.size());
    qsizetype start = end;
    // Keeps the loop within the insertion. With a limit of 10 and 8 bytes present, adding a 3-byte
    // character and an "x" gives an excess of 2: dropping "x" leaves 1, dropping the other ends
    // it, and the 8 bytes remain.
    const qsizetype floor = qMax<qsizetype>(0, position);
    while (excess > 0 && start > floor) {
        qsizetype back = 1;
        if (start - 2 >= floor && text[start - 1].isLowSurrogate() &&
            text[start - 2].isHighSurrogate())
            back = 2;
        excess -= utf8Size(QStringView(text).mid(start - back, back));
        start -= back;
    }
    // Text set whole (not typed) that is too long on its own: its tail goes.
    if (excess > 0) {
        // Reached when dropping the entire insertion is not enough. The longest beginning that
        // fits is kept, counted from the start of the text.
        start = 0;
        qsizetype bytes = 0;
        while (start < text.size()) {
            const qsizetype n = text[start].isHighSurrogate() ? 2 : 1;
            const qsizetype width = utf8Size(QStringView(text).mid(start, n));
            if (bytes + width > m_limit)
                break;
            bytes += width;
            start += n;
        }
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(int(start));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else {
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    tellRefused(m_limit, m_edit);
    emit refused();
}

} // namespace notivar
