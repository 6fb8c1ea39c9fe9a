#pragma once
// "Yeni..." dialog: the name and kind of a new data file.

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace brodex {

class RKE_NEWFILE : public QDialog {
    Q_OBJECT
public:
    explicit RKE_NEWFILE(QWidget* owner = nullptr);

    // The trimmed name typed, empty when cancelled or left blank.
    QString CRKENEWFILE() const { return m_name; }
    // 1 general, 2 analysis.
    int NDFTYPE() const { return m_type; }

public slots:
    void PBTAMAM();
    void PBIPTAL();

private:
    QLineEdit* m_edit;
    QRadioButton* m_general;
    QRadioButton* m_analysis;
    QString m_name;
    int m_type = 1;
};

}  // namespace brodex
