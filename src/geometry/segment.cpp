// Straight-line arithmetic of the outlines: the carrier line of a segment,
// its direction angle, sideways moves, distances and the tolerance tests.
#include "geometry/segment.h"

#include <cmath>
#include <numbers>

namespace lumidot {

namespace {

constexpr double kPi = std::numbers::pi;

// The difference taken as the larger value minus the smaller one.
double AbsDiff(double A, double B) {
  return A > B ? A - B : B - A;
}

// Foot of the perpendicular from P on the carrier line of a segment that is
// neither vertical nor horizontal.
TFloatPoint SlopedFoot(const TSegment& S, const TFloatPoint& P) {
  const double M = -1 / S.FK;
  const double C = P.Y - M * P.X;
  TFloatPoint F;
  F.X = (C - S.FB) / (S.FK - M);
  F.Y = M * F.X + C;
  return F;
}

}  // namespace

bool NearlyEqual(double A, double B) {
  return AbsDiff(A, B) <= 0.001;
}

bool GreaterOrNear(double A, double B) {
  return A > B || NearlyEqual(A, B);
}

bool LessOrNear(double A, double B) {
  return A < B || NearlyEqual(A, B);
}

bool InRange(double P, double A, double B) {
  if (NearlyEqual(A, B) && NearlyEqual(P, A))
    return true;
  if (A > B && B < P && LessOrNear(P, A))
    return true;
  return A < B && GreaterOrNear(P, A) && P < B;
}

bool PointInSegmentBox(const TFloatPoint& P, const TFloatPoint& A, const TFloatPoint& B) {
  return InRange(P.X, A.X, B.X) && InRange(P.Y, A.Y, B.Y);
}

TSegment::TSegment(const TFloatPoint& P1, const TFloatPoint& P2, bool FlipY) {
  SetFromPoints(P1, P2, FlipY);
}

void TSegment::SetFromPoints(const TFloatPoint& P1, const TFloatPoint& P2, bool FlipY) {
  SetPoints(P1.X, FlipY ? -P1.Y : P1.Y, P2.X, FlipY ? -P2.Y : P2.Y);
}

void TSegment::SetPoints(double X1, double Y1, double X2, double Y2) {
  FX1 = X1;
  FY1 = Y1;
  FX2 = X2;
  FY2 = Y2;
  UpdateLine();
  // A horizontal segment gets pi whichever way it runs; every other one the
  // angle of its direction of travel, in [0, 2*pi].
  const double T = std::atan(FK);
  if (FVertical) {
    FAngle = FY1 > FY2 ? 3 * kPi / 2 : kPi / 2;
  } else if (FK > 0) {
    FAngle = FY1 > FY2 ? T + kPi : T;
  } else {
    FAngle = FY1 > FY2 ? T + 2 * kPi : T + kPi;
  }
}

void TSegment::UpdateLine() {
  // Exact comparison: a zero-length segment counts as vertical.
  FVertical = FX1 == FX2;
  FK = 0;
  if (FVertical) {
    FB = FX1;
  } else {
    FK = (FY1 - FY2) / (FX1 - FX2);
    FB = (FX1 * FY2 - FX2 * FY1) / (FX1 - FX2);
  }
}

TSegmentEnds TSegment::OffsetPoints(double D) const {
  TSegmentEnds E{FX1, FY1, FX2, FY2};
  if (FVertical) {
    E.X1 = E.X2 = FY2 > FY1 ? FX1 + D : FX1 - D;
    return E;
  }
  if (FK == 0) {
    E.Y1 = E.Y2 = FX2 > FX1 ? FY1 - D : FY1 + D;
    return E;
  }
  const double S = std::fabs(std::sin(std::atan(FK))) * D;
  const double C = std::fabs(std::cos(std::atan(FK))) * D;
  double DX = -S;
  double DY = -C;
  if (FK > 0 && FY2 > FY1) {
    DX = S;
    DY = -C;
  } else if (FK > 0 && FY2 < FY1) {
    DX = -S;
    DY = C;
  } else if (FK < 0 && FY2 > FY1) {
    DX = S;
    DY = C;
  }
  E.X1 += DX;
  E.Y1 += DY;
  E.X2 += DX;
  E.Y2 += DY;
  return E;
}

double TSegment::LineDistance(const TFloatPoint& P) const {
  if (FVertical)
    return AbsDiff(P.X, FX1);
  if (FK == 0)
    return AbsDiff(P.Y, FY1);
  const TFloatPoint F = SlopedFoot(*this, P);
  return std::sqrt((F.X - P.X) * (F.X - P.X) + (F.Y - P.Y) * (F.Y - P.Y));
}

bool TSegment::ContainsPoint(double X, double Y) const {
  // For a vertical segment FK * X + FB is its x, so the second test compares
  // that x with Y; kept as it is, since lamp positions depend on it.
  const bool OnLine = (FVertical && X == FX1) || NearlyEqual(FK * X + FB, Y);
  if (!OnLine)
    return false;
  return PointInSegmentBox({X, Y}, {FX1, FY1}, {FX2, FY2});
}

bool TSegment::TouchesCircle(const TFloatPoint& C, double R, double& Dist) const {
  TFloatPoint F;
  if (FVertical) {
    F = {FX1, C.Y};
  } else if (FK == 0) {
    F = {C.X, FY1};
  } else {
    F = SlopedFoot(*this, C);
  }
  Dist = LineDistance(C);
  if (Dist > R)
    return false;
  return ContainsPoint(F.X, F.Y);
}

TSegment* TSegments::Add(std::unique_ptr<TSegment> Segment) {
  FItems.push_back(std::move(Segment));
  return FItems.back().get();
}

bool LinesIntersect(const TSegment& S1, const TSegment& S2, double& X, double& Y) {
  const bool Parallel = (S1.FVertical && S2.FVertical) ||
                        (!S1.FVertical && !S2.FVertical && NearlyEqual(S1.FK, S2.FK));
  if (Parallel) {
    X = S1.FX1;
    Y = S1.FY1;
    return false;
  }
  if (S1.FVertical) {
    X = S1.FX1;
    Y = S2.FK * X + S2.FB;
  } else if (S2.FVertical) {
    X = S2.FX1;
    Y = S1.FK * X + S1.FB;
  } else {
    X = (S2.FB - S1.FB) / (S1.FK - S2.FK);
    Y = S1.FK * X + S1.FB;
  }
  return true;
}

bool SegmentsParallel(const TSegment* S1, const TSegment* S2) {
  if (S1 == nullptr || S2 == nullptr)
    return false;
  if (S1->FVertical && S2->FVertical)
    return true;
  if (S1->FVertical || S2->FVertical)
    return false;
  return AbsDiff(S1->FK, S2->FK) <= 0.5;
}

}  // namespace lumidot
