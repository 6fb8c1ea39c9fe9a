#include "users/pwhash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QList>

#include "users/turkishcase.h"

namespace brodex {

namespace {

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// Strict base64 of exactly `length` bytes, written the way we write it.
std::optional<QByteArray> decodeExact(const QByteArray& text, int length) {
    auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != length) return std::nullopt;
    if (decoded.decoded.toBase64(kBase64) != text) return std::nullopt;  // no padding, no stray bits
    return decoded.decoded;
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    if (iterations < 1 || keyLength < 1) return QByteArray();
    QByteArray key(keyLength, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), keyLength, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return QByteArray();
    return key;
}

std::optional<PasswordHash> parsePasswordHash(const QByteArray& text) {
    QByteArray t = text;
    while (t.endsWith(' ')) t.chop(1);
    // "", scheme, iterations, salt, key
    const QList<QByteArray> parts = t.split('$');
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kHashScheme) return std::nullopt;
    const QByteArray& count = parts[2];
    if (count.isEmpty() || count.size() > 9 || count.startsWith('0')) return std::nullopt;
    for (char c : count)
        if (c < '0' || c > '9') return std::nullopt;
    PasswordHash h;
    h.iterations = count.toInt();
    if (h.iterations < 1 || h.iterations > kMaxHashIterations) return std::nullopt;
    auto salt = decodeExact(parts[3], kSaltLength);
    auto key = decodeExact(parts[4], kKeyLength);
    if (!salt || !key) return std::nullopt;
    h.salt = *salt;
    h.key = *key;
    return h;
}

QByteArray hashPassword(const QString& typed, int iterations) {
    QByteArray salt(kSaltLength, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltLength) != 1) return QByteArray();
    const QByteArray key = pbkdf2Sha256(toCp1254(normalisePassword(typed)), salt, iterations, kKeyLength);
    if (key.isEmpty()) return QByteArray();
    return QByteArray("$") + kHashScheme + '$' + QByteArray::number(iterations) + '$' + salt.toBase64(kBase64) + '$' +
           key.toBase64(kBase64);
}

bool verifyPasswordHash(const QString& typed, const QByteArray& stored) {
    const auto h = parsePasswordHash(stored);
    if (!h) return false;
    const QByteArray key = pbkdf2Sha256(toCp1254(normalisePassword(typed)), h->salt, h->iterations, kKeyLength);
    return key.size() == kKeyLength && CRYPTO_memcmp(key.constData(), h->key.constData(), kKeyLength) == 0;
}

}  // namespace brodex
