#pragma once
// How the data windows show and take the value of one field: the text of a
// cell or edit field, the conversion of typed text into the field's bytes by
// its type, length and decimals, and the validator that keeps typing within
// them. Nothing is checked beyond type and width.
//
// Typed text that is not a valid value (a lone "-", "31/02/2024", a date
// without its four-digit year) is refused: Enter, Tab and the arrow keys keep
// the focus in the field, and leaving it by other means drops the typed text
// and keeps the stored value. Each refusal says why in the status bar.

#include <QString>
#include <QValidator>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace brodex {

struct FieldSpec;

namespace fieldformat {

// Text of a stored value: right-trimmed text, the whole number (0 for a blank
// field), dd/mm/yyyy or "" for an empty date.
QString text(char type, std::string_view bytes);

// The field's bytes for typed text, or nothing when the text is not a value of
// the field. Empty text gives an empty value.
std::optional<std::string> parse(char type, int length, const QString& typed);

// Whether two stored values mean the same (a blank number and 0 do).
bool sameValue(char type, std::string_view a, std::string_view b);

// Sets the width, validator, alignment and placeholder of an edit field;
// a key the field refuses says why in the status bar (see explainRefusal).
void configureEditor(QLineEdit* edit, const FieldSpec& fieldSpec);

// Why `typed` is not a value of a field of that type and length, in the
// user's words: the form of a date, a day the calendar does not have, the
// digits of a number, the width of a text. Empty when it is a value.
QString refusal(char type, int length, const QString& typed);

// Says in the status bar of the main window the edit field sits in why its
// text is refused; with `kept`, that the stored value stays. False when the
// field's text is acceptable (nothing said).
bool explainRefusal(QLineEdit* edit, bool kept = false);

// A message in the status bar of the main window `w` sits in.
void showStatus(QWidget* w, const QString& text);

}  // namespace fieldformat

class FieldValidator : public QValidator {
    Q_OBJECT
public:
    FieldValidator(char type, int length, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    char type() const { return m_type; }
    int length() const { return m_length; }

private:
    char m_type;
    int m_length;
};

}  // namespace brodex
