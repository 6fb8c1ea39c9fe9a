/*
 * Holds the user-visible words as UTF-8 string constants, which callers convert with
 * QString::fromUtf8. Fragments that begin with a space are appended after a file path. Format
 * strings carry %1 and %2 for QString::arg. The two caption tables pair each field name with its
 * caption, in the layout's field order, and makeDesc relies on that order.
 */
#pragma once
// The data file commands' own words (UTF-8 source).

namespace brodex::filetext {

inline constexpr const char* kCaptionOpen = "Aç...";
inline constexpr const char* kCaptionSaveAs = "Farklı Kaydet";
// The file patterns are plain upper-case ASCII, matching the upper-case kinds that fileKindOf
// returns.
inline constexpr const char* kGvdPattern = "*.GVD";
inline constexpr const char* kAvdPattern = "*.AVD";
inline constexpr const char* kGvdFilter = "Genel Veri Dosyası(*.GVD)";
inline constexpr const char* kAvdFilter = "Analiz Veri Dosyası(*.AVD)";

// path + kCannotOpen + "\n" + kNotDataFile
inline constexpr const char* kCannotOpen = " Dosyası açılamıyor";
inline constexpr const char* kNotDataFile = "Kuluçka veri dosyası değil...";
// The leading space exists because the text follows a path, as in path + kNotFound. The same holds
// for the error and copy texts below.
inline constexpr const char* kNotFound = " dosyası bulunamıyor...";
inline constexpr const char* kOpenError = " Veri dosyasını açma sırasında hata...";
inline constexpr const char* kSaveError = " Veri dosyasına kaydetme sırasında hata...";
inline constexpr const char* kSaveOverItself = "Açık dosyayı kendi üzerine kaydetme teşbbüsü...";
inline constexpr const char* kExistsOverwrite1 = " Dosyası mevcut!";
inline constexpr const char* kExistsOverwrite2 = "Üzerine yazılsın mı?";
inline constexpr const char* kSavedAs = "Dosya başarıyla kaydedildi...";
inline constexpr const char* kCopyFailed = " dosyasına kopyalama başarısız...";
inline constexpr const char* kReindexed = "Indeksler başarıyla yenilendi!";
inline constexpr const char* kReindexFailed = "Yeniden indeksleme başarısız!";
// The two carriage returns separate the two sentences in the message box.
inline constexpr const char* kEntryError = "Girişte bir hata oluştu!\r\rSonra tekrar deneyin!";

// --- creating a data file (RKE_NEWFILE and the table it makes)
inline constexpr const char* kNewFileCaption = "Yeni...";
inline constexpr const char* kButtonOk = "Tamam";
inline constexpr const char* kButtonCancel = "İptal";
inline constexpr const char* kNewFileKind = "Veri dosyası tipi:";
inline constexpr const char* kNewFileGeneral = "Genel";
inline constexpr const char* kNewFileAnalysis = "Analiz";
inline constexpr const char* kNewFileName = "Dosya adı:";
inline constexpr const char* kCaptionWarning = "Uyarı...";
inline constexpr const char* kCaptionError = "Hata...";
inline constexpr const char* kFileExistsRecreate = "Dosya mevcut. Tekrar oluşturulsun mu?";
inline constexpr const char* kCreateError = "Dosya oluşturma sırasında hata...";

// --- why a table is not a data file of its kind ("%1": field name; kind, reason)
inline constexpr const char* kFieldMissing = "%1 alanı yok";
// %1 is replaced by the field name that has the wrong type or width.
inline constexpr const char* kFieldDiffers = "%1 alanının tipi ya da genişliği farklı";
// %1 takes the kind and %2 the reason, e.g. one of the two texts above filled in.
inline constexpr const char* kNotDataFileOfKind = "Bu tablo %1 veri dosyası değil: %2";

// --- statuses of the array server
inline constexpr const char* kRowsDoNotFit = "Satırların yapısı tablo yapısına uymuyor.";
// Ends with a space so that the rejected order expression can be appended directly.
inline constexpr const char* kBadOrder = "Geçersiz sıralama ifadesi: ";

// --- captions of the fields of both data files, in field order
struct FieldCaption {
    // Must equal the layout's field name at the same position, which makeDesc asserts.
    const char* field;
    const char* caption;
};
// 14 entries in COMDATAFILESTRUCT order. makeDesc takes the layout field by entry position, so
// reordering or inserting an entry here breaks the pairing.
inline constexpr FieldCaption kComFieldCaptions[] = {
    {"FARM", "İşletme/Çiftlik"},
    {"FLOCK", "Sürü No"},
    {"HYBCODE", "Hibrid Kodu"},
    {"SETTER", "Ön gelişim Birimi"},
    {"HATCHER", "Çıkış Birimi"},
    {"SETDATE", "K. Koyma Tarihi"},
    {"HDATE", "Çıkış Tarihi"},
    {"EGGSET", "Yumurta/Tabla"},
    {"INFERT", "Dölsüz"},
    {"UNHATCH", "Kabukta Ölü"},
    {"DEADOT", "Tepside Ölü"},
    {"CHICKH", "Çıkan Civciv"},
    {"CHICKSQ", "İkinci Kalite Civciv"},
    {"CHICKSEL", "Satılabilir Civciv"},
};
// 28 entries in ANALDATAFILESTRUCT order, under the same positional rule as the general table.
inline constexpr FieldCaption kAnalFieldCaptions[] = {
    {"FARM", "İşletme/Çiftlik"},
    {"FLOCK", "Sürü No"},
    {"SETTER", "Öngelişim Birimi"},
    {"HATCHER", "Çıkış Birimi"},
    {"EGGSET", "Dizilen Yumurta"},
    {"SETDATE", "K. Koyma Tarihi"},
    {"CANDATE", "Lamba M. Tarihi"},
    {"HDATE", "Çıkış Tarihi"},
    {"EGGAGE", "Yumurta Yaşı (gün)"},
    {"PRDLEVEL", "Sürü Verim Seviyesi (%)"},
    {"ACTHATCH", "Aktüel KR (%)"},
    {"FLOCKAGE", "Sürü Yaşı (hafta)"},
    {"MLBREED", "Baba Hattı"},
    {"FMBREED", "Ana Hattı"},
    {"TRAYPOS", "Tabla Pozisyonu"},
    {"UNHATCH", "Kabukta Ölü"},
    {"INFERT", "Dölsüz"},
    {"DEADEM1", "EDEÖ (1-7 gün)"},
    {"DEADEM2", "ODEÖ (8-14 gün)"},
    {"DEADEM3", "GDEÖ (15-21 gün)"},
    {"PIPEDUH", "Pip Yapmış"},
    {"CULCHICK", "Ayıklama (civciv)"},
    {"CRACKS1", "Kırık Yumurta (işletme)"},
    {"CRACKS2", "Kırık Yumurta (taşıma)"},
    {"CONTAMI", "Bulaşma"},
    {"CULEGGS", "Ayıklama (yumurta)"},
    {"SMENDUP", "Sivri Uç Yukarıda"},
    {"CHICKH", "Çıkan Civciv"},
};

}  // namespace brodex::filetext
