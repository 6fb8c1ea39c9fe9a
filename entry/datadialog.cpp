#include "entry/datadialog.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/gui/dialogunits.h"
#include "base/gui/icons.h"
#include "entry/fielddelegate.h"
#include "entry/fieldformat.h"
#include "entry/recordtablemodel.h"

namespace brodex {

namespace {

// The template font, 8-point "MS Shell Dlg", or the nearest installed face with its metrics.
QFont templateFont() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(8);
    return f;
}

}  // namespace

DATADIALOG::DATADIALOG(RecordTableModel* model, const Template& layout, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QString::fromUtf8(layout.caption));
    setWindowIcon(icons::program());
    setFont(templateFont());
    const DialogUnits du(font());
    // A group's caption stands above its frame here, not on it: the rows go
    // down by half a line so that the first one clears the frame.
    const int shift = fontMetrics().height() / 2;
    setFixedSize(du.x(layout.width), du.y(layout.height) + shift);

    for (const entrytexts::DialogBox& g : layout.groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.caption), this);
        box->setGeometry(du.rect(g.x, g.y, g.width, g.height).adjusted(0, 0, 0, shift));
    }

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setItemDelegate(new FieldDelegate(m_mapper));
    m_mapper->setModel(model);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);

    QWidget* previous = nullptr;
    for (const entrytexts::DialogField& f : layout.fields) {
        const QString field = QString::fromLatin1(f.field);
        const int column = model->columnOfField(field);
        Q_ASSERT(column >= 0);
        auto* label = new QLabel(QString::fromUtf8(f.label), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field);
        edit->setProperty("helpContext", QString::fromLatin1(layout.serverName) + QLatin1Char('_') + field);
        fieldformat::configureEditor(edit, model->column(column).fieldSpec);
        // An edit field is never lower than its text needs; it keeps its row's middle.
        const QRect want = du.rect(f.editX, f.y, f.editWidth, f.editHeight).translated(0, shift);
        const int height = std::max(want.height(), edit->minimumSizeHint().height());
        edit->setGeometry(want.x(), want.center().y() - height / 2, want.width(), height);
        label->setGeometry(du.x(f.labelX), edit->y(), du.x(f.editX - f.labelX - 2), height);
        label->setBuddy(edit);
        m_mapper->addMapping(edit, column);
        // Installed after the mapper's own filter, so it sees the keys first.
        edit->installEventFilter(this);
        if (previous) setTabOrder(previous, edit);
        previous = edit;
        m_edits.append(edit);
    }

    m_ok = new QPushButton(QString::fromUtf8(entrytexts::kOkButton), this);
    m_ok->setObjectName(QStringLiteral("PBTAMAM"));
    m_ok->setGeometry(du.rect(layout.okX, layout.okY, layout.okWidth, layout.okHeight).translated(0, shift));
    m_ok->setDefault(true);
    if (previous) setTabOrder(previous, m_ok);
    connect(m_ok, &QPushButton::clicked, this, &DATADIALOG::PBTAMAM);

    m_mapper->setCurrentIndex(model->currentRow());
    if (!m_edits.isEmpty()) m_edits.first()->setFocus();
}

QLineEdit* DATADIALOG::edit(const QString& field) const {
    for (QLineEdit* e : m_edits) {
        if (e->objectName() == field) return e;
    }
    return nullptr;
}

void DATADIALOG::submitPending() {
    auto* e = qobject_cast<QLineEdit*>(focusWidget());
    if (!e || !m_edits.contains(e)) return;
    if (e->hasAcceptableInput()) m_mapper->submit();
}

void DATADIALOG::dropRefusedText() {
    for (QLineEdit* e : m_edits) {
        if (e->hasAcceptableInput()) continue;
        // Never without a word: the status bar says what was not taken and why.
        fieldformat::explainRefusal(e, true);
        const QModelIndex index = m_mapper->model()->index(m_mapper->currentIndex(), m_mapper->mappedSection(e));
        e->setText(index.isValid() ? index.data(Qt::EditRole).toString() : QString());
    }
}

void DATADIALOG::PBTAMAM() {
    submitPending();
    // A refused field keeps the dialog open, with the focus in that field and the reason in the status bar.
    for (QLineEdit* e : m_edits) {
        if (e->hasAcceptableInput()) continue;
        fieldformat::explainRefusal(e);
        e->setFocus();
        return;
    }
    close();
}

void DATADIALOG::closeEvent(QCloseEvent* event) {
    submitPending();
    dropRefusedText();
    QDialog::closeEvent(event);
}

bool DATADIALOG::eventFilter(QObject* watched, QEvent* event) {
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                if (!plain && key->key() == Qt::Key_Down) break;
                // Refused text keeps the focus in its field, and says why.
                if (e->hasAcceptableInput())
                    focusNextChild();
                else
                    fieldformat::explainRefusal(e);
                return true;
            case Qt::Key_Up:
                if (!plain) break;
                if (e->hasAcceptableInput())
                    focusPreviousChild();
                else
                    fieldformat::explainRefusal(e);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (!e->hasAcceptableInput()) {
                    fieldformat::explainRefusal(e);
                    return true;
                }
                break;
            default:
                break;
        }
    } else if (event->type() == QEvent::FocusOut && isActiveWindow()) {
        // Left by the mouse with refused text: the stored value comes back.
        // (When the whole dialog loses the activation the text stays for later.)
        dropRefusedText();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace brodex
