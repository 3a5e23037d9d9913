// Cutting loops off a pushed outline: the lobes the rules are asked about,
// how many of their vertices, and what a lobe split off becomes.
#include "layout/untangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "layout/sign_sweep.h"

namespace lumidot {
namespace {

// A closed curve that winds Turns times round the origin, its radius
// swelling and shrinking once over all turns: every turn crosses every
// other twice, and the part between two crossings is a lobe holding whole
// turns, nested in the larger ones.
std::vector<TFloatPoint> Coil(int Turns, int PerTurn) {
  std::vector<TFloatPoint> Points;
  const int N = Turns * PerTurn;
  for (int K = 0; K < N; ++K) {
    const double T = 2 * std::numbers::pi * K / PerTurn;
    const double R = 10 + 3 * std::sin(T / Turns);
    Points.push_back({R * std::cos(T), R * std::sin(T)});
  }
  Points.push_back(Points.front());
  return Points;
}

TEST(Untangle, LobesAreShownSmallestFirstAndNoMoreVerticesThanTheOutlineAllows) {
  std::vector<TFloatPoint> Points = Coil(24, 100);
  const std::size_t Edges = Points.size() - 1;
  std::size_t Shown = 0, Lobes = 0, Last = 0;
  bool Ordered = true;
  TLoopRules Rules;
  Rules.LobeFate = [&](const std::vector<TFloatPoint>& Lobe, double, const TEdgeGrid&) {
    Ordered = Ordered && Lobe.size() >= Last;
    Last = Lobe.size();
    Shown += Lobe.size();
    ++Lobes;
    return TLobeFate::Stays;
  };
  std::vector<int> NoTags;
  RemoveLoops(Points, NoTags, Rules);
  // Hundreds of lobes of up to the whole coil; a few dozen looked at.
  EXPECT_GT(Lobes, 10u);
  EXPECT_TRUE(Ordered);
  EXPECT_LE(Shown, kLobeWork * Edges + kLobeSlack);
  EXPECT_EQ(Points.size(), Edges + 1);  // every lobe stayed
}

TEST(Untangle, ALobeSplitOffIsOfferedWholeAndLeavesTheOutline) {
  // Two squares joined at a waist whose walls crossed: two lobes of the
  // same direction.
  std::vector<TFloatPoint> Points = {{0, 0},   {10, 0},  {10, 4},  {21, 6}, {21, 0},
                                     {31, 0},  {31, 10}, {21, 10}, {21, 4}, {10, 6},
                                     {10, 10}, {0, 10},  {0, 0}};
  std::vector<std::vector<TFloatPoint>> Offered;
  TLoopRules Rules;
  Rules.LobeFate = [](const std::vector<TFloatPoint>&, double, const TEdgeGrid&) {
    return TLobeFate::SplitsOff;
  };
  Rules.SplitLobe = [&](const std::vector<TFloatPoint>& Lobe) {
    Offered.push_back(Lobe);
    return true;
  };
  std::vector<int> NoTags;
  RemoveLoops(Points, NoTags, Rules);
  ASSERT_EQ(Offered.size(), 1u);
  EXPECT_EQ(MeetingEdgePairs(Points), 0);
  // One half, running the way the whole did.
  const std::vector<TFloatPoint>& Half = Offered[0];
  EXPECT_TRUE(Half.front() == Half.back());
  double Twice = 0;
  for (std::size_t K = 0; K + 1 < Half.size(); ++K)
    Twice += Half[K].X * Half[K + 1].Y - Half[K + 1].X * Half[K].Y;
  EXPECT_GT(Twice / 2, 90);
  EXPECT_LT(Twice / 2, 110);
}

}  // namespace
}  // namespace lumidot
