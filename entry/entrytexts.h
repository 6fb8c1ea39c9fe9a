#pragma once
// Every text of the data entry windows, their record dialogs and their menus,
// in one place. UTF-8; the program's own words, byte for byte.

#include <array>

namespace brodex::entrytexts {

// --- window captions
inline constexpr const char* kComWinCaption = "Genel Kuluçka Sonuçları";
inline constexpr const char* kAnalWinCaption = "Kırıp-Açma Analiz Sonuçları";

// --- messages of the data windows
inline constexpr const char* kErrorCaption = "Hata...";
inline constexpr const char* kEntryError = "Girişte bir hata oluştu!\r\rSonra tekrar deneyin!";
inline constexpr const char* kMessCaption = "Mesaj";
inline constexpr const char* kAppendFailed = "Kayıt ekleme başarısız..";
inline constexpr const char* kNoRecords = "Kayıt yok...";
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
inline constexpr const char* kTextSign = "Bu işaret veri dosyasına yazılamaz";
// "%1" is one of the reasons above.
inline constexpr const char* kRefusedKept = "%1 — yazılan alınmadı, kayıttaki değer duruyor";

// --- table columns: field, caption, width in characters
struct Column {
    const char* field;
    const char* caption;
    int width;
};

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
    const char* field;
    const char* label;
    int labelX;
    int editX;
    int y;
    int editWidth;
    int editHeight;
};

struct DialogBox {
    const char* caption;
    int x, y, width, height;
};

inline constexpr const char* kOkButton = "Tamam";

inline constexpr const char* kComDialogCaption = "Genel Kuluçka Sonuçları Kaydı";
inline constexpr int kComDialogX = 236, kComDialogY = 32, kComDialogWidth = 189, kComDialogHeight = 300;
inline constexpr DialogBox kComDialogGroup{"Çıkış Verileri:", 8, 3, 172, 270};
inline constexpr int kComOkX = 8, kComOkY = 276, kComOkWidth = 172, kComOkHeight = 15;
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
inline constexpr int kAnalDialogX = 144, kAnalDialogY = 24, kAnalDialogWidth = 356, kAnalDialogHeight = 307;
inline constexpr DialogBox kAnalDialogLeftGroup{"Genel veriler:", 8, 7, 184, 273};
inline constexpr DialogBox kAnalDialogRightGroup{"Örnek verileri:", 196, 7, 152, 273};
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

// --- menus. One entry per menu item: id, text, event name, prompt, help context.
struct MenuItem {
    int id;
    const char* text;
    const char* event;
    const char* prompt;
    const char* help;
};

// Menu bar RKE_WIN_MENU: pop-ups, then their items. A null text is a separator.
inline constexpr MenuItem kWindowPopup{26863, "&Pencere", "WINDOW", "Alt pencereyi düzenle", ""};
inline constexpr MenuItem kEditPopup{26869, "&Yazım", "EDIT", "Veri yazımı", "Edit"};
inline constexpr MenuItem kViewPopup{26883, "&Görünüş", "VIEW", "", ""};
inline constexpr MenuItem kHelpPopup{26887, "&Yardım", "HELP", "", ""};

inline constexpr MenuItem kSeparator{0, nullptr, nullptr, nullptr, nullptr};

inline constexpr std::array<MenuItem, 5> kWindowItems{{
    {26864, "&Küçült", "WINDOWCASCADE", "Alt pencereyi küçültülmüş olarak düzenle", "WindowCascade"},
    kSeparator,
    {26866, "&Diz...", "WINDOWTILE", "Alt pencereyi diz", "WindowTile"},
    kSeparator,
    {26868, "&Kapat", "CLOSE", "Açık veri dosyasını kapat", ""},
}};

inline constexpr std::array<MenuItem, 13> kEditItems{{
    {26870, "&İptal\tCtrl+Z", "UNDO", "Seçili kaydı eski haline dönüştür", "Undo"},
    {26871, "&Kes...\tCtrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
    {26872, "Ko&pyala\tCtrl+C", "COPY", "Panoya kopyala", "Copy"},
    {26873, "&Yapıştır\tCtrl+V", "PASTE", "Panodan yapıştır", "Paste"},
    {26874, "&Temizle", "CLEAR", "Seçili hücreyi temizle, sil", "Clear"},
    kSeparator,
    {26876, "&Ekle\tAlt+E", "APPEND", "Yeni bir satır, kayıt ekle", "Append"},
    {26877, "S&il...\tAlt+S", "RDELETE", "Seçili kaydı, satırı sil", "Delete"},
    kSeparator,
    {26879, "&Başa Git\tCtrl+Home", "GOTOP", "İlk kayda git", "GoTop"},
    {26880, "&Önceki", "SKIPPREVIOUS", "Önceki kayda git", "SkipPrevious"},
    {26881, "&Sonraki", "SKIPNEXT", "Sonraki kayda git", "SkipNext"},
    {26882, "Sona &Git\tCtrl+End", "GOBOTTOM", "Son kayda git", "GoBottom"},
}};

inline constexpr std::array<MenuItem, 3> kViewItems{{
    {26884, "&Form...\tAlt+F1", "VIEWFORM", "Bir kaydı for olarak göster ve gir", "ViewForm"},
    kSeparator,
    {26886, "&Tablo...\tAlt+F2", "VIEWTABLE", "Kayıtları tablo olarak göster ve yazım sağla", "ViewTable"},
}};

inline constexpr std::array<MenuItem, 5> kHelpItems{{
    {26888, "&İndeks...\tF1", "HELPINDEX", "Yardınm indeksi", ""},
    {26889, "İçin&dekiler", "HELPCONTENTS", "İçindekiler listesi", ""},
    {26890, "İl&gili Yardım\tF2", "HELPCONTEXT", "İlgili yardım", ""},
    kSeparator,
    {26892, "&Hakkında...\tF4", "BDXHAKKINDA", "Brodex 2.0 hakkında kredileri göster", ""},
}};

// Key table RKE_WIN_MENU_ACCELERATOR: command id and key.
struct Accelerator {
    int id;
    const char* key;
};

inline constexpr std::array<Accelerator, 13> kWinMenuAccelerators{{
    {26870, "Ctrl+Z"},
    {26871, "Ctrl+X"},
    {26872, "Ctrl+C"},
    {26873, "Ctrl+V"},
    {26876, "Alt+E"},
    {26877, "Alt+S"},
    {26879, "Ctrl+Home"},
    {26882, "Ctrl+End"},
    {26884, "Alt+F1"},
    {26886, "Alt+F2"},
    {26888, "F1"},
    {26890, "F2"},
    {26892, "F4"},
}};

// Tool bar of RKE_WIN_MENU: command id and tool tip; id 0 is a separator.
struct ToolButton {
    int id;
    const char* tip;
};

inline constexpr std::array<ToolButton, 17> kToolButtons{{
    {26868, "Açık dosyayı kapat"},
    {0, nullptr},
    {26871, "Kes"},
    {26872, "Kopyala"},
    {26873, "Yapıştır"},
    {26876, "Yeni bir kayıt ekle"},
    {26877, "Kayıt sil"},
    {0, nullptr},
    {26879, "İlk kayda git"},
    {26880, "Önceki kayda git"},
    {26881, "Sonraki kayıt"},
    {26882, "Son kayıt"},
    {0, nullptr},
    {26884, "Form"},
    {26886, "Gezinti görünüşü"},
    {0, nullptr},
    {26888, "Yardım indeksi"},
}};

// Context menu DW_CON_MENU: one pop-up with these items.
inline constexpr MenuItem kConEditPopup{26929, "&Yazım", "EDIT", "Edit information", "Edit"};
inline constexpr std::array<MenuItem, 15> kConItems{{
    {26930, "&İptal\tCtrl+Z", "UNDO", "Seçili kaydı eski haline dönüştür", "Undo"},
    {26931, "&Kes...\tCtrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
    {26932, "Ko&pyala\tCtrl+C", "COPY", "Panoya kopyala", "Copy"},
    {26933, "&Yapıştır\tCtrl+V", "PASTE", "Panodan yapıştır", "Paste"},
    {26934, "&Temizle", "CLEAR", "Seçili hücreyi temizle, sil", "Clear"},
    kSeparator,
    {26936, "&Ekle...\tCtrl+E", "APPEND", "Yeni bir satır, kayıt ekle", "Append"},
    {26937, "S&il...\tCtrl+S", "RDELETE", "Seçili kaydı sil", "Delete"},
    kSeparator,
    {26939, "&Başa Git\tCtrl+Home", "GOTOP", "İlk kayda git", "GoTop"},
    {26940, "&Önceki", "SKIPPREVIOUS", "Önceki kayda git", "SkipPrevious"},
    {26941, "&Sonraki", "SKIPNEXT", "Sonraki kayda git", "SkipNext"},
    {26942, "Sona &Git\tCtrl+End", "GOBOTTOM", "Sona git", "GoBottom"},
    kSeparator,
    {26944, "Kapa&t", "CLOSEWIN", "Weri giriş penceresini kapat", ""},
}};

// Key table DW_CON_MENU_ACCELERATOR.
inline constexpr std::array<Accelerator, 8> kConMenuAccelerators{{
    {26930, "Ctrl+Z"},
    {26931, "Ctrl+X"},
    {26932, "Ctrl+C"},
    {26933, "Ctrl+V"},
    {26936, "Ctrl+E"},
    {26937, "Ctrl+S"},
    {26939, "Ctrl+Home"},
    {26942, "Ctrl+End"},
}};

}  // namespace brodex::entrytexts
