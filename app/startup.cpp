#include "app/startup.h"

#include "app/apptexts.h"
#include "base/class_registry.h"
#include "base/helpers.h"

namespace brodex {

StartupSettings readStartupSettings() {
    StartupSettings s;
    CLASS_HKLM registry;
    registry.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    s.programFolder = trimBlanks(registry.GETSTRING(QString(), QString::fromLatin1(kValueProgramPath)));
    s.programDrive = programDriveOf(s.programFolder);
    s.logonFlag = registry.GETSTRING(QString(), QString::fromLatin1(kValueAskLogon)) == QLatin1String("1");
    s.splashFlag = registry.GETSTRING(QString(), QString::fromLatin1(kValueShowLogo)) == QLatin1String("1");
    return s;
}

AboutCredits readAboutCredits() {
    CLASS_HKLM registry;
    registry.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    auto value = [&](const char* name, const char* fallback) {
        const QString v = trimBlanks(registry.GETSTRING(QString(), QString::fromLatin1(name)));
        return v.isEmpty() ? QString::fromUtf8(fallback) : v;
    };
    return {value(kValueCreditAuthor, texts::kCreditAuthorDefault),
            value(kValueCreditFaculty, texts::kCreditFacultyDefault),
            value(kValueCreditDepartment, texts::kCreditDepartmentDefault),
            value(kValueCreditYearPlace, texts::kCreditYearPlaceDefault)};
}

QString programDriveOf(const QString& folder) {
#ifdef Q_OS_WIN
    const qsizetype colon = folder.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : folder.left(colon + 1);
#else
    (void)folder;
    return QString();
#endif
}

QString commandLineFile(const QStringList& argumentsAfterProgram) {
    QString text = trimBlanks(argumentsAfterProgram.join(QLatin1Char(' ')));
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

}  // namespace brodex
