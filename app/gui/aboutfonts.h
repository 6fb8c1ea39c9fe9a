#pragma once
// The title font of the splash screen and the about box: "Lucida Calligraphy"
// bold where it is installed, else the first of a few script and serif faces
// that are, in bold italic (so the title keeps its hand-written look).

#include <QFont>

namespace brodex {

QFont calligraphyFont(int pointSize);

}  // namespace brodex
