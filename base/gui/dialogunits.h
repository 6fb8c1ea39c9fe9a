#pragma once
// Dialog units: the layouts of the program's dialogs are given in the units
// of their font (a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height).

#include <QFontMetrics>
#include <QRect>

namespace brodex {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) : m_fm(font) {}
    int x(int units) const { return (units * m_fm.averageCharWidth() + 2) / 4; }
    int y(int units) const { return (units * m_fm.height() + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const { return QRect(x(left), y(top), x(width), y(height)); }

private:
    QFontMetrics m_fm;
};

}  // namespace brodex
