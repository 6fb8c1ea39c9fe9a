// The installer's part of the user accounts: the settings "Kpath", "Kuser"
// and "Kphash", the program and data folders, then the start-up's own
// preparation of the user table, so the table holds the initial account when
// this returns. The clear password is read, hashed and forgotten: it is
// never written, never echoed.

#include "tools/setupcommand.h"

#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "base/class_registry.h"
#include "base/prompt.h"
#include "tools/fileprobe.h"
#include "tools/tooltexts.h"
#include "users/pwhash.h"
#include "users/pwserver.h"
#include "users/turkishcase.h"

namespace brodex::tool {

namespace {

enum Exit { Done = 0, Refused = 1, Failed = 2, InUse = 3 };

void say(const QString& s) { std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), stdout); }
void complain(const QString& s) {
    std::fputs((QStringLiteral("brodex: ") + s + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

// One line, without its line end.
bool readLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

// Asks on the terminal with echo off; false when there is no terminal.
bool askOnTerminal(const char* question, std::string& answer) {
    std::FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return false;
    termios old{};
    const int fd = ::fileno(tty);
    const bool hasTerm = ::tcgetattr(fd, &old) == 0;
    if (hasTerm) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::fputs(question, tty);
    std::fflush(tty);
    const bool ok = readLine(tty, answer);
    if (hasTerm) ::tcsetattr(fd, TCSAFLUSH, &old);
    std::fclose(tty);
    return ok;
}

void forget(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

// The program folder with its Data folder, and "Kpath" naming it; false after
// saying what failed.
bool writeProgramFolder(const QString& programFolder) {
    if (!QDir().mkpath(programFolder) || !QDir().mkpath(QDir(programFolder).filePath(QStringLiteral("Data")))) {
        complain(QString::fromUtf8(tooltext::kFolderNotCreated).arg(programFolder));
        return false;
    }
    CLASS_HKLM store;
    store.setWORKING_SUBKEY(QString::fromLatin1(kSettingsKey));
    if (store.WRITESTRING(QString(), QString::fromLatin1(kValueProgramPath), QDir::toNativeSeparators(programFolder)) !=
        settingsresult::kSuccess) {
        complain(QString::fromUtf8(tooltext::kSettingsNotWritten).arg(store.LASTERROR()));
        return false;
    }
    return true;
}

// The folders, "Kpath" and the user table as the start-up prepares it; the
// initial account's settings and any accounts in the table stay as they are.
int setupWithoutAccount(const QString& folder) {
    const QString programFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString table = userTablePath(programFolder);
    if (heldElsewhere(table)) {
        complain(QString::fromUtf8(tooltext::kInUse).arg(table));
        return InUse;
    }
    if (!writeProgramFolder(programFolder)) return Failed;
    const PrepareOutcome outcome = KONTPWDBF(programFolder);
    if (outcome == PrepareOutcome::CreateFailed || outcome == PrepareOutcome::UpgradeFailed ||
        outcome == PrepareOutcome::Unreadable) {
        complain(QString::fromUtf8(tooltext::kUserTableNotPrepared).arg(table));
        return Failed;
    }
    say(QString::fromUtf8(tooltext::kSetupDoneNoAccount).arg(QDir::toNativeSeparators(programFolder)));
    return Done;
}

}  // namespace

int cmdSetup(const QStringList& args) {
    QString folder, user;
    bool fromStdin = false, noAccount = false, usage = false;
    for (int i = 0; i < args.size() && !usage; ++i) {
        if (args[i] == QLatin1String("--user") && i + 1 < args.size())
            user = args[++i];
        else if (args[i] == QLatin1String("--password-stdin"))
            fromStdin = true;
        else if (args[i] == QLatin1String("--no-account"))
            noAccount = true;
        else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            folder = args[i];
        else
            usage = true;
    }
    if (usage || folder.isEmpty() || user.isNull() != noAccount || (noAccount && fromStdin)) {
        complain(QString::fromUtf8(tooltext::kSetupUsage));
        return Failed;
    }
    if (noAccount) return setupWithoutAccount(folder);
    if (storedLogonName(user).isEmpty()) {
        complain(QString::fromUtf8(tooltext::kEmptyUserName));
        return Refused;
    }
    // A user table the program holds open is left alone, settings included.
    const QString table = userTablePath(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (heldElsewhere(table)) {
        complain(QString::fromUtf8(tooltext::kInUse).arg(table));
        return InUse;
    }

    std::string password;
    if (fromStdin) {
        readLine(stdin, password);
    } else {
        std::string again;
        if (!askOnTerminal(tooltext::kPasswordPrompt, password) ||
            !askOnTerminal(tooltext::kPasswordAgainPrompt, again)) {
            complain(QString::fromUtf8(tooltext::kNoTerminal));
            forget(password);
            return Failed;
        }
        const bool same = normalisePassword(QString::fromUtf8(password)) == normalisePassword(QString::fromUtf8(again));
        forget(again);
        if (!same) {
            complain(QString::fromUtf8(tooltext::kPasswordsDiffer));
            forget(password);
            return Refused;
        }
    }
    QString typed = QString::fromUtf8(password);
    forget(password);
    if (normalisePassword(typed).isEmpty()) {
        complain(QString::fromUtf8(tooltext::kEmptyPassword));
        return Refused;
    }
    const QByteArray hash = hashPassword(typed);
    typed.fill(QLatin1Char(' '));
    if (hash.isEmpty()) {
        complain(QString::fromUtf8(tooltext::kHashFailed));
        return Failed;
    }

    const QString programFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!writeProgramFolder(programFolder)) return Failed;
    if (const int code = writeInitialAccount(user, hash); code != settingsresult::kSuccess) {
        complain(QString::fromUtf8(tooltext::kSettingsNotWritten).arg(code));
        return Failed;
    }

    // The start-up's own step: creates the table with the initial account.
    const PrepareOutcome outcome = KONTPWDBF(programFolder);
    if (outcome == PrepareOutcome::CreateFailed || outcome == PrepareOutcome::UpgradeFailed ||
        outcome == PrepareOutcome::Unreadable) {
        complain(QString::fromUtf8(tooltext::kUserTableNotPrepared).arg(userTablePath(programFolder)));
        return Failed;
    }
    // A table that was there already gets the account when it lacks it; an
    // existing account keeps its password.
    PWSERVER server(programFolder);
    const QByteArray name = storedLogonName(user);
    if (!server.isOpen()) {
        complain(QString::fromUtf8(tooltext::kUserTableNotOpened).arg(userTablePath(programFolder)));
        return Failed;
    }
    if (server.accountNamed(name) == 0) {
        if (!server.addAccount() || !server.setPasswordHash(hash) || !server.setName(user) || !server.commit()) {
            complain(QString::fromUtf8(tooltext::kUserTableNotWritten).arg(userTablePath(programFolder)));
            return Failed;
        }
    } else if (outcome != PrepareOutcome::Created) {
        say(QString::fromUtf8(tooltext::kUserExists).arg(fromCp1254(name)));
    }
    server.close();
    say(QString::fromUtf8(tooltext::kSetupDone).arg(QDir::toNativeSeparators(programFolder), fromCp1254(name)));
    return Done;
}

}  // namespace brodex::tool
