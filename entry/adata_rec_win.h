#pragma once
// ADATA_REC_WIN: the analysis record dialog, "Analiz Veri Kaydı". The 28
// fields of an analysis record in two groups side by side, "Genel veriler:"
// and "Örnek verileri:"; the tab order runs down the left group, then down
// the right one. Whenever the dialog becomes the active window again, the
// cursor goes back into "İşletme/Çiftlik Adı:".

#include "entry/datadialog.h"

namespace brodex {

class ADATA_REC_WIN : public DATADIALOG {
    Q_OBJECT
public:
    ADATA_REC_WIN(RecordTableModel* model, QWidget* owner);

protected:
    bool event(QEvent* event) override;
    // Puts the cursor into FARM when the dialog has just become active.
    void FOCUSCHANGE(bool gained);
};

}  // namespace brodex
