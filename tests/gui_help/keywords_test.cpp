// Every help keyword the program passes resolves to a topic of the built
// Brodex.chm: the help contexts of the menu tables of the shell, the data
// windows and the report editor, the keywords the windows pass themselves
// and the help contexts of the record dialogs' fields.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>

#include "app/apptexts.h"
#include "datafiles/datafilestruct.h"
#include "editor/editortexts.h"
#include "entry/entrytexts.h"
#include "help/helpbook.h"

namespace {

using brodex::MenuRow;

// Keyword -> where it comes from.
template <size_t N>
void addContexts(QMap<QString, QString>& out, const MenuRow (&rows)[N], const char* table) {
    for (const MenuRow& r : rows) {
        if (!r.help) continue;
        const QString k = QString::fromUtf8(r.help).trimmed();
        if (!k.isEmpty()) out.insert(k, QString::fromLatin1(table) + QLatin1Char(' ') + QString::fromUtf8(r.text));
    }
}

QMap<QString, QString> programKeywords() {
    QMap<QString, QString> k;
    addContexts(k, brodex::texts::kMainMenu, "EMPTYSHELLMENU");
    addContexts(k, brodex::entrytexts::kWinMenu, "RKE_WIN_MENU");
    addContexts(k, brodex::entrytexts::kConMenu, "DW_CON_MENU");
    addContexts(k, brodex::editor::texts::standardPadMenu, "STANDARDPADMENU");
    addContexts(k, brodex::editor::texts::edContMenu, "ED_CONT_MENU");
    k.insert(QString::fromUtf8(brodex::entrytexts::kHelpKeyword), QStringLiteral("data windows' HELPCONTEXT"));
    k.insert(brodex::editor::texts::helpTopic, QStringLiteral("report editor's RE_HELPCONTEXT"));
    // F1 in a field of a record dialog: the server's name and the field's.
    for (const auto& [server, defs] : {std::pair{"RKEComServer", &brodex::COMDATAFILESTRUCT()},
                                       std::pair{"RKEAnalServer", &brodex::ANALDATAFILESTRUCT()}}) {
        for (const auto& field : *defs)
            k.insert(QString::fromLatin1(server) + QLatin1Char('_') + QString::fromStdString(field.name),
                     QStringLiteral("record dialog field"));
    }
    k.insert(QString::fromLatin1(brodex::help::HelpBook::kIndexKeyword), QStringLiteral("HELPINDEX"));
    k.insert(QString::fromLatin1(brodex::help::HelpBook::kContentsKeyword), QStringLiteral("HELPCONTENTS"));
    return k;
}

}  // namespace

TEST(HelpKeywords, EveryKeywordOfTheProgramHasATopicInTheBuiltHelpFile) {
    const QString file = QStringLiteral(BRODEX_BINARY_DIR "/help/Brodex.chm");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "Brodex.chm was not built (target help_files): " << file.toStdString();
    brodex::help::HelpBook book;
    ASSERT_TRUE(book.open(file));
    const QMap<QString, QString> keywords = programKeywords();
    ASSERT_GT(keywords.size(), 20);  // the tables were read
    for (auto it = keywords.cbegin(); it != keywords.cend(); ++it) {
        const QString page = book.topicFor(it.key());
        EXPECT_FALSE(page.isEmpty()) << it.key().toStdString() << " (" << it.value().toStdString() << ") has no topic";
        if (!page.isEmpty()) {
            EXPECT_TRUE(book.chm().contains(page)) << it.key().toStdString() << " -> " << page.toStdString();
        }
    }
}
