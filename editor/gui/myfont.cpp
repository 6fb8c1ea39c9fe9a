/*
 * Builds the report font as a QFont on Courier New that also keeps the description it was made
 * from; CREATEFONT fills in the fixed-pitch values the reports use.
 */
#include "editor/gui/myfont.h"

#include <QFontInfo>

namespace brodex::editor {

namespace {
constexpr double kLogicalDpi = 96.0;
}

MYFONT::MYFONT(QSize size, int pitchAndFamily, int charSet, int angle, int weight)
    : QFont(QStringLiteral("Courier New")) {
    // Stored negative to mark a character height; the point size below uses the positive height.
    m_description.height = -size.height();
    m_description.width = size.width();
    m_description.escapement = angle;
    m_description.orientation = angle;
    m_description.weight = weight;
    m_description.charSet = charSet;
    m_description.pitchAndFamily = pitchAndFamily;
    m_description.face = QStringLiteral("Courier New");

    // Logical units to points at 96 dpi: a height of 12 gives 12 * 72 / 96 = 9 points.
    setPointSizeF(size.height() * 72.0 / kLogicalDpi);
    setWeight(QFont::Weight(qBound(1, weight, 1000)));
    setItalic(false);
    setUnderline(false);
    setStrikeOut(false);
    if (pitchAndFamily & kFixedPitch) setFixedPitch(true);
    if ((pitchAndFamily & 0xF0) == kModernFamily) setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
    // An empty resolved family means the system found no face for the description.
    m_hasHandle = !QFontInfo(*this).family().isEmpty();
}

MYFONT CREATEFONT(int width, int height) {
    return MYFONT(QSize(width, height), MYFONT::kFixedPitch | MYFONT::kModernFamily, MYFONT::kTurkishCharSet, 0, 400);
}

}  // namespace brodex::editor
