#pragma once
// The CSV reader's own words (UTF-8 source). Each is the part of a message
// after "<file>, satır <n>: ".

namespace brodex::csvtext {

inline constexpr const char* kUnclosedQuote = "kapanmamış tırnak";
inline constexpr const char* kNoHeader = "başlık satırı yok";
inline constexpr const char* kUnknownField = "bilinmeyen alan adı \"%1\"";
inline constexpr const char* kFieldTwice = "alan iki kez yazılmış: %1";
inline constexpr const char* kFieldCount = "%1 alan bekleniyordu, %2 alan var";
inline constexpr const char* kNotNumber = "%1 alanı sayı değil: \"%2\"";
inline constexpr const char* kNumberTooWide = "%1 alanı %2 haneye sığmıyor: \"%3\"";
inline constexpr const char* kNotDate = "%1 alanı gg/aa/yyyy tarihi değil: \"%2\"";
inline constexpr const char* kTextDoesNotFit =
    "%1 alanı %2 karaktere sığmıyor ya da Türkçe kod sayfasında olmayan harf içeriyor: \"%3\"";
inline constexpr const char* kNotUtf8 =
    "0x%1 baytı UTF-8 değil; dosya UTF-8 ile yazılmamış (Windows-1254 ile yazıldıysa --encoding cp1254 verin)";
inline constexpr const char* kUtf16 = "dosya UTF-16 ile yazılmış; CSV dosyası UTF-8 (ya da Windows-1254) olmalı";
inline constexpr const char* kNulByte = "dosyada 0 baytı var; bu bir metin dosyası değil";
inline constexpr const char* kCrOnly =
    "satırlar yalnız CR ile bitiyor (eski Mac biçimi); satır sonu LF ya da CR LF olmalı";
inline constexpr const char* kReadFailed = "dosya okunamadı: %1";
inline constexpr const char* kCut = "...";

}  // namespace brodex::csvtext
