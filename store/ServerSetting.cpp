#include "ServerSetting.h"

#include <optional>

namespace notivar::store {

namespace {
std::optional<QByteArray>& given() {
    static std::optional<QByteArray> connection;
    return connection;
}
} // namespace

QByteArray serverConnection() {
    if (given())
        return *given();
    return qgetenv("NOTIVAR_SERVER").trimmed();
}

void setServerConnection(const QByteArray& connection) {
    given() = connection.trimmed();
}

bool usesServer() {
    return !serverConnection().isEmpty();
}

QByteArray serverSchema() {
    const QByteArray schema = qgetenv("NOTIVAR_SCHEMA").trimmed();
    return schema.isEmpty() ? QByteArrayLiteral("notivar") : schema;
}

} // namespace notivar::store
