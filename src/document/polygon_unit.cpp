// An outline's drawn unit: drawing the outline into it, reading it back and
// selecting it.
#include "document/polygon_unit.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace lumidot {

namespace {

ILine& AsLine(const IUnitPtr& Unit) {
  auto* Line = dynamic_cast<ILine*>(Unit.get());
  if (Line == nullptr)
    throw std::runtime_error("The drawn unit of an outline is not a polyline.");
  return *Line;
}

// Writes the vertices into the unit in one call, x shifted by DX when Shift
// (even by 0, which turns a -0 into 0 as drawing always has); a push-out may
// have bevelled corners, so the count follows the polygon.
void WritePoints(const TPolygon& P, bool Shift, int DX) {
  std::vector<TFloatPoint> Points = P.FPoints;
  if (Shift) {
    for (TFloatPoint& Q : Points)
      Q.X = Q.X + DX;
  }
  ILine& Line = AsLine(P.FUnit);
  Line.SetPoints(std::move(Points));
  Line.Update();
}

}  // namespace

TBoundBox DrawnBounds(const TPolygon& P) {
  if (!P.FUnit)
    return P.GetBounds();
  TBoundBox B;
  B.MinX = P.FUnit->Left();
  B.MinY = P.FUnit->Top();
  B.MaxX = B.MinX + P.FUnit->Width();
  B.MaxY = B.MinY + P.FUnit->Height();
  return B;
}

bool IsUnitInside(const TPolygon& P, const IUnit& Unit) {
  const double Left = Unit.Left();
  const double Top = Unit.Top();
  return P.IsPointInside(Left + Unit.Width() / 2, Top + Unit.Height() / 2);
}

void SelectUnit(const TPolygon& P, ISheet& Sheet) {
  if (P.FUnit)
    Sheet.Selection().Add(P.FUnit);
}

void SelectUnits(const TPolygons& List, ISheet& Sheet) {
  for (const auto& Item : List)
    SelectUnit(*Item, Sheet);
}

void Draw(TPolygon& P, ISheet& Sheet, int DX) {
  if (!P.FUnit) {
    IUnitPtr Unit = Sheet.AddUnit(kLineKind, 0, 0, 0, 0);
    ILine& Line = AsLine(Unit);
    P.FUnit = std::move(Unit);
    Line.SetLineKind(0);
  }
  WritePoints(P, true, DX);
}

void UpdateUnitPoints(TPolygon& P) {
  if (P.FUnit)
    WritePoints(P, false, 0);
}

void RefreshFromUnit(TPolygon& P) {
  if (P.FUnit)
    P.FPoints = AsLine(P.FUnit).Points();
}

void RefreshFromUnits(const TPolygons& List) {
  for (const auto& Item : List)
    RefreshFromUnit(*Item);
}

}  // namespace lumidot
