// The xLights custom model (.xmodel) of a sign: the lamp lattice as the
// model's grid, each lamp a node numbered in route order, one string per
// chain. xLights (the free pixel sequencer) imports it as a model whose
// nodes play effects in the order the lamps are wired.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "layout/wiring.h"

namespace lumidot {

// The model's grid: the lattice cells from the top-left one holding a lamp
// centre to the bottom-right one, row 0 at the top.
struct TXModelGrid {
  std::int64_t FirstColumn = 0;  // lattice column of grid column 0
  std::int64_t FirstRow = 0;
  std::int64_t Columns = 0;
  std::int64_t Rows = 0;
};

// The grid of the route's lamps; all 0 without lamps.
TXModelGrid XModelGrid(const TRoute& Route, const TLattice& Lattice);

// The model, UTF-8 XML: one <custommodel> element with
//   name          Name;
//   parm1, parm2  the grid's columns and rows (every version reads these),
//                 CustomWidth and CustomHeight the same (newer versions read
//                 the size from them); Depth "1";
//   CustomModel   the grid row by row from the top, rows separated by ";",
//                 cells by ",", a lamp's cell holding its node number (from
//                 1, in route order), other cells empty; written while the
//                 grid has at most kMaxPixelModelGridCells cells;
//   CustomModelCompressed  one "node,row,col" per lamp in node order,
//                 separated by ";": written as well where it is shorter
//                 than the grid (a sparse grid), and alone above the cell
//                 limit;
//   StringType "RGB Nodes", PixelSize "2", Transparency "0",
//   ModelBrightness "0", Antialias "1": what a new custom model has, so an
//                 import does not leave them empty;
//   CustomStrings the number of chains; NodeStart1 … NodeStartN and
//                 String1 … StringN both the node each chain starts at
//                 (newer versions read the first, older ones the second);
// and a <dimensions> child with units "mm", width and height of the span
// from the first lamp's centre to the last ((columns − 1) × lattice width,
// (rows − 1) × lattice height; one lattice width or height for a single
// column or row) and depth 0.
// Note, when given, receives a line for the user when only the compressed
// form was written (older versions of xLights cannot read it), else empty.
// Throws std::runtime_error: kNothingToExport without lamps, and a message
// naming both lamps (character, stroke, lamp and centre) when two lamps'
// centres lie in one lattice cell. CharacterTexts name the characters.
QByteArray XLightsModel(const TRoute& Route, const TLattice& Lattice,
                        const QStringList& CharacterTexts, const QString& Name,
                        QString* Note = nullptr);

}  // namespace lumidot
