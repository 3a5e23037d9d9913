// Leading an outline round a circle: the run of the outline inside the
// circle, from its entry to its exit, is replaced by tangent edges about the
// circle on the chosen side.
#include "layout/lamp_wrap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/edge_grid.h"

namespace lumidot {

namespace {

constexpr int kPasses = 8;
// The largest turn of the arc from one vertex to the next.
constexpr double kArcStep = std::numbers::pi / 8;
// How near the circle an edge may come and still count as clear of it.
constexpr double kGraze = 1e-9;

double Distance(const TFloatPoint& A, const TFloatPoint& B) {
  return std::hypot(A.X - B.X, A.Y - B.Y);
}

// Where the segment P + t (Q - P), t in [0, 1], meets the circle: the
// smaller and the larger root (NaN when the line misses it).
void Roots(const TFloatPoint& P, const TFloatPoint& Q, const TFloatPoint& C, double R, double& T1,
           double& T2) {
  const double DX = Q.X - P.X, DY = Q.Y - P.Y;
  const double FX = P.X - C.X, FY = P.Y - C.Y;
  const double A = DX * DX + DY * DY;
  const double B = 2 * (FX * DX + FY * DY);
  const double Cc = FX * FX + FY * FY - R * R;
  const double Disc = B * B - 4 * A * Cc;
  if (A == 0 || Disc < 0) {
    T1 = T2 = std::nan("");
    return;
  }
  const double S = std::sqrt(Disc);
  T1 = (-B - S) / (2 * A);
  T2 = (-B + S) / (2 * A);
}

TFloatPoint At(const TFloatPoint& P, const TFloatPoint& Q, double T) {
  return {P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)};
}

// Even-odd inside test.
bool Inside(const std::vector<TFloatPoint>& Points, const TFloatPoint& P) {
  bool In = false;
  for (std::size_t I = 0; I + 1 < Points.size(); ++I) {
    const TFloatPoint& A = Points[I];
    const TFloatPoint& B = Points[I + 1];
    if ((A.Y > P.Y) != (B.Y > P.Y) && A.X + (P.Y - A.Y) * (B.X - A.X) / (B.Y - A.Y) > P.X)
      In = !In;
  }
  return In;
}

// One pass: the first run through the circle rerouted. False when there is
// nothing to reroute or no way to. The run starts at an edge that cuts the
// circle of radius Radius by more than Clear allows (one that only grazes
// it is left alone, else it would be rerouted again on every pass while a
// real cut further on stays); the new arc keeps R >= Radius from C.
bool WrapOnce(std::vector<TFloatPoint>& Points, const TFloatPoint& C, double Radius, double R,
              bool WantInside) {
  const std::size_t N = Points.size() - 1;
  // Start at a vertex outside the circle.
  std::size_t S = N;
  for (std::size_t I = 0; I < N; ++I)
    if (Distance(Points[I], C) >= R) {
      S = I;
      break;
    }
  if (S == N)
    return false;
  std::vector<TFloatPoint> P;
  P.reserve(N + 1);
  for (std::size_t K = 0; K <= N; ++K)
    P.push_back(Points[(S + K) % N]);
  // The entry: the first edge that reaches into the circle.
  std::size_t In = N;
  double TIn = 0;
  for (std::size_t I = 0; I < N && In == N; ++I) {
    if (SegmentDistance(C, P[I], P[I + 1]) >= Radius - kGraze)
      continue;
    double T1 = 0, T2 = 0;
    Roots(P[I], P[I + 1], C, R, T1, T2);
    if (std::isnan(T1))
      continue;
    In = I;
    TIn = std::clamp(T1, 0.0, 1.0);
  }
  if (In == N)
    return false;
  // The exit: the first edge from there on whose end lies outside.
  std::size_t Out = N;
  double TOut = 1;
  for (std::size_t I = In; I < N && Out == N; ++I) {
    if (Distance(P[I + 1], C) < R)
      continue;
    double T1 = 0, T2 = 0;
    Roots(P[I], P[I + 1], C, R, T1, T2);
    Out = I;
    TOut = std::isnan(T2) ? 1.0 : std::clamp(T2, I == In ? TIn : 0.0, 1.0);
  }
  if (Out == N)
    return false;
  const TFloatPoint A = At(P[In], P[In + 1], TIn);
  const TFloatPoint B = At(P[Out], P[Out + 1], TOut);
  const double AA = std::atan2(A.Y - C.Y, A.X - C.X);
  double AB = std::atan2(B.Y - C.Y, B.X - C.X);
  // The two ways round, anticlockwise (in these axes) and clockwise.
  double Up = AB - AA;
  while (Up <= 0)
    Up += 2 * std::numbers::pi;
  const double Down = Up - 2 * std::numbers::pi;
  const auto Mid = [&](double Turn) {
    const double M = AA + Turn / 2;
    return TFloatPoint{C.X + 1.001 * R * std::cos(M), C.Y + 1.001 * R * std::sin(M)};
  };
  // The arc whose middle lies on the far side now: leading the outline
  // there turns the circle's side round.
  const double Turn = Inside(P, Mid(Up)) != WantInside ? Up : Down;
  const int Steps = std::max(1, static_cast<int>(std::ceil(std::fabs(Turn) / kArcStep)));
  const double Step = Turn / Steps;
  const double Out2 = R / std::cos(Step / 2);
  std::vector<TFloatPoint> Result(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(In) + 1);
  Result.push_back(A);
  for (int K = 0; K < Steps; ++K) {
    const double M = AA + Step / 2 + K * Step;
    Result.push_back({C.X + Out2 * std::cos(M), C.Y + Out2 * std::sin(M)});
  }
  Result.push_back(B);
  Result.insert(Result.end(), P.begin() + static_cast<std::ptrdiff_t>(Out) + 1, P.end());
  Points = std::move(Result);
  return true;
}

bool Clear(const std::vector<TFloatPoint>& Points, const TFloatPoint& C, double R) {
  for (std::size_t I = 0; I + 1 < Points.size(); ++I)
    if (SegmentDistance(C, Points[I], Points[I + 1]) < R - kGraze)
      return false;
  return true;
}

}  // namespace

bool WrapAroundCircle(std::vector<TFloatPoint>& Points, const TFloatPoint& C, double Radius,
                      bool WantInside) {
  if (Points.size() < 4 || !(Radius > 0) || !std::isfinite(C.X) || !std::isfinite(C.Y))
    return false;
  // Slightly larger, so rounding leaves the tangents clear.
  const double R = Radius * (1 + 1e-9) + 1e-9;
  for (int Pass = 0; Pass < kPasses && !Clear(Points, C, Radius); ++Pass)
    if (!WrapOnce(Points, C, Radius, R, WantInside))
      break;
  return Clear(Points, C, Radius);
}

}  // namespace lumidot
