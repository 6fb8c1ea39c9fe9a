#pragma once
// A fresh settings store, lock folder and shell state for every test, the
// scripted prompt answering the boxes, and a shell that records the commands
// of other subsystems instead of running them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/gui/standardshellwindow.h"
#include "app/shellstate.h"
#include "base/prompt.h"
#include "datafiles/datafile.h"
#include "datafiles/dataservers.h"
#include "liveshell.h"
#include "settingsguard.h"

namespace brodex::test {

class RecordingShell : public STANDARDSHELLWINDOW {
public:
    explicit RecordingShell(QStringList* calls = nullptr, const StartupSettings& startup = testStartup())
        : STANDARDSHELLWINDOW(startup), m_calls(calls ? calls : &m_own) {}
    QStringList& calls() { return *m_calls; }

    // Saving clears the unsaved-changes flag unless saveFails.
    void FILESAVE() override {
        m_calls->append(QStringLiteral("FILESAVE"));
        if (!saveFails) shellState().unsavedChanges = false;
    }
    bool saveFails = false;
    void FILENEW() override { m_calls->append(QStringLiteral("FILENEW")); }
    void FILEOPEN1() override { m_calls->append(QStringLiteral("FILEOPEN1")); }
    void STARTRKE_WINDOW() override { m_calls->append(QStringLiteral("STARTRKE_WINDOW")); }
    void PARTEVAL() override { m_calls->append(QStringLiteral("PARTEVAL")); }
    void HELPINDEX() override { m_calls->append(QStringLiteral("HELPINDEX")); }
    void INDEKSYENILE() override { m_calls->append(QStringLiteral("INDEKSYENILE")); }
    bool DOOPENFILE(const QString& path) override {
        m_calls->append(QStringLiteral("DOOPENFILE:%1:%2")
                            .arg(path, isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")));
        return false;
    }
    void closeDataServer() override {
        m_calls->append(QStringLiteral("closeDataServer"));
        STANDARDSHELLWINDOW::closeDataServer();
    }

private:
    QStringList m_own;
    QStringList* m_calls;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_settings.isValid());
        ASSERT_TRUE(m_locks.isValid());
        m_oldTmp = qgetenv("TMPDIR");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");  // the lock goes into the test's own temp folder
        m_storeRoot = m_settings.path() + QStringLiteral("/store");
        qputenv("BRODEX_SETTINGS_ROOT", m_storeRoot.toLocal8Bit());
        qputenv("TMPDIR", m_locks.path().toLocal8Bit());
        testStartup() = StartupSettings();
        testStartup().programFolder = m_settings.path();
    }
    void TearDown() override {
        brodex::test::restoreSettingsRoot();
        if (m_oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        if (!m_oldRuntime.isEmpty()) qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        testStartup() = StartupSettings();
    }

    QString valuesPath() const {
        return m_storeRoot + QStringLiteral("/HKEY_LOCAL_MACHINE/Software/Kelvora_Int/KSetings/values.txt");
    }
    void writeSettings(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(valuesPath()).path()));
        QFile f(valuesPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray settings() const {
        QFile f(valuesPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The real path the tests' file paths stand for: inside the test's own folder.
    QString realPath(const QString& path) const { return m_settings.path() + path; }

    // Puts the shell into one of its file states, as the file commands do: a
    // general data file with the given number of records, created at
    // realPath(path) and opened as the data server.
    // A file of the path's kind (".GVD" or ".AVD") with `records` records,
    // open in the shell state as the open-file commands leave it.
    void setFileState(bool open, int records, const QString& path = QStringLiteral("/data/KUMES.GVD")) {
        ShellState& s = shellState();
        s.dataServer.reset();
        s.workingRecords = RecordArray();
        s.openFileKind.clear();
        if (!open) return;
        const QString file = realPath(path);
        const bool general = !path.endsWith(QLatin1String(".AVD"), Qt::CaseInsensitive);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        {
            ScriptedPrompt quiet;
            quiet.answers = {Prompt::Answer::Yes};
            ASSERT_TRUE(general ? brodex::CFILECREATE(file) : brodex::AFILECREATE(file));
        }
        auto data = DataFile::open(file);
        RecordArray rows(RecordLayout::forDefs(general ? COMDATAFILESTRUCT() : ANALDATAFILESTRUCT()));
        const int eggs = rows.layout().fieldIndex("EGGSET");
        for (int i = 0; i < records; ++i) rows.setNumber(rows.appendBlank(), eggs, 100 + i);
        data->PROBDBFUPDATE(rows);
        data.reset();
        const QStringList drivers{QStringLiteral("DBFCDX")};
        if (general)
            s.dataServer = std::make_unique<RKECOMSERVER>(file, false, false, drivers);
        else
            s.dataServer = std::make_unique<RKEANALSERVER>(file, false, false, drivers);
        ASSERT_FALSE(s.dataServer->status().has_value());
        s.dataServer->openOrCreateIndex();
        s.workingRecords = s.dataServer->dataFile()->AKTPRODIZOLUSTUR();
        s.openFileKind = general ? QStringLiteral(".GVD") : QStringLiteral(".AVD");
    }

    ScriptedPrompt m_prompt;
    QTemporaryDir m_settings;
    QTemporaryDir m_locks;
    QByteArray m_oldRuntime;
    QString m_storeRoot;
    QByteArray m_oldTmp;
};

}  // namespace brodex::test
