#pragma once
// A program folder with its Data folder, a fresh shell state, the scripted
// prompt answering the boxes, and helpers that drive the modal dialogs.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/gui/standardshellwindow.h"
#include "app/shellstate.h"
#include "base/prompt.h"
#include "datafiles/datafile.h"
#include "liveshell.h"
#include "settingsguard.h"
#include "testdata.h"
#include "xbase/table.h"

namespace brodex::test {

// Runs f on the next modal dialog once it is shown.
inline void onNextModal(std::function<void(QWidget*)> f) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            f(w);
        }
    });
    timer->start(5);
}

inline QByteArray readFile(const QString& path) { return testdata::readBytes(path); }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir().mkpath(dataFolder()));
        qputenv("BRODEX_SETTINGS_ROOT", (m_folder.path() + QStringLiteral("/settings")).toLocal8Bit());
        StartupSettings startup;
        startup.programFolder = m_folder.path();
        shell = std::make_unique<STANDARDSHELLWINDOW>(startup);
    }
    void TearDown() override {
        shell.reset();
        brodex::test::restoreSettingsRoot();
    }

    QString dataFolder() const { return m_folder.path() + QStringLiteral("/Data/"); }
    QString data(const QString& name) const { return dataFolder() + name; }

    // "&Yeni..." with a name and a kind typed into the dialog (or İptal).
    void newFile(const QString& name, bool general, bool cancel = false) {
        onNextModal([=](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("SLEFNAME"))->setText(name);
            w->findChild<QRadioButton*>(general ? QStringLiteral("RB_GENEL") : QStringLiteral("RB_ANAL"))
                ->setChecked(true);
            w->findChild<QPushButton*>(cancel ? QStringLiteral("PBIPTAL") : QStringLiteral("PBTAMAM"))->click();
        });
        trigger("FILENEW");
    }

    // A data file made on disk with the given hatch dates (one record each).
    QString makeFile(const QString& name, const QStringList& dates) {
        const QString path = data(name);
        ScriptedPrompt quiet;
        quiet.answers = {Prompt::Answer::Yes};
        const bool anal = name.endsWith(QLatin1String(".AVD"), Qt::CaseInsensitive);
        EXPECT_TRUE(anal ? AFILECREATE(path) : CFILECREATE(path));
        auto file = DataFile::openTable(path);
        RecordArray rows(RecordLayout::forDefs(anal ? ANALDATAFILESTRUCT() : COMDATAFILESTRUCT()));
        for (const QString& d : dates) {
            const uint32_t r = rows.appendBlank();
            rows.setRaw(r, rows.layout().fieldIndex("HDATE"), d.toStdString());
            rows.setText(r, 0, QStringLiteral("ÇİFTLİK %1").arg(r + 1));
            rows.setNumber(r, rows.layout().fieldIndex("EGGSET"), 1000);
            rows.setNumber(r, rows.layout().fieldIndex("CHICKH"), 800 + r);
        }
        file->PROBDBFUPDATE(rows);
        return path;
    }

    void openFile(const QString& path) {
        m_prompt.files << FileDialogResult{path, 0};
        trigger(path.endsWith(QLatin1String(".AVD"), Qt::CaseInsensitive) ? "FILEOPEN2" : "FILEOPEN1");
    }

    // Sends a command through its action, as the menu, tool button and key do.
    void trigger(const char* event) {
        QAction* a = shell->commandAction(QLatin1String(event));
        ASSERT_NE(a, nullptr) << event;
        ASSERT_TRUE(a->isEnabled()) << event;
        a->trigger();
    }
    bool enabled(const char* event) const { return shell->commandAction(QLatin1String(event))->isEnabled(); }

    QStringList boxTexts() const {
        QStringList out;
        for (const auto& b : m_prompt.boxes) out << b.text;
        return out;
    }

    ScriptedPrompt m_prompt;
    QTemporaryDir m_folder;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
};

}  // namespace brodex::test
