#pragma once

#include <QByteArray>

namespace notivar::store {

// Where the record files live when a team shares a PostgreSQL server instead
// of a folder: a libpq connection string or URI, taken from NOTIVAR_SERVER
// unless the program was given one (--server). Blank means the files in the
// working directory. Passwords and certificates come the way libpq takes
// them (~/.pgpass, PGPASSFILE, a service file), never from here.
QByteArray serverConnection();
void setServerConnection(const QByteArray& connection);
bool usesServer();
// Whether a connection string or URI names a password (or cannot be read).
bool connectionHasPassword(const QByteArray& connection);

// Where the store is, for people to read: the server's host, port,
// database, user or service, and the schema; never the password.
QString serverDescription();

// The schema that holds the tables: NOTIVAR_SCHEMA, else "notivar".
QByteArray serverSchema();

} // namespace notivar::store
