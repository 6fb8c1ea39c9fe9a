#pragma once

namespace brodex {

// The font families the windows were drawn with map to their metric twins
// where they are missing (Arial and the MS dialog fonts to Liberation Sans,
// Courier New to Liberation Mono, Times New Roman to Liberation Serif).
void installFontSubstitutions();

}  // namespace brodex
