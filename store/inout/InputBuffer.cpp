/*
 * Refills the buffer from the device in 64 KB chunks and looks at a file's first bytes, so that a
 * reader learns at once when the text is not UTF-8.
 */
#include "InputBuffer.h"

#include <QCoreApplication>

namespace notivar::store::inout {

bool InputBuffer::fill() {
    constexpr qint64 kChunk = 1 << 16;
    if (m_failed)
        return false;
    m_data.resize(kChunk);
    const qint64 n = m_device.read(m_data.data(), kChunk);
    m_at = 0;
    // A read error leaves the buffer empty, so peek() gives -1 as at the end, and m_failed stops
    // further reads.
    if (n < 0)
        m_failed = true;
    m_data.resize(n > 0 ? n : 0);
    return n > 0;
}

QString InputBuffer::skipByteOrderMark() {
    const int first = peek();
    if (first == 0xEF) {
        get();
        // The end of the file gives -1 and fails the test too, so a lone 0xEF is refused.
        if (get() != 0xBB || get() != 0xBF)
            return QCoreApplication::translate("InputBuffer", "the file is not UTF-8");
    } else if (first == 0xFF || first == 0xFE) {
        // No UTF-8 text begins with these bytes; a UTF-16 mark does.
        get();
        if (get() == (first == 0xFF ? 0xFE : 0xFF))
            return QCoreApplication::translate("InputBuffer",
                                               "the file is UTF-16 and must be UTF-8");
        return QCoreApplication::translate("InputBuffer", "the file is not UTF-8");
    }
    return {};
}

QString fieldTooLong() {
    return QCoreApplication::translate(
               "InputBuffer",
               "longer than %1 bytes, more than any field holds; the file is read no "
               "further")
        .arg(kLongestField);
}

} // namespace notivar::store::inout
