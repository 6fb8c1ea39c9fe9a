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
    "%1 bir veri ya da indeks dosyası; çıktı onun üzerine yazılmaz, başka bir dosya adı verin.";
inline constexpr const char* kExportOverSource = "%1 okunan veri dosyasının kendisi; çıktı onun üzerine yazılmaz.";
inline constexpr const char* kExportNotRegular =
    "%1 düzenli bir dosya değil; çıktı yalnız düzenli bir dosyaya yazılır.";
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

// the commands
inline constexpr const char* kNotDataFile = "%1 bir kuluçka veri dosyası değil (.GVD ya da .AVD olmalı).";
inline constexpr const char* kNotFound = "%1 dosyası bulunamıyor...";
inline constexpr const char* kStaleIndex = "%1: indeks tabloyla uyuşmuyordu; yeniden oluşturuldu.";
inline constexpr const char* kOpenFailed = "%1 açılamadı: %2";
inline constexpr const char* kUnknownCommand = "bilinmeyen komut: %1 (yardım için: brodex --help)";

// report
inline constexpr const char* kReportNoFile = "rapor için veri dosyası verilmedi.";
inline constexpr const char* kBadPositions = "sıra numaraları anlaşılamadı: %1";
inline constexpr const char* kNoSuchPosition = "dosyada %1 kayıt var; %2. sıra yok.";

// new
inline constexpr const char* kNewNoFile = "oluşturulacak dosya verilmedi.";
inline constexpr const char* kAlreadyExists = "%1 zaten var; üzerine yazmak için --force verin.";

// import and export
inline constexpr const char* kImportUsage = "kullanım: brodex import DOSYA.csv VERIDOSYASI [--encoding cp1254]";
inline constexpr const char* kImported = "%1 kayıt eklendi; dosyada %2 kayıt var.";
inline constexpr const char* kExportUsage = "kullanım: brodex export VERIDOSYASI [DOSYA.csv]";

// check and reindex
inline constexpr const char* kCheckUsage = "kullanım: brodex check VERIDOSYASI";
inline constexpr const char* kTableUnreadable = "Tablo okunamıyor: %1";
inline constexpr const char* kWrongLayout = "Tablo bu tür veri dosyasının yapısında değil: %1";
inline constexpr const char* kNoIndex = "İndeks dosyası yok: %1";
inline constexpr const char* kBrokenIndex = "İndeks dosyası bozuk: %1";
inline constexpr const char* kSound = "%1: %2 kayıt, tablo ve indeks sağlam.";
inline constexpr const char* kReindexUsage = "kullanım: brodex reindex VERIDOSYASI";
inline constexpr const char* kReindexFailed = "Yeniden indeksleme başarısız! %1";
inline constexpr const char* kReindexed = "Indeksler başarıyla yenilendi!";

// setup
inline constexpr const char* kSetupUsage =
    "kullanım: brodex setup PROGRAM_KLASÖRÜ --user AD [--password-stdin] | brodex setup PROGRAM_KLASÖRÜ --no-account";
inline constexpr const char* kEmptyUserName = "kullanıcı adı boş olamaz.";
inline constexpr const char* kPasswordPrompt = "Parola: ";
inline constexpr const char* kPasswordAgainPrompt = "Parola (tekrar): ";
inline constexpr const char* kNoTerminal =
    "parola okunamadı: terminal yok (standart girişten okumak için --password-stdin).";
inline constexpr const char* kPasswordsDiffer = "iki parola aynı değil.";
inline constexpr const char* kEmptyPassword = "parola boş olamaz.";
inline constexpr const char* kHashFailed = "parola özeti hesaplanamadı.";
inline constexpr const char* kFolderNotCreated = "%1 klasörü oluşturulamadı.";
inline constexpr const char* kSettingsNotWritten = "ayarlar yazılamadı (hata kodu %1); yönetici hakları gerekebilir.";
inline constexpr const char* kUserTableNotPrepared = "kullanıcı dosyası hazırlanamadı: %1";
inline constexpr const char* kUserTableNotOpened = "kullanıcı dosyası açılamadı: %1";
inline constexpr const char* kUserTableNotWritten = "kullanıcı dosyasına yazılamadı: %1";
inline constexpr const char* kUserExists = "%1 kullanıcısı zaten var; parolası değiştirilmedi.";
inline constexpr const char* kSetupDone = "Kurulum tamam: %1 (kullanıcı %2)";
inline constexpr const char* kSetupDoneNoAccount = "Kurulum tamam: %1 (kullanıcı hesabı eklenmedi)";

// brodex --help
inline constexpr const char* kHelp =
    "Kullanım: brodex KOMUT [SEÇENEKLER]\n"
    "\n"
    "Komutlar:\n"
    "  report DOSYA [--partial SIRALAR]  Tam raporu (ya da çıkış tarihi sırasına göre verilen\n"
    "                                   1'den başlayan sıraların kısmi raporunu, örneğin 1,3,5-7)\n"
    "                                   veri dosyasının yanına yazar ve rapor dosyasının yolunu basar.\n"
    "  new DOSYA [--force]              Boş bir .GVD ya da .AVD veri dosyası oluşturur\n"
    "                                   (var olan dosyanın üzerine ancak --force ile yazar).\n"
    "  import DOSYA.csv VERIDOSYASI [--encoding cp1254]\n"
    "                                   CSV dosyasının satırlarını veri dosyasına ekler ve indeksi\n"
    "                                   yeniler; hatalı bir satırda hiçbir şey yazmaz. Windows-1254\n"
    "                                   ile yazılmış bir CSV için --encoding cp1254 verin.\n"
    "  export VERIDOSYASI [DOSYA.csv]   Bütün kayıtları çıkış tarihi sırasıyla CSV olarak yazar\n"
    "                                   (dosya verilmezse standart çıkışa); bir veri ya da indeks\n"
    "                                   dosyasının üzerine yazmaz.\n"
    "  check VERIDOSYASI                Tabloyu ve indeksini denetler, bulduğu hataları söyler.\n"
    "  reindex VERIDOSYASI              İndeks dosyasını yeniden oluşturur.\n"
    "  setup KLASÖR --user AD [--password-stdin]\n"
    "                                   Kurulum: program klasörünü (\"Kpath\"), Data klasörünü ve\n"
    "                                   ilk kullanıcıyı ayarlara yazar, kullanıcı dosyasını hazırlar.\n"
    "                                   Parola terminalden gösterilmeden ya da --password-stdin ile\n"
    "                                   standart girişin ilk satırından okunur; yalnız özeti yazılır.\n"
    "  setup KLASÖR --no-account        Aynısı, kullanıcı eklemeden (var olan ilk kullanıcı\n"
    "                                   ayarları ve hesaplar olduğu gibi kalır).\n"
    "  summary VERIDOSYASI --by farm[,week…] [--csv DOSYA] [--xlsx DOSYA]\n"
    "                                   Kayıtları verilen anahtarlara göre gruplar; her grubun kayıt\n"
    "                                   sayısını, toplam sayılarını, raporun ölçülerini ve her yüzdenin\n"
    "                                   %95 güven aralığını CSV (ya da .xlsx) olarak yazar. Anahtarlar:\n"
    "                                   farm, flock, hybrid, setter, hatcher, week, month, flockage,\n"
    "                                   eggage.\n"
    "  lint VERIDOSYASI                 Veri denetimi: tutmayan sayıları ve tarihleri kayıt numarası\n"
    "                                   ve alan adıyla listeler (hiçbir şeyi değiştirmez).\n"
    "  compare VERIDOSYASI [--by ANAHTARLAR] [--standard DOSYA] [--csv DOSYA] [--xlsx DOSYA]\n"
    "                                   Analiz veri dosyasının tepsilerini (ya da gruplarını) hibrid\n"
    "                                   standardıyla karşılaştırır, dışarıda kalanları işaretler.\n"
    "                                   --standard verilmezse kuluçkahanenin kendi standardı\n"
    "                                   (program klasöründe analysis/standart.csv), o yoksa\n"
    "                                   programla gelen standart kullanılır.\n"
    "\n"
    "CSV: UTF-8, ilk satırda alan adları (herhangi bir sırayla), tarihler gg/aa/yyyy.\n"
    "Çıkış kodları: 0 tamam, 1 reddedildi, 2 hata, 3 dosya başka bir program tarafından kullanılıyor.\n";

}  // namespace brodex::tooltext
