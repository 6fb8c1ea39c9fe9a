#include "editor/gui/margindialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/gui/icons.h"
#include "editor/editortexts.h"
#include "editor/gui/tqsle.h"

namespace brodex::editor {

MARGINDIALOG::MARGINDIALOG(QWidget* owner) : QDialog(owner) {
    setWindowTitle(texts::marginCaption);
    setWindowIcon(icons::bdxPad());

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GROUPBOX1"));
    m_left = new TQSLE(group);
    m_left->setObjectName(QStringLiteral("SLELM"));
    m_left->setText(QStringLiteral("0"));
    m_right = new TQSLE(group);
    m_right->setObjectName(QStringLiteral("SLERM"));
    m_right->setText(QStringLiteral("7"));
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8;
    m_left->setFixedWidth(fieldWidth);
    m_right->setFixedWidth(fieldWidth);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(texts::marginLeft, group), 0, 0);
    grid->addWidget(m_left, 0, 1);
    grid->addWidget(new QLabel(texts::marginRight, group), 1, 0);
    grid->addWidget(m_right, 1, 1);

    m_ok = new QPushButton(texts::ok, this);
    m_ok->setObjectName(QStringLiteral("PBOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(texts::cancel, this);
    m_cancel->setObjectName(QStringLiteral("PBCANCEL"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_left->setFocus();
    m_left->selectAll();
}

int MARGINDIALOG::wholeInches(const QString& text) {
    // The leading number of the text, like a BASIC Val(): sign, digits, one
    // decimal point ("," or "."), digits.
    const QString t = text.trimmed();
    QByteArray number;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) number += char(t[i++].unicode());
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += char(c.unicode());
        } else if (!point && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return 0;
    return int(std::lround(std::clamp(value, -1000.0, 1000.0)));
}

}  // namespace brodex::editor
