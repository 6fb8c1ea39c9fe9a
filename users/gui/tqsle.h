#pragma once
// TQSLE: the single-line edit field whose Escape key cancels its dialog
// before the key goes its usual way. The cancel action is the owning
// dialog's reject() unless one is set (the password dialog sets its
// CANCELBUTTON).

#include <QLineEdit>
#include <functional>

namespace brodex {

class TQSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit TQSLE(QWidget* parent = nullptr);
    void setCancelAction(std::function<void()> action) { m_cancel = std::move(action); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_cancel;
};

// Masks the field and turns every letter typed into it into a capital by the
// Turkish rule (i -> İ), the cursor staying where it was.
void makeCapitalPasswordField(QLineEdit* field);

// The padlock pictures of the password dialog, drawn at the given size.
QPixmap padlockPicture(bool open, const QSize& size);

// The program's icon (BDX_HAK_IC).
QIcon programIcon();

}  // namespace brodex
