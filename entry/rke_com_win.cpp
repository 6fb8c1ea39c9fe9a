/*
 * Builds the general data window on DATAWINDOW from the general file structure, field descriptions
 * and column table, and supplies its deletion caption and its record dialog.
 */
#include "entry/rke_com_win.h"

#include "entry/cdata_rec_win.h"

namespace brodex {

RKE_COM_WIN::RKE_COM_WIN(DataWindowHost& host, QWidget* parent)
    : DATAWINDOW(host, entrytexts::kComWinCaption, COMDATAFILESTRUCT(), comServerFieldDesc(), entrytexts::kComColumns,
                 parent) {
    setObjectName(QStringLiteral("RKE_COM_WIN"));
}

QString RKE_COM_WIN::deleteCaption() const { return QString::fromUtf8(entrytexts::kDeleteCaptionCom); }

// The dialog is parented to this window.
DATADIALOG* RKE_COM_WIN::createRecordDialog(RecordTableModel* model) { return new CDATA_REC_WIN(model, this); }

}  // namespace brodex
