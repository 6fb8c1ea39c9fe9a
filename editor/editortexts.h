#pragma once
// Every text of the report editor that the user sees, in one place.

#include <QString>

#include "base/menutable.h"

namespace brodex::editor::texts {

// Names and file kinds
inline const QString untitled = QStringLiteral("Adsız");

// Boxes
inline const QString warningCaption = QStringLiteral("Uyarı...");
inline const QString errorCaption = QStringLiteral("Hata...");
inline const QString openErrorCaption = QStringLiteral("Dosya Açma Hatası");
inline const QString tooManyWindows = QStringLiteral("Dinamik hafızayı zorluyorsunuz...");
inline const QString alreadyOpen = QStringLiteral("Bu dosya şu anda açık...");
inline const QString notAReport = QStringLiteral(" bir Brodex 2.0 rapor dosyası değil...");
inline const QString cannotOpen = QStringLiteral(" dosyası açılamıyor...");
inline const QString notRtf = QStringLiteral("Dosya RTF biçiminde değil ya da bozuk.");
inline const QString rtfCutShort = QStringLiteral(" dosyası yarıda kesilmiş; okunabilen kısmı gösteriliyor...");
inline const QString fileExists = QStringLiteral(" Dosyası mevcut.");
inline const QString overwriteQuestion = QStringLiteral("Üzerine yazılmasını istiyor musunuz?");
inline const QString textChanged = QStringLiteral(" Dosyasındaki metin değişmiş.");
inline const QString saveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");
inline const QString saved = QStringLiteral("Dosya başarıyla kaydedildi!");
inline const QString saveFailed = QStringLiteral(" dosyası kaydedilemedi...");
inline const QString saveFolderMissing = QStringLiteral("Dosyanın klasörü bulunamadı.");
inline const QString saveIsFolder = QStringLiteral("Bu adda bir klasör var.");
inline const QString saveReadOnlyFile = QStringLiteral("Dosya salt okunur; üzerine yazılamıyor.");
inline const QString saveFolderReadOnly = QStringLiteral("Klasöre yazma izni yok; dosya yenisiyle değiştirilemiyor.");
inline const QString saveWriteFailed = QStringLiteral("Diske yazılamadı; disk dolu ya da çıkarılmış olabilir.");
inline const QString printerCannotOpen = QStringLiteral("Yazıcı açılamıyor, metin yazdırılmadı...");

// File dialogs
inline const QString openCaption = QStringLiteral("Aç...");
inline const QString saveAsCaption = QStringLiteral("Farklı Kaydet");
inline const QString openFilterGrd = QStringLiteral("Genel Rapor Dosyası(*.GRD)");
inline const QString openFilterArd = QStringLiteral("Analiz Rapor Dosyası(*.ARD)");
inline const QString openFilterTxt = QStringLiteral("Teks Dosyası(*.TXT)");
inline const QString openFilterRtf = QStringLiteral("RTF Dosyası(*.RTF)");

// Help
inline const QString helpTopic = QStringLiteral("Rapor Editörü");

// Margin dialog
inline const QString marginCaption = QStringLiteral("Marj ayarı");
inline const QString marginLeft = QStringLiteral("Sol Marj:");
inline const QString marginRight = QStringLiteral("Sağ Marj:");
inline const QString ok = QStringLiteral("Tamam");
inline const QString cancel = QStringLiteral("İptal");

// Font dialog: the colour row added below the fixed-pitch font list
inline const QString fontCaption = QStringLiteral("Font");
inline const QString colourLabel = QStringLiteral("&Renk:");
inline const QString colourOther = QStringLiteral("Diğer...");

// Menus (the rows are described in base/menutable.h).

inline constexpr MenuRow standardPadMenu[] = {
    {MenuRow::Popup, 27700, "&Dosya", "", "FILE", "", "File"},
    {MenuRow::Item, 27701, "&Yeni...", "", "RE_FILENEW", "Yeni bir dosya oluştur", "File_New"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27703, "&Aç...", "", "RE_FILEOPEN", "Bir dosya aç", "File_Open"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27705, "Ka&pat", "", "CLOSE", "Açık dosyayı kapat", ""},
    {MenuRow::Item, 27706, "&Hepsini Kapat", "", "CLOSEALL", "Tüm alt pencereleri kapat", ""},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27708, "&Kaydet", "", "RTFSAVE", "Açık dosyadaki değişiklikleri kaydet", "File_Save"},
    {MenuRow::Item, 27709, "&Farklı Kaydet", "", "RTFSAVEAS", "Farklı kaydet diyaloğunu çağır", "File_Save_As"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27711, "Ya&zdır...", "", "FILEPRINT", "Mevcut metni yazdır", "File_Print"},
    {MenuRow::Item, 27712, "Yazıcı &Ayarı", "", "FILEPRINTERSETUP", "Yazıcı ayarları diyaloğunu çağır",
     "File_Printer_Setup"},
    {MenuRow::End, 0, "", "", "", "", ""},
    {MenuRow::Popup, 27713, "&Yazım", "", "EDIT", "Yazım işlemleri", "Edit"},
    {MenuRow::Item, 27714, "&Font", "", "SETFONT", "Font diyaloğunu çağır", "SetFont"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27716, "&Marj Ayarı", "", "SETMARGINS", "Sayfa maj ayarı diyaloğunu çağır", ""},
    {MenuRow::Popup, 27717, "&Düzenle", "", "YAZıM_DÜZENLE", "", ""},
    {MenuRow::Item, 27718, "&Sol", "", "YAZıM_DÜZENLE_SOL", "", ""},
    {MenuRow::Item, 27719, "&Orta", "", "YAZıM_DÜZENLE_ORTA", "Ortala", ""},
    {MenuRow::Item, 27720, "Sa&ğ", "", "YAZıM_DÜZENLE_SAĞ", "Sağa daya", ""},
    {MenuRow::End, 0, "", "", "", "", ""},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27722, "&Kes\tCtrl+X", "Ctrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
    {MenuRow::Item, 27723, "Ko&pyala\tCtrl+C", "Ctrl+C", "COPY", "Panoya kopyala", "Copy"},
    {MenuRow::Item, 27724, "&Yapıştır\tCtrl+V", "Ctrl+V", "PASTE", "Panodan yapıştır", "Paste"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27726, "&Tümünü Seç", "", "SELECTALL", "Rapor editöründeki metnin tamamını seç...", ""},
    {MenuRow::End, 0, "", "", "", "", ""},
    {MenuRow::Popup, 27727, "&Pencere", "", "WINDOW", "Alt pencereleri düzenle", ""},
    // "&Küçült" arranges the windows in cascade, whatever its text says.
    {MenuRow::Item, 27728, "&Küçült", "", "WINDOWCASCADE", "Alt pencereyi küçült", "WindowCascade"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27730, "&Diz...", "", "WINDOWTILE", "Alt pencereleri dizili olarak düzenle", "WindowTile"},
    {MenuRow::End, 0, "", "", "", "", ""},
    {MenuRow::Popup, 27731, "&Yardım", "", "HELP", "", ""},
    {MenuRow::Item, 27732, "&İndeks\tF1", "F1", "HELPINDEX", "Yardım indeksini çağır", ""},
    {MenuRow::Item, 27733, "İ&lgili Yardım\tF2", "F2", "RE_HELPCONTEXT", "İlgili yardımı çağır", ""},
    {MenuRow::Item, 27734, "&Yardım Alma\tF3", "F3", "HELPUSINGHELP", "Yardım nasıl alınır diyaloğunu çağır", ""},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 27736, "&Hakkında...\tF4", "F4", "BDXHAKKINDA", "Brodex 2.0 kredi bilgilerini göster...", ""},
    {MenuRow::End, 0, "", "", "", "", ""},
};

// Id of the item that starts grayed ("&Kaydet").
inline constexpr int padMenuSaveId = 27708;

// Tool bar of the editor menu, left to right; id 0 is a gap.

inline constexpr ToolRow standardPadToolBar[] = {
    {27701, "document-new", "Yeni dosya aç"},
    {27703, "document-open", "Bir dosya aç"},
    {27705, "document-close", "Kapat"},
    {27708, "document-save", "Kaydet"},
    {27711, "document-print", "Yazdır"},
    {0, "", ""},
    {27714, "preferences-desktop-font", "Font ayarı"},
    {27722, "edit-cut", "Kes"},
    {27723, "edit-copy", "Kopyala"},
    {27724, "edit-paste", "Yapıştır"},
    {0, "", ""},
    {27718, "format-justify-left", "Sola daya"},
    {27719, "format-justify-center", "Ortala"},
    {27720, "format-justify-right", "Sağa daya"},
    {0, "", ""},
    {27732, "help-contents", "Yardım indeksi"},
};

// Context menu of the report text; every item is carried out by the
// editor window that owns the text.
inline constexpr MenuRow edContMenu[] = {
    {MenuRow::Popup, 419, "&Yazım", "", "EDIT", "Yazım ", "Edit"},
    {MenuRow::Item, 420, "&Font...", "", "SETFONT", "Font diyaloğunu çağır", "Undo"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 422, "&Marj Ayarı", "", "SETMARGINS", "Sayfa maj ayarı diyaloğunu çağır", ""},
    {MenuRow::Popup, 423, "&Düzenle", "", "YAZıM_DÜZENLE", "", ""},
    {MenuRow::Item, 424, "&Sol", "", "YAZıM_DÜZENLE_SOL", "Sola daya", ""},
    {MenuRow::Item, 425, "&Orta", "", "YAZıM_DÜZENLE_ORTA", "Ortala", ""},
    {MenuRow::Item, 426, "Sa&ğ", "", "YAZıM_DÜZENLE_SAĞ", "Sağa daya", ""},
    {MenuRow::End, 0, "", "", "", "", ""},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 428, "&Kes\tCtrl+X", "Ctrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
    {MenuRow::Item, 429, "Ko&pyala\tCtrl+C", "Ctrl+C", "COPY", "Panoya kopyala", "Copy"},
    {MenuRow::Item, 430, "&Yapıştır\tCtrl+V", "Ctrl+V", "PASTE", "Panodan yapıştır", "Paste"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 432, "&Tümünü Seç", "", "SELECTALL", "Rapor editöründeki metnin tamamını seç...", "Append"},
    {MenuRow::Separator, 0, "", "", "", "", ""},
    {MenuRow::Item, 434, "Ka&pat...", "", "CLOSE", "Açık dosyayı kapat", ""},
    {MenuRow::End, 0, "", "", "", "", ""},
};

// Event names of the three alignments.
inline constexpr char alignLeftEvent[] = "YAZıM_DÜZENLE_SOL";
inline constexpr char alignCentreEvent[] = "YAZıM_DÜZENLE_ORTA";
inline constexpr char alignRightEvent[] = "YAZıM_DÜZENLE_SAĞ";

}  // namespace brodex::editor::texts
