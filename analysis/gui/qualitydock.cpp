#include "analysis/gui/qualitydock.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <set>

#include "analysis/gui/analysisguitexts.h"
#include "analysis/quality.h"

namespace brodex::analysis::gui {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }
constexpr int kRecordRole = Qt::UserRole + 1;

}  // namespace

QualityDock::QualityDock(QWidget* parent) : QDockWidget(txt(analysisgui::kQualityCaption), parent) {
    setObjectName(QStringLiteral("QualityDock"));
    auto* body = new QWidget(this);
    m_summary = new QLabel(body);
    m_list = new QListWidget(body);
    m_list->setObjectName(QStringLiteral("qualityList"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit recordRequested(item->data(kRecordRole).toUInt()); });
}

void QualityDock::setRecords(const RecordArray& rows) {
    m_list->clear();
    const std::vector<Finding> findings = rows.isNull() ? std::vector<Finding>{} : checkRecords(rows);
    std::set<uint32_t> records;
    for (const Finding& f : findings) {
        Finding shown = f;
        shown.record = f.row + 1;  // the record's number in the open file's records
        auto* item = new QListWidgetItem(findingLine(shown), m_list);
        item->setData(kRecordRole, shown.record);
        records.insert(shown.record);
    }
    m_summary->setText(
        findings.empty()
            ? txt(analysisgui::kQualityNone).arg(rows.rowCount())
            : txt(analysisgui::kQualityCount).arg(records.size()).arg(findings.size()).arg(rows.rowCount()));
}

}  // namespace brodex::analysis::gui
