/*
 * Builds the analysis record dialog from a layout made once and kept for the program's lifetime.
 * Each time its window becomes active again, it drops text the fields refused and puts the cursor
 * back in FARM.
 */
#include "entry/adata_rec_win.h"

#include <QEvent>
#include <QLineEdit>

namespace brodex {

namespace {

const DATADIALOG::Template& analTemplate() {
    using namespace entrytexts;
    // Static like the template itself, because the template's span points into this array and must
    // not outlive it.
    static const std::array<DialogBox, 2> groups{kAnalDialogLeftGroup, kAnalDialogRightGroup};
    static const DATADIALOG::Template t{kAnalDialogCaption, kAnalDialogWidth, kAnalDialogHeight, groups,
                                        kAnalDialogFields,  kAnalOkX,         kAnalOkY,          kAnalOkWidth,
                                        kAnalOkHeight,      "RKEAnalServer"};
    return t;
}

}  // namespace

ADATA_REC_WIN::ADATA_REC_WIN(RecordTableModel* model, QWidget* owner) : DATADIALOG(model, analTemplate(), owner) {
    setObjectName(QStringLiteral("ADATA_REC_WIN"));
}

bool ADATA_REC_WIN::event(QEvent* e) {
    // The base class handles the event first; its result is returned unchanged, and the focus step
    // only follows it.
    const bool handled = DATADIALOG::event(e);
    if (e->type() == QEvent::WindowActivate)
        FOCUSCHANGE(true);
    else if (e->type() == QEvent::WindowDeactivate)
        FOCUSCHANGE(false);
    return handled;
}

void ADATA_REC_WIN::FOCUSCHANGE(bool gained) {
    // Losing the activation changes nothing, so text typed into a field stays for when the user
    // comes back.
    if (!gained) return;
    // Refused text gives way to the stored values before the cursor moves, so no field is left
    // holding a value that was never written.
    dropRefusedText();
    if (QLineEdit* farm = edit(QStringLiteral("FARM"))) farm->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace brodex
