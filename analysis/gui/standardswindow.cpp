#include "analysis/gui/standardswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "analysis/analysisfiles.h"
#include "analysis/gui/analysisguitexts.h"
#include "base/atomicfile.h"
#include "base/prompt.h"

namespace brodex::analysis::gui {

namespace {

QString txt(const char* s) { return QString::fromUtf8(s); }

// Columns: HYBRID, WEEK, the measures, STORAGE_DAYS, LOSS_PER_DAY.
constexpr int kFirstMeasure = 2;
constexpr int kStorageColumn = kFirstMeasure + StdMeasureCount;
constexpr int kLossColumn = kStorageColumn + 1;
constexpr int kColumnCount = kLossColumn + 1;

QStringList headings() {
    QStringList out = {QStringLiteral("HYBRID"), QStringLiteral("WEEK")};
    for (int m = 0; m < StdMeasureCount; ++m) out << QLatin1String(stdColumn(StdMeasure(m)));
    out << QStringLiteral("STORAGE_DAYS") << QStringLiteral("LOSS_PER_DAY");
    return out;
}

void box(QWidget* owner, const QString& text, bool bad) {
    showBox(txt(bad ? analysisgui::kCaptionError : analysisgui::kCaptionMessage), text,
            bad ? PromptBox::Icon::Stop : PromptBox::Icon::Information, PromptBox::Buttons::Ok, owner);
}

QString number(double v) { return QString::number(v, 'g', 10); }

// Every figure of the rows within what a flock can give; empty when sound.
QString faultOf(const std::vector<Standards::Row>& rows) {
    const QStringList names = headings();
    std::set<std::pair<QString, int>> seen;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Standards::Row& r = rows[i];
        auto fault = [&](int column, const char* why) {
            return txt(analysisgui::kBadValue).arg(i + 1).arg(names[column], txt(why));
        };
        if (r.hybrid.trimmed().isEmpty()) return fault(0, analysisgui::kEmptyHybrid);
        if (r.week < 1 || r.week > 100) return fault(1, analysisgui::kNotWholeWeek);
        if (!seen.insert({turkish.toUpper(r.hybrid.trimmed()), r.week}).second)
            return fault(1, analysisgui::kRepeatedWeek);
        for (int m = 0; m < StdMeasureCount; ++m) {
            if (r.pct[size_t(m)] < 0) return fault(kFirstMeasure + m, analysisgui::kNegative);
            if (r.pct[size_t(m)] > 100) return fault(kFirstMeasure + m, analysisgui::kOverHundred);
        }
        if (r.pct[StdHatchability] > r.pct[StdFertility])
            return fault(kFirstMeasure + StdHatchability, analysisgui::kHatchOverFertility);
        if (r.storageDays < 0) return fault(kStorageColumn, analysisgui::kNegative);
        if (r.lossPerDay < 0) return fault(kLossColumn, analysisgui::kNegative);
        if (r.lossPerDay > 100) return fault(kLossColumn, analysisgui::kOverHundred);
    }
    return {};
}

}  // namespace

StandardsWindow::StandardsWindow(const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_programFolder(programFolder) {
    setObjectName(QStringLiteral("StandardsWindow"));
    setWindowTitle(txt(analysisgui::kStandardsCaption));
    m_where = new QLabel(this);
    m_newHybrid = new QLineEdit(this);
    m_newHybrid->setObjectName(QStringLiteral("newHybrid"));
    m_newHybrid->setPlaceholderText(txt(analysisgui::kNewHybridQuestion));
    m_table = new QTableWidget(0, kColumnCount, this);
    m_table->setObjectName(QStringLiteral("standardsTable"));
    m_table->setHorizontalHeaderLabels(headings());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setDefaultSectionSize(22);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, auto slot) {
        auto* b = new QPushButton(txt(text), this);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    buttons->addWidget(m_newHybrid);
    buttons->addWidget(button(analysisgui::kAddHybrid, [this] { addHybrid(); }));
    buttons->addWidget(button(analysisgui::kAddRow, [this] { addRow(); }));
    buttons->addWidget(button(analysisgui::kRemoveRow, [this] { removeRow(); }));
    buttons->addWidget(button(analysisgui::kImport, [this] { importAsked(); }));
    buttons->addStretch();
    buttons->addWidget(button(analysisgui::kSave, [this] { save(); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_where);
    layout->addWidget(m_table);
    layout->addLayout(buttons);

    QString used, problem;
    const auto standards = loadStandards(m_programFolder, &used, &problem);
    m_where->setText(
        txt(analysisgui::kStandardsWhere)
            .arg(QDir::toNativeSeparators(used.startsWith(QLatin1Char(':')) ? shippedStandardsPath().mid(2) : used)));
    if (!standards) {
        box(this, problem, true);
        return;
    }
    fill(standards->rows());
}

void StandardsWindow::fill(const std::vector<Standards::Row>& rows) {
    m_table->setRowCount(0);
    m_table->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const Standards::Row& r = rows[size_t(i)];
        m_table->setItem(i, 0, new QTableWidgetItem(r.hybrid));
        m_table->setItem(i, 1, new QTableWidgetItem(QString::number(r.week)));
        for (int m = 0; m < StdMeasureCount; ++m)
            m_table->setItem(i, kFirstMeasure + m, new QTableWidgetItem(number(r.pct[size_t(m)])));
        m_table->setItem(i, kStorageColumn, new QTableWidgetItem(number(r.storageDays)));
        m_table->setItem(i, kLossColumn, new QTableWidgetItem(number(r.lossPerDay)));
    }
    m_table->resizeColumnsToContents();
}

std::optional<std::vector<Standards::Row>> StandardsWindow::tableRows(QString* error) const {
    std::vector<Standards::Row> out;
    const QStringList names = headings();
    for (int i = 0; i < m_table->rowCount(); ++i) {
        auto cell = [&](int c) {
            const QTableWidgetItem* item = m_table->item(i, c);
            return item ? item->text().trimmed() : QString();
        };
        Standards::Row r;
        r.hybrid = cell(0);
        bool allRead = true;
        int badColumn = -1;
        auto read = [&](int c) {
            QString t = cell(c);
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double v = t.toDouble(&ok);
            if ((!ok || !std::isfinite(v)) && allRead) {
                allRead = false;
                badColumn = c;
            }
            return v;
        };
        const double week = read(1);
        r.week = std::floor(week) == week && week >= 0 && week <= 1000 ? int(week) : -1;
        for (int m = 0; m < StdMeasureCount; ++m) r.pct[size_t(m)] = read(kFirstMeasure + m);
        r.storageDays = read(kStorageColumn);
        r.lossPerDay = read(kLossColumn);
        if (!allRead) {
            if (error)
                *error = txt(analysisgui::kBadValue).arg(i + 1).arg(names[badColumn], txt(analysisgui::kNotANumber));
            return std::nullopt;
        }
        out.push_back(r);
    }
    if (const QString fault = faultOf(out); !fault.isEmpty()) {
        if (error) *error = fault;
        return std::nullopt;
    }
    return out;
}

bool StandardsWindow::addHybrid() {
    const QString name = m_newHybrid->text().trimmed();
    if (name.isEmpty()) {
        box(this, txt(analysisgui::kNewHybridQuestion), true);
        return false;
    }
    // The new hybrid starts from the rows of the selected one (the first one when none is selected).
    const int at = std::max(0, m_table->currentRow());
    const QString from = m_table->item(at, 0) ? m_table->item(at, 0)->text() : QString();
    const int rows = m_table->rowCount();
    for (int i = 0; i < rows; ++i) {
        if (!m_table->item(i, 0) || m_table->item(i, 0)->text() != from) continue;
        const int to = m_table->rowCount();
        m_table->insertRow(to);
        m_table->setItem(to, 0, new QTableWidgetItem(name));
        for (int c = 1; c < kColumnCount; ++c)
            m_table->setItem(to, c,
                             new QTableWidgetItem(m_table->item(i, c) ? m_table->item(i, c)->text() : QString()));
    }
    m_table->scrollToBottom();
    return true;
}

void StandardsWindow::addRow() {
    const int from = m_table->currentRow();
    const int to = from < 0 ? m_table->rowCount() : from + 1;
    m_table->insertRow(to);
    for (int c = 0; c < kColumnCount; ++c)
        m_table->setItem(
            to, c,
            new QTableWidgetItem(from >= 0 && m_table->item(from, c) ? m_table->item(from, c)->text() : QString()));
    m_table->setCurrentCell(to, 1);
}

void StandardsWindow::removeRow() {
    if (m_table->currentRow() >= 0) m_table->removeRow(m_table->currentRow());
}

bool StandardsWindow::importFile(const QString& path) {
    QString problem;
    const auto imported = Standards::load(path, &problem);
    if (!imported) {
        box(this, problem, true);
        return false;
    }
    const std::vector<Standards::Row> incoming = imported->rows();
    if (const QString fault = faultOf(incoming); !fault.isEmpty()) {
        box(this, QFileInfo(path).fileName() + QStringLiteral(": ") + fault, true);
        return false;
    }
    // The imported hybrids replace the rows of the same name; the others stay.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    std::set<QString> names;
    for (const Standards::Row& r : incoming) names.insert(turkish.toUpper(r.hybrid));
    for (int i = m_table->rowCount() - 1; i >= 0; --i)
        if (m_table->item(i, 0) && names.count(turkish.toUpper(m_table->item(i, 0)->text().trimmed())))
            m_table->removeRow(i);
    QString ignored;
    std::vector<Standards::Row> kept;
    for (int i = 0; i < m_table->rowCount(); ++i) {
        // Rows kept as they are shown, even a half-edited one.
        Standards::Row r;
        r.hybrid = m_table->item(i, 0) ? m_table->item(i, 0)->text() : QString();
        r.week = m_table->item(i, 1) ? m_table->item(i, 1)->text().toInt() : 0;
        for (int m = 0; m < StdMeasureCount; ++m)
            r.pct[size_t(m)] =
                m_table->item(i, kFirstMeasure + m) ? m_table->item(i, kFirstMeasure + m)->text().toDouble() : 0;
        r.storageDays = m_table->item(i, kStorageColumn) ? m_table->item(i, kStorageColumn)->text().toDouble() : 0;
        r.lossPerDay = m_table->item(i, kLossColumn) ? m_table->item(i, kLossColumn)->text().toDouble() : 0;
        kept.push_back(r);
    }
    kept.insert(kept.end(), incoming.begin(), incoming.end());
    fill(kept);
    return true;
}

bool StandardsWindow::importAsked() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.caption = txt(analysisgui::kImportCaption);
    request.folder = m_programFolder;
    request.filters = QStringList{txt(analysisgui::kCsvFilter)};
    request.owner = this;
    const QString path = Prompt::instance().fileDialog(request).path;
    return !path.isEmpty() && importFile(path);
}

bool StandardsWindow::save() {
    QString problem;
    const auto rows = tableRows(&problem);
    if (!rows) {
        box(this, problem, true);
        return false;
    }
    const QByteArray bytes = Standards::toCsv(*rows, {txt(analysisgui::kUserStandardComment)});
    // What is written must read back as the table it was.
    if (!Standards::parse(bytes, userStandardsPath(m_programFolder), &problem)) {
        box(this, problem, true);
        return false;
    }
    const QString path = userStandardsPath(m_programFolder);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
        !writeFileAtomically(path, bytes.constData(), size_t(bytes.size()))) {
        box(this, txt(analysisgui::kWriteFailed).arg(path), true);
        return false;
    }
    m_where->setText(txt(analysisgui::kStandardsWhere).arg(QDir::toNativeSeparators(path)));
    box(this, txt(analysisgui::kStandardsSaved).arg(QDir::toNativeSeparators(path)), false);
    emit saved();
    return true;
}

}  // namespace brodex::analysis::gui
