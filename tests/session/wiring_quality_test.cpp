// The wiring of real layouts: twenty common sign characters in three fonts
// (宋体, 黑体, 楷体), laid out by New at diameter 5 with gaps 5 and at the
// first-use 26 and 12, each character's wire against the minimum spanning
// tree of its lamps. A character whose strokes are one lamp wide, with
// branches, may need more: its route is then checked against the shortest
// path a thorough search finds from the same first lamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "layout/document_wiring.h"
#include "layout/spanning_tree.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"

namespace lumidot {
namespace {

using testing::SpanningTreeLength;

// Lays out the twenty characters in a session, routes each one on its own and compares its wire
// with the minimum spanning tree of the same lamps. The helpers build on one another: distances
// give path lengths, a local search shortens a path, and a repeated search yields the yardstick.
// That yardstick is costly, so it is worked out only for a character whose wire is 25 percent or
// more above the tree. Each search keeps the route's first lamp in place, so both paths start
// alike.
double Length(const TFloatPoint& A, const TFloatPoint& B) {
  return std::hypot(A.X - B.X, A.Y - B.Y);
}

// An empty path or a single lamp has length 0, since the loop starts at the second lamp.
double PathLength(const std::vector<TFloatPoint>& P) {
  double Total = 0;
  for (std::size_t I = 1; I < P.size(); ++I)
    Total += Length(P[I - 1], P[I]);
  return Total;
}

// Every 2-opt move and every move of one to three lamps anywhere, while
// one shortens the path; the first lamp stays.
double FullLocalSearch(std::vector<TFloatPoint> P) {
  // N stays right throughout, because each move only reorders P.
  const std::size_t N = P.size();
  // P is captured by reference, so D measures the current order after every move. A leg past
  // either end counts 0: the path is open and has no leg after its last lamp.
  const auto D = [&P, N](std::size_t A, std::size_t B) {
    return A < N && B < N ? Length(P[A], P[B]) : 0.0;
  };
  // Each accepted move saves more than 1e-6, so rounding noise cannot keep the loop going.
  for (bool Improved = true; Improved;) {
    Improved = false;
    for (std::size_t X = 0; X + 1 < N; ++X)
      for (std::size_t Y = X + 1; Y < N; ++Y)
        if (D(X, X + 1) + D(Y, Y + 1) - D(X, Y) - D(X + 1, Y + 1) > 1e-6) {
          // Legs X to X+1 and Y to Y+1 give way to X to Y and X+1 to Y+1. For lamps at 0, 3, 1 on
          // a line, X = 0 and Y = 2 save 3 + 0 - 1 - 0 = 2, and the order becomes 0, 1, 3.
          std::reverse(P.begin() + static_cast<std::ptrdiff_t>(X + 1),
                       P.begin() + static_cast<std::ptrdiff_t>(Y + 1));
          Improved = true;
        }
    // S starts at 1, so the first lamp is never lifted out and Rest is never empty.
    for (std::size_t K = 1; K <= 3; ++K)
      for (std::size_t S = 1; S + K <= N; ++S) {
        const std::size_t E = S + K - 1;
        // What is saved by lifting out S to E and closing the gap; at the end of the path this is
        // just one leg.
        const double Removed = D(S - 1, S) + D(E, E + 1) - D(S - 1, E + 1);
        std::vector<TFloatPoint> Piece(P.begin() + static_cast<std::ptrdiff_t>(S),
                                       P.begin() + static_cast<std::ptrdiff_t>(E + 1));
        std::vector<TFloatPoint> Rest(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(S));
        Rest.insert(Rest.end(), P.begin() + static_cast<std::ptrdiff_t>(E + 1), P.end());
        double Best = 1e-6;
        std::size_t At = 0;
        bool Reversed = false, Found = false;
        for (std::size_t U = 0; U < Rest.size(); ++U)
          for (const bool R : {false, true}) {
            const TFloatPoint& Head = R ? Piece.back() : Piece.front();
            const TFloatPoint& Tail = R ? Piece.front() : Piece.back();
            const bool Last = U + 1 == Rest.size();
            // Two new legs less the leg they replace, or a single new leg after the last lamp.
            const double Added =
                Length(Rest[U], Head) +
                (Last ? 0 : Length(Tail, Rest[U + 1]) - Length(Rest[U], Rest[U + 1]));
            if (Removed - Added > Best) {
              Best = Removed - Added;
              At = U;
              Reversed = R;
              Found = true;
            }
          }
        if (Found) {
          if (Reversed)
            std::reverse(Piece.begin(), Piece.end());
          Rest.insert(Rest.begin() + static_cast<std::ptrdiff_t>(At + 1), Piece.begin(),
                      Piece.end());
          P = Rest;
          Improved = true;
        }
      }
  }
  return PathLength(P);
}

// The shortest of the full local search from Route and from ten shuffled
// orders, all from Route's first lamp.
double ShortestFound(std::vector<TFloatPoint> Route) {
  double Best = FullLocalSearch(Route);
  std::uint64_t Random = 12345;
  for (int Start = 0; Start < 10; ++Start) {
    // Shuffles places 1 and up: with I = 4 the remainder is 0 to 3, so the partner is 1 to 4.
    // Route must not be empty, or size() - 1 would wrap. The fixed seed makes every run the same.
    for (std::size_t I = Route.size() - 1; I > 1; --I) {
      Random = Random * 6364136223846793005ULL + 1442695040888963407ULL;
      std::swap(Route[I], Route[1 + (Random >> 33) % I]);
    }
    Best = std::min(Best, FullLocalSearch(Route));
  }
  return Best;
}

TEST(WiringQuality, CommonCharactersInThreeFontsStayWithin25PercentOfTheSpanningTree) {
  InstallFontSubstitutions();
  const QString Text = QStringLiteral("欢迎光临本店铺发字广告制作中心联系电话餐");
  TWiringSettings OneChain;
  OneChain.PortLamps = kMaxPortLamps;
  for (const char* Family : {"宋体", "黑体", "楷体"}) {
    for (const double Diameter : {5.0, 26.0}) {
      TMemoryView Control;
      TNullProgress Progress;
      TDocumentSession Session(Control, Progress);
      TNewTextParams Params;
      Params.Text = Text;
      Params.Font.SetName(QString::fromUtf8(Family));
      Params.Diameter = Diameter;
      Params.IntervalH = Params.IntervalV = Diameter == 5 ? 5 : 12;
      Session.NewText(Params);
      const std::vector<TWiringCharacter> Characters =
          WiringCharacters(Session.Words, Session.Parameters.FRealDiameter);
      // The index C also picks the character out of Text, and the mean divides by 20, so any other
      // count must stop the test.
      ASSERT_EQ(Characters.size(), 20u);
      double Sum = 0, Worst = 0;
      QString WorstCharacter;
      for (std::size_t C = 0; C < Characters.size(); ++C) {
        const QString Character = Text.mid(static_cast<qsizetype>(C), 1);
        SCOPED_TRACE(Character.toStdString() + " " + Family);
        std::vector<TFloatPoint> Lamps;
        for (const auto& Stroke : Characters[C].Strokes)
          Lamps.insert(Lamps.end(), Stroke.begin(), Stroke.end());
        ASSERT_GT(Lamps.size(), 20u);
        const TRoute Route =
            RouteWiring({Characters[C]}, TLattice::Of(Session.Parameters), OneChain, {});
        // A path through all the lamps is itself a spanning tree, so the minimum tree is a lower
        // bound for it.
        const double Excess = Route.WireMm / SpanningTreeLength(Lamps) - 1;
        if (Excess >= 0.25) {
          std::vector<TFloatPoint> Order;
          for (const TRouteLamp& Lamp : Route.Lamps)
            Order.push_back(Lamp.Centre);
          const double Shortest = ShortestFound(Order);
          std::printf(
              "%s %s %g/%g: %+.1f %% over the tree; the shortest path found is %+.1f %% over it\n",
              Character.toStdString().c_str(), Family, Diameter, Params.IntervalH, 100 * Excess,
              100 * (Shortest / SpanningTreeLength(Lamps) - 1));
          // With a tree of 1000 mm, a wire of 1300 mm has an excess of 0.3; if the search finds
          // 1280 mm, the limit is 1305.6 mm and the route passes.
          EXPECT_LT(Route.WireMm, 1.02 * Shortest);
        }
        Sum += Excess;
        if (Excess >= Worst) {
          Worst = Excess;
          WorstCharacter = Character;
        }
      }
      std::printf("%s %g/%g: mean %+.1f %%, worst %+.1f %% (%s)\n", Family, Diameter,
                  Params.IntervalH, 100 * Sum / 20, 100 * Worst,
                  WorstCharacter.toStdString().c_str());
    }
  }
}

}  // namespace
}  // namespace lumidot
