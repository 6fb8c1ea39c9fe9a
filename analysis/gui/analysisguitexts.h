#pragma once
// The words of the analysis windows (results window, comparison panel,
// standards window, data-quality list), as UTF-8.

namespace brodex::analysisgui {

// Results window.
inline constexpr const char* kResultsCaption = "Sonuçlar - %1";
inline constexpr const char* kGroupingLabel = "&Gruplama:";
inline constexpr const char* kMeasureLabel = "Ö&lçü:";
inline constexpr const char* kChartLabel = "G&rafik:";
inline constexpr const char* kChartOverDate = "Çıkış tarihine göre";
inline constexpr const char* kChartOverAge = "Sürü yaşına göre";
inline constexpr const char* kChartProfile = "Kırım profili";
inline constexpr const char* kExportButton = "&Dışa Aktar";
inline constexpr const char* kDateAxis = "Çıkış haftası";
inline constexpr const char* kAgeAxis = "Sürü yaşı (hafta)";
inline constexpr const char* kProfileAxis = "Dizilen yumurtanın %'si";
inline constexpr const char* kNoAgeChart =
    "Genel veri dosyasında sürü yaşı yok: bu grafik analiz veri dosyası içindir.";
// Names of the keys in the grouping chooser, in Key order.
inline constexpr const char* kKeyNames[] = {"Çiftlik", "Sürü", "Hibrid",    "Makine (koyma)", "Makine (çıkış)",
                                            "Hafta",   "Ay",   "Sürü yaşı", "Yumurta yaşı"};
// Tooltips: group, x, value.
inline constexpr const char* kPointTip = "%1\n%2: %3\n%4: %5";
inline constexpr const char* kBarTip = "%1\n%2: %3 %";
inline constexpr const char* kCellTip = "95 % aralık: %1 – %2";
inline constexpr const char* kCellExpectedTip = "Beklenen: %1";
// The record list under the chart.
inline constexpr const char* kRecordsOf = "%1 — %2 kayıt (çift tıklayınca veri penceresinde açılır)";
inline constexpr const char* kRecordLine = "Kayıt %1: %2, sürü %3, %4, %5 yumurta";
inline constexpr const char* kMoreRecords = "… ve %1 kayıt daha";
inline constexpr const char* kPickAPoint = "Bir noktaya ya da çubuğa tıklayınca kayıtları burada listelenir.";

// Comparison panel.
inline constexpr const char* kComparisonTitle = "%1: standartla karşılaştırma";
inline constexpr const char* kComparisonNoGroup = "Karşılaştırma için tablodan bir grup seçin.";
inline constexpr const char* kComparisonGeneral =
    "Genel veri dosyasında sürü ve yumurta yaşı olmadığından standartla karşılaştırılamaz.";
inline constexpr const char* kComparisonNoStandard = "Bu grubun kayıtları için standart yok (hibrid ya da sürü yaşı).";
inline constexpr const char* kComparisonNothingFlagged =
    "Hiçbir ölçü beklenenden anlamlı biçimde kötü değil (%1 kayıttan %2'si karşılaştırıldı).";
inline constexpr const char* kComparisonCounted = "%1 kayıttan %2'si karşılaştırıldı.";
inline constexpr const char* kComparisonLine = "Gerçek %1 % (95 % aralık %2 – %3), beklenen %4 %";
inline constexpr const char* kWorse = "beklenenden kötü";
inline constexpr const char* kBetter = "beklenenden iyi";
inline constexpr const char* kLikelyCauses = "Olası nedenler:";
inline constexpr const char* kOpenInKnowledgeBase = "Bilgi Bankası'nda aç";

// Standards window.
inline constexpr const char* kStandardsCaption = "Irk Standartları";
inline constexpr const char* kAddHybrid = "&Hibrid Ekle...";
inline constexpr const char* kAddRow = "&Satır Ekle";
inline constexpr const char* kRemoveRow = "Satır S&il";
inline constexpr const char* kImport = "&İçe Al...";
inline constexpr const char* kSave = "&Kaydet";
inline constexpr const char* kNewHybridQuestion = "Yeni hibridin adı:";
inline constexpr const char* kImportCaption = "Yetiştirici standardını içe al";
inline constexpr const char* kCsvFilter = "CSV dosyaları (*.csv)";
inline constexpr const char* kUserStandardComment =
    "Kuluçkahanenin ırk standardı (Brodex standartlar penceresinde kaydedildi).";
inline constexpr const char* kStandardsSaved = "Standartlar kaydedildi: %1";
inline constexpr const char* kWriteFailed = "%1 yazılamadı.";
inline constexpr const char* kStandardsWhere = "Kullanılan tablo: %1";
inline constexpr const char* kBadValue = "%1. satır, %2: %3";
inline constexpr const char* kNotANumber = "sayı değil";
inline constexpr const char* kNegative = "eksi olamaz";
inline constexpr const char* kOverHundred = "yüzde 100'den büyük olamaz";
inline constexpr const char* kNotWholeWeek = "hafta tam sayı olmalı (1-100)";
inline constexpr const char* kHatchOverFertility = "kuluçka randımanı döllülükten büyük olamaz";
inline constexpr const char* kEmptyHybrid = "hibrid adı boş";
inline constexpr const char* kRepeatedWeek = "bu hibridin bu haftası iki kez var";

// Data-quality list.
inline constexpr const char* kQualityCaption = "Veri Denetimi";
inline constexpr const char* kQualityNone = "Sorun bulunmadı (%1 kayıt).";
inline constexpr const char* kQualityCount = "%1 kayıtta %2 bulgu (%3 kayıt); çift tıklayınca kayda gidilir.";

// Export.
inline constexpr const char* kExportChartPng = "Grafik: PNG resmi...";
inline constexpr const char* kExportChartSvg = "Grafik: SVG çizimi...";
inline constexpr const char* kExportChartPdf = "Grafik: PDF...";
inline constexpr const char* kExportTableCsv = "Tablo: CSV...";
inline constexpr const char* kExportTableXlsx = "Tablo: Excel (.xlsx)...";
inline constexpr const char* kExportReport = "Analiz Raporu (PDF)...";
inline constexpr const char* kExportCaption = "Dışa aktar";
inline constexpr const char* kPngFilter = "PNG resmi (*.png)";
inline constexpr const char* kSvgFilter = "SVG çizimi (*.svg)";
inline constexpr const char* kPdfFilter = "PDF belgesi (*.pdf)";
inline constexpr const char* kXlsxFilter = "Excel çalışma kitabı (*.xlsx)";
inline constexpr const char* kTargetOverData =
    "%1 bir veri ya da indeks dosyası; üzerine yazılmaz, başka bir ad verin.";
inline constexpr const char* kTargetOverSource = "%1 açık veri dosyasının kendisi; üzerine yazılmaz.";
inline constexpr const char* kTargetNotRegular = "%1 düzenli bir dosya değil; yalnız düzenli bir dosyaya yazılır.";
inline constexpr const char* kTargetInUse =
    "%1 başka bir program tarafından kullanılıyor; kapatıldıktan sonra yeniden deneyin.";
inline constexpr const char* kExportWritten = "%1 yazıldı.";
inline constexpr const char* kReportTitle = "Analiz Raporu";
inline constexpr const char* kReportSubtitle = "%1 — gruplama: %2, ölçü: %3";
inline constexpr const char* kReportFlagged = "Standarttan kötü olanlar";
inline constexpr const char* kReportNoneFlagged = "Standarttan anlamlı biçimde kötü grup yok.";

// Message box captions.
inline constexpr const char* kCaptionError = "Hata...";
inline constexpr const char* kCaptionMessage = "Mesaj";

}  // namespace brodex::analysisgui
