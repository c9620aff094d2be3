/*
 * Settles which server connection and schema the store uses: a connection set by the program wins
 * over the environment, and a blank result means no server.
 */
#include "ServerSetting.h"

#include <libpq-fe.h>

#include <optional>

namespace notivar::store {

namespace {
std::optional<QByteArray>& given() {
    static std::optional<QByteArray> connection;
    return connection;
}
} // namespace

QByteArray serverConnection() {
    // Tests whether one was set, not whether it has text: setting a blank connection still
    // overrides NOTIVAR_SERVER.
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

bool connectionHasPassword(const QByteArray& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.constData(), &error);
    if (!options) {
        PQfreemem(error);
        return true;
    }
    bool found = false;
    // The option array ends at a null keyword; an empty password value counts as none.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            found = true;
    PQconninfoFree(options);
    return found;
}

QByteArray serverSchema() {
    const QByteArray schema = qgetenv("NOTIVAR_SCHEMA").trimmed();
    return schema.isEmpty() ? QByteArrayLiteral("notivar") : schema;
}

} // namespace notivar::store
