// The row-by-row centre test against the plain one: same answer for every
// point, on shapes made to hit its traps (vertices level with a row,
// horizontal edges on a row, points on edges and on crossing points, holes
// that overlap or touch, open and degenerate outlines) and on random ones.
#include "layout/row_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "document/stroke.h"
#include "test_support.h"

namespace lumidot {
namespace {

using TPoints = std::vector<TFloatPoint>;

void SetPoints(TPolygon& P, const TPoints& Points) {
  P.FPoints = Points;
}

std::unique_ptr<TStroke> Stroke(const TPoints& Main, const std::vector<TPoints>& Holes = {}) {
  auto S = std::make_unique<TStroke>();
  SetPoints(S->FMainOutline, Main);
  for (const TPoints& H : Holes) {
    TPolygon P;
    SetPoints(P, H);
    S->AddSub(P);
  }
  return S;
}

// x values worth asking about on the rows: every vertex x, every place an
// edge meets a row (worked out independently of the test, with and without
// the level vertex taken one lower), the neighbouring doubles of each, and
// points between and beyond them.
std::vector<double> ProbeXs(const TStroke& S, const std::vector<double>& Rows) {
  std::vector<double> Xs;
  auto Add = [&Xs](double X) {
    if (!std::isfinite(X))
      return;
    Xs.push_back(X);
    Xs.push_back(std::nextafter(X, -HUGE_VAL));
    Xs.push_back(std::nextafter(X, HUGE_VAL));
    Xs.push_back(X - 0.25);
    Xs.push_back(X + 0.25);
  };
  auto FromPolygon = [&](const TPolygon& P) {
    for (std::size_t I = 0; I < P.FPoints.size(); ++I) {
      const TFloatPoint& A = P.FPoints[I];
      Add(A.X);
      if (I + 1 == P.FPoints.size())
        continue;
      const TFloatPoint& B = P.FPoints[I + 1];
      for (const double Y : Rows) {
        if (Y < std::min(A.Y, B.Y) || Y > std::max(A.Y, B.Y))
          continue;
        if (A.Y != B.Y)
          Add(A.X + (Y - A.Y) * (B.X - A.X) / (B.Y - A.Y));
        if (A.Y == Y && B.Y != Y + 1)
          Add(A.X + (B.X - A.X) / (B.Y - Y - 1) * -1);
      }
    }
  };
  FromPolygon(S.FMainOutline);
  for (const auto& H : S.FHoles)
    FromPolygon(*H);
  Add(-1e6);
  Add(1e6);
  std::sort(Xs.begin(), Xs.end());
  Xs.erase(std::unique(Xs.begin(), Xs.end()), Xs.end());
  // Shuffled, so the order of the columns is not the order of x.
  std::mt19937 Random(11);
  std::shuffle(Xs.begin(), Xs.end(), Random);
  return Xs;
}

// Every cell answers as AcceptsLampCentre does. Returns how many cells are
// inside, since shapes without any prove little.
int ExpectSameAnswers(const TStroke& S, const std::vector<double>& Rows,
                      const std::vector<double>& Columns) {
  const std::vector<bool> Accepted = AcceptedCentres(S, Rows, Columns);
  EXPECT_EQ(Accepted.size(), Rows.size() * Columns.size());
  // Skipping cells changes no other cell's answer.
  std::vector<std::uint8_t> Skip(Accepted.size());
  for (std::size_t K = 0; K < Skip.size(); ++K)
    Skip[K] = K % 3 == 1 ? 1 : 0;
  const std::vector<std::uint8_t> Some = AcceptedCentresExcept(S, Rows, Columns, Skip);
  EXPECT_EQ(Some.size(), Accepted.size());
  for (std::size_t K = 0; K < Some.size() && K < Accepted.size(); ++K)
    if (Some[K] != (Skip[K] == 0 && Accepted[K] ? 1 : 0)) {
      ADD_FAILURE() << "cell " << K << " with cells skipped";
      break;
    }
  int Inside = 0;
  for (std::size_t R = 0; R < Rows.size(); ++R) {
    for (std::size_t C = 0; C < Columns.size(); ++C) {
      const bool Plain = S.AcceptsLampCentre({Columns[C], Rows[R]});
      if (Accepted[R * Columns.size() + C] != Plain) {
        ADD_FAILURE() << "x " << Columns[C] << " y " << Rows[R] << ": plain test " << Plain;
        return Inside;
      }
      Inside += Plain ? 1 : 0;
    }
  }
  return Inside;
}

int ExpectSameAnswers(const TStroke& S, const std::vector<double>& Rows) {
  return ExpectSameAnswers(S, Rows, ProbeXs(S, Rows));
}

// Rows at every vertex level, half way between, one above and below, and
// the neighbouring doubles of each vertex level, in a shuffled order with
// repeats.
std::vector<double> RowsFor(const TStroke& S) {
  std::vector<double> Rows;
  auto FromPolygon = [&Rows](const TPolygon& P) {
    for (const TFloatPoint& V : P.FPoints) {
      for (const double D : {-1.0, -0.5, 0.0, 0.5, 1.0})
        Rows.push_back(V.Y + D);
      Rows.push_back(std::nextafter(V.Y, -HUGE_VAL));
      Rows.push_back(std::nextafter(V.Y, HUGE_VAL));
    }
  };
  FromPolygon(S.FMainOutline);
  for (const auto& H : S.FHoles)
    FromPolygon(*H);
  std::mt19937 Random(7);
  std::shuffle(Rows.begin(), Rows.end(), Random);
  return Rows;
}

TEST(RowScan, AnswersAsThePlainTestOnShapesWithTraps) {
  const TPoints Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  struct TCase {
    const char* Name;
    TPoints Main;
    std::vector<TPoints> Holes;
  };
  const std::vector<TCase> Cases = {
      {"square", Square, {}},
      {"square starting mid-side", {{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}}, {}},
      {"square with a hole", Square, {{{3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}}}},
      {"overlapping and touching holes",
       {{0, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 0}},
       {{{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}},
        {{8, 4}, {16, 4}, {16, 10}, {8, 10}, {8, 4}},
        {{16, 4}, {20, 4}, {20, 10}, {16, 10}, {16, 4}},
        {{22, 2}, {28, 18}, {22, 18}, {22, 2}}}},
      {"staircase of horizontal edges",
       {{0, 0}, {4, 0}, {4, 2}, {8, 2}, {8, 4}, {12, 4}, {12, 8}, {0, 8}, {0, 0}},
       {}},
      {"spikes with vertices on rows",
       {{0, 0}, {2, 5}, {4, 0}, {6, 5}, {8, 0}, {10, 5}, {10, 9}, {5, 4}, {0, 9}, {0, 0}},
       {}},
      {"self-crossing bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, {}},
      {"repeated vertices and zero-length edges",
       {{0, 0}, {0, 0}, {6, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 6}, {0, 6}, {0, 0}},
       {}},
      {"outline without its closing copy", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
      {"fractional coordinates",
       {{0.3, 0.7}, {9.9, 1.25}, {7.5, 8.5}, {0.3, 6.1}, {0.3, 0.7}},
       {{{2.5, 2.5}, {4.75, 2.5}, {4.75, 5.5}, {2.5, 2.5}}}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto S = Stroke(C.Main, C.Holes);
    EXPECT_GT(ExpectSameAnswers(*S, RowsFor(*S)), 0);
  }
}

TEST(RowScan, DegenerateOutlinesAndPointsBeyondArithmetic) {
  const auto Empty = Stroke({});
  const auto OneVertex = Stroke({{5, 5}});
  const auto Square = Stroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  const double Inf = HUGE_VAL;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> Rows = {5, 0, 10, Inf, -Inf, NaN, 5};
  const std::vector<double> Columns = {-Inf, -1.0, 5.0, 10.0, Inf, NaN, 5.0};
  EXPECT_EQ(ExpectSameAnswers(*Empty, Rows, Columns), 0);
  EXPECT_EQ(ExpectSameAnswers(*OneVertex, Rows, Columns), 0);
  EXPECT_GT(ExpectSameAnswers(*Square, Rows, Columns), 0);
  EXPECT_TRUE(AcceptedCentres(*Square, {}, Columns).empty());
  EXPECT_TRUE(AcceptedCentres(*Square, Rows, {}).empty());
  // An outline with an undefined vertex: its edges never count.
  const auto Broken = Stroke({{0, 0}, {10, 0}, {10, NaN}, {NaN, 10}, {0, 10}, {0, 0}});
  EXPECT_GT(ExpectSameAnswers(*Broken, {0, 2.5, 5, 7.5, 10}), 0);
}

// Random outlines and holes on a half-unit grid, so vertices fall on rows
// and edges run along them often; rows on the grid and off it.
TEST(RowScan, AnswersAsThePlainTestOnRandomStrokes) {
  std::mt19937 Random(20261215);
  std::uniform_int_distribution<int> Coord(0, 80);
  std::uniform_int_distribution<int> Count(3, 12);
  auto RandomPolygon = [&](double Scale, double Offset) {
    TPoints P;
    const int N = Count(Random);
    for (int I = 0; I < N; ++I)
      P.push_back({Offset + Coord(Random) * Scale, Offset + Coord(Random) * Scale});
    P.push_back(P.front());
    return P;
  };
  int Inside = 0;
  for (int Trial = 0; Trial < 40; ++Trial) {
    SCOPED_TRACE(Trial);
    std::vector<TPoints> Holes;
    const int HoleCount = Trial % 5;
    for (int H = 0; H < HoleCount; ++H)
      Holes.push_back(RandomPolygon(0.25, 5));
    const auto S = Stroke(RandomPolygon(0.5, 0), Holes);
    std::vector<double> Rows;
    for (int Y = -2; Y <= 84; ++Y)
      Rows.push_back(Y * 0.5);
    for (int I = 0; I < 20; ++I)
      Rows.push_back(std::uniform_real_distribution<double>(0, 40)(Random));
    // Columns on the quarter grid and at the vertices and their neighbours.
    std::vector<double> Columns;
    for (int X = -4; X <= 164; ++X)
      Columns.push_back(X * 0.25);
    for (const TFloatPoint& V : S->FMainOutline.FPoints)
      for (const double X : {V.X, std::nextafter(V.X, -HUGE_VAL), std::nextafter(V.X, HUGE_VAL)})
        Columns.push_back(X);
    Inside += ExpectSameAnswers(*S, Rows, Columns);
  }
  EXPECT_GT(Inside, 1000);
}

// A lattice layout's own rows and centres, on a glyph-sized outline with
// many vertices and holes.
TEST(RowScan, AnswersAsThePlainTestOnALatticeOverAManyVertexStroke) {
  TPoints Main;
  const int N = 600;
  for (int I = 0; I <= N; ++I) {
    const double T = 2 * 3.141592653589793 * I / N;
    const double R = 200 + 30 * std::sin(17 * T);
    Main.push_back({500 + std::round(R * std::cos(T) * 4) / 4, 500 + std::round(R * std::sin(T))});
  }
  Main.back() = Main.front();
  std::vector<TPoints> Holes;
  for (int I = 0; I < 40; ++I) {
    const double X = 380 + 6 * I;
    const double Y = 440 + 3 * (I % 7);
    Holes.push_back({{X, Y}, {X + 5, Y}, {X + 5, Y + 9}, {X, Y + 9}, {X, Y}});
  }
  const auto S = Stroke(Main, Holes);
  std::vector<double> Rows;
  for (int Y = 250; Y <= 750; Y += 3)
    Rows.push_back(Y + 0.5 * (Y % 2));
  std::vector<double> Columns;
  for (double X = 250; X <= 750; X += 2.5)
    Columns.push_back(X);
  EXPECT_GT(ExpectSameAnswers(*S, Rows, Columns), 10000);
}

}  // namespace
}  // namespace lumidot
