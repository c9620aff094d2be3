#pragma once

#include "platform/spell/FlaggedPassage.h"

#include <QList>
#include <QString>

namespace notivar::spell {

class HunspellChecker;

// Every passage the check stops at, spelling and grammar, in text order (a
// spelling flag before a grammar flag at the same place). One pass over the
// text and one dictionary lookup a distinct word; suggestions are left for
// when a passage is shown.
QList<FlaggedPassage> findFlaggedPassages(const QString& text, HunspellChecker& checker);

} // namespace notivar::spell
