#pragma once
// The texts of the boxes every floor shows (UTF-8 source, the program's own
// words byte for byte); the application frame's texts header adds the rest.

namespace brodex::texts {

inline constexpr const char* kCaptionError = "Hata...";
inline constexpr const char* kCaptionMessage = "Mesaj";

}  // namespace brodex::texts
