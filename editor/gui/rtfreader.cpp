/*
 * Reads RTF bytes into a QTextDocument, keeping fonts, sizes, bold, italic, underline,
 * strike-through, colours, alignment, margins, indents and spacing. RtfReader::read checks the
 * header and hands the bytes to Parser, whose run loop splits them into groups, control words,
 * symbols, hex escapes and text bytes. Each '{' pushes a copy of the current Group, so state is
 * inherited and restored at '}'. Text gathers in m_run while its character state stays the same
 * and is written by flush; paragraph formats are set when a paragraph ends, and its next block is
 * inserted only when more content follows.
 */
#include "editor/gui/rtfreader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

#include "editor/gui/rtfcodepages.h"

namespace brodex::editor {

namespace {

constexpr int kMaxWordLength = 32;      // longest control word taken as such
// Later digits are consumed but not added: \fs99999999999 reads 9999999999, which the clamp in run
// reduces to 2147483647.
constexpr int kMaxDigits = 10;          // digits of a parameter that count
constexpr int kDefaultHalfPoints = 24;  // RTF's default size: 12 points

// Where the current group's content goes: document text, the font table, the colour table, or
// nowhere.
enum class Dest { Text, FontTable, ColourTable, Skip };

struct CharState {
    int font = -1;  // -1: the default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool deleted = false;  // a tracked deletion: no longer text
    int colour = 0;        // 0: automatic
    // appendUtf16 compares states to decide whether a character extends the current run.
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
};

struct Group {
    CharState chr;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;  // characters to skip after \uN
};

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's
};

// Destinations whose content is not document text.
bool isSkippedDestination(const char* w) {
    static const char* const names[] = {"annotation",   "atnauthor",  "atnid",
                                        "author",       "bkmkend",    "bkmkstart",
                                        "blipuid",      "buptim",     "colorschememapping",
                                        "comment",      "creatim",    "datastore",
                                        "do",           "doccomm",    "falt",
                                        "fchars",       "filetbl",    "fldinst",
                                        "footer",       "footerf",    "footerl",
                                        "footerr",      "footnote",   "generator",
                                        "header",       "headerf",    "headerl",
                                        "headerr",      "info",       "keywords",
                                        "latentstyles", "lchars",     "listoverridetable",
                                        "listtable",    "mmathPr",    "nonshppict",
                                        "object",       "objdata",    "operator",
                                        "panose",       "pgdsctbl",   "pict",
                                        "pn",           "printim",    "private",
                                        "revtbl",       "revtim",     "rsidtbl",
                                        "rxe",          "shp",        "shpinst",
                                        "sp",           "stylesheet", "subject",
                                        "tc",           "template",   "themedata",
                                        "title",        "txe",        "xe",
                                        "xmlnstbl"};
    for (const char* n : names)
        if (std::strcmp(w, n) == 0) return true;
    return false;
}

class Parser {
public:
    // Entry 0 is a base group outside the document; the '{' before \rtf pushes the outer group at
    // index 1.
    Parser(const QByteArray& in, QTextDocument* doc, double dpi) : m_in(in), m_cursor(doc), m_dpi(dpi) {
        m_groups.reserve(32);
        m_groups.append(Group{});
    }

    void run();
    // True when the document's outer group was closed.
    bool complete() const { return m_complete; }

private:
    Group& top() { return m_groups.last(); }

    void openGroup();
    bool closeGroup();  // false at the end of the document
    void controlWord(const char* word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(unsigned char b);
    void appendChar(char32_t c);
    void appendUtf16(char16_t c);
    bool consumeSkip();

    void flush();
    void paragraphEnd();
    void finish();
    QTextCharFormat charFormat(const CharState& s) const;
    QTextBlockFormat blockFormat(const ParaState& p) const;
    int codePage() const;
    double pixels(int twips) const { return twips * m_dpi / 1440.0; }

    // A reference: the bytes must outlive the parser, as the local body in RtfReader::read does.
    const QByteArray& m_in;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    double m_dpi;

    QList<Group> m_groups;
    int m_overflow = 0;  // groups opened beyond kMaxDepth
    bool m_destinationStar = false;
    int m_skip = 0;  // fallback characters still to skip after \uN

    // The document's code page until \ansicpg sets one; fonts without a code page of their own use
    // it.
    int m_docCodePage = 1254;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_currentFont = 0;    // entry being read in the font table
    QByteArray m_fontName;    // its name so far (bytes of the code page)
    QList<QColor> m_colours;  // entry 0 is the automatic colour
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSeen = false;

    // Characters not yet inserted, all in the state m_runState.
    QString m_run;
    CharState m_runState;
    // The paragraph state when the current block last received text, used by finish.
    ParaState m_blockPara;
    bool m_blockHasText = false;
    // A paragraph has ended, but the block for the next one is not inserted yet.
    bool m_pendingBreak = false;
    bool m_complete = false;
};

void Parser::run() {
    const qsizetype n = m_in.size();
    while (m_pos < n) {
        const char c = m_in[m_pos];
        if (c == '{') {
            ++m_pos;
            m_skip = 0;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            m_skip = 0;
            // false means the outer group closed or a '}' came with no group open; either counts
            // as complete, and the remaining bytes are ignored.
            if (!closeGroup()) {
                m_complete = true;
                break;
            }
        } else if (c == '\\') {
            // A backslash as the last byte ends parsing.
            if (m_pos + 1 >= n) break;
            const char next = m_in[m_pos + 1];
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                qsizetype p = m_pos + 1;
                char word[kMaxWordLength + 1];
                int len = 0;
                while (p < n && ((m_in[p] >= 'a' && m_in[p] <= 'z') || (m_in[p] >= 'A' && m_in[p] <= 'Z'))) {
                    if (len < kMaxWordLength) word[len] = m_in[p];
                    ++len;
                    ++p;
                }
                const bool tooLong = len > kMaxWordLength;
                word[std::min(len, kMaxWordLength)] = '\0';
                bool negative = false;
                // A '-' is a sign only when a digit follows it.
                if (p < n && m_in[p] == '-' && p + 1 < n && m_in[p + 1] >= '0' && m_in[p + 1] <= '9') {
                    negative = true;
                    ++p;
                }
                bool hasParam = false;
                long long value = 0;
                int digits = 0;
                while (p < n && m_in[p] >= '0' && m_in[p] <= '9') {
                    if (digits < kMaxDigits) value = value * 10 + (m_in[p] - '0');
                    ++digits;
                    hasParam = true;
                    ++p;
                }
                // One space after a control word is its delimiter, not text.
                if (p < n && m_in[p] == ' ') ++p;
                m_pos = p;
                value = std::clamp(negative ? -value : value, -2147483647LL, 2147483647LL);
                if (std::strcmp(word, "bin") == 0 && !tooLong) {
                    // Binary data: skip it whole, whatever it contains.
                    const qsizetype len64 = hasParam && value > 0 ? qsizetype(value) : 0;
                    m_pos += std::min(len64, n - m_pos);
                    continue;
                }
                if (consumeSkip()) continue;
                if (!tooLong) controlWord(word, hasParam, int(value));
            } else if (next == '\'') {
                m_pos += 2;
                auto hex = [](char h) -> int {
                    if (h >= '0' && h <= '9') return h - '0';
                    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                    return -1;
                };
                // A bad digit leaves the position just after the backslash and quote, so the
                // following bytes are read as plain text: a 'g' then '1' come out as the text
                // "g1".
                const int hi = m_pos < n ? hex(m_in[m_pos]) : -1;
                const int lo = m_pos + 1 < n ? hex(m_in[m_pos + 1]) : -1;
                if (hi < 0 || lo < 0) continue;  // malformed: dropped
                m_pos += 2;
                if (consumeSkip()) continue;
                textByte(static_cast<unsigned char>(hi * 16 + lo));
            } else {
                m_pos += 2;
                if (consumeSkip()) continue;
                controlSymbol(next);
            }
        } else {
            ++m_pos;
            // Raw line breaks are no text in RTF and do not count as fallback characters.
            if (c == '\r' || c == '\n') continue;
            if (consumeSkip()) continue;
            textByte(static_cast<unsigned char>(c));
        }
    }
    finish();
}

bool Parser::consumeSkip() {
    if (m_skip <= 0) return false;
    --m_skip;
    return true;
}

void Parser::openGroup() {
    // Beyond kMaxDepth groups are only counted; their content goes into the deepest group kept,
    // and their '}' pops nothing.
    if (m_groups.size() >= RtfReader::kMaxDepth) {
        ++m_overflow;
        return;
    }
    // A copy of the enclosing group: formatting and destination carry into the new group and come
    // back when it closes.
    m_groups.append(m_groups.last());
}

bool Parser::closeGroup() {
    // A \* with no control word before the '}' does not carry into the next group.
    m_destinationStar = false;
    if (m_overflow > 0) {
        --m_overflow;
        return true;
    }
    if (top().dest == Dest::FontTable && !m_fontName.isEmpty()) {
        // An entry whose name lacked its ';'.
        controlSymbol(';');
    }
    // With only the base group left there is nothing to close.
    if (m_groups.size() <= 1) return false;
    m_groups.removeLast();
    return m_groups.size() > 1;  // the outer group closed: the document ends
}

int Parser::codePage() const {
    const CharState& s = m_groups.last().chr;
    // Font -1 means the \deff font; with no entry, or no code page in it, the document's code page
    // applies.
    const auto it = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
    if (it != m_fonts.constEnd() && it->codePage) return it->codePage;
    return m_docCodePage;
}

void Parser::textByte(unsigned char b) {
    Group& g = top();
    if (g.dest == Dest::Skip) return;
    if (g.dest == Dest::FontTable) {
        // A ';' ends a font entry, the same as an escaped one.
        if (b == ';') {
            controlSymbol(';');
            return;
        }
        m_fontName.append(char(b));
        return;
    }
    if (g.dest == Dest::ColourTable) {
        if (b == ';') {
            // An entry with no \red, \green or \blue, like the leading ';' of a table, becomes an
            // invalid colour, which stands for automatic: "{\colortbl;\red255\green0\blue0;}"
            // gives [automatic, (255,0,0)].
            m_colours.append(m_colourSeen ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colourSeen = false;
        }
        return;
    }
    // Control bytes other than tab are dropped; bytes below 0x80 are taken as they are, and higher
    // ones are decoded by the current font's code page.
    if (b < 0x20 && b != '\t') return;
    if (b < 0x80) {
        appendChar(b);
        return;
    }
    appendChar(rtfcodepages::decode(codePage(), b));
}

void Parser::appendChar(char32_t c) {
    // Characters above U+FFFF go in as a surrogate pair, and both halves join the same run.
    if (c > 0xFFFF) {
        const QChar pair[2] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
        appendUtf16(pair[0].unicode());
        appendUtf16(pair[1].unicode());
        return;
    }
    appendUtf16(char16_t(c));
}

void Parser::appendUtf16(char16_t c) {
    Group& g = top();
    if (g.dest == Dest::FontTable) {
        // A \uN in a font name: keep it as UTF-8 until the name ends.
        m_fontName += '\x01' + QString(QChar(c)).toUtf8() + '\x01';
        return;
    }
    // Skipped and table destinations, hidden text and tracked deletions produce nothing.
    if (g.dest != Dest::Text || g.chr.hidden || g.chr.deleted) return;
    // Control characters and the document's own structure marks are no text.
    if ((c < 0x20 && c != u'\t') || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF) return;
    if (c == 0x2029) {
        paragraphEnd();
        return;
    }
    // A change of character state writes the run so far in its old format; characters with the
    // same state extend the run.
    if (!(g.chr == m_runState) && !m_run.isEmpty()) flush();
    m_runState = g.chr;
    m_run.append(QChar(c));
}

void Parser::flush() {
    if (m_run.isEmpty()) return;
    // The block for the previous paragraph's break is inserted only now that text follows it.
    if (m_pendingBreak) {
        m_cursor.insertBlock();
        m_pendingBreak = false;
    }
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
    // The paragraph state in force at this text is kept for finish, in case the last paragraph has
    // no \par.
    m_blockPara = top().para;
    m_blockHasText = true;
}

// Formats the block being ended with the paragraph and character state in force at the break. Two
// \par in a row: the first formats the current block and sets the pending break; the second
// inserts a block and formats it, leaving an empty paragraph.
void Parser::paragraphEnd() {
    flush();
    // For an empty paragraph after an earlier break the block is inserted here, since flush had no
    // text to insert it.
    if (m_pendingBreak) m_cursor.insertBlock();
    m_cursor.setBlockFormat(blockFormat(top().para));
    m_cursor.setBlockCharFormat(charFormat(top().chr));
    m_pendingBreak = true;
    m_blockHasText = false;
}

void Parser::finish() {
    flush();
    // A last paragraph without its \par keeps the format it was written in.
    if (!m_pendingBreak && m_blockHasText) m_cursor.setBlockFormat(blockFormat(m_blockPara));
}

QTextCharFormat Parser::charFormat(const CharState& s) const {
    QTextCharFormat f;
    const auto it = m_fonts.constFind(s.font < 0 ? m_defaultFont : s.font);
    if (it != m_fonts.constEnd() && !it->name.isEmpty()) f.setFontFamilies(QStringList{it->name});
    // \fs is in half points and is clamped to 2..3276: \fs24 gives 12 points, and \fs1 gives 1
    // point.
    f.setFontPointSize(std::clamp(s.halfPoints, 2, 3276) / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    // Index 0, an index past the table or an automatic entry sets no colour, so the text keeps the
    // control's own.
    if (s.colour > 0 && s.colour < m_colours.size() && m_colours.at(s.colour).isValid())
        f.setForeground(m_colours.at(s.colour));
    return f;
}

QTextBlockFormat Parser::blockFormat(const ParaState& p) const {
    QTextBlockFormat f;
    f.setAlignment(p.align);
    // 1440 twips make an inch: \li720 at 96 dpi is 720 * 96 / 1440 = 48 pixels.
    f.setLeftMargin(pixels(p.left));
    f.setRightMargin(pixels(p.right));
    f.setTextIndent(pixels(p.first));
    f.setTopMargin(pixels(p.before));
    f.setBottomMargin(pixels(p.after));
    return f;
}

void Parser::controlSymbol(char c) {
    Group& g = top();
    switch (c) {
        case '*':
            // The next control word then marks its group as a destination that is skipped whole.
            m_destinationStar = true;
            return;
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are literal characters wherever they fall, including
            // font names.
            textByte(static_cast<unsigned char>(c));
            return;
        case '\r':
        case '\n':
            // A backslash before a line break is a paragraph mark in document text.
            if (g.dest == Dest::Text) paragraphEnd();
            return;
        case '~':
            appendChar(0x00A0);
            return;
        case '_':
            appendChar(0x2011);
            return;
        case '-':
            appendChar(0x00AD);  // optional hyphen: the soft hyphen
            return;
        case ';':
            if (g.dest == Dest::FontTable) {
                // End of a font name: decode its bytes now that the code page is known.
                const auto it = m_fonts.find(m_currentFont);
                // Only the first ';' names an entry; the collected bytes are cleared either way.
                if (it != m_fonts.end() && it->name.isEmpty()) {
                    const int cp = it->codePage ? it->codePage : m_docCodePage;
                    QString name;
                    for (qsizetype i = 0; i < m_fontName.size(); ++i) {
                        const unsigned char b = static_cast<unsigned char>(m_fontName[i]);
                        if (b == 0x01) {  // a \uN letter stored as UTF-8 between two 0x01
                            qsizetype j = i + 1;
                            while (j < m_fontName.size() && m_fontName[j] != '\x01') ++j;
                            name += QString::fromUtf8(m_fontName.mid(i + 1, j - i - 1));
                            i = j;
                        } else {
                            name += QChar(char16_t(rtfcodepages::decode(cp, b)));
                        }
                    }
                    it->name = name.trimmed();
                }
                m_fontName.clear();
            } else {
                textByte(';');
            }
            return;
        default:
            return;
    }
}

void Parser::controlWord(const char* w, bool hasParam, int param) {
    Group& g = top();
    // A flag with no parameter or a nonzero one turns on: \b turns bold on, \b0 turns it off.
    const bool on = !hasParam || param != 0;

    // Destinations
    if (m_destinationStar) {
        // After \*, the first control word makes the current group skipped whether the word is
        // known or not.
        m_destinationStar = false;
        g.dest = Dest::Skip;
        return;
    }
    // In a skipped group nothing is read, and inner groups inherit the Skip destination.
    if (g.dest == Dest::Skip) return;
    if (std::strcmp(w, "fonttbl") == 0) {
        g.dest = Dest::FontTable;
        return;
    }
    if (std::strcmp(w, "colortbl") == 0) {
        g.dest = Dest::ColourTable;
        // A second colour table replaces the first.
        m_colours.clear();
        return;
    }
    if (isSkippedDestination(w)) {
        g.dest = Dest::Skip;
        return;
    }

    if (g.dest == Dest::FontTable) {
        if (std::strcmp(w, "f") == 0) {
            m_currentFont = param;
            // \fN opens an entry and replaces any earlier entry with that number.
            m_fonts[param] = FontEntry{};
            m_fontName.clear();
        } else if (std::strcmp(w, "fcharset") == 0) {
            const auto it = m_fonts.find(m_currentFont);
            // \fcharset sets the code page only when none is set, so \cpg takes precedence in
            // either order.
            if (it != m_fonts.end() && !it->codePage) it->codePage = rtfcodepages::ofCharset(param);
        } else if (std::strcmp(w, "cpg") == 0) {
            const auto it = m_fonts.find(m_currentFont);
            if (it != m_fonts.end()) it->codePage = rtfcodepages::known(param);
        } else if (std::strcmp(w, "u") == 0) {
            appendUtf16(char16_t(param < 0 ? param + 65536 : param));
            m_skip = g.uc;
        }
        return;
    }
    if (g.dest == Dest::ColourTable) {
        // Colour parts outside 0..255 are clamped.
        const int v = std::clamp(param, 0, 255);
        if (std::strcmp(w, "red") == 0) {
            m_red = v;
            m_colourSeen = true;
        } else if (std::strcmp(w, "green") == 0) {
            m_green = v;
            m_colourSeen = true;
        } else if (std::strcmp(w, "blue") == 0) {
            m_blue = v;
            m_colourSeen = true;
        }
        return;
    }

    // Document
    if (std::strcmp(w, "ansicpg") == 0) {
        m_docCodePage = rtfcodepages::known(param);
    } else if (std::strcmp(w, "deff") == 0) {
        m_defaultFont = param;
    } else if (std::strcmp(w, "uc") == 0) {
        // The fallback length is part of the group's state, so it is restored at '}'; it is
        // clamped to 0..16.
        g.uc = std::clamp(param, 0, 16);
    } else if (std::strcmp(w, "u") == 0) {
        appendUtf16(char16_t(param < 0 ? param + 65536 : param));
        // The same skip of uc fallback characters as in the font table.
        m_skip = g.uc;
    }
    // Characters
    else if (std::strcmp(w, "plain") == 0) {
        // Back to the defaults, including font -1, the \deff font.
        g.chr = CharState{};
    } else if (std::strcmp(w, "f") == 0) {
        g.chr.font = param;
    } else if (std::strcmp(w, "fs") == 0) {
        // \fs without a positive value returns to 12 points.
        g.chr.halfPoints = hasParam && param > 0 ? param : kDefaultHalfPoints;
    } else if (std::strcmp(w, "b") == 0) {
        g.chr.bold = on;
    } else if (std::strcmp(w, "i") == 0) {
        g.chr.italic = on;
    } else if (std::strcmp(w, "ulnone") == 0) {
        g.chr.underline = false;
    } else if (std::strncmp(w, "ul", 2) == 0 && std::strcmp(w, "ulc") != 0) {
        g.chr.underline = on;  // \ul and its kinds: \uld, \uldb, \ulw, \ulwave...
    } else if (std::strcmp(w, "strike") == 0 || std::strcmp(w, "striked") == 0) {
        g.chr.strike = on;
    } else if (std::strcmp(w, "cf") == 0) {
        // A negative index counts as 0, automatic.
        g.chr.colour = std::max(param, 0);
    } else if (std::strcmp(w, "v") == 0) {
        g.chr.hidden = on;
    } else if (std::strcmp(w, "deleted") == 0) {
        g.chr.deleted = on;
    }
    // Paragraphs
    else if (std::strcmp(w, "pard") == 0) {
        g.para = ParaState{};
    } else if (std::strcmp(w, "ql") == 0) {
        g.para.align = Qt::AlignLeft;
    } else if (std::strcmp(w, "qr") == 0) {
        g.para.align = Qt::AlignRight;
    } else if (std::strcmp(w, "qc") == 0) {
        g.para.align = Qt::AlignHCenter;
    } else if (std::strcmp(w, "qj") == 0) {
        g.para.align = Qt::AlignJustify;
    } else if (std::strcmp(w, "li") == 0 || std::strcmp(w, "lin") == 0) {
        // Indents may be negative; spacing before and after is kept at 0 or more.
        g.para.left = param;
    } else if (std::strcmp(w, "ri") == 0 || std::strcmp(w, "rin") == 0) {
        g.para.right = param;
    } else if (std::strcmp(w, "fi") == 0) {
        g.para.first = param;
    } else if (std::strcmp(w, "sb") == 0) {
        g.para.before = std::max(param, 0);
    } else if (std::strcmp(w, "sa") == 0) {
        g.para.after = std::max(param, 0);
    }
    // Special characters and breaks
    else if (std::strcmp(w, "par") == 0 || std::strcmp(w, "row") == 0 || std::strcmp(w, "nestrow") == 0) {
        // Table rows end as paragraphs and cells become tabs, so a table reads as tab-separated
        // lines.
        paragraphEnd();
    } else if (std::strcmp(w, "page") == 0 || std::strcmp(w, "sect") == 0 || std::strcmp(w, "column") == 0) {
        // Page, section and column breaks end the paragraph they fall in;
        // after a \par there is nothing to end.
        if (!m_run.isEmpty() || m_blockHasText) paragraphEnd();
    } else if (std::strcmp(w, "line") == 0) {
        // A line break inside the paragraph, not a new paragraph.
        appendChar(0x2028);
    } else if (std::strcmp(w, "tab") == 0 || std::strcmp(w, "cell") == 0 || std::strcmp(w, "nestcell") == 0) {
        appendChar('\t');
    } else if (std::strcmp(w, "emdash") == 0) {
        appendChar(0x2014);
    } else if (std::strcmp(w, "endash") == 0) {
        appendChar(0x2013);
    } else if (std::strcmp(w, "emspace") == 0 || std::strcmp(w, "enspace") == 0 || std::strcmp(w, "qmspace") == 0) {
        // Wide spaces become ordinary spaces.
        appendChar(' ');
    } else if (std::strcmp(w, "bullet") == 0) {
        appendChar(0x2022);
    } else if (std::strcmp(w, "lquote") == 0) {
        appendChar(0x2018);
    } else if (std::strcmp(w, "rquote") == 0) {
        appendChar(0x2019);
    } else if (std::strcmp(w, "ldblquote") == 0) {
        appendChar(0x201C);
    } else if (std::strcmp(w, "rdblquote") == 0) {
        appendChar(0x201D);
    }
}

}  // namespace

// The document is cleared even when the bytes turn out to be no RTF.
bool RtfReader::read(const QByteArray& rtf, QTextDocument* doc) {
    m_error.clear();
    m_complete = false;
    // The default font is read before the clear and set again after it.
    const QFont font = doc->defaultFont();
    const bool undo = doc->isUndoRedoEnabled();
    // Undo is off while the document is built, so the load is no undoable step; the earlier
    // setting is restored on both returns.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    doc->setDefaultFont(font);

    qsizetype start = 0;
    // Leading whitespace is allowed; the header "{\rtf" must start at the first other byte.
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t'))
        ++start;
    if (!rtf.mid(start, 5).startsWith("{\\rtf")) {
        m_error = QStringLiteral("not RTF");
        doc->setUndoRedoEnabled(undo);
        return false;
    }
    // body lives until run returns, as the parser's reference to it requires.
    const QByteArray body = rtf.mid(start);
    Parser parser(body, doc, m_dpi);
    parser.run();
    // False when the bytes ran out before the outer group closed; the text read so far stays in
    // the document.
    m_complete = parser.complete();
    doc->setUndoRedoEnabled(undo);
    return true;
}

}  // namespace brodex::editor
