/*
 * Holds, as constexpr data, every text and layout table that the entry windows, their record
 * dialogs and their menus read, so none of them holds its own literals. The column tables give
 * each record field a table heading and a width. The dialog tables place a label and an edit for
 * each of the same fields. The MenuRow and ToolRow tables build the menu bar, the tool bar and the
 * context menu. Menu and tool rows are tied by command identifier, and the menu rows name an event
 * that DATAWINDOW::dispatch runs, so an identifier or event name changed in one table must be
 * changed wherever it recurs.
 */
#pragma once
// Every text of the data entry windows, their record dialogs and their menus,
// in one place. UTF-8; the program's own words, byte for byte.

#include <array>

#include "base/menutable.h"

namespace brodex::entrytexts {

// --- window captions
inline constexpr const char* kComWinCaption = "Genel Kuluçka Sonuçları";
// The two window titles, one for each kind of data window.
inline constexpr const char* kAnalWinCaption = "Kırıp-Açma Analiz Sonuçları";

// --- messages of the data windows
inline constexpr const char* kErrorCaption = "Hata...";
// The "\r\r" inside the message belongs to the stored text and is kept as it stands, like every
// text here.
inline constexpr const char* kEntryError = "Girişte bir hata oluştu!\r\rSonra tekrar deneyin!";
inline constexpr const char* kMessCaption = "Mesaj";
inline constexpr const char* kAppendFailed = "Kayıt ekleme başarısız..";
inline constexpr const char* kNoRecords = "Kayıt yok...";
// There are two deletion-question captions but only one shared question text.
inline constexpr const char* kDeleteCaptionCom = "Kayıt Silme";
inline constexpr const char* kDeleteCaptionAnal = "Uyarı";
inline constexpr const char* kDeleteQuestion = "Seçili kayıt siliniyor!";

// Help keyword of both data windows.
inline constexpr const char* kHelpKeyword = "Veri Girişi";

// Shown in an empty date cell or field while it is being typed into.
inline constexpr const char* kDatePlaceholder = "gg/aa/yyyy";

// --- why typed text is refused (status bar)
inline constexpr const char* kDateForm = "Tarih gg/aa/yyyy biçiminde yazılır (örnek: 15/03/2004)";
// "%1" is the date as typed.
inline constexpr const char* kNoSuchDay = "%1: takvimde böyle bir gün yok";
// "%1" is the number of digits of the field.
inline constexpr const char* kNumberForm = "Bu alana en çok %1 haneli bir tam sayı yazılır";
// "%1" is the width of the field.
inline constexpr const char* kTextTooLong = "Bu alana en çok %1 harf yazılır";
// This reason has no "%1"; like the other reasons it is put into the "%1" of kRefusedKept.
inline constexpr const char* kTextSign = "Bu işaret veri dosyasına yazılamaz";
// "%1" is one of the reasons above.
inline constexpr const char* kRefusedKept = "%1 — yazılan alınmadı, kayıttaki değer duruyor";

// --- table columns: field, caption, width in characters
struct Column {
    // field names the record field that the column shows. The same names, in the same order,
    // appear in the dialog table of the same window.
    const char* field;
    const char* caption;
    int width;
};

// The 14 columns carry the same fields and headings, in the same order, as kComDialogFields, so
// the table and the form list the fields alike. Widths are in characters; FARM, at 24, is the
// widest.
inline constexpr std::array<Column, 14> kComColumns{{
    {"FARM", "İşletme/Çiftlik Adı:", 24},
    {"FLOCK", "Sürü No:", 17},
    {"HYBCODE", "Hibrid Kodu:", 19},
    {"SETTER", "Öngelişim Birimi:", 17},
    {"HATCHER", "Çıkış Birimi:", 19},
    {"SETDATE", "K. Koyma Tarihi:", 19},
    {"HDATE", "Çıkış Tarihi:", 16},
    {"EGGSET", "Dizilen Yumurta:", 16},
    {"INFERT", "Dölsüz:", 16},
    {"UNHATCH", "Kabukta Ölü:", 18},
    {"DEADOT", "Tepside Ölü:", 18},
    {"CHICKH", "Çıkan Civciv:", 17},
    {"CHICKSQ", "İkinci Kalite Civciv:", 19},
    {"CHICKSEL", "Satılabilir Civciv:", 21},
}};

// The 28 columns follow kAnalDialogFields field for field and heading for heading. So a field
// added to one table must be added at the same place in the other, or the two views list the
// fields in different orders.
inline constexpr std::array<Column, 28> kAnalColumns{{
    {"FARM", "İşletme/Çiftlik Adı:", 19},
    {"FLOCK", "Sürü No:", 19},
    {"SETTER", "Öngelişim Birimi:", 19},
    {"HATCHER", "Çıkış Birimi:", 15},
    {"EGGSET", "Yumurta/Tepsi:", 17},
    {"SETDATE", "K. Koyma Tarihi:", 17},
    {"CANDATE", "Lamba M. Tarihi:", 18},
    {"HDATE", "Çıkış Tarihi:", 16},
    {"EGGAGE", "Yumurta Yaşı (gün):", 19},
    {"PRDLEVEL", "Sürü Verim Seviyesi (%):", 21},
    {"ACTHATCH", "Aktüel KR (%):", 16},
    {"FLOCKAGE", "Sürü Yaşı (hafta):", 17},
    {"MLBREED", "Baba Hattı:", 18},
    {"FMBREED", "Ana Hattı:", 17},
    {"TRAYPOS", "Tepsi Pozisyonu:", 16},
    {"UNHATCH", "Kabukta Ölü:", 15},
    {"INFERT", "Dölsüz:", 11},
    {"DEADEM1", "EDEÖ (1-7 gün):", 17},
    {"DEADEM2", "ODEÖ (8-14 gün):", 17},
    {"DEADEM3", "GDEÖ (15-21 gün):", 18},
    {"PIPEDUH", "Pip Yapmış:", 17},
    {"CULCHICK", "Ayıklama (civciv):", 17},
    {"CRACKS1", "Kırık Yumurta (işletme):", 21},
    {"CRACKS2", "Kırık Yumurta (taşıma):", 21},
    {"CONTAMI", "Bulaşma:", 15},
    {"CULEGGS", "Ayıklama (yumurta):", 18},
    {"SMENDUP", "Sivri Uç Yukarıda:", 18},
    {"CHICKH", "Çıkan Civciv:", 17},
}};

// --- record dialogs. Positions and sizes in dialog units of 8-point "MS Shell Dlg".
struct DialogField {
    // Each field has a label and an edit on one row with a shared top y. labelX and editX are
    // their left edges, and editWidth and editHeight size the edit, all in dialog units. FARM in
    // the common dialog has its label at 16, its edit at 88, its top at 14 and an edit of 80 by
    // 11.
    const char* field;
    const char* label;
    int labelX;
    int editX;
    int y;
    int editWidth;
    int editHeight;
};

// A captioned group box: its title and its rectangle in dialog units.
struct DialogBox {
    const char* caption;
    int x, y, width, height;
};

// Both record dialogs use this button text.
inline constexpr const char* kOkButton = "Tamam";

inline constexpr const char* kComDialogCaption = "Genel Kuluçka Sonuçları Kaydı";
// Position and size of the common record dialog. The group box below starts at x 8 and is 172
// wide, so it ends at 180, inside the 189-unit-wide dialog.
inline constexpr int kComDialogX = 236, kComDialogY = 32, kComDialogWidth = 189, kComDialogHeight = 300;
inline constexpr DialogBox kComDialogGroup{"Çıkış Verileri:", 8, 3, 172, 270};
// The OK button spans the group box's width (x 8, 172 wide) just under it: the group ends at 3 +
// 270 = 273 and the button starts at 276.
inline constexpr int kComOkX = 8, kComOkY = 276, kComOkWidth = 172, kComOkHeight = 15;
// Rows step down by 18 or 19 units (14, 33, 51, 70 and so on), and every label sits at 16 with
// every edit at 88.
inline constexpr std::array<DialogField, 14> kComDialogFields{{
    {"FARM", "İşletme/Çiftlik Adı:", 16, 88, 14, 80, 11},
    {"FLOCK", "Sürü No:", 16, 88, 33, 48, 11},
    {"HYBCODE", "Hibrid Kodu:", 16, 88, 51, 80, 11},
    {"SETTER", "Öngelişim Birimi:", 16, 88, 70, 48, 11},
    {"HATCHER", "Çıkış Birimi:", 16, 88, 88, 48, 11},
    {"SETDATE", "K. Koyma Tarihi:", 16, 88, 107, 48, 11},
    {"HDATE", "Çıkış Tarihi:", 16, 88, 125, 48, 11},
    {"EGGSET", "Dizilen Yumurta:", 16, 88, 144, 48, 11},
    {"INFERT", "Dölsüz:", 16, 88, 162, 48, 11},
    {"UNHATCH", "Kabukta Ölü:", 16, 88, 180, 48, 12},
    {"DEADOT", "Tepside Ölü:", 16, 88, 199, 48, 10},
    {"CHICKH", "Çıkan Civciv:", 16, 88, 217, 48, 11},
    {"CHICKSQ", "İkinci Kalite Civciv:", 16, 88, 236, 48, 11},
    {"CHICKSEL", "Satılabilir Civciv:", 16, 88, 254, 48, 11},
}};

inline constexpr const char* kAnalDialogCaption = "Analiz Veri Kaydı";
// Two group boxes stand side by side: the left one covers x 8 to 192 and the right one x 196 to
// 348, leaving a 4-unit gap between them.
inline constexpr int kAnalDialogX = 144, kAnalDialogY = 24, kAnalDialogWidth = 356, kAnalDialogHeight = 307;
inline constexpr DialogBox kAnalDialogLeftGroup{"Genel veriler:", 8, 7, 184, 273};
inline constexpr DialogBox kAnalDialogRightGroup{"Örnek verileri:", 196, 7, 152, 273};
// The OK button spans both groups (8 + 340 = 348) just under them: the groups end at 7 + 273 = 280
// and the button starts at 284.
inline constexpr int kAnalOkX = 8, kAnalOkY = 284, kAnalOkWidth = 340, kAnalOkHeight = 15;
// In tab order: down the left group, then down the right group.
inline constexpr std::array<DialogField, 28> kAnalDialogFields{{
    {"FARM", "İşletme/Çiftlik Adı:", 16, 104, 22, 79, 11},
    {"FLOCK", "Sürü No:", 16, 104, 40, 48, 11},
    {"SETTER", "Öngelişim Birimi:", 16, 104, 59, 48, 11},
    {"HATCHER", "Çıkış Birimi:", 16, 104, 77, 48, 11},
    {"EGGSET", "Yumurta/Tepsi:", 16, 104, 96, 48, 11},
    {"SETDATE", "K. Koyma Tarihi:", 16, 104, 114, 48, 11},
    {"CANDATE", "Lamba M. Tarihi:", 16, 104, 132, 48, 11},
    {"HDATE", "Çıkış Tarihi:", 16, 104, 151, 48, 11},
    {"EGGAGE", "Yumurta Yaşı (gün):", 16, 104, 169, 48, 11},
    {"PRDLEVEL", "Sürü Verim Seviyesi (%):", 16, 104, 188, 48, 11},
    {"ACTHATCH", "Aktüel KR (%):", 16, 104, 206, 48, 11},
    {"FLOCKAGE", "Sürü Yaşı (hafta):", 16, 104, 225, 48, 11},
    {"MLBREED", "Baba Hattı:", 16, 104, 243, 56, 11},
    {"FMBREED", "Ana Hattı:", 16, 104, 262, 56, 11},
    {"TRAYPOS", "Tepsi Pozisyonu:", 208, 288, 22, 48, 11},
    {"UNHATCH", "Kabukta Ölü:", 208, 288, 40, 48, 11},
    {"INFERT", "Dölsüz:", 208, 288, 59, 48, 11},
    {"DEADEM1", "EDEÖ (1-7 gün):", 208, 288, 77, 48, 11},
    {"DEADEM2", "ODEÖ (8-14 gün):", 208, 288, 96, 48, 11},
    {"DEADEM3", "GDEÖ (15-21 gün):", 208, 288, 114, 48, 11},
    {"PIPEDUH", "Pip Yapmış:", 208, 288, 132, 48, 11},
    {"CULCHICK", "Ayıklama (civciv):", 208, 288, 151, 48, 11},
    {"CRACKS1", "Kırık Yumurta (işletme):", 208, 288, 169, 48, 11},
    {"CRACKS2", "Kırık Yumurta (taşıma):", 208, 288, 188, 48, 11},
    {"CONTAMI", "Bulaşma:", 208, 288, 206, 48, 11},
    {"CULEGGS", "Ayıklama (yumurta):", 208, 288, 225, 48, 11},
    {"SMENDUP", "Sivri Uç Yukarıda:", 208, 288, 243, 48, 11},
    {"CHICKH", "Çıkan Civciv:", 208, 288, 262, 48, 11},
}};

// --- menus (the rows are described in base/menutable.h)

// RKE_WIN_MENU: the pop-ups "&Pencere", "&Yazım", "&Görünüş" and "&Yardım".
// The keys are those of its key table RKE_WIN_MENU_ACCELERATOR.
inline constexpr MenuRow kWinMenu[] = {
    {MenuRow::Popup, 26863, "&Pencere", nullptr, "WINDOW", "Alt pencereyi düzenle", ""},
    {MenuRow::Item, 26864, "&Küçült", nullptr, "WINDOWCASCADE", "Alt pencereyi küçültülmüş olarak düzenle",
     "WindowCascade"},
    {MenuRow::Separator},
    {MenuRow::Item, 26866, "&Diz...", nullptr, "WINDOWTILE", "Alt pencereyi diz", "WindowTile"},
    {MenuRow::Separator},
    {MenuRow::Item, 26868, "&Kapat", nullptr, "CLOSE", "Açık veri dosyasını kapat", ""},
    {MenuRow::End},
    {MenuRow::Popup, 26869, "&Yazım", nullptr, "EDIT", "Veri yazımı", "Edit"},
    {MenuRow::Item, 26870, "&İptal\tCtrl+Z", "Ctrl+Z", "UNDO", "Seçili kaydı eski haline dönüştür", "Undo"},
    {MenuRow::Item, 26871, "&Kes...\tCtrl+X", "Ctrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
    {MenuRow::Item, 26872, "Ko&pyala\tCtrl+C", "Ctrl+C", "COPY", "Panoya kopyala", "Copy"},
    {MenuRow::Item, 26873, "&Yapıştır\tCtrl+V", "Ctrl+V", "PASTE", "Panodan yapıştır", "Paste"},
    {MenuRow::Item, 26874, "&Temizle", nullptr, "CLEAR", "Seçili hücreyi temizle, sil", "Clear"},
    {MenuRow::Separator},
    {MenuRow::Item, 26876, "&Ekle\tAlt+E", "Alt+E", "APPEND", "Yeni bir satır, kayıt ekle", "Append"},
    {MenuRow::Item, 26877, "S&il...\tAlt+S", "Alt+S", "RDELETE", "Seçili kaydı, satırı sil", "Delete"},
    {MenuRow::Separator},
    {MenuRow::Item, 26879, "&Başa Git\tCtrl+Home", "Ctrl+Home", "GOTOP", "İlk kayda git", "GoTop"},
    {MenuRow::Item, 26880, "&Önceki", nullptr, "SKIPPREVIOUS", "Önceki kayda git", "SkipPrevious"},
    {MenuRow::Item, 26881, "&Sonraki", nullptr, "SKIPNEXT", "Sonraki kayda git", "SkipNext"},
    {MenuRow::Item, 26882, "Sona &Git\tCtrl+End", "Ctrl+End", "GOBOTTOM", "Son kayda git", "GoBottom"},
    {MenuRow::End},
    {MenuRow::Popup, 26883, "&Görünüş", nullptr, "VIEW", "", ""},
    {MenuRow::Item, 26884, "&Form...\tAlt+F1", "Alt+F1", "VIEWFORM", "Bir kaydı for olarak göster ve gir", "ViewForm"},
    {MenuRow::Separator},
    {MenuRow::Item, 26886, "&Tablo...\tAlt+F2", "Alt+F2", "VIEWTABLE", "Kayıtları tablo olarak göster ve yazım sağla",
     "ViewTable"},
    {MenuRow::End},
    {MenuRow::Popup, 26887, "&Yardım", nullptr, "HELP", "", ""},
    {MenuRow::Item, 26888, "&İndeks...\tF1", "F1", "HELPINDEX", "Yardınm indeksi", ""},
    {MenuRow::Item, 26889, "İçin&dekiler", nullptr, "HELPCONTENTS", "İçindekiler listesi", ""},
    {MenuRow::Item, 26890, "İl&gili Yardım\tF2", "F2", "HELPCONTEXT", "İlgili yardım", ""},
    {MenuRow::Separator},
    {MenuRow::Item, 26892, "&Hakkında...\tF4", "F4", "BDXHAKKINDA", "Brodex 2.0 hakkında kredileri göster", ""},
    {MenuRow::End},
};

// Tool bar of RKE_WIN_MENU.
inline constexpr ToolRow kToolButtons[] = {
    {26868, "record-close", "Açık dosyayı kapat"},
    {0},
    {26871, "record-cut", "Kes"},
    {26872, "record-copy", "Kopyala"},
    {26873, "record-paste", "Yapıştır"},
    {26876, "record-append", "Yeni bir kayıt ekle"},
    {26877, "record-delete", "Kayıt sil"},
    {0},
    {26879, "record-first", "İlk kayda git"},
    {26880, "record-previous", "Önceki kayda git"},
    {26881, "record-next", "Sonraki kayıt"},
    {26882, "record-last", "Son kayıt"},
    {0},
    {26884, "record-form", "Form"},
    {26886, "record-table", "Gezinti görünüşü"},
    {0},
    {26888, "record-help", "Yardım indeksi"},
};

// Context menu DW_CON_MENU: one pop-up. Of its key table
// DW_CON_MENU_ACCELERATOR (Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+E, Ctrl+S,
// Ctrl+Home, Ctrl+End) only Ctrl+E and Ctrl+S are its own: the other keys are
// the menu bar's, which run the same commands.
inline constexpr MenuRow kConMenu[] = {
    {MenuRow::Popup, 26929, "&Yazım", nullptr, "EDIT", "Edit information", "Edit"},
    {MenuRow::Item, 26930, "&İptal\tCtrl+Z", nullptr, "UNDO", "Seçili kaydı eski haline dönüştür", "Undo"},
    {MenuRow::Item, 26931, "&Kes...\tCtrl+X", nullptr, "CUT", "Panoya kopyala ve sil", "Cut"},
    {MenuRow::Item, 26932, "Ko&pyala\tCtrl+C", nullptr, "COPY", "Panoya kopyala", "Copy"},
    {MenuRow::Item, 26933, "&Yapıştır\tCtrl+V", nullptr, "PASTE", "Panodan yapıştır", "Paste"},
    {MenuRow::Item, 26934, "&Temizle", nullptr, "CLEAR", "Seçili hücreyi temizle, sil", "Clear"},
    {MenuRow::Separator},
    {MenuRow::Item, 26936, "&Ekle...\tCtrl+E", "Ctrl+E", "APPEND", "Yeni bir satır, kayıt ekle", "Append"},
    {MenuRow::Item, 26937, "S&il...\tCtrl+S", "Ctrl+S", "RDELETE", "Seçili kaydı sil", "Delete"},
    {MenuRow::Separator},
    {MenuRow::Item, 26939, "&Başa Git\tCtrl+Home", nullptr, "GOTOP", "İlk kayda git", "GoTop"},
    {MenuRow::Item, 26940, "&Önceki", nullptr, "SKIPPREVIOUS", "Önceki kayda git", "SkipPrevious"},
    {MenuRow::Item, 26941, "&Sonraki", nullptr, "SKIPNEXT", "Sonraki kayda git", "SkipNext"},
    {MenuRow::Item, 26942, "Sona &Git\tCtrl+End", nullptr, "GOBOTTOM", "Sona git", "GoBottom"},
    {MenuRow::Separator},
    {MenuRow::Item, 26944, "Kapa&t", nullptr, "CLOSEWIN", "Weri giriş penceresini kapat", ""},
    {MenuRow::End},
};

}  // namespace brodex::entrytexts
