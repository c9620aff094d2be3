/*
 * Builds a window title from the request and the table's label; the sentence is translated, the
 * label inserted as it is.
 */
#include "FormRequest.h"

#include <QCoreApplication>

namespace notivar::forms {

QString formTitle(store::TableId table, uint8_t request) {
    const QString name = QString::fromLatin1(store::tableInfo(table).label);
    switch (request) {
    case REQ_VIEW:
        return QCoreApplication::translate("FormRequest", "View Record");
    case REQ_INSERT:
        return QCoreApplication::translate("FormRequest", "Adding a %1 Record").arg(name);
    case REQ_CHANGE:
        return QCoreApplication::translate("FormRequest", "Changing a %1 Record").arg(name);
    // For REQ_NONE the empty result makes start() skip setTitle().
    default:
        return {};
    }
}

} // namespace notivar::forms
