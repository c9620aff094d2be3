#pragma once

#include <QByteArray>

namespace notivar::store::test {

// Names the connection (blank: the files, whatever NOTIVAR_SERVER says)
// and lets the store choose its backend again at the next use. The store
// keeps its first choice for the life of the process; a test that compares
// the engines in one run switches between them through this.
void useConnection(const QByteArray& connection);

} // namespace notivar::store::test
