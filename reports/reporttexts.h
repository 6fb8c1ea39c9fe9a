#pragma once
// The report's own words, as UTF-8; the builders turn them into Windows-1254.

namespace brodex::reporttext {

inline constexpr const char* kGvdPartialTitle = ".GVD DOSYASI KISMİ DEĞERLENDİRME RAPORU";
inline constexpr const char* kGvdFullTitle = ".GVD DOSAYASI TÜM DEĞERLENDİRME RAPORU";
inline constexpr const char* kAvdPartialTitle = ".AVD DOSYASI KISMİ DEĞERLENDİRME RAPORU";
inline constexpr const char* kAvdFullTitle = ".AVD DOSYASI TÜM DEĞERLENDİRME RAPORU";

inline constexpr const char* kDateHeading = "  Ç.Tarihi";
inline constexpr const char* kOverall = "GENEL....:";

inline constexpr const char* kGvdHeadings[] = {"  Döllülük", "Çıkış Gücü", " Kabukaltı", "Tepside Ölü", "K.Randımanı"};
inline constexpr const char* kGvdTotalEggs = "Toplam Dizilen Yumurta: ";
inline constexpr const char* kGvdTotalChicks = "Toplam Çıkan Civciv...: ";

inline constexpr const char* kAvdFailureTitle = "Üreme Başarısızlığı, (%):";
inline constexpr const char* kAvdEfficiencyTitle = "Üreme Etkinliği, (%):";
inline constexpr const char* kAvdFailureHeadings[] = {"Dölsüz",     "E.Ölümleri", "Pip Yapmış", "TÖ(Ö+A)",
                                                      "  Kırıklar", "   Bulaşma", "Ayık.(Yum)", "SUY"};
inline constexpr const char* kAvdEfficiencyHeadings[] = {"  Döllülük", "K.Randımanı", "Çıkış Gücü",
                                                         "    Açılma", " Beklen-KR",  "Ör.İndeksi"};
inline constexpr const char* kAvdTotalEggs = "Toplam Dizilen Yumurta: ";
inline constexpr const char* kAvdTotalChicks = "Toplam Çıkan Civciv: ";

inline constexpr const char* kEndMark = "<>";

// Boxes.
inline constexpr const char* kNotEnoughRecords = "Yeterli veri kaydı girilmedi...";
inline constexpr const char* kReportWriteError = "Rapor dosyası oluşturmada hata...";
inline constexpr const char* kCaptionMessage = "Mesaj";
inline constexpr const char* kCaptionInfo = "Bilgi...";

// --- the hatch choice dialogs (MCHOICE_COM, MCHOICE_ANAL) and the wait notice (ACTALERT)
inline constexpr const char* kChoiceCaption = "Kısmi Rapor";
inline constexpr const char* kChoiceComTitle = "Kısmi Rapor İçin Çıkışları Seçiniz";
inline constexpr const char* kChoiceAnalTitle = "Kısmi Rapor İstediğiniz Çıkışları Seçiniz";
inline constexpr const char* kChoiceFarm = "İşletme/Çiftlik Adı";
inline constexpr const char* kChoiceFlock = "Sürü No";
inline constexpr const char* kChoiceHybrid = "Hibrid Kodu";
inline constexpr const char* kChoiceSetter = "Öngelişim Birimi";
inline constexpr const char* kChoiceHatcher = "Çıkış Birimi";
inline constexpr const char* kChoiceLevel = "Verim Seviyesi";
inline constexpr const char* kChoiceTray = "Tepsi Pozisyonu";
inline constexpr const char* kChoiceHatchDate = "Çıkış Tarihi";
inline constexpr const char* kButtonOk = "Tamam";
inline constexpr const char* kButtonCancel = "İptal";
inline constexpr const char* kWaitCaption = "İşlem Mesajı";
inline constexpr const char* kWaitText = "İşlemler yürütülüyor, lütfen bekleyiniz!";

}  // namespace brodex::reporttext
