#pragma once
// The analysis layer's own words, as UTF-8.

namespace brodex::analysistext {

// Group key columns that are not fields of the table.
inline constexpr const char* kWeekHeading = "HAFTA";
inline constexpr const char* kMonthHeading = "AY";
inline constexpr const char* kRecordsHeading = "KAYIT";
inline constexpr const char* kLowerSuffix = " %95 alt";
inline constexpr const char* kUpperSuffix = " %95 üst";

// Key errors.
inline constexpr const char* kUnknownKey =
    "bilinmeyen gruplama anahtarı: %1 (farm, flock, hybrid, setter, hatcher, "
    "week, month, flockage, eggage)";
inline constexpr const char* kKeyNotInKind = "%1 anahtarı için gereken %2 alanı bu veri dosyasında yok.";
inline constexpr const char* kTooManyKeys = "en çok dört gruplama anahtarı verilebilir.";
inline constexpr const char* kRepeatedKey = "%1 anahtarı iki kez verildi.";

// Data-quality findings. %1 is the value(s) found.
inline constexpr const char* kTrayNotAccounted =
    "kategoriler ile çıkan civciv toplamı (%1) dizilen yumurtaya (%2) eşit değil";
inline constexpr const char* kInfertOverSet = "dölsüz (%1) dizilen yumurtadan (%2) fazla";
inline constexpr const char* kPartsOverFertile = "ölüler ile çıkan civciv toplamı (%1) döllü yumurtadan (%2) fazla";
inline constexpr const char* kChicksOverHatched =
    "ikinci kalite ile satılabilir civciv toplamı (%1) çıkan civcivden (%2) fazla";
inline constexpr const char* kHatchBeforeSet = "çıkış tarihi (%1) koyma tarihinden (%2) önce";
inline constexpr const char* kCandlingOutside =
    "lamba muayenesi tarihi (%1) koyma ile çıkış tarihleri (%2 - %3) arasında değil";
inline constexpr const char* kUnusualIncubation = "koyma ile çıkış arası %1 gün (olağanı 21-22 gün)";
inline constexpr const char* kSmallTray = "tepside %1 yumurta var (50'den az)";
inline constexpr const char* kNegativeCount = "sayı eksi (%1)";
inline constexpr const char* kFinding = "Kayıt %1, %2: %3";
inline constexpr const char* kNoFindings = "Veri denetimi: sorun bulunmadı (%1 kayıt).";
inline constexpr const char* kFindingCount = "Veri denetimi: %1 kayıtta %2 bulgu (%3 kayıt).";

// Spreadsheet output.
inline constexpr const char* kWriteError = "%1 yazılamadı.";
inline constexpr const char* kTooManyRows =
    "%1 yazılmadı: %2 satır bir çalışma sayfasına sığmaz (en çok 1048575); "
    "CSV kullanın ya da gruplayın (--by).";
inline constexpr const char* kSummarySheet = "Özet";
inline constexpr const char* kComparisonSheet = "Karşılaştırma";

// Standards and comparison.
inline constexpr const char* kStandardOpenError = "%1 standart dosyası okunamıyor.";
inline constexpr const char* kStandardBadLine = "%1, satır %2: %3";
inline constexpr const char* kStandardBadHeader = "başlık satırında %1 sütunu yok";
inline constexpr const char* kStandardBadNumber = "%1 sütununda sayı beklenirken \"%2\" var";
inline constexpr const char* kStandardRepeatedAge = "%1 hibridinin %2. haftası iki kez verilmiş";
inline constexpr const char* kStandardEmpty = "standart dosyasında hiç satır yok";
inline constexpr const char* kNoFlockAge =
    "Bu veri dosyasında sürü yaşı (FLOCKAGE) ve yumurta yaşı (EGGAGE) yok: "
    "standartla karşılaştırma yalnız analiz veri dosyasında (.AVD) yapılabilir.";
inline constexpr const char* kNoStandardFor =
    "%1 kayıtta hibrid (FMBREED) standartta yok ya da sürü yaşı boş; "
    "bu kayıtlar karşılaştırmaya katılmadı.";
inline constexpr const char* kFlagWorse = "kötü";
inline constexpr const char* kFlagBetter = "iyi";
inline constexpr const char* kCausesOpenError = "%1 neden dosyası okunamıyor.";

// Comparison columns.
inline constexpr const char* kMeasureHeading = "ÖLÇÜ";
inline constexpr const char* kActualHeading = "GERÇEK";
inline constexpr const char* kExpectedHeading = "BEKLENEN";
inline constexpr const char* kDifferenceHeading = "FARK";
inline constexpr const char* kFlagHeading = "İŞARET";
inline constexpr const char* kCausesHeading = "OLASI NEDENLER";
inline constexpr const char* kComparedHeading = "KARŞILAŞTIRILAN";

// Names of the compared measures.
inline constexpr const char* kFertility = "Döllülük";
inline constexpr const char* kHatchOfFertile = "Çıkış Gücü";
inline constexpr const char* kHatchability = "K.Randımanı";
inline constexpr const char* kEarlyDead = "Erken ölü (1-7)";
inline constexpr const char* kMiddleDead = "Orta ölü (8-14)";
inline constexpr const char* kLateDead = "Geç ölü (15-21)";
inline constexpr const char* kPipped = "Pip yapmış";
inline constexpr const char* kContaminated = "Bulaşma";
inline constexpr const char* kCracked = "Kırık";
inline constexpr const char* kCulls = "Ayıklama (civciv)";

// Charts of the results window.
inline constexpr const char* kPartInfertile = "Dölsüz";
inline constexpr const char* kPartDeadInShell = "Kabukaltı";
inline constexpr const char* kPartDeadOnTray = "Tepside Ölü";
inline constexpr const char* kPartCulledEggs = "Ayıklama (yumurta)";
inline constexpr const char* kPartSmallEndUp = "Ters konmuş (SUY)";
inline constexpr const char* kMovingAverage = "Tümü, %1 haftalık ortalama";
inline constexpr const char* kStandardLine = "Standart";
inline constexpr const char* kStandardCurve = "Standart eğri (%1)";

// Usage lines of the command-line tool's analysis commands.
inline constexpr const char* kSummaryUsage =
    "kullanım: brodex summary VERIDOSYASI --by farm[,week…] [--csv DOSYA] [--xlsx DOSYA]";
inline constexpr const char* kLintUsage = "kullanım: brodex lint VERIDOSYASI";
inline constexpr const char* kCompareUsage =
    "kullanım: brodex compare VERIDOSYASI [--by ANAHTARLAR] [--standard DOSYA] [--csv DOSYA] "
    "[--xlsx DOSYA]";

}  // namespace brodex::analysistext
