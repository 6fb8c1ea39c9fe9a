#include "help/gui/helpviewer.h"

#include <QAction>
#include <QCollator>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "help/helptext.h"
#include "help/helptexts.h"

// The viewer's own page lives in the program's resources.
static void initHelpResources() { Q_INIT_RESOURCE(brodex); }

namespace brodex::help {

namespace {

const QString kScheme = QStringLiteral("chm");
constexpr int kPageRole = Qt::UserRole;

QString tr8(const char* s) { return QString::fromUtf8(s); }

QUrl pageUrl(const QString& path) {
    QUrl url;
    url.setScheme(kScheme);
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    url.setPath(hash < 0 ? path : path.left(hash));
    if (hash >= 0) url.setFragment(path.mid(hash + 1));
    return url;
}

// Qt's page reader ignores <link rel="stylesheet">: the style sheets a page
// names are put into it as <style> blocks (at most a few, each from the file).
QString withStyleSheets(const QString& html, const QUrl& page, const HelpBook& book) {
    static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*[\"']?([^\"'\\s>]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    qsizetype from = 0;
    for (int n = 0; n < 8; ++n) {
        const QRegularExpressionMatch m = link.match(out, from);
        if (!m.hasMatch()) break;
        from = m.capturedEnd();
        const QString tag = m.captured();
        if (!tag.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive)) continue;
        const QRegularExpressionMatch h = href.match(tag);
        if (!h.hasMatch()) continue;
        const std::optional<QByteArray> css = book.chm().read(page.resolved(QUrl(h.captured(1))).path());
        if (!css) continue;
        const QString block =
            QStringLiteral("<style type=\"text/css\">") + decodeText(*css) + QStringLiteral("</style>");
        out.insert(from, block);
        from += block.size();
    }
    return out;
}

QString messagePage(const QString& title, const QString& text) {
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>").arg(title.toHtmlEscaped(), text);
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    // A link of a page is relative to that page.
    const QUrl url = name.isRelative() && m_base.isValid() ? m_base.resolved(name) : name;
    m_base = url;
    QTextBrowser::doSetSource(url, type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QUrl url = name;
    if (url.isRelative()) url = (m_base.isValid() ? m_base : source()).resolved(name);
    if (url.scheme() != kScheme) return QTextBrowser::loadResource(type, url);
    if (!m_book || !m_book->isOpen()) return {};
    const std::optional<QByteArray> bytes = m_book->chm().read(url.path());
    if (!bytes) {
        if (type == QTextDocument::HtmlResource)
            return messagePage(tr8(texts::kNoPageTitle), tr8(texts::kNoPageText).arg(url.path().toHtmlEscaped()));
        return {};
    }
    if (type == QTextDocument::HtmlResource) return withStyleSheets(decodeHtml(*bytes), url, *m_book);
    if (type == QTextDocument::StyleSheetResource) return decodeText(*bytes);
    return *bytes;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    initHelpResources();
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(tr8(texts::kWindowTitle));
    resize(900, 620);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr8(texts::kBack));
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr8(texts::kForward));
    m_home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr8(texts::kHome));
    m_print = bar->addAction(tr8(texts::kPrint));
    m_print->setShortcut(QKeySequence::Print);
    m_back->setShortcut(QKeySequence::Back);
    m_forward->setShortcut(QKeySequence::Forward);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setBook(&m_book);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("helpTabs"));

    m_contentsTree = new QTreeWidget(this);
    m_contentsTree->setHeaderHidden(true);
    m_tabs->addTab(m_contentsTree, tr8(texts::kTabContents));

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(tr8(texts::kIndexPrompt), indexPage));
    m_indexEdit = new QLineEdit(indexPage);
    m_indexList = new QListWidget(indexPage);
    auto* showButton = new QPushButton(tr8(texts::kShow), indexPage);
    indexLayout->addWidget(m_indexEdit);
    indexLayout->addWidget(m_indexList);
    indexLayout->addWidget(showButton, 0, Qt::AlignRight);
    m_tabs->addTab(indexPage, tr8(texts::kTabIndex));

    auto* searchPage = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(tr8(texts::kSearchPrompt), searchPage));
    m_searchEdit = new QLineEdit(searchPage);
    auto* searchButton = new QPushButton(tr8(texts::kSearchButton), searchPage);
    m_searchStatus = new QLabel(searchPage);
    m_searchStatus->setWordWrap(true);
    m_searchList = new QListWidget(searchPage);
    searchLayout->addWidget(m_searchEdit);
    searchLayout->addWidget(searchButton, 0, Qt::AlignRight);
    searchLayout->addWidget(m_searchStatus);
    searchLayout->addWidget(m_searchList);
    m_tabs->addTab(searchPage, tr8(texts::kTabSearch));

    auto* split = new QSplitter(this);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 620});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_home, &QAction::triggered, this, [this] {
        if (m_book.isOpen()) showPage(m_book.firstPage());
    });
    connect(m_print, &QAction::triggered, this, &HelpViewer::printRequested);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::syncContents);
    connect(m_contentsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty()) showPage(page);
    });
    connect(m_contentsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty()) showPage(page);
    });
    connect(m_indexEdit, &QLineEdit::textEdited, this, &HelpViewer::indexTyped);
    connect(m_indexEdit, &QLineEdit::returnPressed, this, [this] { openIndexItem(m_indexList->currentItem()); });
    connect(showButton, &QPushButton::clicked, this, [this] { openIndexItem(m_indexList->currentItem()); });
    connect(m_indexList, &QListWidget::itemActivated, this, &HelpViewer::openIndexItem);
    connect(m_indexList, &QListWidget::itemClicked, this, &HelpViewer::openIndexItem);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &HelpViewer::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &HelpViewer::runSearch);
    auto openHit = [this](QListWidgetItem* item) {
        if (!item) return;
        showPage(item->data(kPageRole).toString());
        if (!m_lastSearchWord.isEmpty()) m_browser->find(m_lastSearchWord);
    };
    connect(m_searchList, &QListWidget::itemActivated, this, openHit);
    connect(m_searchList, &QListWidget::itemClicked, this, openHit);
}

bool HelpViewer::openFile(const QString& path) {
    if (path == m_path && m_book.isOpen()) return true;
    m_path = path;
    QString error;
    const bool ok = m_book.open(path, &error);
    m_browser->clearHistory();
    fillTabs();
    if (!ok) {
        setWindowTitle(tr8(texts::kWindowTitle));
        if (error == QLatin1String("missing"))
            showMessage(texts::kMissingTitle, tr8(texts::kMissingText).arg(path.toHtmlEscaped()));
        else
            showMessage(texts::kDamagedTitle, tr8(texts::kDamagedText).arg(path.toHtmlEscaped()));
        return false;
    }
    setWindowTitle(tr8(texts::kWindowTitle) + QStringLiteral(" - ") + m_book.title());
    return true;
}

void HelpViewer::fillTabs() {
    m_contentsTree->clear();
    m_indexList->clear();
    m_searchList->clear();
    m_searchStatus->clear();
    m_indexEdit->clear();
    if (!m_book.isOpen()) return;

    // The flat list with levels into a tree: the last item of each level is
    // the parent of the next deeper one.
    std::vector<QTreeWidgetItem*> parents;
    for (const SitemapEntry& e : m_book.contents().entries) {
        const size_t level = std::min<size_t>(size_t(e.level), parents.size());
        parents.resize(level);
        auto* item = level == 0 ? new QTreeWidgetItem(m_contentsTree) : new QTreeWidgetItem(parents.back());
        item->setText(0, e.name);
        item->setData(0, kPageRole, e.local);
        parents.push_back(item);
    }
    m_contentsTree->expandToDepth(0);

    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<const SitemapEntry*> keys;
    for (const SitemapEntry& e : m_book.index().entries) keys.push_back(&e);
    std::stable_sort(keys.begin(), keys.end(), [&](const SitemapEntry* a, const SitemapEntry* b) {
        return collator.compare(a->name, b->name) < 0;
    });
    for (const SitemapEntry* e : keys) {
        auto* item = new QListWidgetItem(QString(e->level * 4, QLatin1Char(' ')) + e->name, m_indexList);
        item->setData(kPageRole, e->local);
        item->setData(kPageRole + 1, foldTurkish(e->name));
    }
}

void HelpViewer::showMessage(const char* title, const QString& text) {
    m_browser->setHtml(messagePage(tr8(title), text));
}

bool HelpViewer::showKeyword(const QString& keyword) {
    if (!m_book.isOpen()) return false;
    const QString key = keyword.trimmed();
    if (key == QLatin1String(HelpBook::kIndexKeyword)) {
        m_tabs->setCurrentIndex(IndexTab);
        if (currentPage().isEmpty()) showPage(m_book.firstPage());
        m_indexEdit->setFocus();
        return true;
    }
    if (key == QLatin1String(HelpBook::kContentsKeyword) || key.isEmpty()) {
        m_tabs->setCurrentIndex(ContentsTab);
        showPage(m_book.firstPage());
        return true;
    }
    const QString page = m_book.topicFor(key);
    if (page.isEmpty()) {
        m_tabs->setCurrentIndex(IndexTab);
        m_indexEdit->setText(key);
        indexTyped(key);
        showMessage(texts::kNoPageTitle, tr8(texts::kNoTopic).arg(key.toHtmlEscaped()));
        return false;
    }
    showPage(page);
    return true;
}

void HelpViewer::showPage(const QString& path) {
    if (path.isEmpty()) return;
    m_browser->setSource(pageUrl(path), QTextDocument::HtmlResource);
}

void HelpViewer::showUsingHelp() {
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/usinghelp.html")), QTextDocument::HtmlResource);
}

void HelpViewer::present() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

QString HelpViewer::currentPage() const {
    const QUrl url = m_browser->source();
    if (url.scheme() != kScheme) return {};
    return url.hasFragment() ? url.path() + QLatin1Char('#') + url.fragment() : url.path();
}

void HelpViewer::indexTyped(const QString& text) {
    const QString folded = foldTurkish(text.trimmed());
    if (folded.isEmpty()) return;
    for (int i = 0; i < m_indexList->count(); ++i) {
        QListWidgetItem* item = m_indexList->item(i);
        if (item->data(kPageRole + 1).toString().startsWith(folded)) {
            m_indexList->setCurrentItem(item);
            m_indexList->scrollToItem(item, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpViewer::openIndexItem(QListWidgetItem* item) {
    if (!item) return;
    const QString page = item->data(kPageRole).toString();
    if (!page.isEmpty()) showPage(page);
}

void HelpViewer::runSearch() {
    m_searchList->clear();
    const QString query = m_searchEdit->text().simplified();
    m_lastSearchWord = query.section(QLatin1Char(' '), 0, 0);
    if (query.isEmpty()) {
        m_searchStatus->clear();
        return;
    }
    const std::vector<SearchHit> hits = m_book.search(query);
    for (const SearchHit& h : hits) {
        auto* item = new QListWidgetItem(h.title, m_searchList);
        item->setData(kPageRole, h.path);
    }
    m_searchStatus->setText(hits.empty() ? tr8(texts::kSearchNone) : tr8(texts::kSearchFound).arg(hits.size()));
    if (!hits.empty()) m_searchList->setCurrentRow(0);
}

void HelpViewer::syncContents(const QUrl& url) {
    if (url.scheme() != kScheme) return;
    const QString path = url.path();
    for (QTreeWidgetItemIterator it(m_contentsTree); *it; ++it) {
        const QString page = (*it)->data(0, kPageRole).toString();
        if (!page.isEmpty() && page.section(QLatin1Char('#'), 0, 0) == path) {
            m_contentsTree->setCurrentItem(*it);
            return;
        }
    }
}

}  // namespace brodex::help
