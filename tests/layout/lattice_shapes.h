// Lamps on the lattice inside shapes, for the wiring tests and benchmark: a
// lamp at the centre of every lattice cell whose centre the shape covers, the
// strokes being the shape's pieces whose cells touch (at a side or a corner).
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "layout/wiring.h"

namespace lumidot::testing {

// The lattice cells whose centres lie in Box, as an image one pixel a cell
// (pixel (0, 0) is cell (Column0, Row0)), white.
struct TLatticeMask {
  QImage Image;
  std::int64_t Column0 = 0;
  std::int64_t Row0 = 0;
};

inline TLatticeMask EmptyMask(const TBoundBox& Box, const TLattice& Lattice) {
  TLatticeMask Mask;
  Mask.Column0 = static_cast<std::int64_t>(std::ceil(Box.MinX / Lattice.W - 0.5));
  Mask.Row0 = static_cast<std::int64_t>(std::ceil(Box.MinY / Lattice.H - 0.5));
  const auto Columns =
      static_cast<std::int64_t>(std::ceil(Box.MaxX / Lattice.W - 0.5)) - Mask.Column0;
  const auto Rows = static_cast<std::int64_t>(std::ceil(Box.MaxY / Lattice.H - 0.5)) - Mask.Row0;
  Mask.Image = QImage(static_cast<int>(Columns), static_cast<int>(Rows), QImage::Format_Grayscale8);
  Mask.Image.fill(255);
  return Mask;
}

// The character of the mask's dark cells; strokes are found in scan order
// (rows top down), each stroke's lamps in scan order too.
inline TWiringCharacter CharacterFromMask(const TLatticeMask& Mask, const TBoundBox& Box,
                                          const TLattice& Lattice) {
  const int W = Mask.Image.width(), H = Mask.Image.height();
  auto Dark = [&](int X, int Y) {
    return X >= 0 && Y >= 0 && X < W && Y < H && Mask.Image.pixelColor(X, Y).value() < 128;
  };
  std::vector<int> Label(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), -1);
  auto At = [&](int X, int Y) -> int& { return Label[static_cast<std::size_t>(Y) * W + X]; };
  TWiringCharacter Character;
  Character.Box = Box;
  int Strokes = 0;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (!Dark(X, Y) || At(X, Y) >= 0)
        continue;
      std::vector<std::pair<int, int>> Stack{{X, Y}};
      At(X, Y) = Strokes;
      while (!Stack.empty()) {
        const auto [PX, PY] = Stack.back();
        Stack.pop_back();
        for (int DY = -1; DY <= 1; ++DY)
          for (int DX = -1; DX <= 1; ++DX)
            if (Dark(PX + DX, PY + DY) && At(PX + DX, PY + DY) < 0) {
              At(PX + DX, PY + DY) = Strokes;
              Stack.push_back({PX + DX, PY + DY});
            }
      }
      ++Strokes;
    }
  Character.Strokes.resize(static_cast<std::size_t>(Strokes));
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (At(X, Y) >= 0)
        Character.Strokes[static_cast<std::size_t>(At(X, Y))].push_back(
            {(static_cast<double>(Mask.Column0 + X) + 0.5) * Lattice.W,
             (static_cast<double>(Mask.Row0 + Y) + 0.5) * Lattice.H});
  return Character;
}

// The lamps of whatever Paint fills black, in millimetres from the box's
// top-left corner, without antialiasing (a cell is lit when its centre is
// covered).
inline TWiringCharacter PaintedCharacter(const TBoundBox& Box, const TLattice& Lattice,
                                         const std::function<void(QPainter&)>& Paint) {
  TLatticeMask Mask = EmptyMask(Box, Lattice);
  {
    QPainter Painter(&Mask.Image);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Qt::black);
    Painter.setTransform(QTransform::fromTranslate(Box.MinX, Box.MinY) *
                         QTransform::fromScale(1 / Lattice.W, 1 / Lattice.H) *
                         QTransform::fromTranslate(-static_cast<double>(Mask.Column0),
                                                   -static_cast<double>(Mask.Row0)));
    Paint(Painter);
  }
  return CharacterFromMask(Mask, Box, Lattice);
}

// Text's glyphs in the font family, stretched to fill nine tenths of the
// box each way, centred.
inline TWiringCharacter GlyphCharacter(const QString& Text, const QString& Family,
                                       const TBoundBox& Box, const TLattice& Lattice) {
  QFont Font(Family);
  Font.setPixelSize(1000);
  QPainterPath Path;
  Path.addText(0, 0, Font, Text);
  Path.setFillRule(Qt::WindingFill);
  const QRectF Bounds = Path.boundingRect();
  const double Width = Box.MaxX - Box.MinX, Height = Box.MaxY - Box.MinY;
  return PaintedCharacter(Box, Lattice, [&](QPainter& Painter) {
    if (Bounds.isEmpty())
      return;
    Painter.translate(Width * 0.05, Height * 0.05);
    Painter.scale(Width * 0.9 / Bounds.width(), Height * 0.9 / Bounds.height());
    Painter.translate(-Bounds.left(), -Bounds.top());
    Painter.drawPath(Path);
  });
}

// The box of character Index of a text set side by side from x = 20, each
// Size × Size millimetres.
inline TBoundBox CharacterBox(int Index, double Size) {
  const double Left = 20 + Index * Size;
  return {Left, 0, Size, Left + Size};
}

}  // namespace lumidot::testing
