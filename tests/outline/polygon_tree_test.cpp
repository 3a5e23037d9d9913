// Nesting a glyph's loose outlines into strokes, whatever order they arrive in.
#include "outline/polygon_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "document/stroke.h"

namespace lumidot {
namespace {

// A closed axis-aligned rectangle (first vertex repeated at the end).
std::unique_ptr<TPolygon> Rect(double Left, double Top, double Right, double Bottom) {
  auto P = std::make_unique<TPolygon>();
  P->AddXY(Left, Top);
  P->AddXY(Right, Top);
  P->AddXY(Right, Bottom);
  P->AddXY(Left, Bottom);
  P->AddXY(Left, Top);
  return P;
}

// A square about (2000, 2000): glyph outlines lie at positive coordinates,
// which the loose box pre-check of containment relies on.
constexpr double kCentre = 2000;
std::unique_ptr<TPolygon> Square(double Half) {
  return Rect(kCentre - Half, kCentre - Half, kCentre + Half, kCentre + Half);
}

// Outlines are told apart by their first vertex.
TFloatPoint Key(const TPolygon& P) {
  return P.FPoints.empty() ? TFloatPoint{} : P.FPoints[0];
}

// Each stroke as "main: hole hole ..." with outlines named by Names' keys.
std::vector<std::string> Describe(const TStrokes& Strokes,
                                  const std::vector<std::pair<std::string, TFloatPoint>>& Names) {
  auto NameOf = [&](const TPolygon& P) {
    for (const auto& [Name, K] : Names) {
      if (Key(P) == K) {
        return Name;
      }
    }
    return std::string("?");
  };
  std::vector<std::string> Out;
  for (const auto& S : Strokes) {
    std::string Text = NameOf(S->FMainOutline) + ":";
    EXPECT_TRUE(S->FMainOutline.FIsOuter);
    for (const auto& Hole : S->FHoles) {
      Text += ' ';
      Text += NameOf(*Hole);
      EXPECT_FALSE(Hole->FIsOuter);
    }
    Out.push_back(Text);
  }
  return Out;
}

struct TTreeCase {
  const char* Name;
  std::vector<std::string> Arrival;   // names of the outlines, in arrival order
  std::vector<std::string> Expected;  // the strokes made
};

class PolygonTreeCases : public ::testing::TestWithParam<TTreeCase> {};

TEST_P(PolygonTreeCases, MakesTheExpectedStrokes) {
  // Named outlines: a ring (outer O, hole H) and a separate piece S.
  std::vector<std::pair<std::string, std::unique_ptr<TPolygon>>> Shapes;
  Shapes.emplace_back("O", Rect(0, 0, 100, 100));
  Shapes.emplace_back("H", Rect(20, 20, 80, 80));
  Shapes.emplace_back("S", Rect(200, 0, 260, 100));
  std::vector<std::pair<std::string, TFloatPoint>> Names;
  for (const auto& [Name, P] : Shapes) {
    Names.emplace_back(Name, Key(*P));
  }

  TPolygonTree Tree;
  for (const std::string& Name : GetParam().Arrival) {
    auto It = std::find_if(Shapes.begin(), Shapes.end(),
                           [&](const auto& Shape) { return Shape.first == Name; });
    ASSERT_NE(It, Shapes.end());
    Tree.Insert(*It->second);
  }
  TStrokes Strokes;
  Strokes.Add(std::make_unique<TStroke>());  // emptied by MakeStrokes
  Tree.MakeStrokes(Strokes);
  EXPECT_EQ(Describe(Strokes, Names), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, PolygonTreeCases,
    ::testing::Values(TTreeCase{"Empty", {}, {}}, TTreeCase{"SingleContour", {"O"}, {"O:"}},
                      TTreeCase{"OuterThenHole", {"O", "H"}, {"O: H"}},
                      TTreeCase{"HoleThenOuter", {"H", "O"}, {"O: H"}},
                      TTreeCase{"TwoPiecesInArrivalOrder", {"S", "O"}, {"S:", "O:"}},
                      TTreeCase{"PieceBetweenOuterAndHole", {"O", "S", "H"}, {"O: H", "S:"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PolygonTree, RingInARingGivesTwoStrokesForEveryArrivalOrder) {
  const std::array<double, 4> Halves = {100, 80, 60, 40};  // outer, its hole, inner, its hole
  std::vector<std::pair<std::string, TFloatPoint>> Names;
  std::vector<std::unique_ptr<TPolygon>> Outlines;
  for (std::size_t i = 0; i < Halves.size(); ++i) {
    Outlines.push_back(Square(Halves[i]));
    Names.emplace_back(std::string(1, static_cast<char>('A' + i)), Key(*Outlines.back()));
  }
  std::array<int, 4> Order = {0, 1, 2, 3};
  int Orders = 0;
  do {
    SCOPED_TRACE(testing::Message() << "order " << Order[0] << Order[1] << Order[2] << Order[3]);
    TPolygonTree Tree;
    for (int i : Order) {
      Tree.Insert(*Outlines[static_cast<std::size_t>(i)]);
    }
    TStrokes Strokes;
    Tree.MakeStrokes(Strokes);
    EXPECT_EQ(Describe(Strokes, Names), (std::vector<std::string>{"A: B", "C: D"}));
    ++Orders;
  } while (std::next_permutation(Order.begin(), Order.end()));
  EXPECT_EQ(Orders, 24);
}

TEST(PolygonTree, NewOutlineAdoptsFirstAndThirdSiblingInPlaceOfTheFirst) {
  auto A = Rect(0, 0, 20, 20);
  auto B = Rect(100, 0, 120, 20);
  auto C = Rect(200, 0, 220, 20);
  // A U shape around A and C, notched from the top where B sits.
  TPolygon U;
  for (const TFloatPoint& P : std::vector<TFloatPoint>{{-10, -10},
                                                       {90, -10},
                                                       {90, 40},
                                                       {130, 40},
                                                       {130, -10},
                                                       {230, -10},
                                                       {230, 60},
                                                       {-10, 60},
                                                       {-10, -10}}) {
    U.AddXY(P.X, P.Y);
  }
  TPolygonTree Tree;
  Tree.Insert(*A);
  Tree.Insert(*B);
  Tree.Insert(*C);
  const TPolygonNode* NewNode = Tree.Insert(U);

  const TPolygonNode* Root = Tree.Root();
  ASSERT_EQ(Root->FFirstChild, NewNode);
  EXPECT_EQ(NewNode->FLevel, 1);
  EXPECT_EQ(NewNode->FParent, Root);
  EXPECT_EQ(NewNode->FPrev, nullptr);
  const TPolygonNode* Second = NewNode->FNext;
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Key(Second->FPolygon), Key(*B));
  EXPECT_EQ(Second->FPrev, NewNode);
  EXPECT_EQ(Second->FNext, nullptr);

  const TPolygonNode* First = NewNode->FFirstChild;
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(Key(First->FPolygon), Key(*A));
  const TPolygonNode* Third = First->FNext;
  ASSERT_NE(Third, nullptr);
  EXPECT_EQ(Key(Third->FPolygon), Key(*C));
  EXPECT_EQ(Third->FPrev, First);
  EXPECT_EQ(Third->FNext, nullptr);
  for (const TPolygonNode* N : {First, Third}) {
    EXPECT_EQ(N->FParent, NewNode);
    EXPECT_EQ(N->FLevel, 2);
  }

  TStrokes Strokes;
  Tree.MakeStrokes(Strokes);
  EXPECT_EQ(Describe(Strokes, {{"A", Key(*A)}, {"B", Key(*B)}, {"C", Key(*C)}, {"U", Key(U)}}),
            (std::vector<std::string>{"U: A C", "B:"}));
}

// Enough outlines side by side that a node's children are found through
// its grid: a frame drawn last adopts all of them in their order, and holes
// arriving after it find the one outline each lies in, whichever order.
TEST(PolygonTree, ManySiblingsNestAsFewDo) {
  constexpr int kColumns = 30;
  constexpr int kCount = 600;
  const auto Cell = [](int i, double Inset) {
    const double Left = 100 + (i % kColumns) * 10.0;
    const double Top = 100 + (i / kColumns) * 10.0;
    return Rect(Left + Inset, Top + Inset, Left + 8 - Inset, Top + 8 - Inset);
  };
  TPolygonTree Tree;
  for (int i = 0; i < kCount; ++i)
    Tree.Insert(*Cell(i, 0));
  Tree.Insert(*Rect(50, 50, 100 + kColumns * 10.0, 100 + kCount / kColumns * 10.0));
  // Holes in every other cell, from the last cell back.
  for (int i = kCount - 1; i >= 0; i -= 2)
    Tree.Insert(*Cell(i, 2));
  const TPolygonNode* Frame = Tree.Root()->FFirstChild;
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->FNext, nullptr);
  int i = 0;
  for (const TPolygonNode* C = Frame->FFirstChild; C != nullptr; C = C->FNext, ++i) {
    EXPECT_EQ(Key(C->FPolygon), Key(*Cell(i, 0)));
    EXPECT_EQ(C->FLevel, 2);
    if (i % 2 == 1) {
      ASSERT_NE(C->FFirstChild, nullptr);
      EXPECT_EQ(Key(C->FFirstChild->FPolygon), Key(*Cell(i, 2)));
      EXPECT_EQ(C->FFirstChild->FNext, nullptr);
      EXPECT_EQ(C->FFirstChild->FLevel, 3);
    } else {
      EXPECT_EQ(C->FFirstChild, nullptr);
    }
  }
  EXPECT_EQ(i, kCount);
  TStrokes Strokes;
  Tree.MakeStrokes(Strokes);
  // The frame with its 600 holes, then the 300 cells with holes in them.
  ASSERT_EQ(Strokes.Count(), 1 + kCount / 2);
  EXPECT_EQ(Strokes.Items(0)->FHoles.Count(), kCount);
}

TEST(PolygonTree, InsertKeepsItsOwnCopy) {
  auto P = Square(10);
  TPolygonTree Tree;
  const TPolygonNode* N = Tree.Insert(*P);
  P->Clear();
  EXPECT_EQ(N->FPolygon.PointCount(), 5);
}

TEST(PolygonTree, DeepNestingArrivingInsideOutAlternatesOuterAndHole) {
  // Every arrival adopts the whole tree so far, so levels must be carried
  // down through the subtree each time.
  constexpr int kDepth = 400;
  TPolygonTree Tree;
  for (int i = 1; i <= kDepth; ++i) {
    Tree.Insert(*Square(3.0 * i));  // 3 mm apart
  }
  TStrokes Strokes;
  Tree.MakeStrokes(Strokes);
  ASSERT_EQ(Strokes.Count(), kDepth / 2);
  for (int k = 0; k < Strokes.Count(); ++k) {
    const TStroke* S = Strokes.Items(k);
    EXPECT_EQ(Key(S->FMainOutline).X, kCentre - 3.0 * (kDepth - 2 * k));
    ASSERT_EQ(S->FHoles.Count(), 1);
    EXPECT_EQ(Key(*S->FHoles.Items(0)).X, kCentre - 3.0 * (kDepth - 2 * k - 1));
  }
}

}  // namespace
}  // namespace lumidot
