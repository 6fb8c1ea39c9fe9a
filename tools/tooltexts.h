#pragma once
// The command-line tool's own words (UTF-8 source).

namespace brodex::tooltext {

inline constexpr const char* kInUse =
    "%1 başka bir program ya da pencere tarafından kullanılıyor; kapatıldıktan sonra yeniden deneyin.";
inline constexpr const char* kNotRegular = "%1 düzenli bir dosya değil (klasör, FIFO ya da aygıt); okunmadı.";
inline constexpr const char* kCsvUnreadable = "%1 okunamıyor: %2";
inline constexpr const char* kCsvFailed = "%1, satır %2: %3; hiçbir kayıt eklenmedi.";
inline constexpr const char* kUnknownEncoding = "bilinmeyen kodlama: %1 (utf8 ya da cp1254 olmalı)";
inline constexpr const char* kUnknownOption = "bilinmeyen seçenek: %1";

// export
inline constexpr const char* kExportOverData =
    "%1 bir veri ya da indeks dosyası; CSV onun üzerine yazılmaz, .csv uzantılı bir dosya verin.";
inline constexpr const char* kExportOverSource =
    "%1 dışa aktarılan veri dosyasının kendisi; CSV onun üzerine yazılmaz.";
inline constexpr const char* kExportNotRegular = "%1 düzenli bir dosya değil; CSV yalnız düzenli bir dosyaya yazılır.";
inline constexpr const char* kWriteFailed = "%1 yazılamadı: %2";
inline constexpr const char* kReportWriteFailed = "Rapor dosyası %1 yazılamadı: %2";

// reasons a file could not be written
inline constexpr const char* kNoFolderPermission = "klasöre yazma izni yok";
inline constexpr const char* kNoFilePermission = "dosyaya yazma izni yok";
inline constexpr const char* kReadOnlyDisk = "dosya sistemi salt okunur";
inline constexpr const char* kDiskFull = "diskte yer kalmadı";
inline constexpr const char* kIsFolder = "bu adda bir klasör var";
inline constexpr const char* kNoFolder = "klasör yok";
inline constexpr const char* kUnknownReason = "diske yazılamadı";

}  // namespace brodex::tooltext
