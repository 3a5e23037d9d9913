// Full-size paper patterns: the shop drawing at 1:1 in a PDF, either on one
// page the size of the drawing (for plotters) or tiled onto portrait A4 or
// A3 sheets that overlap, for marking lamp holes on the sign's face.
#pragma once

#include <QString>

#include <optional>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/progress.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

enum class TPaper { Plot, A4, A3 };

// "plot", "a4", "a3" (any case); nothing for any other text.
std::optional<TPaper> PaperFromName(const QString& Name);

// Around the drawing on every page, and shared by neighbouring tiles.
inline constexpr double kPdfMarginMm = 10;
inline constexpr double kPdfOverlapMm = 20;
// The largest page side a PDF has (200 inches).
inline constexpr double kMaxPdfPageMm = 5080;
// More tiles than this are refused.
inline constexpr int kMaxPdfPages = 2000;

// Writes the pattern of the document as the model holds it to Path,
// atomically, and returns the number of pages. Outlines are black, lamps red
// circles with a cross at the centre (the drill point), each character is
// labelled with its number and supplies, and every page carries a 100 mm
// scale bar in its bottom margin.
// Plot: one page of the drawing plus kPdfMarginMm all round; a page side
// beyond kMaxPdfPageMm throws, suggesting A4 or A3.
// A4, A3: portrait pages with kPdfMarginMm margins, neighbours overlapping
// by kPdfOverlapMm, in rows from the top left, each labelled "第r行第c列",
// with alignment marks in the middle of the overlaps that fall on the same
// spot of the drawing on both neighbours.
// Mirror reflects the drawing left to right (labels stay readable).
// Progress, when given, counts the pages drawn. Each outline, lamp and
// label goes only to the pages it touches.
// With Wiring, the route (cut at the supplies Power sizes) is drawn over
// the lamps as the DXF has it: a thin blue line per chain through its
// lamps, the chain's number at its first lamp and every tenth lamp's
// number.
// Throws std::runtime_error naming the path when the pattern cannot be made
// or written, and like CheckPowerSettings and CheckWiringSettings for bad
// settings.
int WritePdfPattern(const TDocument& Words, const TLayoutParameters& Hole,
                    const TPowerSettings& Power, const QString& Path, TPaper Paper, bool Mirror,
                    IProgress* Progress = nullptr,
                    const std::optional<TWiringSettings>& Wiring = std::nullopt);

}  // namespace lumidot
