#pragma once
// MARGINDIALOG: left margin and right margin position of the selected
// paragraphs, in whole inches. The fields open with "0" and "7" every time.

#include <QDialog>

class QPushButton;
class QGroupBox;

namespace brodex {
class TQSLE;
}

namespace brodex::editor {

class MARGINDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit MARGINDIALOG(QWidget* owner = nullptr);

    TQSLE* SLELM() const { return m_left; }
    TQSLE* SLERM() const { return m_right; }
    QPushButton* PBOK() const { return m_ok; }
    QPushButton* PBCANCEL() const { return m_cancel; }

    // The number typed in a field as whole inches: "," or "." as decimal
    // point, rounded to the nearest inch; text that is no number counts as 0.
    static int wholeInches(const QString& text);

private:
    TQSLE* m_left;
    TQSLE* m_right;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace brodex::editor
