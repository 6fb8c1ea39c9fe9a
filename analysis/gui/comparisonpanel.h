#pragma once
// The comparison panel of the results window: for the selected group, the
// categories flagged against the breed standard, actual against expected
// with the actual's 95 % interval, the likely causes and checks of each worse
// one, and a link per category to its knowledge-base topic.

#include <QTextBrowser>
#include <optional>

#include "analysis/comparison.h"

namespace brodex::analysis::gui {

class ComparisonPanel : public QTextBrowser {
    Q_OBJECT
public:
    explicit ComparisonPanel(QWidget* parent = nullptr);

    // Nothing selected, or a general data file (no comparison possible).
    void showNoGroup();
    void showGeneralFile();
    // A group's comparison; causes may be null.
    void showGroup(const QString& label, const ComparisonRow& row, const Causes* causes);

    // The categories shown as flagged worse, by column name ("EARLY_DEAD").
    const QStringList& worseColumns() const { return m_worse; }

signals:
    void knowledgeTopicRequested(const QString& column);

private:
    QStringList m_worse;
};

}  // namespace brodex::analysis::gui
