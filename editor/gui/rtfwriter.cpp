#include "editor/gui/rtfwriter.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <cmath>

#include "xbase/cp1254.h"

namespace brodex::editor {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The effective character properties of a run: its own format over the
// document's default font.
struct RunFormat {
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor colour;  // invalid: automatic
};

// Tries the first entry of the FontFamilies list, then the single FontFamily property. An empty
// result makes runFormat fall back to the default font's family.
QString firstFamily(const QTextCharFormat& fmt) {
    const QVariant families = fmt.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty()) return list.first();
    }
    if (fmt.hasProperty(QTextFormat::FontFamily)) {
        const QString f = fmt.stringProperty(QTextFormat::FontFamily);
        if (!f.isEmpty()) return f;
    }
    return {};
}

RunFormat runFormat(const QTextCharFormat& fmt, const QFont& base, double dpi) {
    RunFormat r;
    r.family = firstFamily(fmt);
    if (r.family.isEmpty()) r.family = base.family();

    double points = base.pointSizeF();
    if (points <= 0 && base.pixelSize() > 0) points = base.pixelSize() * 72.0 / dpi;
    if (fmt.hasProperty(QTextFormat::FontPointSize))
        points = fmt.doubleProperty(QTextFormat::FontPointSize);
    else if (fmt.hasProperty(QTextFormat::FontPixelSize))
        points = fmt.intProperty(QTextFormat::FontPixelSize) * 72.0 / dpi;
    // The negated test also catches NaN, so a zero, negative or undefined size becomes 12 pt.
    if (!(points > 0)) points = 12;
    // \fs counts half points: 12 pt gives 24 and 10.5 pt gives 21. Sizes above 1638 pt are
    // clamped, so the largest value is 3276.
    r.halfPoints = int(std::lround(std::min(points, 1638.0) * 2));

    r.bold = fmt.hasProperty(QTextFormat::FontWeight) ? fmt.fontWeight() >= QFont::DemiBold : base.bold();
    r.italic = fmt.hasProperty(QTextFormat::FontItalic) ? fmt.fontItalic() : base.italic();
    r.underline = (fmt.hasProperty(QTextFormat::FontUnderline) || fmt.hasProperty(QTextFormat::TextUnderlineStyle))
                      ? fmt.fontUnderline()
                      : base.underline();
    r.strike = fmt.hasProperty(QTextFormat::FontStrikeOut) ? fmt.fontStrikeOut() : base.strikeOut();
    // A foreground with no brush style leaves colour invalid, so no \cf is written and the run
    // stays automatic.
    if (fmt.hasProperty(QTextFormat::ForegroundBrush) && fmt.foreground().style() != Qt::NoBrush)
        r.colour = fmt.foreground().color();
    return r;
}

// Rounds to whole twips: 20 px at 96 dpi is 300 twips. Anything under half a twip becomes 0.
int twips(double pixels, double dpi) { return int(std::lround(pixels * kTwipsPerInch / dpi)); }

// Control-word spelling of a font name: a name is text up to ';'.
QByteArray escapedText(const QString& text);

class Output {
public:
    QByteArray bytes;

    void raw(const char* s) { bytes += s; }
    void word(const char* w) {
        bytes += '\\';
        bytes += w;
    }
    void word(const char* w, int n) {
        bytes += '\\';
        bytes += w;
        bytes += QByteArray::number(n);
    }
};

// Escapes text one character at a time. RTF's own specials get a backslash, and tab and the
// special separators and spaces get control symbols. Other controls below 0x20 and U+FFFC are
// dropped, and ASCII goes out as is.
void appendEscaped(QByteArray& out, const QString& text) {
    int lineLength = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        const qsizetype before = out.size();
        switch (u) {
            case u'\\':
                out += "\\\\";
                break;
            case u'{':
                out += "\\{";
                break;
            case u'}':
                out += "\\}";
                break;
            case u'\t':
                out += "\\tab ";
                break;
            case 0x2028:
                out += "\\line ";
                break;
            case 0x00A0:
                out += "\\~";
                break;
            case 0x00AD:
                out += "\\-";
                break;
            case 0x2011:
                out += "\\_";
                break;
            case 0xFFFC:
                break;  // object replacement: pictures are not written
            default:
                if (u < 0x20) break;
                if (u < 0x80) {
                    out += char(u);
                    break;
                }
                unsigned char byte = 0;
                if (!ch.isSurrogate() && xbase::cp1254::fromUnicode(char32_t(u), byte)) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\'";
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                } else {
                    // \uN takes a signed 16-bit number; letters beyond the BMP
                    // go out as their two surrogates, each with its fallback.
                    out += "\\u";
                    // The cast wraps values from 0x8000 up to negative numbers. U+20AC gives 8364,
                    // while the surrogate 0xD83D gives 55357 - 65536 = -10179.
                    out += QByteArray::number(int(qint16(u)));
                    out += '?';
                }
        }
        lineLength += int(out.size() - before);
        // A break only goes after a space once more than 200 bytes have been added, so a long run
        // without spaces stays on one line.
        if (lineLength > 200 && u == u' ') {  // keep lines short; readers ignore line ends
            out += "\r\n";
            lineLength = 0;
        }
    }
}

QByteArray escapedText(const QString& text) {
    QByteArray out;
    appendEscaped(out, text);
    return out;
}

class Tables {
public:
    int font(const QString& family) {
        int i = m_fonts.indexOf(family);
        if (i < 0) {
            m_fonts.append(family);
            i = int(m_fonts.size() - 1);
        }
        return i;
    }
    // Colours compare by RGB alone, with alpha masked off. The first valid colour asked for gets
    // 1, the entry after the leading automatic one. An invalid colour returns 0, and
    // appendCharFormat then writes no \cf.
    int colour(const QColor& c) {
        if (!c.isValid()) return 0;
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        int i = m_colours.indexOf(rgb);
        if (i < 0) {
            m_colours.append(rgb);
            i = int(m_colours.size() - 1);
        }
        return i + 1;  // entry 0 is the automatic colour
    }
    const QStringList& fonts() const { return m_fonts; }
    const QList<QRgb>& colours() const { return m_colours; }

private:
    QStringList m_fonts;
    QList<QRgb> m_colours;
};

// Follows \plain, which resets character formatting, so only on-switches are written. Font and
// size always go out.
void appendCharFormat(Output& o, const RunFormat& r, Tables& t) {
    o.word("f", t.font(r.family));
    o.word("fs", r.halfPoints);
    if (r.bold) o.word("b");
    if (r.italic) o.word("i");
    if (r.underline) o.word("ul");
    if (r.strike) o.word("strike");
    if (const int c = t.colour(r.colour)) o.word("cf", c);
}

void appendParagraphFormat(Output& o, const QTextBlockFormat& bf, double dpi) {
    const Qt::Alignment a = bf.alignment();
    // Centre is tested before justify and right, so a value holding several of these bits writes
    // the first match. Left or no alignment writes \ql.
    if (a & Qt::AlignHCenter)
        o.word("qc");
    else if (a & Qt::AlignJustify)
        o.word("qj");
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        o.word("qr");
    else
        o.word("ql");
    // A value that rounds to zero twips is left out, since \pard has already reset it.
    if (const int v = twips(bf.leftMargin(), dpi)) o.word("li", v);
    if (const int v = twips(bf.rightMargin(), dpi)) o.word("ri", v);
    if (const int v = twips(bf.textIndent(), dpi)) o.word("fi", v);
    if (const int v = twips(bf.topMargin(), dpi)) o.word("sb", v);
    if (const int v = twips(bf.bottomMargin(), dpi)) o.word("sa", v);
}

// Whether the family resolves to a fixed-pitch font chooses \fmodern\fprq1 over \fswiss\fprq2 in
// the font table.
bool isFixedPitch(const QString& family) {
    QFont f(family);
    f.setStyleHint(QFont::AnyStyle);
    return QFontInfo(f).fixedPitch();
}

}  // namespace

QByteArray RtfWriter::write(const QTextDocument& doc) const {
    const QFont base = doc.defaultFont();
    Tables tables;
    // Registering the default family first makes it index 0, which \deff0 names.
    tables.font(base.family());  // \f0, the default font

    // The body first: it fills the font and colour tables.
    Output body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        body.word("pard");
        appendParagraphFormat(body, block.blockFormat(), m_dpi);
        body.word("plain");
        appendCharFormat(body, runFormat(block.charFormat(), base, m_dpi), tables);
        body.raw(" ");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QByteArray text = escapedText(fragment.text());
            // A fragment whose text escapes to nothing, such as a lone object replacement
            // character, writes no empty group.
            if (text.isEmpty()) continue;
            body.raw("{");
            body.word("plain");
            appendCharFormat(body, runFormat(fragment.charFormat(), base, m_dpi), tables);
            body.raw(" ");
            body.bytes += text;
            body.raw("}");
        }
        body.word("par");
        body.raw("\r\n");
    }

    Output o;
    o.raw("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055\r\n{\\fonttbl");
    for (int i = 0; i < tables.fonts().size(); ++i) {
        const QString& family = tables.fonts().at(i);
        o.raw("{");
        o.word("f", i);
        o.raw(isFixedPitch(family) ? "\\fmodern\\fprq1" : "\\fswiss\\fprq2");
        o.raw("\\fcharset162 ");
        o.bytes += escapedText(family);
        o.raw(";}");
    }
    // The bare ';' right after \colortbl is the automatic entry 0 that Tables::colour counts
    // around.
    o.raw("}\r\n{\\colortbl;");
    for (QRgb rgb : tables.colours()) {
        o.word("red", qRed(rgb));
        o.word("green", qGreen(rgb));
        o.word("blue", qBlue(rgb));
        o.raw(";");
    }
    o.raw("}\r\n\\viewkind4\\uc1\r\n");
    o.bytes += body.bytes;
    o.raw("}\r\n");
    return o.bytes;
}

}  // namespace brodex::editor
