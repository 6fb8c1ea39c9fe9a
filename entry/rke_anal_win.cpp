/*
 * Builds the analysis data window on DATAWINDOW from the analysis file structure, field
 * descriptions and column table, and supplies its deletion caption and its record dialog.
 */
#include "entry/rke_anal_win.h"

#include "entry/adata_rec_win.h"

namespace brodex {

RKE_ANAL_WIN::RKE_ANAL_WIN(DataWindowHost& host, QWidget* parent)
    : DATAWINDOW(host, entrytexts::kAnalWinCaption, ANALDATAFILESTRUCT(), analServerFieldDesc(),
                 entrytexts::kAnalColumns, parent) {
    setObjectName(QStringLiteral("RKE_ANAL_WIN"));
}

QString RKE_ANAL_WIN::deleteCaption() const { return QString::fromUtf8(entrytexts::kDeleteCaptionAnal); }

// The dialog is parented to this window.
DATADIALOG* RKE_ANAL_WIN::createRecordDialog(RecordTableModel* model) { return new ADATA_REC_WIN(model, this); }

}  // namespace brodex
