#include "analysis/gui/comparisonpanel.h"

#include <QUrl>

#include "analysis/gui/analysisguitexts.h"
#include "analysis/sheet.h"

namespace brodex::analysis::gui {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }
QString one(double v) { return Cell::ofPercent(v).plain(); }
QString one(const Measure& m) { return Cell::ofMeasure(m).plain(); }
const QLatin1String kTopicScheme("topic");

}  // namespace

ComparisonPanel::ComparisonPanel(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("ComparisonPanel"));
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == kTopicScheme) emit knowledgeTopicRequested(url.path());
    });
    showNoGroup();
}

void ComparisonPanel::showNoGroup() {
    m_worse.clear();
    setHtml(QStringLiteral("<p>%1</p>").arg(txt(analysisgui::kComparisonNoGroup).toHtmlEscaped()));
}

void ComparisonPanel::showGeneralFile() {
    m_worse.clear();
    setHtml(QStringLiteral("<p>%1</p>").arg(txt(analysisgui::kComparisonGeneral).toHtmlEscaped()));
}

void ComparisonPanel::showGroup(const QString& label, const ComparisonRow& row, const Causes* causes) {
    m_worse.clear();
    QString html = QStringLiteral("<h3>%1</h3>").arg(txt(analysisgui::kComparisonTitle).arg(label).toHtmlEscaped());
    if (row.compared == 0) {
        setHtml(html + QStringLiteral("<p>%1</p>").arg(txt(analysisgui::kComparisonNoStandard).toHtmlEscaped()));
        return;
    }
    QString worse, better;
    for (const Compared& c : row.measures) {
        if (c.flag == Flag::None) continue;
        const QString column = QLatin1String(stdColumn(c.measure));
        const QString line = txt(analysisgui::kComparisonLine)
                                 .arg(one(c.actual), c.interval ? one(c.interval->lower) : QString(),
                                      c.interval ? one(c.interval->upper) : QString(), one(c.expected))
                                 .toHtmlEscaped();
        const bool bad = c.flag == Flag::Worse;
        QString item = QStringLiteral("<p><b style=\"color:%1\">%2</b> — %3<br>%4")
                           .arg(bad ? QStringLiteral("#b00020") : QStringLiteral("#1b5e20"),
                                measureName(c.measure).toHtmlEscaped(),
                                txt(bad ? analysisgui::kWorse : analysisgui::kBetter).toHtmlEscaped(), line);
        if (bad) {
            m_worse << column;
            const QString why = causes ? causes->of(c.measure) : QString();
            if (!why.isEmpty())
                item += QStringLiteral("<br><i>%1</i> %2").arg(txt(analysisgui::kLikelyCauses), why.toHtmlEscaped());
            item += QStringLiteral("<br><a href=\"topic:%1\">%2</a>")
                        .arg(column, txt(analysisgui::kOpenInKnowledgeBase).toHtmlEscaped());
        }
        item += QStringLiteral("</p>");
        (bad ? worse : better) += item;
    }
    if (worse.isEmpty() && better.isEmpty())
        html +=
            QStringLiteral("<p>%1</p>")
                .arg(txt(analysisgui::kComparisonNothingFlagged).arg(row.records).arg(row.compared).toHtmlEscaped());
    else
        html += worse + better +
                QStringLiteral("<p><small>%1</small></p>")
                    .arg(txt(analysisgui::kComparisonCounted).arg(row.records).arg(row.compared).toHtmlEscaped());
    setHtml(html);
}

}  // namespace brodex::analysis::gui
