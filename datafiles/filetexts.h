#pragma once
// The data file commands' own words (UTF-8 source).

namespace brodex::filetext {

inline constexpr const char* kCaptionOpen = "Aç...";
inline constexpr const char* kCaptionSaveAs = "Farklı Kaydet";
inline constexpr const char* kGvdPattern = "*.GVD";
inline constexpr const char* kAvdPattern = "*.AVD";
inline constexpr const char* kGvdFilter = "Genel Veri Dosyası(*.GVD)";
inline constexpr const char* kAvdFilter = "Analiz Veri Dosyası(*.AVD)";

// path + kCannotOpen + "\n" + kNotDataFile
inline constexpr const char* kCannotOpen = " Dosyası açılamıyor";
inline constexpr const char* kNotDataFile = "Kuluçka veri dosyası değil...";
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
inline constexpr const char* kEntryError = "Girişte bir hata oluştu!\r\rSonra tekrar deneyin!";

}  // namespace brodex::filetext
