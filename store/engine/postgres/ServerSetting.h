#pragma once

#include <QByteArray>
#include <QString>

namespace notivar::store {

// Where the record files live when a team shares a PostgreSQL server instead
// of a folder: a libpq connection string or URI, taken from NOTIVAR_SERVER
// unless the program was given one (--server). Blank means the files in the
// working directory. Passwords and certificates come the way libpq takes
// them (~/.pgpass, PGPASSFILE, a service file), never from here.
QByteArray serverConnection();
// A blank one gives NOTIVAR_SERVER its say again.
void setServerConnection(const QByteArray& connection);
bool usesServer();
// Why a connection string or URI cannot be used, blank when it can: libpq's
// own message when it does not parse, or a refusal of a password in it
// (`source` names where it came from: "--server", "NOTIVAR_SERVER").
QString connectionProblem(const QByteArray& connection, const QString& source);
// The same for the setting in use.
QString serverConnectionProblem();

// Where the store is, for people to read: the server's host, port,
// database, user or service, and the schema; never the password.
QString serverDescription();

// The schema that holds the tables: NOTIVAR_SCHEMA, else "notivar".
QByteArray serverSchema();

} // namespace notivar::store
