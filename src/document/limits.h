// Limits every layer shares: how far from the sheet's origin a coordinate may
// lie, the message for a character the layout cannot take, and the memory
// budget of a whole document.
#pragma once

#include <cstdint>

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

// The memory budget of one document, in items: every lamp, outline vertex
// and drawn unit counts as one (a lamp with its unit is two), a stroke as
// kStrokeOwnItems and a character as kCharacterOwnItems more, so empty
// strokes and characters are paid for too.
// A lamp with its unit, its tree node and its share of the saved text costs
// about 1 KB, a vertex well under that, so a document within the budget
// stays within about 3 GB; a sign of 1,000,000 lamps with its outlines needs
// a little over 2,000,000 items. New text, Add text, Open and a new layout
// refuse work that would pass it (document/budget.h).
inline constexpr std::int64_t kMaxDocumentItems = 5'000'000;

inline constexpr const char* kTooLargeDocument = "项目过大，无法处理";

// A stroke itself with its tree node, and a character with its tree node
// and its box: what each costs beyond its outlines and lamps.
inline constexpr std::int64_t kStrokeOwnItems = 2;
inline constexpr std::int64_t kCharacterOwnItems = 3;

// The most bytes one item of the budget takes in a saved project file: a
// vertex or lamp line at most 45, an empty outline's markers 73, an empty
// stroke's 185 for its 3 items, a character's lines about 211 (its text
// aside) for its 3. A project within the budget fits in
// kMaxDocumentItems × kMaxProjectBytesPerItem bytes and a little more for
// the parameters.
inline constexpr std::int64_t kMaxProjectBytesPerItem = 80;
inline constexpr std::int64_t kMaxProjectFileBytes =
    kMaxDocumentItems * kMaxProjectBytesPerItem + (std::int64_t{1} << 20);

// The most cells of the pixel controller model's full grid (a comma each,
// so about a megabyte of text): a sign whose lamps span more cells is
// written in the compressed form only.
inline constexpr std::int64_t kMaxPixelModelGridCells = 1'000'000;

// SVG artwork. A file, and a compressed drawing once inflated, may not be
// larger than this; a logo is a few hundred kilobytes.
inline constexpr std::int64_t kMaxArtworkBytes = 64 * 1024 * 1024;

// Elements of one drawing, each reuse of a referenced element counted again
// with everything inside it: the elements Qt SVG would build and paint.
inline constexpr std::int64_t kMaxArtworkElements = 1'000'000;

// Nesting of one drawing's elements (groups, nested drawings) and the
// references followed from them (<use> chains), counted together: the depth
// of recursion painting it takes. Drawings from drawing programs stay
// within a few dozen.
inline constexpr int kMaxArtworkNesting = 1'000;

}  // namespace lumidot
