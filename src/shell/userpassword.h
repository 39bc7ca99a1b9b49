#pragma once

#include "database.h"

#include <QString>

namespace velonix {

// User passwords are kept only as Argon2id hashes (libsodium's self-describing
// "$argon2id$..." text) of the password with its letter case folded, so that a
// password typed in capitals still matches. The clear text never reaches a file.
// The hourglass shows while a hash is made or checked.

// How much work one hash costs. New hashes use Interactive, libsodium's limits for a
// login (about 64 MiB and a tenth of a second); Moderate (256 MiB, most of a second)
// is what earlier versions stored. A stored hash carries its own cost, so a hash
// made under either verifies under both, and one made under limits other than the
// current ones is made anew at the user's next successful login.
enum class PasswordCost { Interactive, Moderate };
void setPasswordCost(PasswordCost cost);

// The computer lacked what a hash takes (memory, as a rule): the password could be
// neither checked nor protected, which says nothing about whether it was right.
// A DbError on the user file, so that a handler stops before anything is written.
class PasswordResourceError : public DbError
{
public:
    PasswordResourceError();
    // What the login window says instead of "Usuário ou senha não cadastrada".
    static QString loginText();
};

// Hashes a password under the current cost. Throws PasswordResourceError.
QString hashUserPassword(const QString &password);

// True when `password` (any letter case) is the one `hash` was made from. An empty
// or malformed hash never matches. Throws PasswordResourceError when the check could
// not be made.
bool verifyUserPassword(const QString &hash, const QString &password);

// True when `hash` was made under limits other than the current cost's.
bool passwordNeedsRehash(const QString &hash);

} // namespace velonix
