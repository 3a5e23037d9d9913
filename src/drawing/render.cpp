// Grid lines, character rendering and stroke drawing.
#include "drawing/render.h"

#include <QImage>
#include <cmath>
#include <stdexcept>
#include <string>

#include "document/hole.h"
#include "document/word.h"
#include "layout/grid_layout.h"
#include "outline/bh.h"

namespace lumidot {

namespace {

const char* const kTooLarge = "字符尺寸过大，无法布点";

// Each grid line is a unit on the sheet; more than this many either way
// would only exhaust memory.
constexpr double kMaxGridLines = 200000;

// A rounded line count, refusing what is not finite or too many.
int GridLineCount(double Exact) {
  if (!(std::fabs(Exact) <= kMaxGridLines))
    throw std::runtime_error(kTooLarge);
  return static_cast<int>(Round(Exact));
}

void AddGridLine(ISheet& Sheet, double X1, double Y1, double X2, double Y2) {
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
  line->Update();
}

}  // namespace

void DrawGridLines(ISheet& Sheet, int CharacterCount) {
  const TLattice lattice = CheckedLattice();
  const double N = CharacterCount;
  const int NV = GridLineCount(N * GHole.FWordWidth / lattice.W);
  const int NH = GridLineCount((0.2 * GHole.FWordHeight + GHole.FWordHeight) / lattice.H);
  const double Wr = static_cast<double>(lattice.Wr);
  const double Hr = static_cast<double>(lattice.Hr);
  for (int l = 0; l < NH; ++l)
    AddGridLine(Sheet, 0, l * Hr, NV * Wr, l * Hr);
  for (int m = 0; m < NV; ++m)
    AddGridLine(Sheet, m * Wr, 0, m * Wr, NH * Hr);
}

void RenderCharacter(TWord& Word, Ivgctrl& Control, IProgress& Progress) {
  const double factor = Word.FRealBound.Width / Word.FRealBound.Height;
  const double left = Word.FRealBound.Left;
  if (Word.FBHs.Count() > 0) {
    // Only a character with strokes needs a sane box; a blank is fine with any.
    if (!std::isfinite(factor) || !(std::fabs(left) <= 1.0e8))
      throw std::runtime_error(kTooLarge);
    Word.FBHs.Scale(true, false, factor);
    Word.FBHs.ShiftX(static_cast<int>(Round(left)));
  }
  QImage raster;
  Word.FBHs.LayoutAndDraw(Control, raster, Progress);
}

void TBH::Draw(ISheet& Sheet, int DX, IProgress& Progress) {
  FBHM.Draw(Sheet, DX);
  for (const auto& hole : FBHSub)
    hole->Draw(Sheet, DX);
  Progress.SetInnerMax(FBHC.Count());
  Progress.SetInnerPosition(0);
  for (const auto& lamp : FBHC) {
    lamp->Draw(Sheet, DX);
    Progress.StepInner();
  }
}

}  // namespace lumidot
