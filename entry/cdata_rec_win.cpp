/*
 * Builds the general record dialog from a one-group layout made once on the first call. Unlike the
 * analysis dialog, it adds no handling of its own on activation.
 */
#include "entry/cdata_rec_win.h"

namespace brodex {

namespace {

const DATADIALOG::Template& comTemplate() {
    using namespace entrytexts;
    // Static because the template's span refers to this array for the program's lifetime.
    static const std::array<DialogBox, 1> groups{kComDialogGroup};
    static const DATADIALOG::Template t{kComDialogCaption, kComDialogWidth, kComDialogHeight, groups,
                                        kComDialogFields,  kComOkX,         kComOkY,          kComOkWidth,
                                        kComOkHeight,      "RKEComServer"};
    return t;
}

}  // namespace

CDATA_REC_WIN::CDATA_REC_WIN(RecordTableModel* model, QWidget* owner) : DATADIALOG(model, comTemplate(), owner) {
    setObjectName(QStringLiteral("CDATA_REC_WIN"));
}

}  // namespace brodex
