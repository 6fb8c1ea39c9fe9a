#include "editor/gui/editordialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/editortexts.h"

namespace brodex::editor {

namespace {

QtEditorDialogs g_qtDialogs;
EditorDialogs* g_dialogs = nullptr;

// The sixteen colours of the classic font dialog's colour list.
constexpr QRgb kColours[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                             0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

QIcon swatch(const QColor& c) {
    QPixmap pm(28, 14);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}

// The font as the system really shows it: the dialog lists faces by their
// real family and style names, and a family it does not list ("Courier New"
// shown as Liberation Mono) would leave it on its first face and style.
QFont realFont(const QFont& font) {
    const QFontInfo info(font);
    QFont real(info.family());
    real.setStyleName(QFontDatabase::styleString(info));
    real.setWeight(QFont::Weight(info.weight()));
    real.setItalic(info.italic());
    real.setPointSizeF(info.pointSizeF());
    real.setUnderline(font.underline());
    real.setStrikeOut(font.strikeOut());
    return real;
}

// Qt's font dialog limited to fixed-pitch fonts, with a colour row below it.
class FixedPitchFontDialog : public QDialog {
public:
    FixedPitchFontDialog(QWidget* owner, const QFont& font, const QColor& colour) : QDialog(owner) {
        setWindowTitle(texts::fontCaption);
        m_fonts = new QFontDialog(this);
        m_fonts->setWindowFlags(Qt::Widget);
        m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
        m_fonts->setCurrentFont(realFont(font));  // the fixed-pitch filter applies only from here on

        m_colours = new QComboBox(this);
        for (QRgb rgb : kColours) m_colours->addItem(swatch(QColor(rgb)), QString(), QColor(rgb));
        m_colours->addItem(texts::colourOther);
        setColour(colour.isValid() ? colour : QColor(Qt::black));
        connect(m_colours, &QComboBox::activated, this, [this](int index) {
            if (index != m_colours->count() - 1) return;
            const QColor c = QColorDialog::getColor(m_colour, this);
            setColour(c.isValid() ? c : m_colour);
        });
        connect(m_colours, &QComboBox::currentIndexChanged, this, [this](int index) {
            const QVariant v = m_colours->itemData(index);
            if (v.isValid()) m_colour = v.value<QColor>();
        });

        auto* colourRow = new QHBoxLayout;
        auto* label = new QLabel(texts::colourLabel, this);
        label->setBuddy(m_colours);
        colourRow->addWidget(label);
        colourRow->addWidget(m_colours);
        colourRow->addStretch();

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_fonts);
        layout->addLayout(colourRow);
        layout->addWidget(buttons);
    }

    QFont font() const { return m_fonts->currentFont(); }
    QColor colour() const { return m_colour; }

private:
    void setColour(const QColor& c) {
        m_colour = c;
        int index = m_colours->findData(c);
        if (index < 0) {
            index = m_colours->count() - 1;  // before "Diğer..."
            m_colours->insertItem(index, swatch(c), QString(), c);
        }
        m_colours->setCurrentIndex(index);
    }

    QFontDialog* m_fonts;
    QComboBox* m_colours;
    QColor m_colour;
};

}  // namespace

EditorDialogs& EditorDialogs::instance() { return g_dialogs ? *g_dialogs : g_qtDialogs; }

void EditorDialogs::install(EditorDialogs* d) { g_dialogs = d; }

std::optional<EditorDialogs::FontChoice> QtEditorDialogs::chooseFont(QWidget* owner, const QFont& font,
                                                                     const QColor& colour) {
    FixedPitchFontDialog dialog(owner, font, colour);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{dialog.font(), dialog.colour()};
}

bool QtEditorDialogs::print(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool QtEditorDialogs::printerSetup(QWidget* owner, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace brodex::editor
