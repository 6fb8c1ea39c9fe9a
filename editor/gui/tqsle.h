#pragma once
// TQSLE: the single-line edit field of the program's dialogs. Escape in the
// field cancels its dialog.

#include <QLineEdit>

namespace brodex {

class TQSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit TQSLE(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace brodex
