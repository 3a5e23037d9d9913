// The one lamp lattice: which parameters give one, cells at k · pitch by
// multiplication, the cell of a point at and beside the edges, lamps centred
// in their cells, and the snap.
#include "document/lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace lumidot {
namespace {

TLayoutParameters Lamps(double Diameter, double GapH, double GapV) {
  TLayoutParameters P;
  P.SetRealDiameter(Diameter);
  P.SetRealInterH(GapH);
  P.SetRealInterV(GapV);
  return P;
}

std::string ErrorOf(const TLayoutParameters& P) {
  try {
    TLattice::Of(P);
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  return "";
}

TEST(Lattice, RefusesPitchesThatGiveNoLattice) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    TLayoutParameters Parameters;
    const char* Error;
  } Cases[] = {
      {Lamps(26, 12, 12), ""},
      {Lamps(1.45, 0.04, 0.04), ""},
      {Lamps(1, 0, 0), ""},  // lamps touching
      {Lamps(0.5, 0.2, 2), "灯管中心距不能小于1毫米"},
      {Lamps(kNaN, 1, 1), "灯管中心距不能小于1毫米"},
      {Lamps(5, 1e9, 1), "灯管直径或间距过大"},
      {Lamps(5, -1, 1), "灯管中心距不能小于灯管直径"},
      {Lamps(5, 1, -0.5), "灯管中心距不能小于灯管直径"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ErrorOf(Case.Parameters), Case.Error)
        << Case.Parameters.FRealDiameter << " " << Case.Parameters.FRealInterH;
  // A pitch read apart from the diameter, below it.
  TLayoutParameters Read = Lamps(10, 5, 5);
  Read.FRealWidth = 9;
  EXPECT_EQ(ErrorOf(Read), "灯管中心距不能小于灯管直径");
}

TEST(Lattice, CellsLieAtWholeMultiplesOfThePitchAsTyped) {
  for (const auto& [Diameter, Gap] :
       {std::pair{2.0, 1.4}, std::pair{1.45, 0.04}, std::pair{4.6, 4.9}, std::pair{26.0, 12.0}}) {
    const TLattice L = TLattice::Of(Lamps(Diameter, Gap, Gap));
    const double Pitch = Diameter + Gap;
    SCOPED_TRACE(Pitch);
    for (const std::int64_t K : {std::int64_t{-7}, std::int64_t{0}, std::int64_t{1},
                                 std::int64_t{999}, std::int64_t{123457}}) {
      const TLatticeCell Cell{K, -K};
      const TFloatPoint C = L.Centre(Cell);
      EXPECT_NEAR(C.X, L.X(K) + Pitch / 2, 1e-9);
      EXPECT_NEAR(C.Y, L.Y(-K) + Pitch / 2, 1e-9);
      EXPECT_EQ(L.CellOf(C), Cell);
      EXPECT_EQ(L.CellOfLamp(L.Corner(Cell)), Cell);
      // An edge belongs to the cell it starts, the point just before it to
      // the cell before.
      EXPECT_EQ(L.ColumnOf(L.X(K)), K);
      EXPECT_EQ(L.ColumnOf(std::nextafter(L.X(K), -HUGE_VAL)), K - 1);
      EXPECT_EQ(L.RowOf(L.Y(K)), K);
    }
  }
  // Far along a row an edge is still k · pitch to the nanometre: no error
  // gathered as it would by adding pitches.
  EXPECT_NEAR(TLattice::Of(Lamps(2, 1.4, 1.4)).X(1000), 3400, 1e-9);
  EXPECT_NEAR(TLattice::Of(Lamps(1.45, 0.04, 0.04)).Y(100000), 149000, 1e-9);
  EXPECT_NEAR(TLattice::Of(Lamps(1.45, 0.04, 0.04)).X(-3), -4.47, 1e-9);
  // A whole-millimetre pitch has whole edges.
  const TLattice L = TLattice::Of(Lamps(5, 5, 13));
  EXPECT_EQ(L.X(123457), 1234570.0);
  EXPECT_EQ(L.Y(-3), -54.0);
}

TEST(Lattice, IndicesStayInRange) {
  const TLattice L{10, 10, 5, 5, 5};
  EXPECT_EQ(L.ColumnOf(15), 1);
  EXPECT_EQ(L.ColumnOf(-0.5), -1);
  EXPECT_EQ(L.ColumnOf(std::nan("")), -kMaxLatticeIndex);
  EXPECT_EQ(L.RowOf(1e300), kMaxLatticeIndex);
  EXPECT_EQ(L.RowOf(-HUGE_VAL), -kMaxLatticeIndex);
}

TEST(Lattice, SnapPutsACornerHalfAGapInsideTheCellHoldingIt) {
  const TLattice L = TLattice::Of(Lamps(26, 12, 12));
  // Pitch 38: 100 and 76 lie in cell 2, 114 starts cell 3; a snapped
  // corner stays.
  const std::pair<double, double> Cases[] = {{100, 82}, {76, 82},  {114, 120},
                                             {82, 82},  {-1, -32}, {113.99, 82}};
  for (const auto& [From, To] : Cases) {
    EXPECT_DOUBLE_EQ(L.SnapLeft(From), To) << From;
    EXPECT_DOUBLE_EQ(L.SnapTop(From), To) << From;
  }
  const TLattice Fine = TLattice::Of(Lamps(2, 1.4, 1.4));
  EXPECT_NEAR(Fine.SnapLeft(1000), 294 * 3.4 + 0.7, 1e-9);
  EXPECT_DOUBLE_EQ(Fine.SnapLeft(Fine.SnapLeft(1000)), Fine.SnapLeft(1000));
}

}  // namespace
}  // namespace lumidot
