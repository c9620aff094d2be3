#pragma once

#include "Messages.h"

#include <QByteArray>
#include <QString>

namespace notivar {

// The first start's question: whether the data files are to be enciphered
// under an owner password. Asked once, when there is no owner-password
// setting yet and the data folder holds no data file; the answer becomes the
// setting (a password, or a blank one for files that are not enciphered), so
// an installation that has a setting is never asked.

// True when the setting exists: NOTIVAR_OWNER_PASSWORD_FILE is set (that
// file must exist), or the configuration folder holds owner-password.
bool ownerPasswordSettingExists();
// True when `folder` holds Notivar.TPS or UpDate.TPS.
bool dataFilesExist(const QString& folder);
// Both of the above false.
bool ownerPasswordQuestionDue(const QString& dataFolder);

// Why a new password typed twice cannot be taken: Msg::Count when it can.
// It must not be blank, the two must be the same, at most 32 bytes in
// UTF-8, without a line break, and not end in a blank (the setting's
// trailing blanks are not part of the password).
Msg checkNewOwnerPassword(const QByteArray& password, const QByteArray& again);

// Writes the setting: `password` (blank: files not enciphered) as the first
// line of a new owner-password file in the configuration folder, readable
// and writable by the user only. Never replaces an existing file. False with
// the system's error when it cannot be written; no partial file is left.
[[nodiscard]] bool storeOwnerPasswordSetting(const QByteArray& password,
                                             QString* errorText = nullptr,
                                             int* errorCode = nullptr);

} // namespace notivar
