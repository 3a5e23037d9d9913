// Grid lines, character rendering and stroke drawing.
#include "layout/render.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "document/stroke.h"
#include "layout/drawing_binding.h"
#include "layout/grid_layout.h"

namespace lumidot {

namespace {

// Each grid line is a unit on the sheet; more than this many either way
// would only exhaust memory.
constexpr double kMaxGridLines = 200000;

// A rounded line count, refusing what is not finite or too many.
int GridLineCount(double Exact) {
  if (!(std::fabs(Exact) <= kMaxGridLines))
    throw std::runtime_error(kTooLargeMessage);
  return static_cast<int>(Round(Exact));
}

}  // namespace

IUnitPtr AddGridLine(ISheet& Sheet, double X1, double Y1, double X2, double Y2,
                     std::uint64_t OwnerTag) {
  const IUnitPtr unit = Sheet.AddUnit(kLineKind, 0, 0, 0, 0);
  auto line = std::dynamic_pointer_cast<ILine>(unit);
  if (!line)
    throw std::runtime_error("绘图控件没有返回折线");
  line->SetLineKind(0);
  // A fresh polyline's point count is the surface's business; a grid line
  // needs two.
  line->SetPointCount(2);
  line->SetProperty("Points[0].x", X1);
  line->SetProperty("Points[1].x", X2);
  line->SetProperty("Points[0].Y", Y1);
  line->SetProperty("Points[1].Y", Y2);
  line->SetLocked(true);
  line->SetLineColor(kSilver);
  line->SetFixed(true);
  line->SetOwnerTag(OwnerTag);
  line->Update();
  return unit;
}

void CheckGridLines(int CharacterCount, const TLayoutParameters& Parameters) {
  const TLattice lattice = TLattice::Of(Parameters);
  GridLineCount(CharacterCount * Parameters.FWordWidth / lattice.W);
  GridLineCount((0.2 * Parameters.FWordHeight + Parameters.FWordHeight) / lattice.H);
}

void DrawGridLines(ISheet& Sheet, int CharacterCount, const TLayoutParameters& Parameters) {
  const TLattice lattice = TLattice::Of(Parameters);
  const double N = CharacterCount;
  const int NV = GridLineCount(N * Parameters.FWordWidth / lattice.W);
  const int NH = GridLineCount((0.2 * Parameters.FWordHeight + Parameters.FWordHeight) / lattice.H);
  for (int l = 0; l < NH; ++l)
    AddGridLine(Sheet, 0, lattice.Y(l), lattice.X(NV), lattice.Y(l));
  for (int m = 0; m < NV; ++m)
    AddGridLine(Sheet, lattice.X(m), 0, lattice.X(m), lattice.Y(NH));
}

void RenderCharacter(TCharacter& Character, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress) {
  RenderCharacter(Character, Parameters, Pen, Drawing, Progress,
                  Character.FRealBound.Width / Character.FRealBound.Height);
}

void RenderCharacter(TCharacter& Character, const TLayoutParameters& Parameters, TEdgePen Pen,
                     TDrawingBinding& Drawing, IProgress& Progress, double XStretch) {
  const double left = Character.FRealBound.Left;
  const double top = Character.FRealBound.Top;
  if (Character.FStrokes.Count() > 0) {
    // Only a character with strokes needs a sane box; a blank is fine with any.
    if (!std::isfinite(XStretch) || !(std::fabs(left) <= kMaxCoordinate) ||
        !(std::fabs(top) <= kMaxCoordinate))
      throw std::runtime_error(kTooLargeMessage);
    if (XStretch != 1)
      Character.FStrokes.Scale(true, false, XStretch);
    Character.FStrokes.ShiftX(static_cast<int>(Round(left)));
    Character.FStrokes.ShiftY(static_cast<int>(Round(top)));
  }
  // The outlines in their box, before any push: the shape asked for, which
  // every later layout of the character starts from.
  for (const auto& stroke : Character.FStrokes)
    stroke->KeepDesign();
  QImage raster;
  LayoutAndDraw(Character.FStrokes, Parameters, Pen, Drawing, raster, Progress);
}

int AppendShift(const TDocument& Words, int First, double Pitch) {
  double Right = -kMaxCoordinate;
  double Left = kMaxCoordinate;
  for (int i = 0; i < Words.Count(); ++i) {
    const TRealBound& B = Words.Items(i)->FRealBound;
    if (i < First)
      Right = std::max(Right, B.Left + B.Width);
    else
      Left = std::min(Left, B.Left);
  }
  const double Need = Right - Left;
  if (First <= 0 || First >= Words.Count() || !std::isfinite(Need) || Need <= 0)
    return 0;
  // The characters move by whole millimetres, and their lamps stay on the
  // lattice when the step is a whole number of pitches too: the first
  // multiple of the pitch that is a whole millimetre (the pitch itself when
  // it is whole, 5 pitches of 3.4). A pitch with no such multiple among its
  // first thousand moves by whole rounded pitches; one that gives no
  // lattice still moves the characters clear.
  double Step = 1.0;
  if (std::isfinite(Pitch) && Pitch >= 1 && Pitch <= kMaxCoordinate) {
    Step = static_cast<double>(Round(Pitch));
    for (int K = 1; K <= 1000; ++K) {
      const double Multiple = K * Pitch;
      if (std::fabs(Multiple - std::nearbyint(Multiple)) < 1e-6) {
        Step = std::nearbyint(Multiple);
        break;
      }
    }
  }
  // Beyond the coordinate limit the drawing refuses the file anyway.
  return static_cast<int>(std::min(std::ceil(Need / Step) * Step, kMaxCoordinate));
}

void ShiftCharacters(TDocument& Words, int First, int DX) {
  for (int i = std::max(First, 0); i < Words.Count(); ++i) {
    TCharacter& Word = *Words.Items(i);
    Word.FRealBound.Left += DX;
    Word.FStrokes.ShiftX(DX);
  }
}

}  // namespace lumidot
