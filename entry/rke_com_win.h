#pragma once
// RKE_COM_WIN: the general data window, "Genel Kuluçka Sonuçları", over the
// records of a general data file (".GVD"): 14 columns, the record dialog
// CDATA_REC_WIN, and the deletion question captioned "Kayıt Silme".

#include "entry/datawindow.h"

namespace brodex {

class RKE_COM_WIN : public DATAWINDOW {
    Q_OBJECT
public:
    explicit RKE_COM_WIN(DataWindowHost& host, QWidget* parent = nullptr);

protected:
    QString deleteCaption() const override;
    DATADIALOG* createRecordDialog(RecordTableModel* model) override;
};

}  // namespace brodex
