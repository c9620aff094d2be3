/*
 * Holds the process-wide values in file-local variables behind plain setters and getters, cutting
 * the password and the version text to their limits on the way in.
 */
#include "Globals.h"

#include <algorithm>

namespace notivar::globals {

namespace {
QByteArray g_ownerPassword;
QString g_wordVersion;
int32_t g_passedRecordNumber = 0;
constexpr int kWordVersionMax = 124;
} // namespace

void setOwnerPassword(const QByteArray& password) {
    wipeOwnerPassword();
    // The cut to 32 bytes comes first, then the trailing blanks go: "abc  " is kept as "abc", and
    // a password of blanks alone ends up blank.
    g_ownerPassword = password.left(kOwnerPasswordMax);
    // A STRING(32) is blank-padded: trailing blanks are not part of the password.
    while (g_ownerPassword.endsWith(' '))
        g_ownerPassword.chop(1);
}

const QByteArray& ownerPassword() {
    return g_ownerPassword;
}

bool ownerPasswordBlank() {
    return g_ownerPassword.isEmpty();
}

void wipeOwnerPassword() {
    if (!g_ownerPassword.isEmpty()) {
        volatile char* p = g_ownerPassword.data();
        std::fill(p, p + g_ownerPassword.size(), '\0');
    }
    g_ownerPassword.clear();
}

void setWordVersion(const QString& version) {
    g_wordVersion = version.left(kWordVersionMax);
}

const QString& wordVersion() {
    return g_wordVersion;
}

void setPassedRecordNumber(int32_t number) {
    g_passedRecordNumber = number;
}

int32_t passedRecordNumber() {
    return g_passedRecordNumber;
}

} // namespace notivar::globals
