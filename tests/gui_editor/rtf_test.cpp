// Rich text: our writer and reader against each other and against files
// written and read by a word processor (LibreOffice, recorded once as
// fixtures under tests/fixtures/rtf; see regenerate.sh there).

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "editor/gui/myfont.h"
#include "editor/gui/rtfreader.h"
#include "editor/gui/rtfwriter.h"
#include "support.h"

namespace brodex::editor::test {

namespace {

// BRODEX_SOURCE_DIR is joined to this literal at compile time, and the path ends in a slash so
// fixture() can append a bare file name.
const QString kRtfFixtures = QStringLiteral(BRODEX_SOURCE_DIR "/tests/fixtures/rtf/");

// Centre is checked first, then justify, then right, each by its bit, so a block with none of
// those bits reads as "left".
QString alignmentName(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return QStringLiteral("centre");
    if (a & Qt::AlignJustify) return QStringLiteral("justify");
    if (a & Qt::AlignRight) return QStringLiteral("right");
    return QStringLiteral("left");
}

// The document as lines: one per paragraph (alignment, indents in pixels)
// and one per run of equally formatted text (effective font and colour).
QStringList describe(const QTextDocument& doc) {
    // Fonts are resolved against the document's default font, so a run that sets nothing reports
    // the default family and size; for that reason every document compared here is given
    // CREATEFONT(12, 12) before it is filled.
    QStringList out;
    const QFont base = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Margins and indent are rounded to whole pixels, so a value read back from twips compares
        // equal to one set in pixels, e.g. 96 px written as \li1440 reads back as 96.
        out.append(QStringLiteral("¶ %1 li=%2 ri=%3 fi=%4")
                       .arg(alignmentName(bf.alignment()))
                       .arg(qRound(bf.leftMargin()))
                       .arg(qRound(bf.rightMargin()))
                       .arg(qRound(bf.textIndent())));
        QString lastFormat, text;
        // Adjacent fragments with identical descriptions are joined into one line, and an empty
        // buffer prints nothing, so Qt splitting a run into fragments differently does not change
        // the description; bold "Kalın" then a plain " " gives two lines, two plain fragments in a
        // row give one.
        auto flush = [&] {
            if (!text.isEmpty()) out.append(QStringLiteral("  «%1» %2").arg(text, lastFormat));
            text.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QFont font = f.font().resolve(base);
            // A colour is named only when a foreground brush is set and is not NoBrush; otherwise
            // it is "auto", so the default colour and an explicitly empty brush describe alike.
            const QString colour = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                                       ? f.foreground().color().name()
                                       : QStringLiteral("auto");
            // The family is the first entry of families(), or family() when that list is empty;
            // each of the b, i, u and s flags carries its own leading space, so a plain run reads
            // "Arial 11 auto" and a bold one "Arial 11 b auto".
            const QString format = QStringLiteral("%1 %2%3%4%5%6 %7")
                                       .arg(font.families().value(0, font.family()))
                                       .arg(font.pointSizeF())
                                       .arg(font.bold() ? QStringLiteral(" b") : QString())
                                       .arg(font.italic() ? QStringLiteral(" i") : QString())
                                       .arg(font.underline() ? QStringLiteral(" u") : QString())
                                       .arg(font.strikeOut() ? QStringLiteral(" s") : QString())
                                       .arg(colour);
            // A change of format flushes the text gathered so far before this fragment is added;
            // the flush after the loop emits the block's last run.
            if (format != lastFormat) flush();
            lastFormat = format;
            text += it.fragment().text();
        }
        flush();
    }
    return out;
}

// Converts UTF-8 literals, so expected lines can hold Turkish letters as written.
QStringList lines(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list) out.append(QString::fromUtf8(s));
    return out;
}

// A report-like document with every kind of formatting the writer keeps.
void buildSample(QTextDocument& doc) {
    // Runs that set no font take this default in describe(), and the documents read back are given
    // the same one.
    doc.setDefaultFont(CREATEFONT(12, 12));
    QTextCursor c(&doc);
    // Sets the format of the cursor's current block; insertBlock() carries the current block
    // format on, so paragraphs that do not call this keep the alignment set above, as the second
    // left paragraph and the empty one near the end do.
    auto paragraph = [&c](Qt::Alignment a, qreal li = 0, qreal ri = 0, qreal fi = 0) {
        QTextBlockFormat bf;
        bf.setAlignment(a);
        bf.setLeftMargin(li);
        bf.setRightMargin(ri);
        bf.setTextIndent(fi);
        c.setBlockFormat(bf);
    };
    // Each run starts from an empty char format that setUp fills, so no property carries over from
    // one run to the next.
    auto run = [&c](const QString& text, auto&& setUp) {
        QTextCharFormat f;
        setUp(f);
        c.insertText(text, f);
    };
    auto plain = [](QTextCharFormat&) {};

    paragraph(Qt::AlignHCenter);
    run(QStringLiteral("ORNEK2004.GVD DOSAYASI TÜM DEĞERLENDİRME RAPORU"),
        [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    c.insertBlock();
    paragraph(Qt::AlignLeft);
    run(QStringLiteral("       Ç.Tarihi   Döllülük Çıkış Gücü  Kabukaltı"), plain);
    c.insertBlock();
    run(QStringLiteral("Kalın"), [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    run(QStringLiteral(" "), plain);
    run(QStringLiteral("İtalik"), [](QTextCharFormat& f) { f.setFontItalic(true); });
    run(QStringLiteral(" "), plain);
    run(QStringLiteral("Altı çizili"), [](QTextCharFormat& f) { f.setFontUnderline(true); });
    run(QStringLiteral(" "), plain);
    run(QStringLiteral("Üstü çizili"), [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    run(QStringLiteral(" "), plain);
    run(QStringLiteral("Kırmızı"), [](QTextCharFormat& f) { f.setForeground(QColor(192, 0, 0)); });
    run(QStringLiteral(" "), plain);
    run(QStringLiteral("Arial 14 mavi"), [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(14);
        f.setForeground(QColor(0, 0, 255));
    });
    c.insertBlock();
    // Indents in pixels: 96, 288 and 48 px are 1440, 4320 and 720 twips at 15 twips per pixel, the
    // values the code-page test looks for in the output.
    paragraph(Qt::AlignJustify, 96, 288, 48);
    run(QStringLiteral("Girintili paragraf: ılık şimşek, ĞÜŞİÖÇ ğüşiöç."), plain);
    c.insertBlock();
    paragraph(Qt::AlignRight);
    run(QStringLiteral("Sağa: € α 😀 {ayraç} \\ters"), plain);
    c.insertBlock();
    paragraph(Qt::AlignLeft);
    // QChar::LineSeparator is a break inside the paragraph, written as \line, as the tab is
    // written as \tab.
    run(QStringLiteral("Sekme\tve satır") + QChar::LineSeparator + QStringLiteral("sonu"), plain);
    c.insertBlock();
    // Two insertBlock calls in a row leave one empty paragraph before the last line.
    c.insertBlock();
    run(QStringLiteral("Son satır."), plain);
}

// readBytes gives an empty array when the fixture cannot be opened, so a missing fixture shows up
// as a failed comparison, not a crash.
QByteArray fixture(const QString& name) { return readBytes(kRtfFixtures + name); }

// One std::string per description, so a failing EXPECT_EQ prints the whole document as one
// readable difference.
std::string str(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

}  // namespace

// The sample is written, read into a fresh document with the same default font and compared by
// plain text and by describe(); the last check requires a second write to give exactly the first
// bytes.
TEST(Rtf, OurWriterAndReaderKeepTextAndFormatting) {
    QTextDocument doc;
    buildSample(doc);
    const QByteArray rtf = RtfWriter().write(doc);

    QTextDocument back;
    back.setDefaultFont(CREATEFONT(12, 12));
    ASSERT_TRUE(RtfReader().read(rtf, &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(str(describe(back)), str(describe(doc)));

    // Written again, the same bytes.
    EXPECT_EQ(RtfWriter().write(back), rtf);
}

// Checks the header with code page 1254, font tables with \fcharset162, a colour table whose first
// entry is empty followed by the sample's red and blue, indents in twips, seven-bit bytes
// throughout and a closing brace with CRLF at the end.
TEST(Rtf, WrittenRtfIsSevenBitWithTheTurkishCodePage) {
    QTextDocument doc;
    buildSample(doc);
    const QByteArray rtf = RtfWriter().write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254\\deff0"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset162 Courier New;}"));
    EXPECT_TRUE(rtf.contains("\\fswiss\\fprq2\\fcharset162 Arial;"));
    EXPECT_TRUE(rtf.contains("{\\colortbl;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}"));
    EXPECT_TRUE(rtf.contains("\\'fdl\\'fdk \\'feim\\'feek"));        // "ılık şimşek"
    EXPECT_TRUE(rtf.contains("\\'80 \\u945? \\u-10179?\\u-8704?"));  // € α 😀
    EXPECT_TRUE(rtf.contains("\\{ayra\\'e7\\} \\\\ters"));
    EXPECT_TRUE(rtf.contains("\\tab ") && rtf.contains("\\line "));
    EXPECT_TRUE(rtf.contains("\\qj\\li1440\\ri4320\\fi720"));
    // One EXPECT per byte, so any non-ASCII byte anywhere fails.
    for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

// Guards the recorded fixture: when the writer's bytes differ, the new output is saved in the
// build folder and the test stops before comparing against LibreOffice's readings of the old file.
TEST(Rtf, OurWriterStillWritesTheSampleLibreOfficeWasCheckedWith) {
    QTextDocument doc;
    buildSample(doc);
    const QByteArray rtf = RtfWriter().write(doc);
    const QByteArray recorded = fixture(QStringLiteral("brodex_sample.rtf"));
    if (rtf != recorded) {
        writeBytes(QStringLiteral(BRODEX_BINARY_DIR "/brodex_sample.actual.rtf"), rtf);
        FAIL() << "the writer's output changed; check the new output with LibreOffice (regenerate.sh) "
                  "and record it: "
               << BRODEX_BINARY_DIR "/brodex_sample.actual.rtf";
    }

    // LibreOffice read it with the same text ...
    QString loText = QString::fromUtf8(fixture(QStringLiteral("brodex_sample.lo.txt")));
    // LibreOffice's text export carries a byte-order mark and CRLF line ends and ends in a
    // newline, hence the stripping here and the newline added to ours.
    loText.remove(QChar(0xFEFF)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString ours = doc.toPlainText() + QLatin1Char('\n');
    EXPECT_EQ(loText, ours);

    // ... and the same formatting: its own RTF of our file reads back the same.
    QTextDocument lo;
    lo.setDefaultFont(CREATEFONT(12, 12));
    // LibreOffice's own RTF export of our file goes through our reader, so one comparison covers
    // both LibreOffice keeping the formatting and our reader understanding its output.
    ASSERT_TRUE(RtfReader().read(fixture(QStringLiteral("brodex_sample.lo.rtf")), &lo));
    EXPECT_EQ(str(describe(lo)), str(describe(doc)));
}

// A document written by LibreOffice itself; the default font set first never shows, since every
// run in the expected lines names its own family and size.
TEST(Rtf, AWordProcessorDocumentReadsWithItsTextAndFormatting) {
    QTextDocument doc;
    doc.setDefaultFont(CREATEFONT(12, 12));
    ASSERT_TRUE(RtfReader().read(fixture(QStringLiteral("writer_sample.lo.rtf")), &doc));
    // LibreOffice's paragraphs carry 7 points of space below (\sa140).
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) EXPECT_NEAR(b.blockFormat().bottomMargin(), 9.33, 0.01);
    // li=96 and ri=192 px correspond to 1440 and 2880 twips at 15 twips per pixel.
    EXPECT_EQ(str(describe(doc)),
              str(lines({
                  "¶ centre li=0 ri=0 fi=0",  "  «Kuluçka Raporu Özeti» Arial 16 b auto",
                  "¶ left li=0 ri=0 fi=0",    "  «Çıkış Gücü ve Döllülük: 93.3 84.0» Courier New 9 auto",
                  "¶ left li=0 ri=0 fi=0",    "  «Kalın» Arial 11 b auto",
                  "  « » Arial 11 auto",      "  «İtalik» Arial 11 i auto",
                  "  « » Arial 11 auto",      "  «Altı çizili» Arial 11 u auto",
                  "  « » Arial 11 auto",      "  «Üstü çizili» Arial 11 s auto",
                  "  « » Arial 11 auto",      "  «Kırmızı» Arial 11 #c00000",
                  "  « » Arial 11 auto",      "  «Mavi ğüşiöç ĞÜŞİÖÇ» Arial 11 #0000ff",
                  "¶ right li=0 ri=0 fi=0",   "  «Sağa dayalı satır» Arial 11 auto",
                  "¶ left li=96 ri=192 fi=0", "  «Girintili paragraf: ılık şimşek» Arial 11 auto",
                  "¶ justify li=0 ri=0 fi=0", "  «İki yana yaslı € “tırnak”» Arial 11 auto",
              })));

    // Through our writer and reader again: nothing lost.
    QTextDocument again;
    again.setDefaultFont(CREATEFONT(12, 12));
    ASSERT_TRUE(RtfReader().read(RtfWriter().write(doc), &again));
    EXPECT_EQ(str(describe(again)), str(describe(doc)));
}

// Each case pairs raw RTF with the text it must read as; the result is then written by our writer
// and read again, and must give the same raw text whatever code page the input used.
TEST(Rtf, ReaderCases) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        // code pages
        {"{\\rtf1\\ansi\\ansicpg1254 \\'de\\'fe\\'d0\\'f0\\'dd\\'fd}", "ŞşĞğİı"},
        {"{\\rtf1\\ansi\\ansicpg1252 \\'de\\'fe\\'80}", "Þþ€"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0 \\'fe}", "ş"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset162 Tahoma;}}\\f1 \\'fe\\f0 \\'fe}", "şþ"},
        // Central European, Cyrillic and Greek, by document, by font charset and by font code page
        {"{\\rtf1\\ansi\\ansicpg1250 \\'8a\\'9a\\'e8\\'f8\\'b3}", "Šščřł"},
        {"{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\f0 \\'b9\\'ea\\'9c}", "ąęś"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0}", "да"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}{\\f1 Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f1 "
         "\\'fe}",
         "Приветş"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 Arial Greek;}}\\f0 \\'c1\\'e8\\'de\\'ed\\'e1}", "Αθήνα"},
        {"{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2\\'e3}", "αβγ"},
        {"{\\rtf1{\\fonttbl{\\f0\\cpg1251 X;}}\\f0 \\'c0}", "А"},
        // code pages the reader does not know: a visible mark, \\u still read
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset177 David;}}\\f0 \\'e0b\\u1488?}", "\uFFFDbא"},
        {"{\\rtf1\\ansi\\ansicpg932 a\\'82\\'a0}", "a\uFFFD\uFFFD"},
        {"{\\rtf1\\ansi\\ansicpg1253 \\'d2}", "\uFFFD"},
        // Unicode with its fallback skipped
        {"{\\rtf1 \\u351\\'3fa}", "şa"},
        {"{\\rtf1 \\u351?a}", "şa"},
        {"{\\rtf1\\uc2 \\u351\\'3f\\'3fa}", "şa"},
        {"{\\rtf1\\uc0 \\u351 a}", "şa"},
        {"{\\rtf1 {\\uc3 \\u351 xyz}\\u351 ba}", "şşa"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        {"{\\rtf1 \\u8364\\'80 \\u-257?}", "€ \xEF\xBB\xBF"},
        {"{\\rtf1 a\\u30?b\\u9?c\\u13?\\u-4?\\u65532?d\\u8233?e}", "ab\tcd\ne"},
        // skipped destinations, fields, hidden text, binary data
        {"{\\rtf1 a{\\*\\unknown b{c}d}e}", "ae"},
        {"{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}c}", "abc"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt ba\\u287\\'3flant\\u305\\'3f}}}", "bağlantı"},
        {"{\\rtf1 a{\\v gizli}b\\v c\\v0 d}", "abd"},
        {"{\\rtf1 a\\bin4 }{}{b}", "ab"},
        {"{\\rtf1 {\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header h}metin}", "metin"},
        // special characters and escapes
        {"{\\rtf1 a\\tab b\\~c\\emdash d\\endash e\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "a\tb\u00a0c\u2014d\u2013e\u2022\u2018\u2019\u201c\u201d"},
        {"{\\rtf1 \\{x\\}\\\\ \\-y\\_z}", "{x}\\ \u00ady\u2011z"},
        {"{\\rtf1 sat\r\nir b\nol}", "satir bol"},
        // paragraphs: \par ends one, a last \par adds no empty one
        {"{\\rtf1 a\\par b\\par}", "a\nb"},
        {"{\\rtf1 a\\par\\par b}", "a\n\nb"},
        {"{\\rtf1 a\\par b\\par\\par}", "a\nb\n"},
        {"{\\rtf1 a\\line b\\\nc}", "a\u2028b\nc"},
        {"{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\t\nc"},
        // page, section and column breaks end a paragraph, once
        {"{\\rtf1 a\\page b\\sect c\\column d}", "a\nb\nc\nd"},
        {"{\\rtf1 a\\par\\page b\\par\\sect\\sectd c\\par}", "a\nb\nc"},
        {"{\\rtf1 a{\\b\\page}b}", "a\nb"},
        // tracked deletions are gone, insertions stay
        {"{\\rtf1 eski {\\deleted\\revauthdel1 silinen }{\\revised yeni}\\deleted x\\deleted0 y}", "eski yeniy"},
        {"{\\rtf1 \\par}", ""},
        {"{\\rtf1 }", ""},
    };
    // toRawText keeps U+00A0, U+2028 and U+2029 as they are, where toPlainText turns them into a
    // space and newlines; only the paragraph separator is mapped to \n so expected strings stay
    // readable.
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader().read(QByteArray(c.rtf), &doc)) << c.rtf;
        EXPECT_EQ(doc.toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), QString::fromUtf8(c.text))
            << c.rtf;
        // Saved again by the editor, whatever the code page it came in, and read back.
        QTextDocument again;
        ASSERT_TRUE(RtfReader().read(RtfWriter().write(doc), &again)) << c.rtf;
        EXPECT_EQ(again.toRawText(), doc.toRawText()) << c.rtf;
    }
}

// \deff1 makes Courier New the default, so runs without \f use it; \fs28 is 28 half-points, 14 pt;
// \li720, \ri1440 and \fi-360 twips become 48, 96 and -24 px.
TEST(Rtf, ReaderFormattingCases) {
    QTextDocument doc;
    doc.setDefaultFont(CREATEFONT(12, 12));
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}{\\f2\\fnil{\\*\\panose 0}"
        "T\\u305?mes{\\*\\falt Times};}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
        "\\pard\\qc\\li720\\ri1440\\fi-360 {\\b\\i\\ul\\strike\\cf1\\f0\\fs28 a}{\\uldb b}{\\ul\\ulnone c}"
        "{\\cf2\\f2 d}{\\cf9 e}{\\fs0 f}\\par"
        "{\\pard\\qr g\\par}"
        "h\\plain i\\par}";
    ASSERT_TRUE(RtfReader().read(rtf, &doc));
    EXPECT_EQ(str(describe(doc)), str(lines({
                                      "¶ centre li=48 ri=96 fi=-24",
                                      "  «a» Arial 14 b i u s #ff0000",
                                      "  «b» Courier New 12 u auto",
                                      "  «c» Courier New 12 auto",
                                      "  «d» Tımes 12 #008000",
                                      "  «ef» Courier New 12 auto",
                                      "¶ right li=0 ri=0 fi=0",
                                      "  «g» Courier New 12 auto",
                                      "¶ centre li=48 ri=96 fi=-24",
                                      "  «hi» Courier New 12 auto",
                                  })));
}

// Inputs of extreme size: 100000 nested groups, left open and then closed, a 100000-letter control
// word, and a colour table of 200000 empty entries referenced near its end; each must read with a
// true result and, where text is given, exactly that text.
TEST(Rtf, MalformedInputNeverCrashes) {
    QByteArray deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i) deep += "{\\b ";
    deep += "derin";
    QByteArray closed = deep;
    for (int i = 0; i < 100000; ++i) closed += '}';
    closed += "}";
    QByteArray longWord = "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}";
    QByteArray manyColours = "{\\rtf1{\\colortbl" + QByteArray(200000, ';') + "}\\cf199999 renk}";

    const struct {
        QByteArray rtf;
        const char* text;  // nullptr: anything
    } cases[] = {
        {"{\\rtf1 abc", "abc"},   // truncated
        {"{\\rtf1 a}b}c}", "a"},  // text after the end
        {"{\\rtf1 a}}}}", "a"},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a\\'", "a"},
        {"{\\rtf1 a\\'z9b}", "az9b"},
        {"{\\rtf1 a\\'4", "a4"},
        {"{\\rtf1 \\fs99999999999999999999 a\\li-99999999999 b}", "ab"},
        {"{\\rtf1 a\\bin999999999 b}", "a"},
        {"{\\rtf1 a\\bin-5 b}", "ab"},
        {"{\\rtf1 \\uc999999 \\u351 abc}", "ş"},
        {"{\\rtf1 \\u99999999999 a}", nullptr},
        {"{\\rtf1 \\u-99999999 a}", nullptr},
        {QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        {"{\\rtf1{\\fonttbl{\\f0 A}{\\f-1;}{\\f99999999999 B;}}\\f-1 x}", "x"},
        {"{\\rtf1{\\fonttbl\\f0\\u351", ""},
        {"{\\rtf1\\*\\*\\* a}", " a"},
        {deep, "derin"},
        {closed, "derin"},
        {longWord, "x"},
        {manyColours, "renk"},
    };
    // A null expected text accepts whatever is decoded; only the true result counts. Failure
    // messages show the first 60 bytes, since some inputs run to hundreds of kilobytes.
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(RtfReader().read(c.rtf, &doc)) << c.rtf.left(60).toStdString();
        if (c.text) {
            EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.rtf.left(60).toStdString();
        }
    }

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // Input that is not RTF gives false and still leaves the target document empty.
    EXPECT_FALSE(RtfReader().read("not rtf at all", &doc));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(RtfReader().read("", &doc));
    // Spaces and a line break before the opening group are accepted.
    EXPECT_TRUE(RtfReader().read("  \r\n{\\rtf1 x}", &doc));
}

// The LibreOffice fixture is saved under an upper-case .RTF extension and opened through the
// editor: six blocks, one per paragraph in its description, and the window starts unchanged.
TEST_F(EditorTest, AnRtfDocumentOpensInTheEditorWithItsFormatting) {
    const QString path = dataPath(QStringLiteral("belge.RTF"));
    writeBytes(path, fixture(QStringLiteral("writer_sample.lo.rtf")));
    mode->SREDITOR();
    ASSERT_TRUE(mode->RE_NEWEDITWINDOW(path));
    PADWIN* w = editor(1);
    const QTextDocument* doc = w->ODCRICHEDIT()->document();
    EXPECT_EQ(doc->blockCount(), 6);
    EXPECT_TRUE(doc->begin().text().startsWith(QStringLiteral("Kuluçka")));
    EXPECT_FALSE(w->LCHANGE());

    // Not RTF inside: cannot be opened.
    const QString broken = dataPath(QStringLiteral("bozuk.rtf"));
    writeBytes(broken, "bu bir RTF değil");
    EXPECT_FALSE(mode->RE_NEWEDITWINDOW(broken));
    // The error box must appear exactly once, with the file's path in its text.
    EXPECT_EQ(boxCount(QStringLiteral("Dosya Açma Hatası"),
                       broken + QStringLiteral(" dosyası açılamıyor...\n\nDosya RTF biçiminde değil ya da bozuk.")),
              1);
    // The refused file adds no window: the editor list still holds the two from before.
    EXPECT_EQ(mode->editors().size(), 2);
}

}  // namespace brodex::editor::test
