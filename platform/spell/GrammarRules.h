#pragma once

#include "platform/spell/FlaggedPassage.h"
#include "platform/spell/TextScanner.h"

#include <QList>
#include <QString>

#include <functional>

namespace notivar::spell {

// Tells whether a word is spelled right; rules that need a real word to be
// sure of themselves ask it.
using KnownWord = std::function<bool(const QString&)>;

// The grammar rules: a repeated word, a sentence that begins with a small
// letter, "a"/"an" against the next word's sound, a doubled blank. Each is
// meant to stay silent on ordinary text, technical notes included: command
// lines, aligned columns, list markers and abbreviations are left alone.
// Passages come in text order.
QList<FlaggedPassage> findGrammarFlags(const QString& text, const QList<WordToken>& tokens,
                                       const KnownWord& known);

} // namespace notivar::spell
