// An outline's drawn unit: drawing the outline into it, reading it back and
// selecting it.
#include "document/polygon_unit.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lumidot {

namespace {

std::string PointProperty(int Index, const char* Axis) {
  return "Points[" + std::to_string(Index) + "]." + Axis;
}

ILine& AsLine(const IUnitPtr& Unit) {
  auto* Line = dynamic_cast<ILine*>(Unit.get());
  if (Line == nullptr)
    throw std::runtime_error("The drawn unit of an outline is not a polyline.");
  return *Line;
}

// A push-out may bevel corners, so a drawn outline takes the polygon's
// vertex count before its points are written.
void FitPointCount(const TPolygon& P) {
  ILine& Line = AsLine(P.FUnit);
  if (Line.PointCount() != P.PointCount())
    Line.SetPointCount(P.PointCount());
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
  FitPointCount(P);
  for (int I = 0; I < P.PointCount(); ++I) {
    const TFloatPoint& Q = P.FPoints[static_cast<std::size_t>(I)];
    P.FUnit->SetProperty(PointProperty(I, "x"), Q.X + DX);
    P.FUnit->SetProperty(PointProperty(I, "Y"), Q.Y);
  }
  P.FUnit->Update();
}

void UpdateUnitPoints(TPolygon& P) {
  if (!P.FUnit)
    return;
  FitPointCount(P);
  for (int I = 0; I < P.PointCount(); ++I) {
    const TFloatPoint& Q = P.FPoints[static_cast<std::size_t>(I)];
    P.FUnit->SetProperty(PointProperty(I, "x"), Q.X);
    P.FUnit->SetProperty(PointProperty(I, "Y"), Q.Y);
  }
  P.FUnit->Update();
}

void RefreshFromUnit(TPolygon& P) {
  if (!P.FUnit)
    return;
  const int Count = std::max(0, AsLine(P.FUnit).PointCount());
  std::vector<TFloatPoint> Points(static_cast<std::size_t>(Count));
  for (int I = 0; I < Count; ++I) {
    Points[static_cast<std::size_t>(I)] = {P.FUnit->GetProperty(PointProperty(I, "x")),
                                           P.FUnit->GetProperty(PointProperty(I, "y"))};
  }
  P.FPoints = std::move(Points);
}

void RefreshFromUnits(const TPolygons& List) {
  for (const auto& Item : List)
    RefreshFromUnit(*Item);
}

}  // namespace lumidot
