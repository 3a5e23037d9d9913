// TPolygon and TPolygons: vertex storage, bounds, shifting and scaling, the
// point-in-polygon and orientation tests, containment of one outline in
// another.
#include "geometry/polygon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "geometry/segment.h"

namespace lumidot {

namespace {

// Twice the signed area by the shoelace sum, closing edge included. With y
// downwards a positive value means the outline runs clockwise on screen.
double ShoelaceSum(const std::vector<TFloatPoint>& Points) {
  double Sum = 0;
  const std::size_t N = Points.size();
  for (std::size_t I = 0; I < N; ++I) {
    const TFloatPoint& A = Points[I];
    const TFloatPoint& B = Points[(I + 1) % N];
    Sum += A.X * B.Y - B.X * A.Y;
  }
  return Sum;
}

void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count) {
    throw std::runtime_error("Outline index " + std::to_string(Index) + " is out of range (0 to " +
                             std::to_string(Count - 1) + ").");
  }
}

}  // namespace

void TPolygon::AddXY(double X, double Y) {
  FPoints.push_back({X, Y});
}

void TPolygon::Clear() {
  FPoints.clear();
  FDrawingKey = 0;
}

void TPolygon::Assign(const TPolygon& Source) {
  if (&Source != this)
    FPoints = Source.FPoints;
}

TFloatPoint TPolygon::GetPoint(int Index) const {
  if (Index < 0 || Index >= PointCount())
    return {};
  return FPoints[static_cast<std::size_t>(Index)];
}

TBoundBox BoundsOf(std::span<const TFloatPoint> Points) {
  TBoundBox B;
  if (Points.empty())
    return B;
  // From the first point, so an outline anywhere on the sheet (far right
  // of the origin, or above it) gets its own box and no more.
  B.MinX = B.MaxX = Points.front().X;
  B.MinY = B.MaxY = Points.front().Y;
  for (const TFloatPoint& P : Points) {
    if (B.MinX > P.X)
      B.MinX = P.X;
    if (B.MinY > P.Y)
      B.MinY = P.Y;
    if (B.MaxX < P.X)
      B.MaxX = P.X;
    if (B.MaxY < P.Y)
      B.MaxY = P.Y;
  }
  return B;
}

TBoundBox TPolygon::GetBounds() const {
  return BoundsOf(FPoints);
}

void TPolygon::ShiftX(int DX) {
  for (TFloatPoint& P : FPoints)
    P.X += DX;
}

void TPolygon::ShiftY(int DY) {
  for (TFloatPoint& P : FPoints)
    P.Y += DY;
}

void TPolygon::Scale(bool ScaleX, bool ScaleY, double Factor) {
  for (TFloatPoint& P : FPoints) {
    if (ScaleX)
      P.X *= Factor;
    if (ScaleY)
      P.Y *= Factor;
  }
}

bool TPolygon::IsPointInside(double X, double Y) const {
  // A vertex exactly level with the point is taken one whole unit lower
  // (y + 1), the closing copy too, so both edges meeting there agree. The
  // shifted y is computed on the fly; the vertices stay untouched.
  const auto ShiftedY = [Y](double VY) { return VY == Y ? Y + 1 : VY; };
  int Count = 0;
  TSegment Edge;
  for (int I = 0; I + 1 < PointCount(); ++I) {
    const TFloatPoint& PA = FPoints[static_cast<std::size_t>(I)];
    const TFloatPoint& PB = FPoints[static_cast<std::size_t>(I) + 1];
    const TFloatPoint A{PA.X, ShiftedY(PA.Y)};
    const TFloatPoint B{PB.X, ShiftedY(PB.Y)};
    if (Y < std::min(A.Y, B.Y) || Y > std::max(A.Y, B.Y))
      continue;
    Edge.SetPoints(A.X, A.Y, B.X, B.Y);
    if (Edge.FK == 0 && !Edge.FVertical)
      continue;
    double IX = 0;
    double IY = 0;
    if (Edge.FVertical) {
      IX = Edge.FB;
      IY = Y;
    } else {
      IX = (Y - Edge.FB) / Edge.FK;
      IY = (Edge.FK * Y) / Edge.FK;
    }
    // An edge met exactly at X counts, so the edge of largest x is inside.
    if (IX >= X && PointInSegmentBox({IX, IY}, A, B))
      ++Count;
  }
  return Count % 2 == 1;
}

bool TPolygon::IsClockwise() const {
  const int Count = PointCount();
  if (Count == 0)
    return false;
  const auto At = [this](int I) -> const TFloatPoint& {
    return FPoints[static_cast<std::size_t>(I)];
  };

  // The corner farthest to the upper right as displayed; ties replace, so a
  // closed outline picks the closing copy rather than vertex 0.
  int V = 0;
  for (int I = 1; I < Count; ++I) {
    if (At(I).X >= At(V).X && At(I).Y <= At(V).Y)
      V = I;
  }
  const int P = V > 0 ? V - 1 : Count - 2;
  const bool HasP = P >= 0;

  // The vertex after V: never a vertex equal to V itself, whose zero-length
  // segment from V would give a meaningless turn.
  int N = -1;
  if (HasP) {
    const TSegment S1(At(P), At(V), false);
    TSegment S2;
    for (int I = V + 1; I < Count && N < 0; ++I) {
      if (At(I) == At(V))
        continue;
      S2.SetFromPoints(At(V), At(I), false);
      if (!SegmentsParallel(&S1, &S2))
        N = I;
    }
    for (int J = 1; J <= V && N < 0; ++J) {
      if (At(J) == At(V))
        continue;
      S2.SetFromPoints(At(V), At(J), false);
      const double Diff = S1.FK > S2.FK ? S1.FK - S2.FK : S2.FK - S1.FK;
      if (Diff > 1.0)
        N = J;
    }
  }
  // No usable corner (collinear, flat or tiny outlines): the sign of the
  // area decides; a zero area counts as anticlockwise.
  if (N < 0)
    return ShoelaceSum(FPoints) > 0;

  const TFloatPoint& PP = At(P);
  const TFloatPoint& VV = At(V);
  const TFloatPoint& NN = At(N);
  const double Cross = (VV.X - PP.X) * (NN.Y - PP.Y) - (VV.Y - PP.Y) * (NN.X - PP.X);
  return Cross > 0;
}

bool TPolygon::ContainsPolygon(const TPolygon& Inner) const {
  const TBoundBox B1 = GetBounds();
  const TBoundBox B2 = Inner.GetBounds();
  // Loose pre-check: the factors scale the coordinates themselves, so the
  // slack grows with the distance from the origin.
  if (B2.MinX * 1.25 < B1.MinX || B2.MinY * 1.25 < B1.MinY || B2.MaxX * 0.75 > B1.MaxX ||
      B2.MaxY * 0.75 > B1.MaxY) {
    return false;
  }
  // Distinct vertices (the closing copy is not tested). An outline without
  // any is never contained.
  const int M = Inner.PointCount() - 1;
  if (M < 1)
    return false;
  int Inside = 0;
  for (int I = 0; I < M; ++I) {
    if (IsPointInside(Inner.FPoints[static_cast<std::size_t>(I)]))
      ++Inside;
  }
  // More than four fifths must be inside; m * 4 / 5 never ends in .5.
  const std::int64_t Threshold = Round(M * 4 / 5.0);
  return Inside > Threshold;
}

TPolygon* TPolygons::Add(std::unique_ptr<TPolygon> Polygon) {
  FItems.push_back(std::move(Polygon));
  return FItems.back().get();
}

void TPolygons::Delete(int Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

std::unique_ptr<TPolygon> TPolygons::Extract(int Index) {
  CheckIndex(Index, Count());
  std::unique_ptr<TPolygon> Item = std::move(FItems[static_cast<std::size_t>(Index)]);
  FItems.erase(FItems.begin() + Index);
  return Item;
}

}  // namespace lumidot
