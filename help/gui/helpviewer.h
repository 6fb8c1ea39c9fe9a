#pragma once
// The help viewer: one window showing one compiled help file at a time, with
// its contents tree ("İçindekiler"), keyword index with type-ahead ("Dizin")
// and full-text search ("Ara") beside the page, and back, forward and home.
// Pages, pictures and style sheets come from the open file. A missing
// or damaged file is shown as a message of the viewer's own in place of the page.

#include <QTextBrowser>
#include <QWidget>

#include "help/helpbook.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace brodex::help {

// The page view: reads "chm:" links from the open help file.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void setBook(const HelpBook* book) { m_book = book; }
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    const HelpBook* m_book = nullptr;
    QUrl m_base;
};

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    enum Tab { ContentsTab, IndexTab, SearchTab };

    explicit HelpViewer(QWidget* parent = nullptr);

    // Opens a help file (nothing to do when it is the open one). False, with
    // the viewer's message in place of the page, when it is missing or damaged.
    bool openFile(const QString& path);
    const QString& filePath() const { return m_path; }
    bool hasBook() const { return m_book.isOpen(); }

    // Shows the open file at a keyword: "HelpIndex" the index tab,
    // "HelpContents" the contents tab and the first page, any other keyword
    // its page (the index tab with the keyword typed when there is none).
    // False when the keyword has no page or no file is open.
    bool showKeyword(const QString& keyword);
    // Shows a page of the open file ("/konu/sayfa.htm#yer").
    void showPage(const QString& path);
    // The viewer's own page on how to use help.
    void showUsingHelp();
    // Brings the window up, in front.
    void present();

    // The page shown now ("/giris.htm"), empty for a message.
    QString currentPage() const;
    HelpBrowser* browser() const { return m_browser; }
    QTabWidget* tabs() const { return m_tabs; }
    QTreeWidget* contentsTree() const { return m_contentsTree; }
    QLineEdit* indexEdit() const { return m_indexEdit; }
    QListWidget* indexList() const { return m_indexList; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    QListWidget* searchList() const { return m_searchList; }
    QLabel* searchStatus() const { return m_searchStatus; }
    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* homeAction() const { return m_home; }
    // "Yazdır": asks the owner to print the page shown (printRequested).
    QAction* printAction() const { return m_print; }

    void runSearch();

signals:
    // The user asked to print the page shown (browser()->document()).
    void printRequested();

private:
    void fillTabs();
    void showMessage(const char* title, const QString& text);
    void indexTyped(const QString& text);
    void openIndexItem(QListWidgetItem* item);
    void syncContents(const QUrl& url);

    HelpBook m_book;
    QString m_path;
    HelpBrowser* m_browser;
    QTabWidget* m_tabs;
    QTreeWidget* m_contentsTree;
    QLineEdit* m_indexEdit;
    QListWidget* m_indexList;
    QLineEdit* m_searchEdit;
    QListWidget* m_searchList;
    QLabel* m_searchStatus;
    QAction* m_back;
    QAction* m_forward;
    QAction* m_home;
    QAction* m_print;
    QString m_lastSearchWord;
};

}  // namespace brodex::help
