#pragma once
#include <QString>

// Passwords of S_Users are kept as a salted PBKDF2-SHA256 hash in the text form
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". A password is compared as typed,
// blanks included, and without regard to case, as passwords always have matched: the hash is
// taken of the case-folded text.

// The stored form of a password, with a new random salt.
QString HashHesla(const QString &Heslo);

// True when Ulozene is a hash made by HashHesla.
bool JeHash(const QString &Ulozene);

// True when the password matches the stored value. A value that is not a hash is a password
// kept in clear text by an older version; it matches as that version compared it: without
// outer blanks and without regard to case.
bool OverHeslo(const QString &Heslo, const QString &Ulozene);
