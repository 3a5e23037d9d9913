// Glyph outlines of one character: the text path of its glyph in the
// project's font at an em height of FWordHeight pixels (one pixel is one
// millimetre of the sign), cut into closed outlines and nested into strokes.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "document/layout_parameters.h"

namespace lumidot {

class TCharacter;

// Maps the Windows family names that projects and settings carry to the
// fonts we install (宋体 and SimSun to AR PL UMing CN, 黑体 and SimHei to
// WenQuanYi Zen Hei, 楷体, KaiTi, 华文行楷 and STXingkai to AR PL UKai CN).
// Other names go to the system's font matching. Call once at start-up,
// after the application object exists; calling again changes nothing.
void InstallFontSubstitutions();

// The point size for an em height of Pixels pixels: -Round(-72 * Pixels /
// 96), halves to even (Round(0.75 * Pixels)). 96 pixels per inch whatever
// the screen, so every front end draws the same outlines.
int FontPointSize(int Pixels);

// The em height a glyph of Pixels pixels is drawn at: the pixel height the
// point size FontPointSize(Pixels) gives back at 96 pixels per inch, which
// is Pixels or one more or less (1002 gives 752 points and 1003 pixels).
int EmPixels(int Pixels);

// The font that draws Text (one displayed character): Font when its own
// character map holds every character of Text, else the first installed of
// AR PL UMing CN, WenQuanYi Zen Hei and AR PL UKai CN that does, else the
// face Qt's own font fallback picks when that face holds them. The result
// draws from that one face only. Nullopt when no installed font holds
// them: the character must not be drawn (a font would draw its
// missing-glyph box). Empty text: Font.
std::optional<QFont> DrawingFont(const QString& Text, const QFont& Font);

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

// Whether Character (one displayed character) takes a full box in a
// proportional text: its first code point is of East Asian Width W (wide) or
// F (fullwidth), as the Chinese characters are. Letters, digits, most
// punctuation and blanks do not.
bool TakesFullBox(const QString& Character);

// How far the pen moves after Text, then Next on the same line (the font's
// kerning between them included), in the pixels of its glyph as
// ExtractGlyphOutlines draws it: the font DrawingFont picks, at an em
// height of EmPixels(Round(Parameters.FWordHeight)). Next may be empty.
// Nullopt when no installed font draws Text or the height is no glyph's.
std::optional<double> GlyphAdvance(const QString& Text, const QString& Next,
                                   const TLayoutParameters& Parameters);

// Replaces Word's strokes with those formed from the glyph of its text, in
// the font DrawingFont picks for it from the font of Parameters, at an em
// height of EmPixels(Round(Parameters.FWordHeight)) pixels. A blank leaves no strokes. A
// character no installed font can draw leaves no strokes and returns false;
// otherwise true. Throws std::runtime_error when the height is too large to
// draw.
bool ExtractGlyphOutlines(TCharacter& Word, const TLayoutParameters& Parameters);

}  // namespace lumidot
