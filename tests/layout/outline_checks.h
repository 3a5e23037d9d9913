// Measures of an outline that tests of the push-out share: how far a point
// lies from an outline, and how often an outline crosses itself.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

inline double DistanceToSegment(const TFloatPoint& P, const TFloatPoint& A, const TFloatPoint& B) {
  const double DX = B.X - A.X;
  const double DY = B.Y - A.Y;
  const double Length2 = DX * DX + DY * DY;
  double T = Length2 == 0 ? 0 : ((P.X - A.X) * DX + (P.Y - A.Y) * DY) / Length2;
  T = std::clamp(T, 0.0, 1.0);
  return std::hypot(P.X - (A.X + T * DX), P.Y - (A.Y + T * DY));
}

// Distance from P to the nearest edge of the closed vertex list Outline.
inline double DistanceToOutline(const TFloatPoint& P, const std::vector<TFloatPoint>& Outline) {
  double Nearest = std::numeric_limits<double>::infinity();
  for (std::size_t I = 0; I + 1 < Outline.size(); ++I)
    Nearest = std::min(Nearest, DistanceToSegment(P, Outline[I], Outline[I + 1]));
  if (Outline.size() == 1)
    Nearest = std::hypot(P.X - Outline[0].X, P.Y - Outline[0].Y);
  return Nearest;
}

// The largest distance of a vertex of After from the outline Before.
inline double FarthestVertex(const std::vector<TFloatPoint>& After,
                             const std::vector<TFloatPoint>& Before) {
  double Farthest = 0;
  for (const TFloatPoint& P : After)
    Farthest = std::max(Farthest, DistanceToOutline(P, Before));
  return Farthest;
}

// Pairs of edges of the closed vertex list Outline that cross each other
// properly (each one's ends strictly on either side of the other's line);
// touching, overlapping and neighbouring edges do not count.
inline int SelfCrossings(const std::vector<TFloatPoint>& Outline) {
  const auto Side = [](const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& P) {
    const double Cross = (B.X - A.X) * (P.Y - A.Y) - (B.Y - A.Y) * (P.X - A.X);
    return (Cross > 1e-12) - (Cross < -1e-12);
  };
  const std::size_t N = Outline.size() < 2 ? 0 : Outline.size() - 1;
  int Count = 0;
  for (std::size_t I = 0; I < N; ++I) {
    for (std::size_t J = I + 2; J < N; ++J) {
      if (I == 0 && J == N - 1)
        continue;  // the closing edge neighbours the first
      const TFloatPoint &A = Outline[I], &B = Outline[I + 1];
      const TFloatPoint &C = Outline[J], &D = Outline[J + 1];
      if (Side(A, B, C) * Side(A, B, D) < 0 && Side(C, D, A) * Side(C, D, B) < 0)
        ++Count;
    }
  }
  return Count;
}

}  // namespace lumidot
