#include "reports/gui/actalert.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "base/gui/dialogunits.h"
#include "reports/reporttexts.h"

namespace brodex {

ACTALERT::ACTALERT(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("ACTALERT"));
    setWindowTitle(QString::fromUtf8(reporttext::kWaitCaption));
    setModal(false);
    const DialogUnits du(QFont(QStringLiteral("MS Shell Dlg"), 8));
    setMinimumSize(du.x(214), du.y(30));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8(reporttext::kWaitText), this);
    QFont f(QStringLiteral("MS Sans Serif"), 10);
    f.setBold(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->hide();
    layout->addWidget(m_progress);
}

void ACTALERT::setProgress(int permille) {
    if (m_progress->isHidden()) {
        m_progress->show();
        adjustSize();
    }
    if (m_progress->value() != permille) {
        m_progress->setValue(permille);
        m_progress->repaint();
    }
}

Progress progressOf(ACTALERT* notice, int from, int to) {
    if (!notice) return {};
    return progressPart([notice](int permille) { notice->setProgress(permille); }, from, to);
}

ACTALERT* AALERT(QWidget* owner) {
    auto* notice = new ACTALERT(owner);
    notice->show();
    notice->raise();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    notice->repaint();
    return notice;
}

}  // namespace brodex
