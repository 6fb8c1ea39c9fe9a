/*
 * Holds each message of the table driver that a user may see, as printf format strings in Turkish,
 * grouped by where they are used: files, corrupt tables, wrong use of the driver, key expressions,
 * corrupt index files, and verify() reports. Callers such as checkField, putNumber and putDate
 * pass them to format() with arguments in the order of the conversions. Changing a %d, %u, %s,
 * %llu or %zu here must therefore go with every call that fills it.
 */
#pragma once
// Every text of the table driver that a user may see: error messages and the
// problems reported by the index checks. printf formats, UTF-8.

namespace xbase::texts {

// --- files
inline constexpr const char* kNotFound = "Dosya bulunamadı: %s";
// The single %s takes the path of the file held by another program or window.
inline constexpr const char* kLocked = "Dosya başka bir program ya da pencere tarafından kullanılıyor: %s";
inline constexpr const char* kIo = "%s: %s (%s)";  // action, path, system message
// The action texts from here through kIoSize take no arguments. mapFile passes kIoMap with errno
// to throwIo.
inline constexpr const char* kIoOpen = "Dosya açılamadı";
inline constexpr const char* kIoRead = "Dosya okunamadı";
inline constexpr const char* kIoWrite = "Dosyaya yazılamadı";
inline constexpr const char* kIoSync = "Dosya diske yazılamadı";
inline constexpr const char* kIoRename = "Yeni dosya eskisinin yerine konamadı";
inline constexpr const char* kIoCreate = "Geçici dosya oluşturulamadı";
inline constexpr const char* kIoLock = "Dosya kilitlenemedi";
inline constexpr const char* kIoMap = "Dosya belleğe eşlenemedi";
inline constexpr const char* kIoSize = "Dosyanın boyu değiştirilemedi";
// The %s takes the path that is not a regular file.
inline constexpr const char* kNotRegular = "Düzenli bir dosya değil: %s";
inline constexpr const char* kNotRegularTarget =
    "%s düzenli bir dosya değil (klasör, FIFO ya da aygıt); yerine dosya yazılmaz";
inline constexpr const char* kLinkLoop = "Bağlantı zinciri çok uzun ya da döngülü: %s";
// The message explains that a safe save writes a new copy in the same folder and puts it in place
// of the old file. Write permission on the folder is therefore needed even when the file itself is
// writable.
inline constexpr const char* kFolderNotWritable =
    "%s klasörüne yazılamıyor (%s). Dosya güvenle kaydedilmek için aynı klasörde yeni bir kopya olarak yazılıp "
    "eskisinin yerine konur; dosyanın kendisi yazılabilir olsa da klasöre yazma izni gerekir: %s";
// The %s takes the file owned by another user. The replacement copy could not keep that owner, so
// the file is left unchanged.
inline constexpr const char* kOtherOwner =
    "%s başka bir kullanıcıya ait; yerine konacak yeni kopya aynı kullanıcının olamayacağı için dosya "
    "değiştirilmedi (dosyanın sahibi olarak ya da yönetici olarak kaydedin)";
inline constexpr const char* kOtherGroup =
    "%s dosyasının grubu yeni kopyada korunamıyor (grubun üyesi değilsiniz) ve grubun izinleri farklı; "
    "dosya değiştirilmedi";

// --- tables (Error::Corrupt: "<path>: <detail>")
inline constexpr const char* kCorruptTable = "Tablo dosyası okunamıyor (%s): %s";
// %llu needs an unsigned long long size. The 32 bytes named here match kFixedHeaderSize.
inline constexpr const char* kTooShort = "dosya %llu bayt, bir tablo başlığı için en az 32 bayt gerekir";
// %02X shows the version byte. The only accepted value, 0x03, is kVersionDbase3.
inline constexpr const char* kBadVersion = "sürüm baytı 0x%02X; yalnız notu olmayan dBase III tabloları (0x03) okunur";
inline constexpr const char* kBadHeaderLength = "başlık uzunluğu %u, dosya boyu %llu bayt";
// The 0x0D named here is kTerminator. %u takes the header length searched.
inline constexpr const char* kNoTerminator = "alan tanımlarının sonu (0x0D) başlık uzunluğu %u içinde bulunamadı";
inline constexpr const char* kNoFields = "tabloda hiç alan yok";
inline constexpr const char* kEmptyName = "%d. alanın adı boş";
inline constexpr const char* kBadType = "%s alanının türü '%c' (0x%02X) desteklenmiyor";
inline constexpr const char* kZeroWidth = "%s alanının genişliği 0";
// A date field must be exactly 8 wide, matching what isValidDate accepts.
inline constexpr const char* kBadDateWidth = "%s tarih alanının genişliği %d; 8 olmalı";
// The extra 1 is the deletion flag byte at the start of each record. The first %d is that sum and
// the second is the record length from the header.
inline constexpr const char* kBadRecordLength =
    "alan genişliklerinin toplamı artı 1 (%d) kayıt uzunluğunu (%d) tutmuyor";

// --- wrong use of the driver (Error::Usage)
inline constexpr const char* kReadOnly = "Tablo salt okunur açıldı, değiştirilemez: %s";
inline constexpr const char* kNoRecord = "Geçerli kayıt yok (dosya sonu): %s";
// The argument order matches checkField: the field number, the field count, then the path.
inline constexpr const char* kBadField = "Geçersiz alan numarası %d (tabloda %d alan var): %s";
inline constexpr const char* kBadRecno = "Geçersiz kayıt numarası %u (tabloda %u kayıt var): %s";
// Used by putDate when a non-empty text fails isValidDate.
inline constexpr const char* kBadDate = "Geçersiz tarih \"%s\" (YYYYAAGG ya da boş olmalı)";
// putNumber and putReal pass the field name when the field type is not N or F.
inline constexpr const char* kNotNumeric = "%s alanı sayısal değil";
inline constexpr const char* kNotDate = "%s alanı tarih alanı değil";
inline constexpr const char* kBadFieldDef = "Geçersiz alan tanımı %s: %s";
// A field name must be 1 to 10 letters, digits or _, starting with a letter.
inline constexpr const char* kFieldName = "ad 1 ile 10 arasında harf, rakam ya da _ olmalı ve harfle başlamalı";
inline constexpr const char* kFieldDup = "bu adda bir alan zaten var";
inline constexpr const char* kFieldType = "tür C, N ya da D olmalı";
inline constexpr const char* kFieldWidthC = "karakter alanının genişliği 1 ile 254 arasında olmalı";
// A numeric field must be 1 to 20 wide, with decimals at least 2 fewer than the width.
inline constexpr const char* kFieldWidthN =
    "sayısal alanın genişliği 1 ile 20 arasında, ondalığı genişlikten en az 2 az olmalı";
inline constexpr const char* kFieldWidthD = "tarih alanının genişliği 8 olmalı";
// Filled with kMaxFields, which is (65535 - 32 - 1) / 32 = 2046.
inline constexpr const char* kTooManyFields = "Tabloda en fazla %d alan olabilir";
inline constexpr const char* kRewriteSize = "Yeni kayıtlar için dosya çok büyük: %u kayıt";
inline constexpr const char* kTableTooBig = "Tabloya daha fazla kayıt eklenemez: %s";
inline constexpr const char* kIndexClosed = "İndeks bu tabloya ait değil ya da tablosu kapatıldı: %s";

// --- key expressions
inline constexpr const char* kBadExpr =
    "Desteklenmeyen anahtar ifadesi \"%s\": yalnız DToS(<tarih alanı>) ya da bir alan adı kullanılabilir";
inline constexpr const char* kExprNoField = "Anahtar ifadesindeki alan tabloda yok: \"%s\"";
inline constexpr const char* kExprNotDate = "DToS() bir tarih alanı ister, %s tarih alanı değil";
inline constexpr const char* kKeyTooLong = "Anahtar uzunluğu %d bu indeks türü için çok büyük (en fazla %d)";

// --- index files (Error::Corrupt: "<path>: <detail>")
inline constexpr const char* kCorruptIndex = "İndeks dosyası okunamıyor (%s): %s";
inline constexpr const char* kIdxTooShort = "dosya %llu bayt, başlık için çok kısa";
inline constexpr const char* kIdxNotCompound = "birleşik sıkıştırılmış CDX başlığı değil (seçenek baytı 0x%02X)";
// The %s names the kind of page address, and %llX shows the address in hex.
inline constexpr const char* kIdxBadPage = "%s sayfa adresi 0x%llX dosyanın dışında ya da sayfa başında değil";
inline constexpr const char* kIdxLoop = "0x%llX sayfasına ikinci kez varıldı (döngü)";
inline constexpr const char* kIdxTooDeep = "ağaç %d düzeyden derin";
inline constexpr const char* kIdxBadNode = "0x%llX sayfası bozuk: %s";
inline constexpr const char* kIdxNoTag = "indekste \"%s\" anahtar ifadeli bir sıra yok (bulunan: %s)";
inline constexpr const char* kIdxKeyLength = "anahtar uzunluğu %d, beklenen %d";
inline constexpr const char* kIdxFor = "FOR koşullu indeks desteklenmiyor";
inline constexpr const char* kIdxDescending = "azalan sıralı indeks desteklenmiyor";
inline constexpr const char* kIdxSignature = "NTX imzası 0x%04X desteklenmiyor";
inline constexpr const char* kIdxNtxSizes = "anahtar boyu %u, öğe boyu %u, sayfa başına en çok %u öğe tutarsız";
inline constexpr const char* kIdxExpr = "indeksin anahtar ifadesi \"%s\", beklenen \"%s\"";
inline constexpr const char* kIdxTooBig = "indeks 4 GB sınırını aşıyor";

// --- problems found by verify() (one sentence each)
inline constexpr const char* kVerifyUnreadable = "İndeks dosyası okunamadı: %s";
inline constexpr const char* kVerifyMissing = "Kayıt %u indekste yok.";
// The first %u is the record number and the second is how many times it occurs.
inline constexpr const char* kVerifyTwice = "Kayıt %u indekste %u kez var.";
inline constexpr const char* kVerifyOutOfRange =
    "İndeks tabloda olmayan %u numaralı kaydı gösteriyor (tabloda %u kayıt var).";
// %zu needs a size_t position. The record numbers are %u.
inline constexpr const char* kVerifyOrder =
    "Anahtarlar sırasız: %zu. sırada \"%s\" (kayıt %u), öncesinde \"%s\" (kayıt %u).";
inline constexpr const char* kVerifyKey = "Kayıt %u: indeksteki anahtar \"%s\", kayıttaki anahtar \"%s\".";
inline constexpr const char* kVerifyNotFirst =
    "Benzersiz indekste \"%s\" anahtarı kayıt %u için var; bu anahtarlı ilk kayıt %u.";
inline constexpr const char* kVerifySeparator =
    "0x%llX ara sayfasındaki anahtar \"%s\", alt sayfanın son anahtarından küçük.";
inline constexpr const char* kVerifySiblings =
    "0x%llX yaprak sayfasının komşu bağlantıları ağaçtaki sırayla uyuşmuyor.";
inline constexpr const char* kVerifyDepth = "Yaprak sayfalar aynı derinlikte değil.";
// %zu takes the number of further problems not listed.
inline constexpr const char* kVerifyMore = "... ve %zu sorun daha.";
inline constexpr const char* kVerifyInnerRecno =
    "0x%llX ara sayfası tabloda olmayan %u numaralı kaydı gösteriyor (tabloda %u kayıt var).";
inline constexpr const char* kVerifyInnerRecnoMore =
    "Ara sayfalarda tabloda olmayan kayıtları gösteren %zu girdi daha var.";
// the table itself
inline constexpr const char* kVerifyCountLow =
    "Tablo başlığındaki kayıt sayısı %u, dosyada %u tam kayıt var; fazladan %u kayıt da okundu. Başlık bir "
    "sonraki kayıtta düzeltilir.";
inline constexpr const char* kVerifyCountHigh = "Tablo başlığındaki kayıt sayısı %u, dosyada yalnız %u tam kayıt var.";
// %u is the last record read. %llu counts the record-length bytes that follow the mark or bad
// byte.
inline constexpr const char* kVerifyJunk =
    "%u. kayıttan sonra dosya sonu işareti ya da bozuk bayt var, ardından %llu kayıt boyu bayt daha geliyor; "
    "bunlar okunmadı, başka programlar kayıt sayabilir. Bir sonraki kayıtta silinir.";
// %llu is the size of the partial record at the end of the file.
inline constexpr const char* kVerifyPartial = "Dosyanın sonunda yarım bir kayıt var (%llu bayt); okunmadı.";

}  // namespace xbase::texts
