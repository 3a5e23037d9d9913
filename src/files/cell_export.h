// The dot-matrix workbook: one narrow column per lamp pitch across the text,
// one row per pitch down, and a red cell wherever a lamp's square begins.
#pragma once

#include <QString>

#include <cstdint>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "files/bill_of_materials.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

// The .xlsx limits: columns A … XFD, rows 1 … 1,048,576.
inline constexpr int kMaxWorkbookColumns = 16384;
inline constexpr int kMaxCellColumn = kMaxWorkbookColumns - 1;
inline constexpr int kMaxWorkbookRows = 1048576;

// The refusals, shown as they are.
QString TooManyColumnsMessage();  // "列数过多，无法导出，最大列数为16384列！"
inline constexpr const char* kNothingToExport = "没有可导出的灯管";

// The workbook's sheets: the dot matrix, the statistics, the bill of
// materials.
inline constexpr const char* kDotSheetName = "点阵";
inline constexpr const char* kStatsSheetName = "统计";
inline constexpr const char* kBomSheetName = "材料";

// The cell's name: the column in the spreadsheet's letters (A … Z, AA … ZZ,
// AAA … XFD), then the row in decimal. CellName(2, 7) is C7, column 26 is
// AA, 701 is ZZ, 702 is AAA, 16383 is XFD. Column must lie in 0 … 16383.
QString CellName(int Column, int Row);

// n = Round(reach / FRealWidth), halves to even, where the reach is how far
// the character boxes extend right of x = 20, where the first box stands
// (one row of N boxes: N × FWordWidth); 0 when
// that is not a number or negative, and a large sentinel when it is larger
// than any column count (an infinite quotient included).
std::int64_t ExportColumnCount(const TDocument& Words, const TLayoutParameters& Hole);

struct TCellExport {
  QString Path;              // the workbook written
  std::int64_t Columns = 0;  // columns widened
  std::int64_t Cells = 0;    // lamps coloured: every lamp
  // How far the dot matrix moved down and right so that every lamp has a
  // cell (see ExportCells); 0 when every lamp had one where it stands.
  std::int64_t RowShift = 0;
  std::int64_t ColumnShift = 0;
};

// The line that tells the user the dot matrix moved; empty when it did not.
QString CellShiftNote(const TCellExport& Exported);

// A document without lamps throws kNothingToExport, and more than
// kMaxWorkbookColumns columns TooManyColumnsMessage(); nothing is written
// then. Otherwise writes WorkbookPath(Path) atomically, three sheets:
// "点阵" with columns 0 … n−1 (n more by the column shift) of width 3, and
// a red fill (RGB 255, 0, 0) on the cell of every lamp. A lamp's cell is
// the FRealWidth × FRealHeight lattice cell that holds its centre
// (FCol = Floor((FX + D / 2) / FRealWidth), FRow likewise, stored in the
// lamp first; a lamp on the lattice is centred in its cell), column FCol
// and spreadsheet row FRow. When a lamp has no such cell (FRow < 1 or
// FCol < 0), every lamp moves down by the rows and right by the columns
// the farthest one needs, so every lamp gets a cell; a lamp that then lies
// past column XFD or row 1,048,576 throws, naming it, before anything is
// written.
// "统计" holds the statistics for Power: a row per character, the total,
// the supplies, the chains of the route Wiring gives (first and last lamp,
// lamps, wire and lead in metres), their total, the settings and the
// shift. "材料" holds the bill of materials of those figures with Bom's
// ports and prices.
// Throws std::runtime_error naming the path when the workbook cannot be
// made or written, and like CheckPowerSettings, CheckWiringSettings and
// CheckBomSettings for bad settings.
TCellExport ExportCells(TDocument& Words, const TLayoutParameters& Hole, const QString& Path,
                        const TPowerSettings& Power = TPowerSettings(),
                        const TWiringSettings& Wiring = TWiringSettings(),
                        const TBomSettings& Bom = TBomSettings());

}  // namespace lumidot
