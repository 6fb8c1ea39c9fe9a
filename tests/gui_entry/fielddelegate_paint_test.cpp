// The data window's cells are drawn by the field delegate itself (plain text,
// shaped glyphs kept between paints). Whatever the cell, the picture must be
// the one the style would have drawn for the same item.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include "entry/fielddelegate.h"

using namespace brodex;

namespace {

QImage drawn(const QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index) {
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    // Both delegates paint over the same white background, so a cell that paints nothing leaves
    // two identical images.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem at = option;
    // The image starts at the origin, so the cell's rectangle is moved there; a rectangle placed
    // away from 0,0 would paint outside the picture.
    at.rect.moveTo(0, 0);
    delegate.paint(&painter, at, index);
    return image;
}

}  // namespace

TEST(FieldDelegatePaint, CellsLookAsTheStyleDrawsThem) {
    QStandardItemModel model(1, 1);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 200);
    FieldDelegate mine;
    QStyledItemDelegate styles;

    // Each case sets one cell's text, alignment, width and state. The 70-pixel cases force a long
    // name to be elided, once with the table's right elision and once in the middle.
    struct Case {
        const char* name;
        QString text;
        Qt::Alignment align;
        int width;
        QStyle::State state;
        Qt::TextElideMode elide = Qt::ElideRight;  // the table's own
    };
    const QStyle::State plain = QStyle::State_Enabled | QStyle::State_Active;
    const std::vector<Case> cases = {
        {"text", QStringLiteral("ÇİFTLİK ŞÜĞÖ"), Qt::AlignLeft | Qt::AlignVCenter, 160, plain},
        {"number", QStringLiteral("38400"), Qt::AlignRight | Qt::AlignVCenter, 90, plain},
        {"date", QStringLiteral("07/01/2004"), Qt::AlignLeft | Qt::AlignVCenter, 120, plain},
        {"empty", QString(), Qt::AlignLeft | Qt::AlignVCenter, 80, plain},
        {"selected", QStringLiteral("AKÇAKOCA TAVUK"), Qt::AlignLeft | Qt::AlignVCenter, 160,
         plain | QStyle::State_Selected},
        {"current", QStringLiteral("116"), Qt::AlignRight | Qt::AlignVCenter, 90, plain | QStyle::State_HasFocus},
        {"too wide", QStringLiteral("BEYPAZARI KÜMES İŞLETMESİ"), Qt::AlignLeft | Qt::AlignVCenter, 70, plain},
        {"too wide, middle", QStringLiteral("BEYPAZARI KÜMES İŞLETMESİ"), Qt::AlignLeft | Qt::AlignVCenter, 70, plain,
         Qt::ElideMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setData(model.index(0, 0), c.text, Qt::DisplayRole);
        model.setData(model.index(0, 0), int(c.align), Qt::TextAlignmentRole);
        QStyleOptionViewItem option;
        // initFrom takes the view's palette and widget state, and the case then overwrites the
        // state. The same option goes to both delegates, so any pixel difference comes from the
        // painting alone.
        option.initFrom(&view);
        option.widget = &view;
        option.rect = QRect(0, 0, c.width, 20);
        option.state = c.state;
        option.font = view.font();
        option.showDecorationSelected = true;
        option.textElideMode = c.elide;
        // QImage equality compares every pixel, so the field delegate must match the styled
        // delegate exactly, not roughly.
        EXPECT_EQ(drawn(mine, option, model.index(0, 0)), drawn(styles, option, model.index(0, 0)));
    }
}
