#pragma once
// Every text of the user accounts that the user sees: the log-on and password
// dialogs, their messages and the field captions of the user table. UTF-8
// source; the words are the program's own, byte for byte.

namespace brodex::usertexts {

// --- the user table
inline constexpr const char* kCreateFailed = "Dosya oluşturma hatası...";
inline constexpr const char* kCaptionLogonName = "Giriş İsmi";
inline constexpr const char* kCaptionPassword = "Parola";
// Shown when the table cannot be written (a read-only folder, a full disk,
// an older table that could not be brought up to date).
inline constexpr const char* kWriteFailed = "Kullanıcı dosyası yazılamadı...\r\nDeğişiklik kaydedilmedi!";

// --- log-on dialog (LogonDialog)
inline constexpr const char* kLogonCaption = "Giriş";
inline constexpr const char* kLogonNameLabel = "&Kullanıcı adı:";
inline constexpr const char* kLogonPasswordLabel = "&Parola.........:";
inline constexpr const char* kInvalidLogon = "Geçersiz giriş teşebbüsü!";

// --- password dialog (NewPasswordDialog)
inline constexpr const char* kPasswordDialogCaption = "Parola Değiştir";
inline constexpr const char* kAddUserCaption = "Yeni Kullanıcı Ekle";
inline constexpr const char* kChangeCaption = "Ad ve Parola Değiştir";
inline constexpr const char* kCurrentPasswordLabel = "&Mevcut parola......:";
inline constexpr const char* kNewPasswordLabel = "&Yeni parola...........:";
inline constexpr const char* kRetypeLabel = "&Yeni parolayı    tekrar yaz.............:";
inline constexpr const char* kNewUserLabel = "Yeni &kullanıcı adı..:";
inline constexpr const char* kCurrentPasswordDescription = "Enter current password";
inline constexpr const char* kNewPasswordCaption = "Password:";
inline constexpr const char* kNewPasswordDescription = "Enter the employee's password";
inline constexpr const char* kCurrentInvalid = "Mevcut parola girişi geçersiz!";
inline constexpr const char* kNewPasswordMissing = "Yeni parola girmeniz gerekir!";
inline constexpr const char* kNewPasswordInvalid = "Yeni parola girişi geçersiz!";
inline constexpr const char* kNewUserMissing = "Yeni kullanıcı ismi girilmedi!";
inline constexpr const char* kNameTaken = "Aynı isimde bir kullanıcı var!";
inline constexpr const char* kCaptionNotice = "Uyarı";

// --- buttons
inline constexpr const char* kButtonOk = "Tamam";
inline constexpr const char* kButtonCancel = "İptal";

// --- the start-up toggle "Ad ve Parola Sor"
// Refusal when switching the log-on on would shut everyone out.
inline constexpr const char* kNoAccountForLogon =
    "Kullanıcı dosyasında hiç kullanıcı yok...\r\n"
    "Ad ve parola sorulursa kimse programa giremez!\r\n"
    "Önce programı bir kullanıcı ile yeniden kurunuz.";

}  // namespace brodex::usertexts
