#include "reports/gui/mchoice.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "base/gui/dialogunits.h"
#include "datafiles/barrayserver.h"
#include "reports/reporttexts.h"

namespace brodex {

namespace {

namespace rt = reporttext;

// The list's background: a pale straw gradient with a few faint eggs.
QPixmap backgroundPicture() {
    QPixmap pm(480, 320);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(255, 253, 240));
    g.setColorAt(1, QColor(250, 241, 214));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(236, 224, 190), 2));
    const QPointF eggs[] = {{380, 210}, {420, 250}, {340, 260}};
    for (const QPointF& c : eggs) {
        QPainterPath egg;
        egg.addEllipse(c, 22, 29);
        p.drawPath(egg);
    }
    return pm;
}

// The small eye in front of every row.
QIcon eyeIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath lid;
    lid.moveTo(1, 8);
    lid.quadTo(8, 1, 15, 8);
    lid.quadTo(8, 15, 1, 8);
    p.setPen(QPen(QColor(40, 60, 110), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setBrush(QColor(50, 110, 180));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8, 8), 3.2, 3.2);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
    return QIcon(pm);
}

}  // namespace

ChoiceModel::ChoiceModel(const BARRAYSERVER& server, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_server(server), m_columns(std::move(columns)) {
    for (const auto& c : m_columns) m_fields.push_back(server.layout().fieldIndex(c.field));
    m_rows.reserve(server.orderSize());
    for (size_t p = 0; p < server.orderSize(); ++p) m_rows.push_back(server.recnoAt(p) - 1);
    m_checked.assign(m_rows.size(), false);
}

int ChoiceModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ChoiceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QString ChoiceModel::cell(uint32_t row, int column) const {
    const RecordArray& data = m_server.DATA();
    const int f = m_fields[size_t(column)];
    switch (data.layout().type(f)) {
        case 'N':
            return QString::number(data.number(row, f)).rightJustified(8, QLatin1Char(' '));
        case 'D': {
            char d[10];
            fieldvalue::formatDate(data.raw(row, f), d);
            return QString::fromLatin1(d, 10);
        }
        default: {
            // As stored: the field's own width, blanks included.
            return data.text(row, f).leftJustified(data.layout().width(f), QLatin1Char(' '));
        }
    }
}

QVariant ChoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= m_rows.size()) return {};
    static const QIcon eye = eyeIcon();
    switch (role) {
        case Qt::DisplayRole:
            return cell(m_rows[size_t(index.row())], index.column());
        case Qt::CheckStateRole:
            if (index.column() == 0) return m_checked[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(eye) : QVariant();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant ChoiceModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || size_t(section) >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns[size_t(section)].caption;
    // A caption wider than its column goes on two lines rather than being cut.
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter | Qt::TextWordWrap);
    return {};
}

Qt::ItemFlags ChoiceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 || size_t(index.row()) >= m_rows.size()) return false;
    m_checked[size_t(index.row())] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

MChoiceDialog::MChoiceDialog(const BARRAYSERVER& server, const QString& resource, const QString& heading,
                             const QString& listName, std::vector<ChoiceModel::Column> columns, bool grid,
                             int widthUnits, int heightUnits, QWidget* owner)
    : QDialog(owner) {
    setObjectName(resource);
    setWindowTitle(QString::fromUtf8(rt::kChoiceCaption));
    setModal(true);
    const DialogUnits du(QFont(QStringLiteral("MS Shell Dlg"), 8));
    resize(du.x(widthUnits), du.y(heightUnits));

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(heading, this);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    f.setUnderline(true);
    title->setFont(f);
    layout->addWidget(title);

    // The record-number map is rebuilt from empty each time a dialog opens.
    m_model = new ChoiceModel(server, std::move(columns), this);
    m_recnoMap.reserve(qsizetype(server.orderSize()));
    for (size_t p = 0; p < server.orderSize(); ++p) m_recnoMap << server.recnoAt(p);

    m_view = new QTableView(this);
    m_view->setObjectName(listName);
    // The rows' header is set up before the rows come: afterwards each of
    // these would go over every row (half a second at ten million).
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setShowGrid(grid);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setWordWrap(false);
    // Each column wants to be as wide as its characters, its caption and its
    // widest cell among the first rows (sampled: never a walk over a million
    // rows); it needs at least its widest cell without the trailing blanks of
    // a text field (cells are clipped, not shortened with "...").
    const QFontMetrics fm = m_view->fontMetrics();
    const int avg = fm.averageCharWidth();
    const int sample = std::min(m_model->rowCount(), 200);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const auto& col = m_model->columns()[size_t(c)];
        const int header = fm.horizontalAdvance(col.caption) + 16;
        // The first column also holds the tick box and the eye.
        const int frame = c == 0 ? 48 : 10;
        const int chars = col.width * avg + frame;
        int cells = 0, needed = 0;
        for (int r = 0; r < sample; ++r) {
            const QString text = m_model->index(r, c).data().toString();
            QString shown = text;
            while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
            cells = std::max(cells, fm.horizontalAdvance(text) + frame);
            needed = std::max(needed, fm.horizontalAdvance(shown) + frame);
        }
        m_minimum.push_back(needed);
        m_wanted.push_back(std::max({cells, chars, header}));
    }
    m_view->setTextElideMode(Qt::ElideNone);
    // Captions may take two lines; they are never cut short.
    m_view->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    m_view->horizontalHeader()->setMinimumHeight(2 * fm.lineSpacing() + 8);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->installEventFilter(this);
    QPalette pal = m_view->viewport()->palette();
    pal.setBrush(QPalette::Base, QBrush(backgroundPicture()));
    m_view->viewport()->setPalette(pal);
    m_view->viewport()->setAutoFillBackground(true);
    layout->addWidget(m_view, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QString::fromUtf8(rt::kButtonOk), this);
    ok->setObjectName(QStringLiteral("PBTAMAM"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(rt::kButtonCancel), this);
    cancel->setObjectName(QStringLiteral("PBIPTAL"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &MChoiceDialog::PBTAMAM);
    connect(cancel, &QPushButton::clicked, this, &MChoiceDialog::PBIPTAL);
}

void MChoiceDialog::fitColumns() {
    if (!m_view || m_wanted.empty()) return;
    const int columns = m_model->columnCount();
    // The room of the list with its vertical scroll bar shown.
    const int room = m_view->maximumViewportSize().width() - m_view->verticalScrollBar()->sizeHint().width();
    int wanted = 0, minimum = 0;
    for (int c = 0; c < columns; ++c) {
        wanted += m_wanted[size_t(c)];
        minimum += m_minimum[size_t(c)];
    }
    const int spare = std::max(0, room - minimum);
    const int extra = wanted - minimum;
    int used = 0;
    for (int c = 0; c < columns; ++c) {
        int w = m_wanted[size_t(c)];
        if (room < wanted) {
            const int share = extra > 0 ? int(qint64(m_wanted[size_t(c)] - m_minimum[size_t(c)]) * spare / extra) : 0;
            w = m_minimum[size_t(c)] + share;
        }
        // The last column takes whatever room is left (never less than its cells need).
        if (c == columns - 1) w = std::max(m_minimum[size_t(c)], room - used);
        m_view->setColumnWidth(c, w);
        used += w;
    }
}

void MChoiceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitColumns();
}

void MChoiceDialog::toggleCurrentRow() {
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid()) return;
    const QModelIndex tick = m_model->index(current.row(), 0);
    const bool on = m_model->isChecked(current.row());
    m_model->setData(tick, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool MChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
    // The list has its new size here: the columns follow it.
    if (watched == m_view && event->type() == QEvent::Resize) fitColumns();
    if (watched == m_view && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // Space ticks the row in whatever cell the user stands; the
            // release is taken too, so the tick box never turns twice.
            if (event->type() == QEvent::KeyPress) toggleCurrentRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MChoiceDialog::PBTAMAM() {
    m_selection.clear();
    for (int k = 0; k < m_model->rowCount(); ++k) {
        if (m_model->isChecked(k)) m_selection << k + 1;
    }
    accept();
}

void MChoiceDialog::PBIPTAL() { reject(); }

void MChoiceDialog::reject() {
    m_selection.clear();
    QDialog::reject();
}

MCHOICE_COM::MCHOICE_COM(const BARRAYSERVER& server, QWidget* owner)
    : MChoiceDialog(server, QStringLiteral("MChoice_Com"), QString::fromUtf8(rt::kChoiceComTitle),
                    QStringLiteral("LVIEW_COM"),
                    {{QString::fromUtf8(rt::kChoiceFarm), "FARM", 15},
                     {QString::fromUtf8(rt::kChoiceFlock), "FLOCK", 8},
                     {QString::fromUtf8(rt::kChoiceHybrid), "HYBCODE", 15},
                     {QString::fromUtf8(rt::kChoiceSetter), "SETTER", 8},
                     {QString::fromUtf8(rt::kChoiceHatcher), "HATCHER", 8},
                     {QString::fromUtf8(rt::kChoiceHatchDate), "HDATE", 8}},
                    false, 392, 160, owner) {}

MCHOICE_ANAL::MCHOICE_ANAL(const BARRAYSERVER& server, QWidget* owner)
    : MChoiceDialog(server, QStringLiteral("MChoice_Anal"), QString::fromUtf8(rt::kChoiceAnalTitle),
                    QStringLiteral("LVIEW_ANAL"),
                    {{QString::fromUtf8(rt::kChoiceFarm), "FARM", 15},
                     {QString::fromUtf8(rt::kChoiceFlock), "FLOCK", 8},
                     {QString::fromUtf8(rt::kChoiceSetter), "SETTER", 8},
                     {QString::fromUtf8(rt::kChoiceHatcher), "HATCHER", 8},
                     {QString::fromUtf8(rt::kChoiceLevel), "PRDLEVEL", 8},
                     {QString::fromUtf8(rt::kChoiceTray), "TRAYPOS", 8},
                     {QString::fromUtf8(rt::kChoiceHatchDate), "HDATE", 8}},
                    true, 404, 178, owner) {}

}  // namespace brodex
