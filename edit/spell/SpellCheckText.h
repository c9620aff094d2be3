#pragma once

#include <QString>

class QWidget;

namespace notivar {

// The capacity of a memo in the record store, in bytes of UTF-8.
inline constexpr int kMemoCapacity = 32767;

// Lets the user correct `text` in the word processor's spelling and grammar
// dialog, reached through an automation container on `window` (the calling
// form; the dialog is modal to it; null means the active window). Returns
// when the dialog has closed. `text` is replaced by the corrected text, its
// line breaks restored and cut to `capacity` bytes, unless the text read
// back is unusable (no word processor, a read of at most one character, a
// failed read); then it is left as it was. Blank text returns at once.
// Reports nothing: the caller shows its own message afterwards.
void SpellCheckText(QString& text, QWidget* window = nullptr, int capacity = kMemoCapacity);

// Readies the word processor for a later SpellCheckText (its dictionary
// starts loading in the background). Returns at once.
void PrepareSpellCheck();

// Drops trailing blanks, turns each carriage return into CR LF (a line feed
// already there is kept, so CR LF becomes CR LF LF) and cuts the result to
// `capacity` bytes of UTF-8 at a character boundary.
void RestoreLineBreaks(QString& text, int capacity = kMemoCapacity);

} // namespace notivar
