// The wiring order: every lamp once, chains within a port and a supply's
// share, the start corner, injections, determinism, and the wire against
// the lamps' minimum spanning tree on a table of shapes (the real layouts
// of common characters are measured with the session's tests).
#include "layout/wiring.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "layout/lattice_shapes.h"
#include "layout/spanning_tree.h"
#include "outline/glyph_outlines.h"

namespace lumidot {
namespace {

using testing::CharacterBox;
using testing::GlyphCharacter;
using testing::PaintedCharacter;
using testing::SpanningTreeLength;

// Takes straight-line distance, as the wire length between two lamps is checked here; equal points
// give exactly 0, so lamps stacked on one spot add no wire.
double Length(const TFloatPoint& A, const TFloatPoint& B) {
  return std::sqrt((A.X - B.X) * (A.X - B.X) + (A.Y - B.Y) * (A.Y - B.Y));
}

// Joins the strokes in their order into one list. Stroke and lamp indexes are lost on the way, so
// the result serves for counts, distances and the spanning tree, not for matching against a
// TRouteLamp.
std::vector<TFloatPoint> AllLamps(const TWiringCharacter& Character) {
  std::vector<TFloatPoint> Lamps;
  for (const auto& Stroke : Character.Strokes)
    Lamps.insert(Lamps.end(), Stroke.begin(), Stroke.end());
  return Lamps;
}

// The largest port and no injections, so that a character comes out as one chain where its lamps
// fit. The comparisons with the spanning tree depend on this: WireMm leaves out the span from one
// chain's end to the next chain's start, so a route cut into several chains would look shorter
// than it is.
TWiringSettings OneChain() {
  TWiringSettings Settings;
  Settings.PortLamps = kMaxPortLamps;
  Settings.InjectEvery = 0;
  return Settings;
}

// The checks every route must pass: each lamp of the input exactly once,
// chains that follow one another without gaps and within PortLamps, lamps
// numbered within their chains, and the lengths adding up.
void ExpectWellFormed(const TRoute& Route, const std::vector<TWiringCharacter>& Characters,
                      const TWiringSettings& Settings) {
  // Keyed by indexes and not by position, since two lamps may share a centre and must still count
  // as two. Total entries in the route, Total different keys and a count of 1 for each key
  // together mean that no lamp is lost or repeated.
  std::map<std::tuple<int, int, int>, int> Seen;
  for (const TRouteLamp& Lamp : Route.Lamps) {
    ++Seen[{Lamp.Character, Lamp.Stroke, Lamp.Lamp}];
    // The index lookups use at(), so a route naming a character, stroke or lamp that does not
    // exist throws instead of reading past a vector.
    const auto& Stroke = Characters.at(static_cast<std::size_t>(Lamp.Character))
                             .Strokes.at(static_cast<std::size_t>(Lamp.Stroke));
    EXPECT_EQ(Stroke.at(static_cast<std::size_t>(Lamp.Lamp)), Lamp.Centre);
  }
  std::size_t Total = 0;
  for (const auto& C : Characters)
    for (const auto& S : C.Strokes)
      Total += S.size();
  EXPECT_EQ(Route.Lamps.size(), Total);
  EXPECT_EQ(Seen.size(), Total);
  for (const auto& [Key, Count] : Seen)
    EXPECT_EQ(Count, 1);

  // Place is where the next chain has to begin. Each chain starting there, and Place ending at
  // Total, shows that the chains cover the route with neither gap nor overlap.
  int Place = 0;
  double Wire = 0, Lead = 0;
  for (std::size_t K = 0; K < Route.Chains.size(); ++K) {
    const TChain& Chain = Route.Chains[K];
    EXPECT_EQ(Chain.First, Place);
    EXPECT_GE(Chain.Count, 1);
    EXPECT_LE(Chain.Count, Settings.PortLamps);
    // A step between two lamps of one character is wire, a step from one character to the next is
    // lead. Lamps at x = 5 and 15 of the same character add 10 to ChainWire; the same two lamps in
    // different characters would add 10 to ChainLead.
    double ChainWire = 0, ChainLead = 0;
    for (int I = 0; I < Chain.Count; ++I) {
      const TRouteLamp& Lamp = Route.Lamps.at(static_cast<std::size_t>(Chain.First + I));
      EXPECT_EQ(Lamp.Chain, static_cast<int>(K));
      EXPECT_EQ(Lamp.Index, I);
      // A chain's first lamp has no lamp before it in the chain, so the distance from the previous
      // chain's end goes into neither sum.
      if (I > 0) {
        const TRouteLamp& Before = Route.Lamps[static_cast<std::size_t>(Chain.First + I - 1)];
        EXPECT_LE(Before.Character, Lamp.Character);  // characters in text order
        (Before.Character == Lamp.Character ? ChainWire : ChainLead) +=
            Length(Before.Centre, Lamp.Centre);
      }
    }
    // The tolerance takes up rounding, as the route may have added its lengths in another order
    // than this loop does.
    EXPECT_NEAR(Chain.WireMm, ChainWire, 1e-6);
    EXPECT_NEAR(Chain.LeadMm, ChainLead, 1e-6);
    Wire += ChainWire;
    Lead += ChainLead;
    Place += Chain.Count;
  }
  EXPECT_EQ(Place, static_cast<int>(Total));
  EXPECT_NEAR(Route.WireMm, Wire, 1e-6);
  EXPECT_NEAR(Route.LeadMm, Lead, 1e-6);
}

// The first two values are the pitch, the third the lamp diameter; diameter and gap add up to the
// pitch, 5 + 5 = 10 and 26 + 12 = 38. Hand-written lamps on kSmall therefore have their centres at
// 5, 15, 25 and so on.
const TLattice kSmall{10, 10, 5, 5, 5};
const TLattice kLarge{38, 38, 26, 12, 12};

// Takes the four edges, while QRectF wants a corner and a size, hence the subtractions.
void FillRect(QPainter& P, double L, double T, double R, double B) {
  P.drawRect(QRectF(L, T, R - L, B - T));
}

// With the odd-even rule the inner square counts as outside and stays empty. Outer0 = 150, Outer1
// = 850 and Width = 100 leave a hole 850 - 150 - 200 = 500 wide, from 250 to 750.
void SquareRing(QPainter& P, double Outer0, double Outer1, double Width) {
  QPainterPath Path;
  Path.setFillRule(Qt::OddEvenFill);
  Path.addRect(QRectF(Outer0, Outer0, Outer1 - Outer0, Outer1 - Outer0));
  Path.addRect(QRectF(Outer0 + Width, Outer0 + Width, Outer1 - Outer0 - 2 * Width,
                      Outer1 - Outer0 - 2 * Width));
  P.drawPath(Path);
}

struct TShape {
  const char* Name;
  std::function<void(QPainter&)> Paint;  // null: the glyph 欢 in 黑体
};

// The shapes differ in what they ask of a route: a solid area, closed bands, a corner, and in 回
// two rings with 150 of empty space between them, from 200 to 350, which the wire has to jump.
std::vector<TShape> Shapes() {
  return {
      {"filled rectangle", [](QPainter& P) { FillRect(P, 100, 300, 900, 700); }},
      {"ring",
       [](QPainter& P) {
         // Odd-even filling leaves a band 150 wide, between the radii 300 and 450.
         QPainterPath Path;
         Path.setFillRule(Qt::OddEvenFill);
         Path.addEllipse(QPointF(500, 500), 450, 450);
         Path.addEllipse(QPointF(500, 500), 300, 300);
         P.drawPath(Path);
       }},
      {"L",
       [](QPainter& P) {
         FillRect(P, 100, 100, 300, 900);
         FillRect(P, 300, 700, 900, 900);
       }},
      {"口", [](QPainter& P) { SquareRing(P, 150, 850, 100); }},
      {"回",
       [](QPainter& P) {
         SquareRing(P, 100, 900, 100);
         SquareRing(P, 350, 650, 80);
       }},
      {"欢", nullptr},
  };
}

TEST(Wiring, EmptyInputGivesEmptyRoute) {
  const TRoute Route = RouteWiring({}, kSmall, TWiringSettings(), {});
  EXPECT_TRUE(Route.Lamps.empty());
  EXPECT_TRUE(Route.Chains.empty());
  TWiringCharacter NoLamps;
  NoLamps.Strokes.resize(2);
  // Strokes without lamps and a supply share of 5 with nothing to feed must not produce a chain
  // either.
  const TRoute Still = RouteWiring({NoLamps, NoLamps}, kSmall, TWiringSettings(), {5});
  EXPECT_TRUE(Still.Lamps.empty());
  EXPECT_EQ(Still.WireMm, 0);
}

TEST(Wiring, SettingsKeysAndChecks) {
  for (const TWireStart S :
       {TWireStart::TopLeft, TWireStart::TopRight, TWireStart::BottomLeft, TWireStart::BottomRight})
    EXPECT_EQ(ParseWireStart(WireStartKey(S)), S);
  EXPECT_EQ(WireStartKey(TWireStart::BottomRight), "br");
  // Case and surrounding blanks do not matter when a key is parsed; an unknown or empty key gives
  // no value.
  EXPECT_EQ(ParseWireStart(" TR "), TWireStart::TopRight);
  EXPECT_FALSE(ParseWireStart("top").has_value());
  EXPECT_FALSE(ParseWireStart("").has_value());
  EXPECT_NO_THROW(CheckWiringSettings(TWiringSettings()));
  TWiringSettings Bad;
  Bad.PortLamps = 0;
  EXPECT_THROW(CheckWiringSettings(Bad), std::runtime_error);
  // Back to the defaults first, so that InjectEvery is the one bad setting and the throw can't
  // come from PortLamps.
  Bad = TWiringSettings();
  Bad.InjectEvery = -1;
  EXPECT_THROW(CheckWiringSettings(Bad), std::runtime_error);
  // A lattice cell of zero width is refused even when there are no characters to route.
  EXPECT_THROW(RouteWiring({}, TLattice{0, 10}, TWiringSettings(), {}), std::runtime_error);
}

// A 3 × 2 block of lamps: rows, back and forth, from the corner chosen.
TEST(Wiring, FilledBlockIsSweptRowByRowFromTheStartCorner) {
  TWiringCharacter C;
  C.Box = {0, 0, 20, 30};
  C.Strokes = {{{5, 5}, {15, 5}, {25, 5}, {5, 15}, {15, 15}, {25, 15}}};
  const std::vector<std::pair<TWireStart, std::vector<TFloatPoint>>> Cases = {
      {TWireStart::TopLeft, {{5, 5}, {15, 5}, {25, 5}, {25, 15}, {15, 15}, {5, 15}}},
      {TWireStart::TopRight, {{25, 5}, {15, 5}, {5, 5}, {5, 15}, {15, 15}, {25, 15}}},
      {TWireStart::BottomLeft, {{5, 15}, {15, 15}, {25, 15}, {25, 5}, {15, 5}, {5, 5}}},
      {TWireStart::BottomRight, {{25, 15}, {15, 15}, {5, 15}, {5, 5}, {15, 5}, {25, 5}}},
  };
  for (const auto& [Start, Expected] : Cases) {
    SCOPED_TRACE(WireStartKey(Start).toStdString());
    TWiringSettings Settings;
    Settings.Start = Start;
    const TRoute Route = RouteWiring({C}, kSmall, Settings, {});
    ASSERT_EQ(Route.Lamps.size(), Expected.size());
    for (std::size_t I = 0; I < Expected.size(); ++I)
      EXPECT_EQ(Route.Lamps[I].Centre, Expected[I]);
    // Five steps of 10 mm: two along the first row, one to the other row, two back. A route split
    // into chains would miss a step and come out shorter.
    EXPECT_DOUBLE_EQ(Route.WireMm, 50);
    EXPECT_EQ(Route.LeadMm, 0);
  }
}

TEST(Wiring, EachCharacterStartsAtTheLampNearestItsCorner) {
  std::vector<TWiringCharacter> Characters;
  for (int I = 0; I < 3; ++I)
    Characters.push_back(PaintedCharacter(CharacterBox(I, 1000), kLarge, [](QPainter& P) {
      QPainterPath Path;
      Path.addEllipse(QPointF(500, 500), 450, 450);
      P.drawPath(Path);
    }));
  for (const TWireStart Start : {TWireStart::TopLeft, TWireStart::TopRight, TWireStart::BottomLeft,
                                 TWireStart::BottomRight}) {
    SCOPED_TRACE(WireStartKey(Start).toStdString());
    TWiringSettings Settings;
    Settings.Start = Start;
    const TRoute Route = RouteWiring(Characters, kLarge, Settings, {});
    ExpectWellFormed(Route, Characters, Settings);
    // No character has index -1, so the very first lamp is checked too; after that only the lamp
    // at each change of character is.
    int Previous = -1;
    for (const TRouteLamp& Lamp : Route.Lamps) {
      if (Lamp.Character == Previous)
        continue;
      Previous = Lamp.Character;
      const TBoundBox& B = Characters[static_cast<std::size_t>(Lamp.Character)].Box;
      const bool Right = Start == TWireStart::TopRight || Start == TWireStart::BottomRight;
      const bool Bottom = Start == TWireStart::BottomLeft || Start == TWireStart::BottomRight;
      // Y grows downwards, so the top corners take MinY and the bottom ones MaxY.
      const TFloatPoint Corner{Right ? B.MaxX : B.MinX, Bottom ? B.MaxY : B.MinY};
      for (const TFloatPoint& P : AllLamps(Characters[static_cast<std::size_t>(Lamp.Character)]))
        EXPECT_LE(Length(Lamp.Centre, Corner), Length(P, Corner));
    }
  }
}

TEST(Wiring, ChainsEndAtThePortAndWhereASupplyShareEnds) {
  std::vector<TWiringCharacter> Characters;
  for (int I = 0; I < 3; ++I)
    Characters.push_back(PaintedCharacter(CharacterBox(I, 1000), kLarge,
                                          [](QPainter& P) { FillRect(P, 100, 100, 500, 500); }));
  std::vector<std::int64_t> Counts;
  for (const auto& C : Characters)
    Counts.push_back(static_cast<std::int64_t>(AllLamps(C).size()));
  // Keeps both halves of the third character's share above the 15 lamps of an injection interval.
  ASSERT_GT(Counts[2], 50);
  TWiringSettings Settings;
  Settings.PortLamps = 40;
  Settings.InjectEvery = 15;
  // Supplies as AssignSupplies shares them: the first two characters on
  // one, the third split over two.
  const std::vector<std::int64_t> Shares = {Counts[0] + Counts[1], Counts[2] / 2,
                                            Counts[2] - Counts[2] / 2};
  const TRoute Route = RouteWiring(Characters, kLarge, Settings, Shares);
  ExpectWellFormed(Route, Characters, Settings);
  // Every share's end is a chain's end; within a share, chains are full
  // ports but the last.
  std::vector<int> Ends;
  // Running sums of the shares, as positions in the route: shares of 200, 50 and 50 would end at
  // 200, 250 and 300.
  int End = 0;
  for (const std::int64_t Share : Shares)
    Ends.push_back(End += static_cast<int>(Share));
  // Next is the share being used up. A chain may not pass its end; one that meets the end moves on
  // to the next share, and one that stops earlier must have filled its port.
  std::size_t Next = 0;
  for (std::size_t K = 0; K < Route.Chains.size(); ++K) {
    const TChain& Chain = Route.Chains[K];
    const int ChainEnd = Chain.First + Chain.Count;
    ASSERT_LT(Next, Ends.size());
    EXPECT_LE(ChainEnd, Ends[Next]);
    if (ChainEnd == Ends[Next]) {
      ++Next;
    } else {
      EXPECT_EQ(Chain.Count, Settings.PortLamps);
    }
  }
  EXPECT_EQ(Next, Ends.size());
  // The second character's chain continues from the first by a lead.
  EXPECT_GT(Route.LeadMm, 0);
  // Injections at every 15th lamp of a chain, never at its first.
  std::vector<int> Expected;
  // Injections are positions in the whole route, not in the chain. A chain of 40 lamps starting at
  // 40 gets them at 55 and 70, and a chain of 15 lamps or fewer gets none.
  for (const TChain& Chain : Route.Chains)
    for (int I = 15; I < Chain.Count; I += 15)
      Expected.push_back(Chain.First + I);
  EXPECT_EQ(Route.Injections, Expected);
  Settings.InjectEvery = 0;
  EXPECT_TRUE(RouteWiring(Characters, kLarge, Settings, Shares).Injections.empty());
}

TEST(Wiring, LampsPastTheSharesTakeNoSupplyBreak) {
  const TWiringCharacter C = PaintedCharacter(CharacterBox(0, 1000), kLarge,
                                              [](QPainter& P) { FillRect(P, 100, 100, 900, 900); });
  // The zero shares must not open empty chains. The share of 10 ends the first chain, and all
  // lamps after it go into one second chain, since no share is left to break it.
  const TRoute Route = RouteWiring({C}, kLarge, OneChain(), {0, 10, 0});
  ASSERT_EQ(Route.Chains.size(), 2u);
  EXPECT_EQ(Route.Chains[0].Count, 10);
}

TEST(Wiring, SameOrderOnASecondRun) {
  InstallFontSubstitutions();
  std::vector<TWiringCharacter> Characters;
  const QString Text = QStringLiteral("欢迎光临");
  for (int I = 0; I < Text.size(); ++I)
    Characters.push_back(
        GlyphCharacter(Text.mid(I, 1), QStringLiteral("黑体"), CharacterBox(I, 1000), kSmall));
  TWiringSettings Settings;
  Settings.PortLamps = 500;
  const TRoute First = RouteWiring(Characters, kSmall, Settings, {3000, 3000});
  const TRoute Second = RouteWiring(Characters, kSmall, Settings, {3000, 3000});
  ExpectWellFormed(First, Characters, Settings);
  ASSERT_EQ(First.Lamps.size(), Second.Lamps.size());
  for (std::size_t I = 0; I < First.Lamps.size(); ++I) {
    // Compared exactly and without a tolerance: the same input must give the same route to the
    // last bit.
    EXPECT_EQ(First.Lamps[I].Centre, Second.Lamps[I].Centre);
    EXPECT_EQ(First.Lamps[I].Chain, Second.Lamps[I].Chain);
  }
  EXPECT_EQ(First.WireMm, Second.WireMm);
  EXPECT_EQ(First.Injections, Second.Injections);
}

// A project saved with 15 significant digits and opened again routes the
// same, hand-dragged lamps with long fractions included.
TEST(Wiring, SameOrderAfterCentresPassThroughFifteenDigits) {
  InstallFontSubstitutions();
  TWiringCharacter C =
      GlyphCharacter(QStringLiteral("临"), QStringLiteral("楷体"), CharacterBox(3, 1000), kSmall);
  // K runs on across the strokes, so every seventh lamp of the character is moved. Thirds and
  // sevenths have no finite decimal form, so 15 digits change their last bits.
  int K = 0;
  for (auto& Stroke : C.Strokes)
    for (TFloatPoint& P : Stroke)
      if (++K % 7 == 0)
        P = {P.X + 1.0 / 3, P.Y - 2.0 / 7};
  TWiringCharacter Reopened = C;
  for (auto& Stroke : Reopened.Strokes)
    for (TFloatPoint& P : Stroke)
      P = {QString::number(P.X, 'g', 15).toDouble(), QString::number(P.Y, 'g', 15).toDouble()};
  const TRoute A = RouteWiring({C}, kSmall, TWiringSettings(), {});
  const TRoute B = RouteWiring({Reopened}, kSmall, TWiringSettings(), {});
  ASSERT_EQ(A.Lamps.size(), B.Lamps.size());
  for (std::size_t I = 0; I < A.Lamps.size(); ++I) {
    // Indexes are compared and not centres, because the reopened centres may differ slightly while
    // the order must not.
    EXPECT_EQ(A.Lamps[I].Stroke, B.Lamps[I].Stroke);
    EXPECT_EQ(A.Lamps[I].Lamp, B.Lamps[I].Lamp);
  }
}

// Lamps dragged by hand off the lattice, two in one cell, a lamp far away:
// still every lamp once.
TEST(Wiring, LampsOffTheLatticeAreRoutedToo) {
  TWiringCharacter C;
  C.Box = {0, 0, 100, 100};
  // The first two lamps share the cell from 0 to 10. The empty middle stroke must keep its index,
  // so that the lamp at 55, 55 is still reported as stroke 2.
  C.Strokes = {{{5, 5}, {7, 6}, {15, 5}, {14.2, 17.9}, {90000, 5}}, {}, {{55, 55}}};
  const TRoute Route = RouteWiring({C, C}, kSmall, TWiringSettings(), {});
  // Both characters have the same box and lamps, so only the character index tells their lamps
  // apart.
  ExpectWellFormed(Route, {C, C}, TWiringSettings());
}

// Lamps stacked on a few spots (a pasted block, a file that says so): each
// spot's lamps follow one another, so the wire only runs between the spots,
// and with lamps stacked among lamps apart the wire stays as short as
// without the extra copies.
TEST(Wiring, LampsStackedOnOneSpotAreRoutedOneAfterAnother) {
  TWiringCharacter C;
  C.Box = {0, 0, 100, 100};
  C.Strokes.resize(2);
  // Three spots in all: 1000 lamps at 5, 5, then 2000 at 65, 5, and 3000 at 35, 45 in a stroke of
  // their own. The first stroke alternates between its spots, so following the input order would
  // jump constantly.
  for (int I = 0; I < 3000; ++I) {
    C.Strokes[0].push_back({I % 3 == 0 ? 5.0 : 65.0, 5});
    C.Strokes[1].push_back({35, 45});
  }
  const TRoute Route = RouteWiring({C}, kSmall, OneChain(), {});
  ExpectWellFormed(Route, {C}, OneChain());
  int Jumps = 0;
  for (std::size_t I = 1; I < Route.Lamps.size(); ++I)
    Jumps += !(Route.Lamps[I].Centre == Route.Lamps[I - 1].Centre);
  // Three spots need two moves at the least; a third would mean the route came back to a spot it
  // had left.
  EXPECT_EQ(Jumps, 2);

  TWiringCharacter Row;
  Row.Box = {0, 0, 100, 100};
  Row.Strokes.resize(1);
  for (int I = 0; I < 10; ++I)
    for (int Copy = 0; Copy < (I == 4 ? 500 : 1); ++Copy)
      Row.Strokes[0].push_back({I * 10.0 + 5, 5});
  const TRoute RowRoute = RouteWiring({Row}, kSmall, OneChain(), {});
  ExpectWellFormed(RowRoute, {Row}, OneChain());
  // Ten spots 10 mm apart make nine steps. The 499 extra copies on the fifth spot add nothing if
  // they are taken one after another.
  EXPECT_NEAR(RowRoute.WireMm, 90, 1e-6);
}

// A checkerboard: every lamp a band of its own, no two lamps in a row
// adjacent. Finishes, well formed, within a fair length.
TEST(Wiring, CheckerboardOfSingleLamps) {
  TWiringCharacter C;
  C.Box = {0, 0, 1000, 1000};
  C.Strokes.resize(1);
  for (int R = 0; R < 100; ++R)
    for (int Col = R % 2; Col < 100; Col += 2)
      C.Strokes[0].push_back({Col * 10.0 + 5, R * 10.0 + 5});
  const TRoute Route = RouteWiring({C}, kSmall, OneChain(), {});
  ExpectWellFormed(Route, {C}, OneChain());
  const double Tree = SpanningTreeLength(C.Strokes[0]);
  // Lamps touch only diagonally, 14.1 mm apart, while neighbours in a row are 20 mm apart. The
  // tree runs over diagonals, so a plain sweep along the rows would be about 41 % over it and
  // fail.
  EXPECT_LT(Route.WireMm, 1.15 * Tree);
  std::printf("checkerboard: wire %.0f mm, tree %.0f mm (%.1f %%)\n", Route.WireMm, Tree,
              100 * (Route.WireMm / Tree - 1));
}

// The wire of one character against its lamps' minimum spanning tree.
double Excess(const TWiringCharacter& Character, const TLattice& Lattice) {
  // The result is a fraction, 0.1 for 10 % over the tree. A route in one chain is itself a tree
  // over the lamps, so apart from rounding it can't fall below 0. No lamps, a single lamp or lamps
  // all on one spot give a tree of 0, which is kept out of the division.
  const TRoute Route = RouteWiring({Character}, Lattice, OneChain(), {});
  ExpectWellFormed(Route, {Character}, OneChain());
  const double Tree = SpanningTreeLength(AllLamps(Character));
  return Tree > 0 ? Route.WireMm / Tree - 1 : 0;
}

TEST(Wiring, ShapesStayWithin15PercentOfTheSpanningTree) {
  InstallFontSubstitutions();
  for (const TLattice& Lattice : {kSmall, kLarge}) {
    for (const TShape& Shape : Shapes()) {
      SCOPED_TRACE(std::string(Shape.Name) + " at pitch " + std::to_string(Lattice.W));
      const TBoundBox Box = CharacterBox(0, 1000);
      const TWiringCharacter Character =
          Shape.Paint ? PaintedCharacter(Box, Lattice, Shape.Paint)
                      : GlyphCharacter(QStringLiteral("欢"), QStringLiteral("黑体"), Box, Lattice);
      // Without this a shape that came out empty would pass, as Excess gives 0 for it. Being an
      // ASSERT, it ends the whole test, while a shape over the limit lets the remaining ones run.
      ASSERT_GT(AllLamps(Character).size(), 50u);
      const double E = Excess(Character, Lattice);
      std::printf("%-16s pitch %2.0f: %5zu lamps, wire %+.1f %% over the tree\n", Shape.Name,
                  Lattice.W, AllLamps(Character).size(), 100 * E);
      EXPECT_LT(E, 0.15);
    }
  }
}

}  // namespace
}  // namespace lumidot
