// The password hash: the primitive against published vectors, the stored
// form, and texts that must never verify.

#include "users/pwhash.h"

#include <gtest/gtest.h>

#include <QList>

#include "users/turkishcase.h"

using namespace brodex;

TEST(PasswordHash, Pbkdf2Sha256GivesThePublishedVectors) {
    struct Case {
        QByteArray password, salt;
        int iterations;
        const char* hex;
    };
    const Case cases[] = {
        // RFC 7914, section 11
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30"
         "bd"
         "509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d"
         "07"
         "8478f62b397f33c8d"},
        // the SHA-256 counterparts of RFC 6070
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "89b69d0516f829893c696226650a8687"},
    };
    for (const Case& c : cases) {
        const QByteArray expected = QByteArray::fromHex(c.hex);
        EXPECT_EQ(pbkdf2Sha256(c.password, c.salt, c.iterations, int(expected.size())).toHex(), expected.toHex())
            << c.password.toStdString() << " " << c.iterations;
    }
}

TEST(PasswordHash, StoredFormNamesSchemeIterationsSaltAndKey) {
    const QByteArray a = hashPassword(QStringLiteral("kilit"));
    const QByteArray b = hashPassword(QStringLiteral("kilit"));
    EXPECT_TRUE(a.startsWith("$pbkdf2-sha256$600000$")) << a.toStdString();
    EXPECT_LE(a.size(), 128);
    const auto h = parsePasswordHash(a);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->iterations, 600000);
    EXPECT_EQ(h->salt.size(), 16);
    EXPECT_EQ(h->key.size(), 32);
    // A fresh salt every time.
    EXPECT_NE(parsePasswordHash(b)->salt, h->salt);
    EXPECT_NE(a, b);
    // The key is PBKDF2 of the normalised password in Windows-1254.
    EXPECT_EQ(pbkdf2Sha256(QByteArray("K\xDDL\xDDT"), h->salt, 600000, 32), h->key);
}

TEST(PasswordHash, VerifiesTheNormalisedPasswordOnly) {
    const QByteArray stored = hashPassword(QStringLiteral("şifre"), 1000);
    for (const char* typed : {"şifre", "ŞİFRE", "  Şifre ", "şİfre"})
        EXPECT_TRUE(verifyPasswordHash(QString::fromUtf8(typed), stored)) << typed;
    for (const char* typed : {"", "sifre", "ŞIFRE", "şif re", "şifre1"})
        EXPECT_FALSE(verifyPasswordHash(QString::fromUtf8(typed), stored)) << typed;
}

TEST(PasswordHash, TextsThatDoNotParseNeverVerify) {
    const QByteArray good = hashPassword(QString(), 1000);  // the empty password
    ASSERT_TRUE(verifyPasswordHash(QString(), good));
    const QList<QByteArray> parts = good.split('$');
    const QByteArray salt = parts[3], key = parts[4];
    const QList<QByteArray> bad = {
        "",
        "                    ",
        "KILIT",
        "$pbkdf2-sha1$1000$" + salt + "$" + key,
        "$pbkdf2-sha256$0$" + salt + "$" + key,
        "$pbkdf2-sha256$01000$" + salt + "$" + key,
        "$pbkdf2-sha256$-1000$" + salt + "$" + key,
        "$pbkdf2-sha256$999999999$" + salt + "$" + key,
        "$pbkdf2-sha256$1000$" + salt + "$" + key + "$",
        "$pbkdf2-sha256$1000$" + salt + "==$" + key,
        "$pbkdf2-sha256$1000$" + salt.left(20) + "$" + key,
        "$pbkdf2-sha256$1000$" + salt + "$" + key.left(42),
        "$pbkdf2-sha256$1000$" + salt + "$" + key.left(42) + "*",
        "pbkdf2-sha256$1000$" + salt + "$" + key,
        " $pbkdf2-sha256$1000$" + salt + "$" + key,
    };
    for (const QByteArray& text : bad) {
        EXPECT_FALSE(parsePasswordHash(text)) << text.toStdString();
        EXPECT_FALSE(verifyPasswordHash(QString(), text)) << text.toStdString();
    }
    // Blanks that fill the field are not part of the text.
    EXPECT_TRUE(verifyPasswordHash(QString(), good + QByteArray(128 - good.size(), ' ')));
}

TEST(TurkishCase, NamesAndPasswordsInCapitalsByTheTurkishRule) {
    struct Case {
        const char* typed;
        QByteArray stored;  // Windows-1254
    };
    const Case names[] = {
        {"ali", "AL\xDD"},
        {"ılık", "ILIK"},
        {"çağrı şüö",
         "\xC7"
         "A\xD0RI \xDE\xDC\xD6"},
        {"Ayşe   ",
         "AY\xDE"
         "E"},
        {"  mehmet", "  MEHMET"},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGH\xDDJKLMNOPQRST"},
        {"abcdefghijklmnopqrs tuv", "ABCDEFGH\xDDJKLMNOPQRS"},
        {"   ", ""},
    };
    for (const Case& c : names) EXPECT_EQ(storedLogonName(QString::fromUtf8(c.typed)), c.stored) << c.typed;
    EXPECT_EQ(normalisePassword(QStringLiteral("  kilit ")), QStringLiteral("KİLİT"));
    EXPECT_EQ(plainIUpper(QStringLiteral("kilit")), QStringLiteral("KILIT"));
    EXPECT_EQ(plainIUpper(QStringLiteral("KILIT")), QStringLiteral("KILIT"));
}
