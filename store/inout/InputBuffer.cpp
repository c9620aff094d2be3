#include "InputBuffer.h"

namespace notivar::store::inout {

bool InputBuffer::fill() {
    constexpr qint64 kChunk = 1 << 16;
    if (m_failed)
        return false;
    m_data.resize(kChunk);
    const qint64 n = m_device.read(m_data.data(), kChunk);
    m_at = 0;
    if (n < 0)
        m_failed = true;
    m_data.resize(n > 0 ? n : 0);
    return n > 0;
}

} // namespace notivar::store::inout
