#pragma once
// Password hashes of the user table: PBKDF2-HMAC-SHA-256 (OpenSSL libcrypto)
// over the normalised password in Windows-1254, with a fresh random salt for
// every stored password. The stored text names its scheme and parameters:
//
//   $pbkdf2-sha256$<iterations>$<salt>$<key>
//
// salt (16 bytes) and key (32 bytes) in base64 without "=" padding, e.g.
//   $pbkdf2-sha256$600000$Zm9vYmFyYmF6cXV4cXV1eA$9pV1...  (88 characters)
// A text that does not parse exactly so never verifies.

#include <QByteArray>
#include <QString>
#include <optional>

namespace brodex {

inline constexpr const char* kHashScheme = "pbkdf2-sha256";
// Iterations of every hash written now; older entries with fewer are
// re-hashed at their next log-on.
inline constexpr int kHashIterations = 600000;
inline constexpr int kSaltLength = 16;
inline constexpr int kKeyLength = 32;
// A stored count above this is not trusted (it would hang the log-on).
inline constexpr int kMaxHashIterations = 100000000;

// The primitive: PKCS5_PBKDF2_HMAC with SHA-256. Empty on failure.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

struct PasswordHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Parses a stored hash text (trailing blanks of the field allowed).
std::optional<PasswordHash> parsePasswordHash(const QByteArray& text);

// The stored text for a password as typed: normalised, Windows-1254, fresh
// salt. Empty when no random salt could be drawn.
QByteArray hashPassword(const QString& typed, int iterations = kHashIterations);

// True when the typed password, normalised, gives the stored key (compared
// in constant time). False for a text that does not parse.
bool verifyPasswordHash(const QString& typed, const QByteArray& stored);

}  // namespace brodex
