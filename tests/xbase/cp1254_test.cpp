#include "xbase/cp1254.h"

#include <gtest/gtest.h>

using namespace xbase;

TEST(Cp1254, TurkishLettersBothWays) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    };
    const Case cases[] = {
        {0xC7, U'Ç'}, {0xE7, U'ç'}, {0xD0, U'Ğ'}, {0xF0, U'ğ'}, {0xDD, U'İ'}, {0xFD, U'ı'},
        {0xD6, U'Ö'}, {0xF6, U'ö'}, {0xDE, U'Ş'}, {0xFE, U'ş'}, {0xDC, U'Ü'}, {0xFC, U'ü'},
        {0x80, U'€'}, {0x9F, U'Ÿ'}, {0xA0, 0xA0}, {0x41, U'A'}, {0x00, 0x00}, {0x7F, 0x7F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1254::toUnicode(c.byte), c.cp) << int(c.byte);
        unsigned char back = 0;
        ASSERT_TRUE(cp1254::fromUnicode(c.cp, back)) << int(c.byte);
        EXPECT_EQ(back, c.byte);
    }
}

TEST(Cp1254, EveryDefinedByteRoundTripsAndUndefinedOnesDoNot) {
    const unsigned char undefined[] = {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E};
    for (int b = 0; b < 256; ++b) {
        bool isUndefined = std::find(std::begin(undefined), std::end(undefined), b) != std::end(undefined);
        char32_t cp = cp1254::toUnicode(static_cast<unsigned char>(b));
        if (isUndefined) {
            EXPECT_EQ(cp, 0xFFFDu) << b;
            continue;
        }
        unsigned char back = 0;
        ASSERT_TRUE(cp1254::fromUnicode(cp, back)) << b;
        EXPECT_EQ(back, b);
    }
    // Latin-1 letters that Windows-1254 replaced by Turkish ones have no byte.
    unsigned char byte = 0;
    for (char32_t cp : {U'Ð', U'Ý', U'Þ', U'ð', U'ý', U'þ', U'中', char32_t(0xFFFD)})
        EXPECT_FALSE(cp1254::fromUnicode(cp, byte)) << uint32_t(cp);
}

TEST(Cp1254, Utf8Strings) {
    EXPECT_EQ(cp1254::fromUtf8("ÇİFTLİK ŞÜĞÖ ığ"),
              "\xC7\xDD"
              "FTL\xDD"
              "K \xDE\xDC\xD0\xD6 \xFD\xF0");
    EXPECT_EQ(cp1254::toUtf8("\xC7\xDD"
                             "FTL\xDD"
                             "K \xDE\xDC\xD0\xD6"),
              "ÇİFTLİK ŞÜĞÖ");
    EXPECT_EQ(cp1254::toUtf8("a\x81z"), "a\xEF\xBF\xBDz");
    // Letters outside the code page and malformed UTF-8 become '?'.
    struct Case {
        const char* utf8;
        const char* cp1254;
    };
    const Case cases[] = {
        {"中文", "??"},
        {"a\xC3", "a?"},
        {"\xC3(", "?("},
        {"\xE2\x82", "??"},
        {"\xC0\xAF", "??"},
        {"\xED\xA0\x80", "???"},
        {"\xF4\x90\x80\x80", "????"},
        {"", ""},
        {"\xE2\x82\xAC", "\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp1254::fromUtf8(c.utf8), c.cp1254) << c.utf8;
}
