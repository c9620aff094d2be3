#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace notivar {

// Process-wide values, each written by exactly one place before its readers
// run. Everything per window (record buffers, table uses, request and
// response slots) lives in a store::Context instead.
namespace globals {

// The owner password under which every data file is enciphered. Written once
// by the frame's initialisation; held only here, wiped at shut-down, never
// logged or shown. Blank means the files are not enciphered.
inline constexpr int kOwnerPasswordMax = 32; // bytes
void setOwnerPassword(const QByteArray& password);
const QByteArray& ownerPassword();
bool ownerPasswordBlank();
void wipeOwnerPassword();

// The spell checker's engine and dictionary ("Hunspell 1.7 en_US"), blank
// when none is available. At most 124 characters.
void setWordVersion(const QString& version);
const QString& wordVersion();

// The entry number handed from the browse to a view window it starts.
void setPassedRecordNumber(int32_t number);
int32_t passedRecordNumber();

} // namespace globals
} // namespace notivar
