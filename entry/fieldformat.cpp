/*
 * Converts between a field's stored bytes and the text shown in cells or typed into edit fields,
 * by field type: 'N' is a whole number right-aligned in spaces to the field's width, 'D' is
 * written as yyyyMMdd and shown as dd/mm/yyyy, and any other type is code page 1254 text padded
 * with spaces. parse() decides whether typed text is a value. refusal() and FieldValidator call
 * it, so the status bar message, the validator and a model's write agree. FieldValidator lets
 * partial input stand as Intermediate while the user types. Messages reach the status bar of the
 * enclosing main window through showStatus().
 */
#include "entry/fieldformat.h"

#include <QDate>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QStatusBar>

#include "datafiles/dataservers.h"
#include "datafiles/recordarray.h"
#include "entry/entrytexts.h"
#include "xbase/cp1254.h"

namespace brodex {

namespace {

// Strips trailing spaces and NULs, so padding of either kind is ignored in shown text and in
// comparisons; "AB  \0" becomes "AB".
std::string_view rightTrimmed(std::string_view b) {
    while (!b.empty() && (b.back() == ' ' || b.back() == '\0')) b.remove_suffix(1);
    return b;
}

// True for empty text and for text made only of spaces, slashes and dots, such as "  /  /    ", so
// a cleared date reads as an empty date.
bool isBlankDate(const QString& t) {
    for (QChar c : t) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char('.')) return false;
    }
    return true;
}

const QRegularExpression& numberPattern() {
    // Built once and reused on every keystroke: an optional sign, then digits only, with no
    // decimal point and no inner spaces.
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    return re;
}

const QRegularExpression& datePattern() {
    // Day and month take one or two digits and the year exactly four, so "1/2/2024" matches and
    // "01/02/24" does not.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    return re;
}

// A date typed so far: up to two day digits, "/", up to two month digits, "/", up to four year digits.
const QRegularExpression& partialDatePattern() {
    // Empty text matches, as do "12/" and "12/05/"; "123" or a letter does not.
    static const QRegularExpression re(QStringLiteral("^\\d{0,2}(/\\d{0,2}(/\\d{0,4})?)?$"));
    return re;
}

// True when every code point maps to a byte of the code page; empty text counts as encodable.
bool encodable(const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        unsigned char b;
        if (!xbase::cp1254::fromUnicode(cp, b)) return false;
    }
    return true;
}

}  // namespace

namespace fieldformat {

QString text(char type, std::string_view bytes) {
    switch (type) {
        case 'N':
            return QString::number(fieldvalue::parseNumber(bytes));
        case 'D': {
            // An empty key is an empty date, shown as "" rather than formatted.
            const std::string_view k = fieldvalue::dateKey(bytes);
            if (k.empty()) return {};
            char out[10];
            fieldvalue::formatDate(k, out);
            // The buffer has no terminator, so the ten characters are taken by count.
            return QString::fromLatin1(out, 10);
        }
        default:
            return QString::fromStdString(xbase::cp1254::toUtf8(rightTrimmed(bytes)));
    }
}

std::optional<std::string> parse(char type, int length, const QString& typed) {
    // A negative length gives a width of zero.
    const size_t width = size_t(std::max(length, 0));
    switch (type) {
        case 'N': {
            const QString t = typed.trimmed();
            // An empty number is stored as spaces across the field's whole width.
            if (t.isEmpty()) return std::string(width, ' ');
            if (!numberPattern().match(t).hasMatch()) return std::nullopt;
            bool ok = false;
            const qlonglong v = t.toLongLong(&ok);
            // The pattern can match text too long for a 64-bit integer, such as twenty digits;
            // toLongLong then fails.
            if (!ok) return std::nullopt;
            // to_string drops a leading "+" and leading zeros, so "+007" becomes "7"; a minus sign
            // counts toward the width, so "-123" needs width 4.
            const std::string digits = std::to_string(v);
            if (digits.size() > width) return std::nullopt;
            // Right-aligned in spaces: with width 5, "42" is stored as "   42".
            return std::string(width - digits.size(), ' ') + digits;
        }
        case 'D': {
            const QString t = typed.trimmed();
            // A blank date is always eight spaces, whatever the length passed in.
            if (isBlankDate(t)) return std::string(8, ' ');
            const auto m = datePattern().match(t);
            if (!m.hasMatch()) return std::nullopt;
            // QDate takes year, month, day and is invalid for 31/02/2024 or month 13.
            const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
            if (!d.isValid() || d.year() < 1) return std::nullopt;
            // For example, "5/3/2024" is stored as "20240305".
            return d.toString(QStringLiteral("yyyyMMdd")).toStdString();
        }
        default: {
            // Text is never refused here: it is converted and then padded with spaces or cut to
            // the width. Encoding and width are checked by refusal() and the validator.
            std::string b = xbase::cp1254::fromUtf8(typed.toStdString());
            b.resize(width, ' ');
            return b;
        }
    }
}

bool sameValue(char type, std::string_view a, std::string_view b) {
    switch (type) {
        case 'N':
            // Compared by parsed value rather than by bytes, so differing padding of the same
            // number still counts as equal.
            return fieldvalue::parseNumber(a) == fieldvalue::parseNumber(b);
        case 'D':
            return fieldvalue::dateKey(a) == fieldvalue::dateKey(b);
        default:
            // Trailing spaces and NULs are ignored on both sides.
            return rightTrimmed(a) == rightTrimmed(b);
    }
}

QString refusal(char type, int length, const QString& typed) {
    switch (type) {
        case 'D':
            // Uses the same check as parse(); an empty message means the text is a value.
            if (parse(type, length, typed)) return {};
            // Complete in its form, yet not a day of the calendar (31/02, month 13).
            if (datePattern().match(typed.trimmed()).hasMatch())
                return QString::fromUtf8(entrytexts::kNoSuchDay).arg(typed.trimmed());
            // Every other refused date is a wrong form, such as "12/05" or a two-digit year.
            return QString::fromUtf8(entrytexts::kDateForm);
        case 'N':
            if (parse(type, length, typed)) return {};
            return QString::fromUtf8(entrytexts::kNumberForm).arg(length);
        default:
            // Encoding is checked before width, so a character outside the code page is reported
            // even when the text is also too long.
            if (!encodable(typed)) return QString::fromUtf8(entrytexts::kTextSign);
            if (typed.size() > length) return QString::fromUtf8(entrytexts::kTextTooLong).arg(length);
            return {};
    }
}

void showStatus(QWidget* w, const QString& text) {
    // Walks up the parent chain to the first QMainWindow; with none, nothing is shown.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* main = qobject_cast<QMainWindow*>(p)) {
            main->statusBar()->showMessage(text);
            return;
        }
    }
}

bool explainRefusal(QLineEdit* edit, bool kept) {
    // Only edits carrying a FieldValidator are explained; a null edit gives false.
    const auto* v = edit ? qobject_cast<const FieldValidator*>(edit->validator()) : nullptr;
    if (!v || edit->hasAcceptableInput()) return false;
    const QString why = refusal(v->type(), v->length(), edit->text());
    // refusal() can still find the text a value; nothing is said then.
    if (why.isEmpty()) return false;
    showStatus(edit, kept ? QString::fromUtf8(entrytexts::kRefusedKept).arg(why) : why);
    return true;
}

void configureEditor(QLineEdit* edit, const FieldSpec& fieldSpec) {
    // The validator is parented to the edit and goes with it.
    edit->setValidator(new FieldValidator(fieldSpec.type, fieldSpec.length, edit));
    // A key the field does not take: say what the field takes.
    const char type = fieldSpec.type;
    const int length = fieldSpec.length;
    // inputRejected fires when a keystroke is refused by the validator or by the maximum length.
    // The edit is the connection's context, so the handler goes with the edit.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, type, length] {
        QString why;
        switch (type) {
            case 'D':
                why = QString::fromUtf8(entrytexts::kDateForm);
                break;
            case 'N':
                why = QString::fromUtf8(entrytexts::kNumberForm).arg(length);
                break;
            default:
                // For text, a field already at its width means the key was refused for length;
                // otherwise it was refused for its character. With length 10 and ten characters
                // typed, the width message is shown.
                why = edit->text().size() >= length ? QString::fromUtf8(entrytexts::kTextTooLong).arg(length)
                                                    : QString::fromUtf8(entrytexts::kTextSign);
                break;
        }
        showStatus(edit, why);
    });
    switch (fieldSpec.type) {
        case 'N':
            // Room for a sign typed in front of a full-width number; the
            // validator still holds the value to the field's width.
            edit->setMaxLength(fieldSpec.length + 1);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case 'D':
            // dd/mm/yyyy is ten characters long.
            edit->setMaxLength(10);
            edit->setPlaceholderText(QString::fromUtf8(entrytexts::kDatePlaceholder));
            break;
        default:
            edit->setMaxLength(fieldSpec.length);
            break;
    }
}

}  // namespace fieldformat

FieldValidator::FieldValidator(char type, int length, QObject* parent)
    : QValidator(parent), m_type(type), m_length(length) {}

// Invalid makes the line edit reject the keystroke; Intermediate keeps the text but leaves
// hasAcceptableInput() false.
QValidator::State FieldValidator::validate(QString& input, int&) const {
    switch (m_type) {
        case 'N': {
            const QString t = input.trimmed();
            if (t.isEmpty()) return Acceptable;
            // A lone sign may stand while typing but is never accepted as a value.
            if (t == QLatin1String("-") || t == QLatin1String("+")) return Intermediate;
            if (!numberPattern().match(t).hasMatch()) return Invalid;
            // A number too wide for the field rejects the keystroke: with width 3, typing a fourth
            // digit into "123" is refused.
            return fieldformat::parse('N', m_length, t) ? Acceptable : Invalid;
        }
        case 'D': {
            const QString t = input.trimmed();
            if (isBlankDate(t)) return Acceptable;
            // Text that cannot become a date is refused at the keystroke, such as a letter or a
            // third day digit.
            if (!partialDatePattern().match(t).hasMatch()) return Invalid;
            // A complete form that is not a calendar day, such as "31/02/2024", can be typed but
            // stays Intermediate; the 8 does not affect date parsing.
            return fieldformat::parse('D', 8, t) ? Acceptable : Intermediate;
        }
        default:
            if (!encodable(input)) return Invalid;
            // The width is compared with the number of UTF-16 units typed.
            return input.size() <= m_length ? Acceptable : Invalid;
    }
}

}  // namespace brodex
