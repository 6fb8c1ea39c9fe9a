#pragma once
// The font of the report text: MYFONT describes a font the way the program
// always has (character height and width in logical units, pitch and
// family, character set, angle, weight) on the face "Courier New", and
// CREATEFONT gives the fixed-pitch Turkish font of the reports.
//
// Logical units are pixels of a 96 dpi screen, so CREATEFONT(12, 12) is a
// 9 point font. The text control takes height, face, weight and pitch from a
// font; like the rich-text control of old it has no use for the width, which
// MYFONT keeps but does not apply. "Courier New" resolves to a face with the
// same metrics (Liberation Mono) where it is not installed.

#include <QFont>
#include <QSize>

namespace brodex::editor {

class MYFONT : public QFont {
public:
    // The values the font is described with.
    struct Description {
        int height = 0;  // negative: a character height, not a cell height
        int width = 0;
        int escapement = 0;   // tenths of a degree
        int orientation = 0;  // tenths of a degree
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int charSet = 0;
        int outPrecision = 2;   // character precision
        int clipPrecision = 1;  // character precision
        int quality = 0;        // default quality
        int pitchAndFamily = 0;
        QString face;
    };

    static constexpr int kFixedPitch = 0x01;
    static constexpr int kModernFamily = 0x30;
    static constexpr int kTurkishCharSet = 162;

    MYFONT(QSize size, int pitchAndFamily, int charSet, int angle, int weight);

    const Description& description() const { return m_description; }
    // True when the system found a face for the description.
    bool hasHandle() const { return m_hasHandle; }

private:
    Description m_description;
    bool m_hasHandle = false;
};

// A fixed-pitch (modern family) Turkish Courier New of the given size, weight
// normal, angle 0.
MYFONT CREATEFONT(int width, int height);

}  // namespace brodex::editor
