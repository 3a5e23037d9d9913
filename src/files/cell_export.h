// The dot-matrix workbook: one narrow column per lamp pitch across the text,
// one row per pitch down, and a red cell wherever a lamp's square begins.
#pragma once

#include <QString>

#include <cstdint>

#include "document/hole.h"
#include "document/word.h"
#include "layout/lamp_stats.h"

namespace lumidot {

inline constexpr int kMaxWorkbookColumns = 256;
// CellName names the columns A … ZZ.
inline constexpr int kMaxCellColumn = 701;

// The cell's name: with b = column / 26, the letter b − 1 when b > 0, then
// the letter column mod 26, then the row in decimal. CellName(2, 7) is C7,
// column 26 is AA, 255 is IV, 701 is ZZ. Column must lie in 0 … 701.
QString CellName(int Column, int Row);

// n = Round(characters × FWordWidth / FRealWidth), halves to even; 0 when
// that is not a number or negative, and a large sentinel when it is larger
// than any column count (an infinite quotient included).
std::int64_t ExportColumnCount(const TWords& Words, const THole& Hole);

struct TCellExport {
  QString Path;              // the workbook written
  std::int64_t Columns = 0;  // columns widened
  std::int64_t Cells = 0;    // lamps coloured
  std::int64_t Skipped = 0;  // lamps with no cell (see ExportCells)
};

// Checks the column count first: more than 256 columns throws
// "列数过多，无法导出，最大列数为256列！" and nothing is written. Otherwise
// writes WorkbookPath(Path) atomically: columns 0 … n−1 of width 3, and a
// red fill (RGB 255, 0, 0) on cell CellName(FCol, FRow) of every lamp, where
// FCol = Trunc(FX / FRealWidth) and FRow = Trunc(FY / FRealHeight) are
// stored in the lamp first. A second sheet "统计" holds the statistics for
// Power: a row per character, the total, the supplies and the settings.
// Throws std::runtime_error naming the path when the workbook cannot be
// made or written, and like CheckPowerSettings for bad settings.
TCellExport ExportCells(TWords& Words, const THole& Hole, const QString& Path,
                        const TPowerSettings& Power = TPowerSettings());

}  // namespace lumidot
