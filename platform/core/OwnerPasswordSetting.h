#pragma once

#include <QString>

namespace notivar {

// Where the owner-password setting lives: the file named by
// NOTIVAR_OWNER_PASSWORD_FILE, else owner-password in the installation's
// configuration folder ($XDG_CONFIG_HOME/notivar, normally ~/.config/notivar).
QString ownerPasswordFilePath();

// Loads the owner password into globals::setOwnerPassword from the first line
// of that file. A missing file or a blank line gives the blank password (files
// not enciphered). A file that its group or others may read is refused with
// Msg::OwnerPasswordUnsafe, one that cannot be read with
// Msg::OwnerPasswordUnreadable; both are fatal, and the function returns false
// when the fatal handler lets it return. The password is never logged or
// shown, and every buffer that held it is wiped.
bool loadOwnerPasswordSetting();

} // namespace notivar
