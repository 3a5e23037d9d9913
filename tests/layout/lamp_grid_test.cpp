// The push-out's edge scan through the lamp grid against the scan over all
// lamps: same answers, depths, clearances and marks, edge after edge, for
// lattice lamps, sparse and far-flung lamps, lamps without a position, and
// edges long, short, degenerate and undefined.
#include "layout/lamp_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "document/layout_parameters.h"
#include "layout/inflate.h"
#include "test_support.h"

namespace lumidot {
namespace {

// Two copies of one lamp list: one scanned plainly, one through the grid.
struct TTwin {
  TLamps Plain;
  TLamps Gridded;
  void Add(double X, double Y) {
    Plain.Add(std::make_unique<TLamp>(TFloatPoint{X, Y}));
    Gridded.Add(std::make_unique<TLamp>(TFloatPoint{X, Y}));
  }
};

// Scans the edges in order over both copies and compares every result and
// every lamp's mark after each edge.
void ExpectSameScans(TTwin& Lamps, const std::vector<TSegment>& Edges,
                     const TLayoutParameters& Parameters) {
  const bool Margin = Parameters.FUseMargin;
  const TLampGrid Grid = LampGridFor(Lamps.Gridded, Parameters);
  int Touched = 0;
  for (std::size_t E = 0; E < Edges.size(); ++E) {
    SCOPED_TRACE(testing::Message() << "edge " << E);
    double PlainDepth = -1;
    double GridDepth = -2;
    TEdgeClearance PlainSides;
    TEdgeClearance GridSides;
    const bool Plain = ScanEdgeLamps(Edges[E], Lamps.Plain, Parameters, PlainDepth,
                                     Margin ? &PlainSides : nullptr);
    const bool Gridded = ScanEdgeLamps(Edges[E], Lamps.Gridded, Parameters, Grid, GridDepth,
                                       Margin ? &GridSides : nullptr);
    ASSERT_EQ(Gridded, Plain);
    ASSERT_EQ(GridDepth, PlainDepth);
    ASSERT_EQ(GridSides.Left, PlainSides.Left);
    ASSERT_EQ(GridSides.Right, PlainSides.Right);
    for (int I = 0; I < Lamps.Plain.Count(); ++I) {
      ASSERT_EQ(Lamps.Gridded.Items(I)->FTouched, Lamps.Plain.Items(I)->FTouched) << "lamp " << I;
      Touched += Lamps.Plain.Items(I)->FTouched ? 1 : 0;
    }
  }
  EXPECT_GT(Touched, 0);  // a scan that marks nothing proves little
}

TSegment Edge(double X1, double Y1, double X2, double Y2) {
  TSegment S;
  S.SetPoints(X1, Y1, X2, Y2);
  return S;
}

class LampGrid : public testing::Test {
 protected:
  void SetUp() override {
    Parameters.SetRealDiameter(5);
    Parameters.SetRealInterH(5);
    Parameters.SetRealInterV(3);
  }
  TLayoutParameters Parameters;
};

TEST_F(LampGrid, ScansAsThePlainScanOnLatticeAndStrayLamps) {
  for (const bool Margin : {false, true}) {
    SCOPED_TRACE(Margin ? "margin" : "no margin");
    Parameters.FUseMargin = Margin;
    Parameters.FMargin = 1;
    TTwin Lamps;
    // A lattice block (pitch 10 × 8), a few lamps far away, lamps on top of
    // each other, and lamps whose position is not a number.
    for (int C = 0; C < 30; ++C)
      for (int R = 0; R < 20; ++R)
        Lamps.Add(C * 10.0, R * 8.0);
    Lamps.Add(5000, -7000);
    Lamps.Add(-1e7, 3);
    Lamps.Add(40, 40);
    Lamps.Add(40, 40);
    Lamps.Add(std::numeric_limits<double>::quiet_NaN(), 10);
    Lamps.Add(HUGE_VAL, 10);
    Lamps.Add(10, -HUGE_VAL);

    // Edges in the working frame (y up): along the block's sides and through
    // its middle, one long diagonal, tiny and zero-length ones, one across
    // the far lamps, and ones that arithmetic cannot place.
    std::vector<TSegment> Edges = {
        Edge(-1, 1, 300, 1),       Edge(300, 1, 300, -160),     Edge(300, -160, -1, -160),
        Edge(-1, -160, -1, 1),     Edge(0, -40, 290, -41),      Edge(2, -2, 280, -150),
        Edge(42, -42, 42.5, -43),  Edge(45, -45, 45, -45),      Edge(5002, 6998, 5010, 6990),
        Edge(-1e7, -5, -1e7, -10), Edge(std::nan(""), 0, 5, 5), Edge(0, 0, HUGE_VAL, -5),
    };
    ExpectSameScans(Lamps, Edges, Parameters);
  }
}

TEST_F(LampGrid, ScansAsThePlainScanOnRandomLampsAndEdges) {
  std::mt19937 Random(1215);
  std::uniform_real_distribution<double> Pos(-50, 250);
  std::uniform_real_distribution<double> Step(-12, 12);
  for (int Trial = 0; Trial < 20; ++Trial) {
    SCOPED_TRACE(Trial);
    Parameters.FUseMargin = Trial % 2 == 1;
    TTwin Lamps;
    const int Count = 50 + Trial * 40;
    for (int I = 0; I < Count; ++I) {
      // Half the lamps on the lattice, half anywhere.
      if (I % 2 == 0)
        Lamps.Add(std::round(Pos(Random) / 10) * 10, std::round(Pos(Random) / 8) * 8);
      else
        Lamps.Add(Pos(Random), Pos(Random));
    }
    std::vector<TSegment> Edges;
    double X = Pos(Random);
    double Y = -Pos(Random);
    for (int I = 0; I < 300; ++I) {
      const double NX = I % 50 == 0 ? Pos(Random) : X + Step(Random);
      const double NY = I % 50 == 0 ? -Pos(Random) : Y + Step(Random);
      Edges.push_back(Edge(X, Y, NX, NY));
      X = NX;
      Y = NY;
    }
    ExpectSameScans(Lamps, Edges, Parameters);
  }
}

TEST_F(LampGrid, NoLampsFindNothing) {
  TLamps None;
  const TLampGrid Grid = LampGridFor(None, Parameters);
  std::vector<int> Near = {1, 2};
  Grid.Near(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL, Near);
  EXPECT_TRUE(Near.empty());
  double Depth = 1;
  EXPECT_FALSE(ScanEdgeLamps(Edge(0, 0, 10, 0), None, Parameters, Grid, Depth));
  EXPECT_EQ(Depth, 0);
}

}  // namespace
}  // namespace lumidot
