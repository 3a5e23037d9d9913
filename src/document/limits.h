// Limits every layer shares: how far from the sheet's origin a coordinate may
// lie, and the message for a character the layout cannot take.
#pragma once

namespace lumidot {

// Coordinates, pitches and the diameter beyond this many millimetres (100 km)
// are refused everywhere: by the layout, the drawing and the file reader. No
// sign is that large, every integer the layout derives from them stays far
// inside 64 bits and raster positions inside int, and the drawing's scene
// index and painter stay exact.
inline constexpr double kMaxCoordinate = 1.0e8;

// The layout refuses a character whose size or pitches would exceed what it
// can place.
inline constexpr const char* kTooLargeMessage = "字符尺寸过大，无法布点";

}  // namespace lumidot
