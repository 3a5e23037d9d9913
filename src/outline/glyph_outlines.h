// Glyph outlines of one character: the text path of its glyph in the
// project's font at an em height of FWordHeight pixels (one pixel is one
// millimetre of the sign), cut into closed outlines and nested into strokes.
#pragma once

#include <QPoint>
#include <QString>
#include <vector>

class QFont;

namespace lumidot {

class TWord;

// Maps the Windows family names that projects and settings carry to the
// fonts we install (宋体 and SimSun to AR PL UMing CN, 黑体 and SimHei to
// WenQuanYi Zen Hei, 楷体, KaiTi, 华文行楷 and STXingkai to AR PL UKai CN).
// Other names go to the system's font matching. Call once at start-up,
// after the application object exists; calling again changes nothing.
void InstallFontSubstitutions();

// The point size for an em height of Pixels pixels on the screen:
// -Round(-72 * Pixels / P), P the screen's logical pixels per inch, halves to
// even (Round(0.75 * Pixels) at 96).
int FontPointSize(int Pixels);

// The points of Text's outline path in Font at pixel size Pixels, the cell's
// top-left corner at (0, 0) (baseline at the font's ascent), x right, y down.
// Curves are not flattened: every path element, control points included,
// gives one point, rounded to integers, in path order; every figure ends
// with a repeat of its first point. Empty for Pixels < 1.
std::vector<QPoint> GlyphPathPoints(const QString& Text, const QFont& Font, int Pixels);

// Cuts a point list into closed outlines, each ending with a repeat of its
// first point. A point equal to the point that closed the previous outline is
// skipped wherever it occurs; an open outline closes at the first recurrence
// of its first point; a trailing run that never closes is dropped. Repeated
// points are otherwise kept.
std::vector<std::vector<QPoint>> CutOutlines(const std::vector<QPoint>& Points);

// Replaces Word's strokes with those formed from the glyph of its text in
// GHole's font at an em height of Round(GHole.FWordHeight) pixels. A blank,
// or a character the font cannot draw, leaves no strokes. Throws
// std::runtime_error when the height is too large to draw.
void ExtractGlyphOutlines(TWord& Word);

}  // namespace lumidot
