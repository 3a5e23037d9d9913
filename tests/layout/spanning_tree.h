// The length of the minimum spanning tree of points (Euclidean, all pairs):
// the bound no path through them can beat, for judging a wiring route.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/point.h"

namespace lumidot::testing {

// Prim's algorithm, quadratic in the points.
inline double SpanningTreeLength(const std::vector<TFloatPoint>& Points) {
  const std::size_t N = Points.size();
  std::vector<double> Best(N, std::numeric_limits<double>::infinity());
  std::vector<char> In(N, 0);
  std::size_t Next = 0;
  double Total = 0;
  for (std::size_t Step = 0; Step < N; ++Step) {
    const std::size_t U = Next;
    In[U] = 1;
    if (Step > 0)
      Total += Best[U];
    double Nearest = std::numeric_limits<double>::infinity();
    for (std::size_t V = 0; V < N; ++V) {
      if (In[V])
        continue;
      Best[V] = std::min(Best[V], std::hypot(Points[U].X - Points[V].X, Points[U].Y - Points[V].Y));
      if (Best[V] < Nearest) {
        Nearest = Best[V];
        Next = V;
      }
    }
  }
  return Total;
}

}  // namespace lumidot::testing
