/*
 * Holds one table's record as raw bytes in a fixed image, with the memo beside it. Access by field
 * number goes through the table's descriptors, whose type, offset and size decide how bytes become
 * a QVariant and back. Snapshots carry the image and memo but not the stamp, so comparing and
 * restoring leave the stamp out.
 */
#include "RecordBuffer.h"

#include "store/core/FieldText.h"

#include <cstring>

namespace notivar::store {

namespace {

qint64 readInt(const char* p, FieldType type) {
    switch (type) {
    case FieldType::Long: {
        int32_t v;
        // Copied rather than cast, because packed fields can sit unaligned: UpDateRecord's
        // category starts at byte 5.
        std::memcpy(&v, p, 4);
        return v;
    }
    case FieldType::ULong: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        // Widening from unsigned keeps numbers above 2147483647 positive.
        return v;
    }
    case FieldType::Byte:
        return static_cast<unsigned char>(*p);
    default:
        return 0;
    }
}

void writeInt(char* p, FieldType type, qint64 value) {
    switch (type) {
    case FieldType::Long: {
        // Only the low 32 bits are kept, so 4294967296 is stored as 0.
        const auto v = static_cast<int32_t>(value);
        std::memcpy(p, &v, 4);
        break;
    }
    case FieldType::ULong: {
        const auto v = static_cast<uint32_t>(value);
        std::memcpy(p, &v, 4);
        break;
    }
    case FieldType::Byte:
        *p = static_cast<char>(static_cast<uint8_t>(value));
        break;
    default:
        break;
    }
}

const FieldDescriptor* field(TableId table, int number) {
    const auto fields = tableInfo(table).fields;
    // Numbers count from 1; one out of range gives null, on which the callers return an empty
    // value or change nothing.
    if (number < 1 || number > static_cast<int>(fields.size()))
        return nullptr;
    return &fields[number - 1];
}

} // namespace

RecordBuffer::RecordBuffer(TableId table) : m_table(table) {
    // The image has no initializer, so its bytes would be indeterminate without this.
    clear();
}

void RecordBuffer::setMemo(const QByteArray& utf8) {
    if (!info().hasMemo)
        return;
    m_memo = cutUtf8(utf8, kMemoCapacity);
}

void RecordBuffer::setMemoText(const QString& text) {
    setMemo(text.toUtf8());
}

void RecordBuffer::clear() {
    std::memset(m_image, 0, sizeof m_image);
    for (const FieldDescriptor& f : info().fields)
        if (f.type == FieldType::String)
            std::memset(m_image + f.offset, ' ', f.size);
    m_memo.clear();
    m_stamp = {};
}

RecordSnapshot RecordBuffer::snapshot() const {
    return {QByteArray(m_image, imageSize()), m_memo};
}

bool RecordBuffer::differsFrom(const RecordSnapshot& snapshot) const {
    // The size is compared first, so memcmp never reads past a shorter image, such as an empty
    // snapshot's.
    return snapshot.image.size() != imageSize() ||
           std::memcmp(snapshot.image.constData(), m_image, imageSize()) != 0 ||
           snapshot.memo != m_memo;
}

void RecordBuffer::restore(const RecordSnapshot& snapshot) {
    // An image of another size is not copied, but the memo is still taken.
    if (snapshot.image.size() == imageSize())
        std::memcpy(m_image, snapshot.image.constData(), imageSize());
    m_memo = snapshot.memo;
}

void RecordBuffer::restoreField(int fieldNumber, const RecordSnapshot& from) {
    const FieldDescriptor* f = field(m_table, fieldNumber);
    if (!f)
        return;
    // Handled before the offset is used, as the memo lies outside the image.
    if (f->type == FieldType::Memo) {
        m_memo = from.memo;
        return;
    }
    if (from.image.size() == imageSize())
        std::memcpy(m_image + f->offset, from.image.constData() + f->offset, f->size);
}

QVariant RecordBuffer::fieldValue(int fieldNumber) const {
    const FieldDescriptor* f = field(m_table, fieldNumber);
    if (!f)
        return {};
    switch (f->type) {
    case FieldType::String:
        return readFixed(m_image + f->offset, f->size);
    case FieldType::Memo:
        return memoText();
    default:
        return readInt(m_image + f->offset, f->type);
    }
}

void RecordBuffer::setFieldValue(int fieldNumber, const QVariant& value) {
    const FieldDescriptor* f = field(m_table, fieldNumber);
    if (!f)
        return;
    switch (f->type) {
    case FieldType::String:
        writeFixed(m_image + f->offset, f->size, value.toString());
        break;
    case FieldType::Memo:
        setMemoText(value.toString());
        break;
    default:
        // A value that does not convert to a number is stored as 0.
        writeInt(m_image + f->offset, f->type, value.toLongLong());
        break;
    }
}

} // namespace notivar::store
