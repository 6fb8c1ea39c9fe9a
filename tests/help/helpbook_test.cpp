// The help file reader on a small compiled help file made from
// tests/fixtures/help/src, and the text helpers on hand-made pages.

#include "help/helpbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "help/chmfile.h"
#include "help/helptext.h"
#include "help/sitemap.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace brodex::help;

namespace {

const QString kMini = QStringLiteral(BRODEX_FIXTURES "/help/mini.chm");
const QString kDamaged = QStringLiteral(BRODEX_FIXTURES "/help/damaged.chm");

QStringList names(const Sitemap& map) {
    QStringList out;
    for (const SitemapEntry& e : map.entries)
        out << QString(e.level, QLatin1Char('>')) + e.name + QLatin1Char('|') + e.local;
    return out;
}

}  // namespace

TEST(ChmFile, ListsReadsAndFindsItsSitemaps) {
    ChmFile chm;
    ASSERT_TRUE(chm.open(kMini));
    const QStringList files = chm.files();
    for (const char* f : {"/giris.htm", "/konu/kulucka.htm", "/konu/olcu.htm", "/stil.css", "/yumurta.png"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(f))) << f;
    for (const QString& f : files)
        EXPECT_FALSE(f.startsWith(QLatin1String("/#")) || f.startsWith(QLatin1String("/$"))) << f.toStdString();
    EXPECT_EQ(chm.contentsFile(), QStringLiteral("/mini.hhc"));
    EXPECT_EQ(chm.indexFile(), QStringLiteral("/mini.hhk"));
    EXPECT_EQ(chm.defaultTopic(), QStringLiteral("/giris.htm"));
    EXPECT_EQ(chm.title(), QStringLiteral("Deneme Yardımı"));

    QFile src(QStringLiteral(BRODEX_FIXTURES "/help/src/yumurta.png"));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray png = src.readAll();
    // With or without the leading slash, with an anchor, by a relative or "ms-its:" link.
    for (const char* p : {"/yumurta.png", "yumurta.png", "konu/../yumurta.png", "ms-its:mini.chm::/yumurta.png#x"})
        EXPECT_EQ(chm.read(QString::fromLatin1(p)).value_or(QByteArray()), png) << p;
    EXPECT_FALSE(chm.read(QStringLiteral("/yok.htm")));
    EXPECT_FALSE(chm.contains(QStringLiteral("/yok.htm")));
}

TEST(ChmFile, RefusesMissingAndDamagedFiles) {
    QTemporaryDir dir;
    const QString notChm = dir.filePath(QStringLiteral("metin.chm"));
    QFile f(notChm);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    const struct {
        QString path;
        const char* error;
    } cases[] = {
        {dir.filePath(QStringLiteral("yok.chm")), "missing"},
        {notChm, "damaged"},
        {kDamaged, "damaged"},
        // A compressed section whose block length is 0: chmlib would divide by it.
        {QStringLiteral(BRODEX_FIXTURES "/help/zero-block-length.chm"), "damaged"},
        // An entry in a section other than 0 or 1: chmlib takes it as compressed before it has read how.
        {QStringLiteral(BRODEX_FIXTURES "/help/odd-section.chm"), "damaged"},
        // Control data whose window is too small: chmlib divides by half of it as it opens the file.
        {QStringLiteral(BRODEX_FIXTURES "/help/zero-window.chm"), "damaged"},
        // A window size its LZX decoder refuses: chmlib then resets a decoder it has not got.
        {QStringLiteral(BRODEX_FIXTURES "/help/bad-window.chm"), "damaged"},
        // Listing chunks that lead round in a circle: chmlib would list names for ever.
        {QStringLiteral(BRODEX_FIXTURES "/help/listing-loop.chm"), "damaged"},
        // A section number longer than 64 bits: chmlib keeps what wraps round.
        {QStringLiteral(BRODEX_FIXTURES "/help/long-number.chm"), "damaged"},
        // The control data named in other letter case, which chmlib finds all the same.
        {QStringLiteral(BRODEX_FIXTURES "/help/name-case.chm"), "damaged"},
    };
    for (const auto& c : cases) {
        ChmFile chm;
        QString error;
        // A truncated archive may open (its directory is at the front) but no page reads.
        if (chm.open(c.path, &error)) {
            EXPECT_STREQ(c.error, "damaged") << c.path.toStdString();
            for (const QString& f : chm.files()) (void)chm.read(f);  // whatever it holds reads without harm
            EXPECT_FALSE(chm.read(QStringLiteral("/konu/kulucka.htm"))) << c.path.toStdString();
        } else {
            EXPECT_EQ(error, QLatin1String(c.error)) << c.path.toStdString();
            EXPECT_TRUE(chm.files().isEmpty());
            EXPECT_FALSE(chm.read(QStringLiteral("/giris.htm")));
        }
    }
}

TEST(HelpBook, ContentsTreeAndKeywordIndex) {
    HelpBook book;
    ASSERT_TRUE(book.open(kMini));
    EXPECT_EQ(names(book.contents()), (QStringList{"Giriş|/giris.htm", "Konular|", ">Kuluçka & Çıkım|/konu/kulucka.htm",
                                                   ">Ölçüler|/konu/olcu.htm"}));
    EXPECT_EQ(names(book.index()), (QStringList{"Veri Girişi|/konu/kulucka.htm", "File_New|/giris.htm#yeni",
                                                "ısı|/konu/olcu.htm", "RKEComServer_FARM|/konu/olcu.htm",
                                                "Rapor Editörü|/konu/olcu.htm", "İnkübatör|/konu/kulucka.htm"}));
}

TEST(HelpBook, KeywordsOpenTheirPages) {
    HelpBook book;
    ASSERT_TRUE(book.open(kMini));
    const struct {
        const char* keyword;
        const char* page;
    } cases[] = {
        {"HelpContents", "/giris.htm"},        // the first page of the contents
        {"HelpIndex", "/giris.htm"},           //
        {"Veri Girişi", "/konu/kulucka.htm"},  // an index keyword
        {"File_New", "/giris.htm#yeni"},       // with its anchor
        {"ISI", "/konu/olcu.htm"},             // Turkish folding: I is the capital of ı
        {"inkübatör", "/konu/kulucka.htm"},    // and İ of i
        {"Ölçüler", "/konu/olcu.htm"},         // a page title (of a Windows-1254 page)
        {"Konular", ""},                       // a heading without a page
        {"Yok Böyle Bir Konu", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(book.topicFor(QString::fromUtf8(c.keyword)), QString::fromUtf8(c.page)) << c.keyword;
}

TEST(HelpBook, SearchFoldsTurkishCaseAndSkipsMarkup) {
    HelpBook book;
    ASSERT_TRUE(book.open(kMini));
    const struct {
        const char* query;
        QStringList pages;
    } cases[] = {
        {"inkübatör", {"/konu/kulucka.htm"}},                // written İNKÜBATÖR
        {"çıkım", {"/konu/olcu.htm", "/konu/kulucka.htm"}},  // ÇIKIM in the Windows-1254 page (twice with its title)
        {"erken ölüm", {"/konu/kulucka.htm"}},               // every word must occur
        {"erken ısı", {}},
        {"betikmetni", {}},  // inside <script>
        {"stylesheet", {}},  // inside a tag
        {"  ", {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const SearchHit& h : book.search(QString::fromUtf8(c.query))) got << h.path;
        got.sort();
        QStringList want = c.pages;
        want.sort();
        EXPECT_EQ(got, want) << c.query;
    }
    EXPECT_EQ(book.pageTitle(QStringLiteral("/konu/kulucka.htm")), QStringLiteral("Kuluçka & Çıkım"));
}

TEST(HelpText, CharsetsAndEntities) {
    EXPECT_EQ(decodeHtml("<meta charset=\"windows-1254\">\xfe\xf0\xdd"),
              QStringLiteral("<meta charset=\"windows-1254\">şğİ"));
    EXPECT_EQ(decodeHtml("<meta charset=utf-8>\xc5\x9f"), QStringLiteral("<meta charset=utf-8>ş"));
    EXPECT_EQ(decodeText("\xfe"), QStringLiteral("ş"));      // not UTF-8: Windows-1254
    EXPECT_EQ(decodeText("\xc5\x9f"), QStringLiteral("ş"));  // UTF-8
    EXPECT_EQ(decodeEntities(QStringLiteral("a&amp;b &#305;&#x131; &lt;&gt; &bogus; &#99999999; &")),
              QStringLiteral("a&b ıı <> &bogus; &#99999999; &"));
    EXPECT_EQ(htmlToPlainText(QStringLiteral("<p>Bir<br>iki<!-- gizli --> <style>p{}</style>üç</p>")),
              QStringLiteral("Bir iki üç"));
    EXPECT_EQ(htmlTitle(QStringLiteral("<TITLE> Ölçü &amp; Oran </TITLE>")), QStringLiteral("Ölçü & Oran"));
}

TEST(Sitemap, MalformedInputIsReadAsFarAsItGoes) {
    // Deep nesting is laid at the deepest level; unclosed tags and stray closers do no harm.
    QString deep;
    for (int i = 0; i < 100000; ++i) deep += QStringLiteral("<ul>");
    deep += QStringLiteral(
        "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Derin\"><param name=Local "
        "value=d.htm></object>");
    const Sitemap map = parseSitemap(deep);
    ASSERT_EQ(map.entries.size(), 1u);
    EXPECT_EQ(map.entries[0].level, Sitemap::kMaxLevel);
    EXPECT_EQ(map.entries[0].local, QStringLiteral("/d.htm"));

    const QString odd = QStringLiteral(
        "</ul></ul><object type='text/sitemap'><param value='Ters' name='Name'><param name=\"Local\" "
        "value=\"../../x.htm\">"
        "</object><object type=\"text/site properties\"><param name=\"Name\" value=\"Ayar\"></object>"
        "<object type=\"text/sitemap\"><param name=\"Name\" value=\"Yarım");
    EXPECT_EQ(names(parseSitemap(odd)), QStringList{"Ters|/x.htm"});
}
