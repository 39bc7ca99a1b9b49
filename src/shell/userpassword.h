#pragma once

#include <QString>

namespace velonix {

// User passwords are kept only as Argon2id hashes (libsodium's self-describing
// "$argon2id$..." text) of the password with its letter case folded, so that a
// password typed in capitals still matches. The clear text never reaches a file.

// How much work one hash costs. Logins and saves use Moderate; tests may switch
// to Interactive to stay quick. A stored hash carries its own cost, so hashes made
// under either setting verify under both.
enum class PasswordCost { Interactive, Moderate };
void setPasswordCost(PasswordCost cost);

// Hashes a password. Throws DbError (naming the user file) when the library cannot,
// out of memory, so that the handler stops before anything is written.
QString hashUserPassword(const QString &password);

// True when `password` (any letter case) is the one `hash` was made from. An empty
// or malformed hash never matches.
bool verifyUserPassword(const QString &hash, const QString &password);

} // namespace velonix
