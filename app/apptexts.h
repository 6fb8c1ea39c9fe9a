#pragma once
// Every text of the application frame that the user sees: captions, messages,
// button texts and the main menu with its tool bar. UTF-8 source; the words are
// the program's own, byte for byte (blanks, dots and "\t" accelerators included).

#include "base/basetexts.h"
#include "base/menutable.h"

namespace brodex::texts {

// --- shell window captions
inline constexpr const char* kShellCaptionAtCreation = "Brodex 2.0 Kuluçka Programı";
inline constexpr const char* kShellCaptionNoFile = "Brodex 2.0 - Kuluçka Programı";
inline constexpr const char* kShellCaptionFilePrefix = "Brodex 2.0 - ";

// --- message box captions
inline constexpr const char* kCaptionWarning = "Uyarı...";
inline constexpr const char* kCaptionQuit = "Çıkış";

// --- standard buttons (also set explicitly, so boxes stay Turkish without Qt's translations)
inline constexpr const char* kButtonOk = "Tamam";
inline constexpr const char* kButtonCancel = "İptal";
inline constexpr const char* kButtonYes = "Evet";
inline constexpr const char* kButtonNo = "Hayır";

// --- start-up
inline constexpr const char* kAlreadyRunning = "Brodex 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!";
// A file handed over by a second start waits while a data window or the
// report editor shows; "%1" is its path.
inline constexpr const char* kHandedFileWaits = "%1 ana menüye dönüldüğünde açılacak";
inline constexpr const char* kNotInstalled = "Brodex 2.0 tam olarak kurulmamış...\r\nLütfen programı yeniden kurunuz!";

// --- quitting
inline constexpr const char* kQuitQuestion = "Brodex 2.0'dan çıkmak istediğinizden emin misiniz?";
// path + kDataChanged + "\n\n" + kSaveChangesQuestion
inline constexpr const char* kDataChanged = " Dosyasındaki veriler değişmiş.";
inline constexpr const char* kSaveChangesQuestion = "Değişiklikleri kaydetmek istiyor musunuz?";

// --- status-bar notes (they come in addition to the messages and boxes above)
// "%1" is the number of records.
inline constexpr const char* kRecordCountNote = "%1 kayıt";
// Shown after a file opened whose index did not match the table and was made anew.
inline constexpr const char* kIndexRebuiltNote = "İndeks tabloyla uyuşmuyordu, yeniden oluşturuldu";
// "%1" is the full path of the report file.
inline constexpr const char* kReportWrittenNote = "rapor yazıldı: %1 — Ctrl+E ile editörde açılır";
// Permanent mark while the open file has changes not yet saved.
inline constexpr const char* kUnsavedMark = "Kaydedilmedi";
inline constexpr const char* kUnsavedMarkTip = "Açık dosyada kaydedilmemiş değişiklikler var";
// Joins two notes in one status-bar message.
inline constexpr const char* kNoteSeparator = " — ";

// --- splash screen and about box
inline constexpr const char* kSplashTitle = "KULUÇKA PROGRAMI";
inline constexpr const char* kProgramName = "Brodex 2.0";
inline constexpr const char* kAboutCaption = "Hakkında";
inline constexpr const char* kAboutTitle = " KULUÇKA PROGRAMI";
// The four credit lines of the about box come with the installation
// (app/startup.h, readAboutCredits); these stand in where it gave none.
inline constexpr const char* kCreditAuthorDefault = "Program yazarı";
inline constexpr const char* kCreditFacultyDefault = "Üniversite ve fakülte";
inline constexpr const char* kCreditDepartmentDefault = "Bölüm";
inline constexpr const char* kCreditYearPlaceDefault = "Türkiye";

// --- the main menu (EMPTYSHELLMENU); the rows are described in base/menutable.h.
// Shortcut strings are QKeySequence texts.
inline constexpr MenuRow kMainMenu[] = {
    {MenuRow::Popup, 0, "&Dosya", nullptr, nullptr, nullptr, "File", false},
    {MenuRow::Item, 26604, "&Yeni...", nullptr, "FILENEW", "Yeni bir veri kayıt dosyası oluştur ve aç", "File_New",
     false},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26606, "&GVD Aç...", nullptr, "FILEOPEN1", "Mevcut bir genel veri dosyasını kullanıma aç...",
     "File_Open", false},
    {MenuRow::Item, 26607, "&AVD Aç...", nullptr, "FILEOPEN2",
     "Mevcut bir kabukaltı analiz veri dosyasını kullanıma aç...", nullptr, false},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26609, "Ka&pat", nullptr, "FILECLOSE", "Açık veri dosyasını kapat", nullptr, true},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26611, "&Kaydet", nullptr, "FILESAVE", "Açık dosyadaki değişiklikleri diske kaydet", "File_Save",
     true},
    {MenuRow::Item, 26612, "&Farklı Kaydet", nullptr, "FILESAVEAS", "Açık dosyayı farklı dizin veya sürücüye kaydet",
     "File_Saveas", true},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26614, "&Çıkış\tAlt+X", "Alt+X", "FILEEXIT", "Programdan çıkış", "File_Exit", false},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    {MenuRow::Popup, 26615, "&Kayıt", nullptr, nullptr, "Kayıt tutma", nullptr, false},
    {MenuRow::Item, 26616, "&Veri Giriş\tCtrl+G", "Ctrl+G", "STARTRKE_WINDOW", "Veri kayıt penceresine geçiş", " ",
     true},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26618, "&İndeks Yenile", nullptr, "INDEKSYENILE", "Açık dosyayı yeniden indeksle", nullptr, true},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    {MenuRow::Popup, 26619, "&Rapor Al", nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26620, "&Kısmi Rapor ", nullptr, "PARTEVAL", "Açık veri dosyasını seçilecek ÇT için değerlendir",
     nullptr, true},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26622, "&Tam Rapor", nullptr, "FULLEVAL", "Açık veri dosyasını tamamen değerlendir", nullptr, true},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    {MenuRow::Popup, 26623, "&Sonuçlar", nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26624, "&Editör'de Gözlem\tCtrl+E", "Ctrl+E", "SREDITOR",
     "Değerlendirme sonuçlarını editörde gözle ve düzenle", nullptr, false},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    {MenuRow::Popup, 26625, "&Bilgi Durumu", nullptr, nullptr, "Kuluçka bilgileri veritabanı", "Bilgi_Durumu", false},
    {MenuRow::Item, 26626, "Bilgi &Ara... \tCtrl+A", "Ctrl+A", "STATEOFKNOWLEDGE",
     "Özel bir bilgiyi arama ve gözlem...", " ", false},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    // Our own menu of the analysis windows; the entries of the menus around it are the original ones.
    {MenuRow::Popup, 26700, "A&naliz", nullptr, nullptr, "Sonuçların çözümlemesi", nullptr, false},
    {MenuRow::Item, 26701, "&Sonuç Penceresi", nullptr, "ANALIZSONUC",
     "Gruplanmış sonuçları grafik ve tabloyla gözle, standartla karşılaştır", nullptr, true},
    {MenuRow::Item, 26702, "S&tandartlar", nullptr, "ANALIZSTANDART", "Irk standartlarını gözle ve düzenle", nullptr,
     true},
    {MenuRow::Item, 26703, "&Veri Denetimi", nullptr, "ANALIZDENETIM", "Açık dosyadaki şüpheli kayıtları listele",
     nullptr, true},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},

    {MenuRow::Popup, 26627, "&Yardım", nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26628, "&İndeks\tF1", "F1", "HELPINDEX", "Yardım indeksi penceresini çağır...", "Help_Index",
     false},
    {MenuRow::Item, 26629, "İçin&dekiler\tF2", "F2", "HELPCONTENTS", "İçindekiler listesini göster", nullptr, false},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Popup, 26631, "&Başlarken", nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26632, "&Logo Göster", nullptr, "LOGOGOSTER", "Başlarken logo göster diyaloğunu aç/kapa", nullptr,
     false},
    {MenuRow::Item, 26633, "Ad ve &Parola Sor", nullptr, "ADPAROLASOR", "Başlarken ad ve parola sor diyaloğunu aç/kapa",
     nullptr, false},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26635, "Yeni Kullanıcı &Ekle", nullptr, "ADDNEWUSER", "Yeni kullanıcı ad ve parolası ekle", nullptr,
     false},
    {MenuRow::Item, 26636, "Ad ve Parola &Değiştir\tCtrl+D", "Ctrl+D", "CHANGEUANDP",
     "Mevcut kullanıcı ad ve parolasını değiştir", nullptr, false},
    {MenuRow::Separator, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    {MenuRow::Item, 26642, "&Hakkında...\tF4", "F4", "BDXHAKKINDA", "Brodex 2.0 kredi bilgilerini göster...", nullptr,
     false},
    {MenuRow::End, 0, nullptr, nullptr, nullptr, nullptr, nullptr, false},
};

// --- the tool bar of the main menu: command id, picture and tip; id 0 is a gap
inline constexpr ToolRow kMainToolBar[] = {
    {26604, "new", "Yeni bir veri dosyası oluştur"},
    {26609, "close", "Kapat"},
    {26611, "save", "Kaydet"},
    {0},
    {26616, "dataentry", "Veri girişi"},
    {0},
    {26620, "partial", "Kısmi rapor"},
    {26622, "full", "Tam rapor"},
    {0},
    {26624, "editor", "Rapor editoründe değerlendirme sonuçlarını gözle ve yazdır"},
    {26626, "search", "Bilgi ara"},
    {0},
    {26636, "password", "Parola değiştir"},
    {26628, "help", "İndeks"},
};

}  // namespace brodex::texts
