/*
 * Builds a fixed-size modal dialog asking for the kind and name of a new data file, with every
 * widget placed in dialog units taken from its font. OK stores the trimmed name and the chosen
 * kind in m_name and m_type and accepts. Cancel clears the name and rejects.
 */
#include "datafiles/gui/rke_newfile.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/gui/dialogunits.h"
#include "datafiles/filetexts.h"

namespace brodex {

RKE_NEWFILE::RKE_NEWFILE(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8(filetext::kNewFileCaption));
    setModal(true);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // Dialog units scale with the font, so the 8-point font must be set before du is built.
    const DialogUnits du(font());
    setFixedSize(du.x(259), du.y(55));

    auto* ok = new QPushButton(QString::fromUtf8(filetext::kButtonOk), this);
    ok->setObjectName(QStringLiteral("PBTAMAM"));
    ok->setDefault(true);
    ok->setGeometry(du.rect(212, 6, 44, 12));
    auto* cancel = new QPushButton(QString::fromUtf8(filetext::kButtonCancel), this);
    cancel->setObjectName(QStringLiteral("PBIPTAL"));
    cancel->setGeometry(du.rect(212, 22, 44, 12));

    auto* group = new QGroupBox(QString::fromUtf8(filetext::kNewFileKind), this);
    group->setGeometry(du.rect(4, 3, 108, 33));
    // The radio buttons are children of the dialog, drawn over the group box rather than inside
    // it. Being siblings, they exclude each other automatically.
    m_general = new QRadioButton(QString::fromUtf8(filetext::kNewFileGeneral), this);
    m_general->setObjectName(QStringLiteral("RB_GENEL"));
    m_general->setGeometry(du.rect(16, 18, 40, 11));
    m_analysis = new QRadioButton(QString::fromUtf8(filetext::kNewFileAnalysis), this);
    m_analysis->setObjectName(QStringLiteral("RB_ANAL"));
    m_analysis->setGeometry(du.rect(64, 18, 36, 11));

    auto* label = new QLabel(QString::fromUtf8(filetext::kNewFileName), this);
    label->setGeometry(du.rect(4, 40, 36, 12));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("SLEFNAME"));
    m_edit->setGeometry(du.rect(40, 40, 216, 11));
    label->setBuddy(m_edit);

    // General is checked in advance, so one kind is always selected when OK is pressed.
    m_general->setChecked(true);
    m_edit->setFocus();
    connect(ok, &QPushButton::clicked, this, &RKE_NEWFILE::PBTAMAM);
    connect(cancel, &QPushButton::clicked, this, &RKE_NEWFILE::PBIPTAL);
}

// A blank name leaves m_name and m_type unchanged, yet the dialog still accepts, so the caller
// must check the name. m_type is 1 for general and 2 for analysis.
void RKE_NEWFILE::PBTAMAM() {
    const QString typed = m_edit->text();
    if (!typed.trimmed().isEmpty()) {
        m_name = typed.trimmed();
        m_type = m_general->isChecked() ? 1 : 2;
    }
    accept();
}

void RKE_NEWFILE::PBIPTAL() {
    // An empty name is how a caller can tell a cancel apart from an OK.
    m_name.clear();
    reject();
}

}  // namespace brodex
