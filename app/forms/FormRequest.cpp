#include "FormRequest.h"

namespace notivar::forms {

QString formTitle(store::TableId table, uint8_t request) {
    const QString name = QString::fromLatin1(store::tableInfo(table).label);
    switch (request) {
    case REQ_VIEW:
        return QStringLiteral("View Record");
    case REQ_INSERT:
        return QStringLiteral("Adding a %1 Record").arg(name);
    case REQ_CHANGE:
        return QStringLiteral("Changing a %1 Record").arg(name);
    default:
        return {};
    }
}

} // namespace notivar::forms
