#pragma once
// DATADIALOG: the common part of the two record dialogs. It shows the current
// record of its data window as a form: one labelled edit field per field,
// bound through a QDataWidgetMapper to the data window's own table model, so
// the dialog and the table never disagree. A field is written into the record
// when it is left (through the field's type and width, see fieldformat.h);
// a value equal to the stored one is not written.
//
// Keys in the style of text-mode entry screens: Enter and Down go to the next
// field, Up to the previous one, besides Tab and Shift+Tab; after the last
// field comes the "Tamam" button, the dialog's default button. There is no
// Cancel button and no record navigation of its own.

#include <QDialog>
#include <QList>
#include <span>

#include "entry/entrytexts.h"

class QDataWidgetMapper;
class QLineEdit;
class QPushButton;

namespace brodex {

class RecordTableModel;

class DATADIALOG : public QDialog {
    Q_OBJECT
public:
    struct Template {
        const char* caption;
        int width, height;  // dialog units
        std::span<const entrytexts::DialogBox> groups;
        std::span<const entrytexts::DialogField> fields;  // in tab order
        int okX, okY, okWidth, okHeight;
        const char* serverName;  // "RKEComServer": help contexts are serverName + "_" + field
    };

    // The edit field of a field by name ("FARM"), or nullptr.
    QLineEdit* edit(const QString& field) const;
    const QList<QLineEdit*>& edits() const { return m_edits; }
    QPushButton* okButton() const { return m_ok; }
    QDataWidgetMapper* mapper() const { return m_mapper; }

    // Writes the field being typed in (when its text is a value of the field).
    void submitPending();

public slots:
    // "Tamam": ends the dialog; the values already written stay.
    void PBTAMAM();

protected:
    DATADIALOG(RecordTableModel* model, const Template& layout, QWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Fields holding text that is not a value of their field show the stored value again.
    void dropRefusedText();

private:
    QDataWidgetMapper* m_mapper;
    QList<QLineEdit*> m_edits;
    QPushButton* m_ok;
};

}  // namespace brodex
