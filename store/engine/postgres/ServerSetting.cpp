/*
 * Decides which connection string names the PostgreSQL server, checks it with libpq's parser and
 * describes it for people. A string handed to setServerConnection() is held for the life of the
 * process and wins while it is not blank; otherwise each call reads NOTIVAR_SERVER afresh. The
 * checks and the description go through serverConnection(), so they speak of the same setting.
 * Nothing here opens a connection.
 */
#include "ServerSetting.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace notivar::store {

namespace {
std::optional<QByteArray>& given() {
    static std::optional<QByteArray> connection;
    return connection;
}
} // namespace

QByteArray serverConnection() {
    if (given() && !given()->isEmpty())
        return *given();
    // qgetenv() gives an empty array for an unset variable, so unset and all-spaces both read as
    // blank and usesServer() says no.
    return qgetenv("NOTIVAR_SERVER").trimmed();
}

void setServerConnection(const QByteArray& connection) {
    given() = connection.trimmed();
}

bool usesServer() {
    return !serverConnection().isEmpty();
}

QString connectionProblem(const QByteArray& connection, const QString& source) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.constData(), &error);
    if (!options) {
        QString text = error ? QString::fromUtf8(error).trimmed()
                             : QCoreApplication::translate(
                                   "ServerSetting", "out of memory reading the connection string");
        // The message is libpq's allocation and must go back through libpq; `text` already holds a
        // copy.
        PQfreemem(error);
        return QStringLiteral("%1: %2").arg(source, text);
    }
    bool password = false;
    // The array ends at a null keyword. An option the string did not set has a null value, so a
    // password from the environment does not count here.
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val)
            password = true;
    PQconninfoFree(options);
    if (password)
        return QCoreApplication::translate(
                   "ServerSetting",
                   "%1 must not hold a password; put it in ~/.pgpass or a service file.")
            .arg(source);
    return {};
}

QString serverConnectionProblem() {
    return connectionProblem(serverConnection(), given() && !given()->isEmpty()
                                                     ? QStringLiteral("--server")
                                                     : QStringLiteral("NOTIVAR_SERVER"));
}

QString serverDescription() {
    QStringList parts;
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(serverConnection().constData(), &error)) {
        // Only the listed options are printed, which keeps the password out. The parts come in
        // libpq's order, not the list's, and a string that does not parse leaves them empty.
        for (PQconninfoOption* o = options; o->keyword; ++o)
            for (const char* shown : {"service", "host", "hostaddr", "port", "dbname", "user"})
                if (qstrcmp(o->keyword, shown) == 0 && o->val && *o->val)
                    parts << QStringLiteral("%1=%2").arg(QLatin1String(shown),
                                                         QString::fromUtf8(o->val));
        PQconninfoFree(options);
    }
    PQfreemem(error);
    return QCoreApplication::translate("ServerSetting", "PostgreSQL server %1, schema %2")
        .arg(parts.join(QLatin1Char(' ')), QString::fromUtf8(serverSchema()));
}

QByteArray serverSchema() {
    const QByteArray schema = qgetenv("NOTIVAR_SCHEMA").trimmed();
    return schema.isEmpty() ? QByteArrayLiteral("notivar") : schema;
}

} // namespace notivar::store
