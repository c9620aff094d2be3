#pragma once

#include <QLocale>
#include <QString>

namespace notivar {

// Installs the program's translation and Qt's own (qtbase_<lang>.qm) for
// `locale`, in place of any installed before by this function. A language
// without a translation keeps the program's own English texts. True when the
// program's translation for the locale was found.
bool installTranslations(const QLocale& locale = QLocale());

// The folder that holds notivar_<lang>.qm beside a program in `programDir`:
// share/notivar/translations of the installed tree, else translations/ of
// the build folder that made it.
QString translationsFolderFor(const QString& programDir);

} // namespace notivar
