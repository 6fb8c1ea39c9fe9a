#pragma once
// The words of the help viewer.

namespace brodex::help::texts {

inline constexpr const char* kWindowTitle = "Brodex 2.0 Yardım";
inline constexpr const char* kTabContents = "İçindekiler";
inline constexpr const char* kTabIndex = "Dizin";
inline constexpr const char* kTabSearch = "Ara";
inline constexpr const char* kBack = "Geri";
inline constexpr const char* kForward = "İleri";
inline constexpr const char* kHome = "Ana Sayfa";
inline constexpr const char* kPrint = "Yazdır";
inline constexpr const char* kUsingHelp = "Yardım Kullanımı";
inline constexpr const char* kIndexPrompt = "Aranacak anahtar kelimeyi yazın:";
inline constexpr const char* kSearchPrompt = "Aranacak sözcükleri yazın:";
inline constexpr const char* kSearchButton = "Konuları Listele";
inline constexpr const char* kShow = "Göster";
// %1: how many topics were found.
inline constexpr const char* kSearchFound = "%1 konu bulundu.";
inline constexpr const char* kSearchNone = "Aranan sözcükler hiçbir konuda bulunamadı.";

// The messages the viewer shows in place of a page. %1: the help file.
inline constexpr const char* kMissingTitle = "Yardım dosyası bulunamadı";
inline constexpr const char* kMissingText =
    "Yardım dosyası <b>%1</b> bulunamadı.<br><br>Program tam olarak kurulmamış olabilir; "
    "yardımı kullanmak için programı yeniden kurun.";
inline constexpr const char* kDamagedTitle = "Yardım dosyası okunamadı";
inline constexpr const char* kDamagedText =
    "Yardım dosyası <b>%1</b> okunamadı; dosya bozuk olabilir.<br><br>"
    "Dosyayı programın kurulum dosyalarından yeniden kopyalayın ya da programı yeniden kurun.";
// %1: the page that is not in the file.
inline constexpr const char* kNoPageTitle = "Sayfa bulunamadı";
inline constexpr const char* kNoPageText = "<b>%1</b> sayfası yardım dosyasında yok.";
// %1: the keyword.
inline constexpr const char* kNoTopic = "\"%1\" konusu yardım dosyasında bulunamadı; dizinden bir konu seçin.";

}  // namespace brodex::help::texts
