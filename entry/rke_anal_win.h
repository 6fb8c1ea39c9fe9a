#pragma once
// RKE_ANAL_WIN: the analysis data window, "Kırıp-Açma Analiz Sonuçları", over
// the records of an analysis data file (".AVD"): 28 columns, the record
// dialog ADATA_REC_WIN, and the deletion question captioned "Uyarı".

#include "entry/datawindow.h"

namespace brodex {

class RKE_ANAL_WIN : public DATAWINDOW {
    Q_OBJECT
public:
    explicit RKE_ANAL_WIN(DataWindowHost& host, QWidget* parent = nullptr);

protected:
    QString deleteCaption() const override;
    DATADIALOG* createRecordDialog(RecordTableModel* model) override;
};

}  // namespace brodex
