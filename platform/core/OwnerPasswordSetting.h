#pragma once

#include <QString>

namespace notivar {

// Where the owner-password setting lives: the file named by
// NOTIVAR_OWNER_PASSWORD_FILE, else owner-password in the installation's
// configuration folder ($XDG_CONFIG_HOME/notivar, normally ~/.config/notivar).
QString ownerPasswordFilePath();

// Loads the owner password into globals::setOwnerPassword from the first line
// of that file. A missing file in the default place or a blank line gives the
// blank password (files not enciphered). Refused, each with a fatal message
// of its own: a file that its group or others may read, one that cannot be
// read or is missing although named, a folder, NOTIVAR_OWNER_PASSWORD_FILE
// set but empty, and a password longer than 32 bytes; the function returns
// false when the fatal handler lets it return. The password is never logged or
// shown, and every buffer that held it is wiped.
bool loadOwnerPasswordSetting();

// The password on the first line of the file at `path`, by the same rules
// as the setting's file when it is named (it must exist; the same messages
// refuse it). For a password the administrator's tool is given; the caller
// wipes `password` when done.
bool readOwnerPasswordFile(const QString& path, QByteArray& password);

} // namespace notivar
