#pragma once
// CDATA_REC_WIN: the general record dialog, "Genel Kuluçka Sonuçları Kaydı".
// The 14 fields of a general data record in one group "Çıkış Verileri:".

#include "entry/datadialog.h"

namespace brodex {

class CDATA_REC_WIN : public DATADIALOG {
    Q_OBJECT
public:
    CDATA_REC_WIN(RecordTableModel* model, QWidget* owner);
};

}  // namespace brodex
