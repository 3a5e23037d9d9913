// The edge grid answers as a look at every edge would: the edges near a
// box, the side of the outline a point lies on, and the edges that meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "layout/edge_grid.h"
#include "layout/sign_sweep.h"

namespace lumidot {
namespace {

// A closed star-like outline of N vertices around (50, 50), radii from
// Rough (0: a circle) up; with Rough large it crosses itself.
std::vector<TFloatPoint> Star(std::mt19937& Random, int N, double Rough) {
  std::uniform_real_distribution<double> radius(40 - Rough, 40);
  std::vector<TFloatPoint> points;
  for (int i = 0; i < N; ++i) {
    const double a = 2 * 3.141592653589793 * i / N;
    const double r = radius(Random);
    points.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
  }
  points.push_back(points.front());
  return points;
}

TEST(EdgeGrid, AnswersAsALookAtEveryEdge) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-5, 105);
  for (const auto& [n, rough] : {std::pair{5, 0.0}, {40, 30.0}, {300, 38.0}, {2000, 10.0}}) {
    SCOPED_TRACE(testing::Message() << n << " vertices, rough " << rough);
    const std::vector<TFloatPoint> outline = Star(random, n, rough);
    const TEdgeGrid grid(outline);
    std::vector<int> near;
    for (int k = 0; k < 300; ++k) {
      const TFloatPoint p{coordinate(random), coordinate(random)};
      EXPECT_EQ(grid.Inside(p), InsideOutline(p, outline)) << p.X << " " << p.Y;
      const double h = 3;
      grid.Near(p.X - h, p.Y - h, p.X + h, p.Y + h, near);
      std::sort(near.begin(), near.end());
      std::vector<int> expected;
      for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const TFloatPoint& a = outline[i];
        const TFloatPoint& b = outline[i + 1];
        if (std::max(a.X, b.X) >= p.X - h && std::min(a.X, b.X) <= p.X + h &&
            std::max(a.Y, b.Y) >= p.Y - h && std::min(a.Y, b.Y) <= p.Y + h)
          expected.push_back(static_cast<int>(i));
      }
      EXPECT_EQ(near, expected);
    }
    EXPECT_EQ(static_cast<int>(grid.MeetingPairs().size()), MeetingEdgePairs(outline));
  }
}

TEST(EdgeGrid, TouchingEdgesMeetAndNeighboursDoNot) {
  // A bow tie, and a square whose vertex (10, 5) lies on an edge of a notch.
  const std::vector<TFloatPoint> bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
  EXPECT_EQ(TEdgeGrid(bowTie).MeetingPairs(), (std::vector<std::pair<int, int>>{{0, 2}}));
  const std::vector<TFloatPoint> touch = {{0, 0},       {20, 0}, {20, 10}, {10, 5},
                                          {20, 5.0001}, {0, 10}, {0, 0}};
  EXPECT_TRUE(TEdgeGrid(touch).MeetingPairs().empty() == (MeetingEdgePairs(touch) == 0));
  const std::vector<TFloatPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_TRUE(TEdgeGrid(square).MeetingPairs().empty());
}

}  // namespace
}  // namespace lumidot
