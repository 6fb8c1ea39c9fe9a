// The help viewer on the small help file of tests/fixtures/help: the three
// tabs, back and forward, pictures and style from the file, and its own
// message for a missing or damaged file.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "help/gui/helpviewer.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using brodex::help::HelpViewer;

namespace {

const QString kMini = QStringLiteral(BRODEX_FIXTURES "/help/mini.chm");

// Types text letter by letter, Turkish letters included.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), {});
}

QString pageText(const HelpViewer& v) { return v.browser()->toPlainText(); }

}  // namespace

TEST(HelpViewer, OpensAtTheIndexTheContentsOrAKeyword) {
    HelpViewer v;
    ASSERT_TRUE(v.openFile(kMini));
    EXPECT_TRUE(v.windowTitle().endsWith(QStringLiteral("Deneme Yardımı")));

    EXPECT_TRUE(v.showKeyword(QStringLiteral("HelpContents")));
    EXPECT_EQ(v.tabs()->currentIndex(), HelpViewer::ContentsTab);
    EXPECT_EQ(v.currentPage(), QStringLiteral("/giris.htm"));

    EXPECT_TRUE(v.showKeyword(QStringLiteral("HelpIndex")));
    EXPECT_EQ(v.tabs()->currentIndex(), HelpViewer::IndexTab);

    EXPECT_TRUE(v.showKeyword(QStringLiteral("Veri Girişi")));
    EXPECT_EQ(v.currentPage(), QStringLiteral("/konu/kulucka.htm"));
    EXPECT_TRUE(pageText(v).contains(QStringLiteral("İNKÜBATÖR")));
    // The Windows-1254 page reads right.
    EXPECT_TRUE(v.showKeyword(QStringLiteral("ısı")));
    EXPECT_TRUE(pageText(v).contains(QStringLiteral("Kuşçülük döl verimi, ÇIKIM gücü")));

    // An unknown keyword: the index tab with the keyword typed, and a message.
    EXPECT_FALSE(v.showKeyword(QStringLiteral("Yok Böyle")));
    EXPECT_EQ(v.tabs()->currentIndex(), HelpViewer::IndexTab);
    EXPECT_EQ(v.indexEdit()->text(), QStringLiteral("Yok Böyle"));
    EXPECT_TRUE(pageText(v).contains(QStringLiteral("\"Yok Böyle\" konusu")));
}

TEST(HelpViewer, ContentsTreeOpensPagesAndFollowsLinks) {
    HelpViewer v;
    ASSERT_TRUE(v.openFile(kMini));
    QTreeWidget* tree = v.contentsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* group = tree->topLevelItem(1);
    EXPECT_EQ(group->text(0), QStringLiteral("Konular"));
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("Kuluçka & Çıkım"));

    emit tree->itemClicked(group->child(1), 0);
    EXPECT_EQ(v.currentPage(), QStringLiteral("/konu/olcu.htm"));

    // A page with a picture and a style sheet from the file, and a relative link.
    v.showPage(QStringLiteral("/giris.htm"));
    QTextDocument* doc = v.browser()->document();
    const QImage picture = QImage::fromData(
        v.browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("yumurta.png"))).toByteArray());
    EXPECT_EQ(picture.size(), QSize(12, 16));
    EXPECT_EQ(doc->firstBlock().begin().fragment().charFormat().foreground().color(), QColor(QStringLiteral("#204a87")))
        << "the style sheet of the file colours the heading";
    v.browser()->setSource(QUrl(QStringLiteral("konu/kulucka.htm")));
    EXPECT_EQ(v.currentPage(), QStringLiteral("/konu/kulucka.htm"));
    EXPECT_EQ(tree->currentItem(), group->child(0)) << "the tree follows the page";
}

TEST(HelpViewer, BackForwardAndHome) {
    HelpViewer v;
    ASSERT_TRUE(v.openFile(kMini));
    EXPECT_FALSE(v.backAction()->isEnabled());
    v.showPage(QStringLiteral("/giris.htm"));
    v.showPage(QStringLiteral("/konu/kulucka.htm"));
    v.showPage(QStringLiteral("/konu/olcu.htm"));
    ASSERT_TRUE(v.backAction()->isEnabled());
    v.backAction()->trigger();
    v.backAction()->trigger();
    EXPECT_EQ(v.currentPage(), QStringLiteral("/giris.htm"));
    ASSERT_TRUE(v.forwardAction()->isEnabled());
    v.forwardAction()->trigger();
    EXPECT_EQ(v.currentPage(), QStringLiteral("/konu/kulucka.htm"));
    v.homeAction()->trigger();
    EXPECT_EQ(v.currentPage(), QStringLiteral("/giris.htm"));
}

TEST(HelpViewer, IndexTypeAheadAndSearch) {
    HelpViewer v;
    ASSERT_TRUE(v.openFile(kMini));
    v.show();
    // Type-ahead: the list moves to the first keyword that starts so, by Turkish case.
    const struct {
        const char* typed;
        const char* keyword;
    } keys[] = {{"İn", "İnkübatör"}, {"IS", "ısı"}, {"veri g", "Veri Girişi"}, {"f", "File_New"}};
    for (const auto& k : keys) {
        v.indexEdit()->clear();
        typeInto(v.indexEdit(), QString::fromUtf8(k.typed));
        ASSERT_TRUE(v.indexList()->currentItem()) << k.typed;
        EXPECT_EQ(v.indexList()->currentItem()->text().trimmed(), QString::fromUtf8(k.keyword)) << k.typed;
    }
    QTest::keyClick(v.indexEdit(), Qt::Key_Return);
    EXPECT_EQ(v.currentPage(), QStringLiteral("/giris.htm#yeni"));

    // Search: hits listed, the first one opens.
    v.searchEdit()->setText(QStringLiteral("inkübatör sıcaklığı"));
    QTest::keyClick(v.searchEdit(), Qt::Key_Return);
    ASSERT_EQ(v.searchList()->count(), 1);
    EXPECT_EQ(v.searchList()->item(0)->text(), QStringLiteral("Kuluçka & Çıkım"));
    emit v.searchList()->itemActivated(v.searchList()->item(0));
    EXPECT_EQ(v.currentPage(), QStringLiteral("/konu/kulucka.htm"));

    v.searchEdit()->setText(QStringLiteral("zürafa"));
    v.runSearch();
    EXPECT_EQ(v.searchList()->count(), 0);
    EXPECT_FALSE(v.searchStatus()->text().isEmpty());
}

TEST(HelpViewer, MissingOrDamagedFileShowsItsOwnMessage) {
    const struct {
        QString path;
        const char* words;
    } cases[] = {{QStringLiteral(BRODEX_FIXTURES "/help/yok.chm"), "bulunamadı"},
                 {QStringLiteral(BRODEX_FIXTURES "/help/src/giris.htm"), "okunamadı"}};
    for (const auto& c : cases) {
        HelpViewer v;
        ASSERT_TRUE(v.openFile(kMini));
        EXPECT_FALSE(v.openFile(c.path));
        EXPECT_FALSE(v.hasBook());
        EXPECT_TRUE(pageText(v).contains(QString::fromUtf8(c.words))) << pageText(v).toStdString();
        EXPECT_TRUE(pageText(v).contains(c.path));
        EXPECT_EQ(v.contentsTree()->topLevelItemCount(), 0);
        EXPECT_FALSE(v.showKeyword(QStringLiteral("HelpContents")));
    }
}

TEST(HelpViewer, UsingHelpIsTheViewersOwnPage) {
    HelpViewer v;
    v.showUsingHelp();
    EXPECT_TRUE(pageText(v).contains(QStringLiteral("Yardım nasıl kullanılır?")));
}
