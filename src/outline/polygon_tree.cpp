// The containment tree of one glyph's outlines and the strokes made from it.
#include "outline/polygon_tree.h"

#include <algorithm>
#include <cmath>

#include "document/stroke.h"

namespace lumidot {

namespace {

// Sets the level of every node below Top (Top excluded) to its parent's
// level + 1, without recursion.
void RelevelSubtree(TPolygonNode* Top) {
  std::vector<TPolygonNode*> Pending{Top};
  while (!Pending.empty()) {
    TPolygonNode* N = Pending.back();
    Pending.pop_back();
    for (TPolygonNode* C = N->FFirstChild; C != nullptr; C = C->FNext) {
      C->FLevel = N->FLevel + 1;
      Pending.push_back(C);
    }
  }
}

// Whether two closed boxes share a point; a box with a coordinate that is
// not a number meets every box, so it is never passed over.
bool Meet(const TBoundBox& A, const TBoundBox& B) {
  return !(A.MaxX < B.MinX || B.MaxX < A.MinX || A.MaxY < B.MinY || B.MaxY < A.MinY);
}

bool IsFinite(const TBoundBox& B) {
  return std::isfinite(B.MinX) && std::isfinite(B.MinY) && std::isfinite(B.MaxX) &&
         std::isfinite(B.MaxY);
}

// Below this many children a node's chain is walked; from it on, a grid.
constexpr std::size_t kGridFrom = 48;

// A member's box covering more cells than this is kept in the loose list.
constexpr std::size_t kMaxCellsPerChild = 16;

}  // namespace

// A uniform grid over the boxes of some of one node's children.
struct TBoxGrid {
  std::vector<TPolygonNode*> FMembers;
  double FMinX = 0, FMinY = 0, FMaxX = 0, FMaxY = 0;
  double FCell = 1;
  std::size_t FColumns = 1, FRows = 1;
  std::vector<std::vector<TPolygonNode*>> FCells;
  std::vector<TPolygonNode*> FLoose;  // boxes that are not numbers, or cover many cells

  explicit TBoxGrid(std::vector<TPolygonNode*> Members) : FMembers(std::move(Members)) {
    bool Any = false;
    double Area = 0;
    for (const TPolygonNode* C : FMembers) {
      const TBoundBox& B = C->FBox;
      if (!IsFinite(B))
        continue;
      FMinX = Any ? std::min(FMinX, B.MinX) : B.MinX;
      FMinY = Any ? std::min(FMinY, B.MinY) : B.MinY;
      FMaxX = Any ? std::max(FMaxX, B.MaxX) : B.MaxX;
      FMaxY = Any ? std::max(FMaxY, B.MaxY) : B.MaxY;
      Area += (B.MaxX - B.MinX) * (B.MaxY - B.MinY);
      Any = true;
    }
    const auto Count = static_cast<double>(std::max<std::size_t>(FMembers.size(), 1));
    const double Width = std::max(FMaxX - FMinX, 1e-9);
    const double Height = std::max(FMaxY - FMinY, 1e-9);
    // Cells about the size of a typical member, at most about one a member.
    FCell = std::max({std::sqrt(Area / Count), std::sqrt(Width * Height / Count),
                      std::max(Width, Height) / Count, 1e-9});
    FColumns = static_cast<std::size_t>(Width / FCell) + 1;
    FRows = static_cast<std::size_t>(Height / FCell) + 1;
    FCells.assign(FColumns * FRows, {});
    for (TPolygonNode* C : FMembers) {
      std::size_t C0, C1, R0, R1;
      if (!Cells(C->FBox, C0, C1, R0, R1) || (C1 - C0 + 1) * (R1 - R0 + 1) > kMaxCellsPerChild) {
        FLoose.push_back(C);
        continue;
      }
      for (std::size_t R = R0; R <= R1; ++R) {
        for (std::size_t K = C0; K <= C1; ++K)
          FCells[R * FColumns + K].push_back(C);
      }
    }
  }

  // The range of cells a box meets, clamped to the grid; false when it
  // meets none or is not a number.
  bool Cells(const TBoundBox& B, std::size_t& C0, std::size_t& C1, std::size_t& R0,
             std::size_t& R1) const {
    if (!IsFinite(B) || !Meet(B, {FMinX, FMinY, FMaxY, FMaxX}))
      return false;
    const auto Index = [this](double V, double Min, std::size_t Count) {
      const double I = std::floor((V - Min) / FCell);
      return static_cast<std::size_t>(std::clamp(I, 0.0, static_cast<double>(Count - 1)));
    };
    C0 = Index(B.MinX, FMinX, FColumns);
    C1 = Index(B.MaxX, FMinX, FColumns);
    R0 = Index(B.MinY, FMinY, FRows);
    R1 = Index(B.MaxY, FMinY, FRows);
    return true;
  }

  // Calls Take with every member whose cells meet Box (some more than once).
  template <typename TTake>
  void Search(const TBoundBox& Box, TTake&& Take) const {
    for (TPolygonNode* C : FLoose)
      Take(C);
    if (!IsFinite(Box)) {
      for (TPolygonNode* C : FMembers)
        Take(C);
      return;
    }
    std::size_t C0, C1, R0, R1;
    if (!Cells(Box, C0, C1, R0, R1))
      return;
    for (std::size_t R = R0; R <= R1; ++R) {
      for (std::size_t K = C0; K <= C1; ++K) {
        for (TPolygonNode* C : FCells[R * FColumns + K])
          Take(C);
      }
    }
  }
};

// The children of one node, in grids of growing size: the newest few in a
// plain list, and whenever that fills, a grid over them that swallows the
// grids no larger than itself. Every child takes part in about log n grid
// builds and a search asks about log n grids, however the children arrive.
// Children that left the node stay listed until their grid is rebuilt,
// and are passed over.
struct TChildGrid {
  std::vector<TBoxGrid> FGrids;  // largest first
  std::vector<TPolygonNode*> FRecent;

  void Add(const TPolygonNode* N, TPolygonNode* C) {
    FRecent.push_back(C);
    if (FRecent.size() < kGridFrom)
      return;
    std::vector<TPolygonNode*> Members;
    Members.swap(FRecent);
    while (!FGrids.empty() && FGrids.back().FMembers.size() <= 2 * Members.size()) {
      for (TPolygonNode* M : FGrids.back().FMembers)
        Members.push_back(M);
      FGrids.pop_back();
    }
    std::erase_if(Members, [N](const TPolygonNode* M) { return M->FParent != N; });
    FGrids.emplace_back(std::move(Members));
  }
};

TPolygonTree::TPolygonTree() {
  FNodes.push_back(std::make_unique<TPolygonNode>());
  FRoot = FNodes.back().get();
}

TPolygonTree::~TPolygonTree() = default;

TPolygonNode* TPolygonTree::NewNode(const TPolygon& P) {
  FNodes.push_back(std::make_unique<TPolygonNode>());
  TPolygonNode* N = FNodes.back().get();
  N->FPolygon.Assign(P);
  N->FBox = N->FPolygon.GetBounds();
  N->FOrder = ++FLastOrder;
  return N;
}

void TPolygonTree::Joined(const TPolygonNode* N, TPolygonNode* C) {
  const auto Found = FGrids.find(N);
  if (Found != FGrids.end())
    Found->second->Add(N, C);
}

void TPolygonTree::ChildrenMeeting(const TPolygonNode* N, const TBoundBox& Box,
                                   std::vector<TPolygonNode*>& Out) {
  Out.clear();
  if (N->FChildCount < kGridFrom) {
    for (TPolygonNode* C = N->FFirstChild; C != nullptr; C = C->FNext) {
      if (Meet(C->FBox, Box))
        Out.push_back(C);
    }
    return;
  }
  std::unique_ptr<TChildGrid>& Grid = FGrids[N];
  if (!Grid) {
    Grid = std::make_unique<TChildGrid>();
    for (TPolygonNode* C = N->FFirstChild; C != nullptr; C = C->FNext)
      Grid->Add(N, C);
  }
  const std::uint64_t Search = ++FSearches;
  const auto Take = [&](TPolygonNode* C) {
    if (C->FSeen == Search || C->FParent != N)
      return;
    C->FSeen = Search;
    if (Meet(C->FBox, Box))
      Out.push_back(C);
  };
  for (TPolygonNode* C : Grid->FRecent)
    Take(C);
  for (const TBoxGrid& G : Grid->FGrids)
    G.Search(Box, Take);
  std::sort(Out.begin(), Out.end(),
            [](const TPolygonNode* A, const TPolygonNode* B) { return A->FOrder < B->FOrder; });
}

TPolygonNode* TPolygonTree::Insert(const TPolygon& P) {
  if (FRoot->FFirstChild == nullptr) {
    return AddFirstChild(FRoot, P);
  }
  return InsertBelow(FRoot, P);
}

TPolygonNode* TPolygonTree::AddFirstChild(TPolygonNode* N, const TPolygon& P) {
  TPolygonNode* Child = NewNode(P);
  Child->FLevel = N->FLevel + 1;
  Child->FParent = N;
  N->FFirstChild = Child;
  N->FLastChild = Child;
  N->FChildCount = 1;
  Joined(N, Child);
  return Child;
}

TPolygonNode* TPolygonTree::AppendChild(TPolygonNode* N, const TPolygon& P) {
  TPolygonNode* Last = N->FLastChild;
  TPolygonNode* Child = NewNode(P);
  Child->FLevel = Last->FLevel;
  Child->FParent = Last->FParent;
  Child->FPrev = Last;
  Last->FNext = Child;
  N->FLastChild = Child;
  ++N->FChildCount;
  Joined(N, Child);
  return Child;
}

// Contract: P is tested against every child of N in chain order. Children
// that P contains are collected and then adopted by P's node; a child that
// contains P takes P further down. The found list belongs to each level,
// so the descent into a containing child cannot disturb what was
// collected. Only children whose box meets P's are tested: no other can
// contain P or lie in it. The descent keeps its levels on a stack of its
// own, so any depth of nesting is safe.
TPolygonNode* TPolygonTree::InsertBelow(TPolygonNode* N, const TPolygon& P) {
  struct TLevel {
    TPolygonNode* Node;
    std::vector<TPolygonNode*> Found;  // children P contains
    std::vector<TPolygonNode*> Down;   // children containing P
    std::size_t Next = 0;
    TPolygonNode* Result = nullptr;
  };
  const TBoundBox Box = P.GetBounds();
  std::vector<TLevel> Levels;
  std::vector<TPolygonNode*> Near;
  TPolygonNode* Returned = nullptr;
  const auto Enter = [&](TPolygonNode* Node) {
    if (Node->FFirstChild == nullptr) {
      Returned = AddFirstChild(Node, P);
      return;
    }
    TLevel Level{Node, {}, {}, 0, nullptr};
    ChildrenMeeting(Node, Box, Near);
    for (TPolygonNode* C : Near) {
      if (P.ContainsPolygon(C->FPolygon)) {
        Level.Found.push_back(C);
      } else if (C->FPolygon.ContainsPolygon(P)) {
        Level.Down.push_back(C);
      }
    }
    Levels.push_back(std::move(Level));
  };
  Enter(N);
  while (!Levels.empty()) {
    TLevel& Level = Levels.back();
    if (Returned != nullptr) {
      Level.Result = Returned;
      Returned = nullptr;
    }
    if (Level.Next < Level.Down.size()) {
      Enter(Level.Down[Level.Next++]);
      continue;
    }
    TPolygonNode* Result = Level.Result;
    for (TPolygonNode* F : Level.Found) {
      Result = AdoptChild(Result, F, P);
    }
    if (Result == nullptr) {
      Result = AppendChild(Level.Node, P);
    }
    Levels.pop_back();
    Returned = Result;
  }
  return Returned;
}

TPolygonNode* TPolygonTree::AdoptChild(TPolygonNode* R, TPolygonNode* F, const TPolygon& P) {
  TPolygonNode* Parent = F->FParent;
  if (R == nullptr) {
    // The new outline's node takes F's place in its sibling chain.
    R = NewNode(P);
    R->FOrder = F->FOrder;
    R->FLevel = F->FLevel;
    R->FParent = Parent;
    R->FPrev = F->FPrev;
    R->FNext = F->FNext;
    if (R->FPrev != nullptr) {
      R->FPrev->FNext = R;
    }
    if (R->FNext != nullptr) {
      R->FNext->FPrev = R;
    }
    if (Parent->FFirstChild == F) {
      Parent->FFirstChild = R;
    }
    if (Parent->FLastChild == F) {
      Parent->FLastChild = R;
    }
    Joined(Parent, R);
  } else {
    if (F->FPrev != nullptr) {
      F->FPrev->FNext = F->FNext;
    }
    if (F->FNext != nullptr) {
      F->FNext->FPrev = F->FPrev;
    }
    if (Parent->FFirstChild == F) {
      Parent->FFirstChild = F->FNext;
    }
    if (Parent->FLastChild == F) {
      Parent->FLastChild = F->FPrev;
    }
    --Parent->FChildCount;
  }
  F->FParent = R;
  F->FPrev = nullptr;
  F->FNext = nullptr;
  // Last in R's chain.
  F->FOrder = ++FLastOrder;
  if (R->FFirstChild == nullptr) {
    R->FFirstChild = F;
  } else {
    R->FLastChild->FNext = F;
    F->FPrev = R->FLastChild;
  }
  R->FLastChild = F;
  ++R->FChildCount;
  Joined(R, F);
  // The adopted subtree sits one level deeper than before; levels are
  // taken from the new parent so they stay parent + 1 even when R lies
  // deeper than F's old siblings.
  F->FLevel = R->FLevel + 1;
  RelevelSubtree(F);
  return R;
}

void TPolygonTree::MakeStrokes(TStrokes& List) const {
  List.Clear();
  // Chains still to visit, each given by its first node; the next chain
  // to visit is on top, so the order is that of a depth-first walk over
  // the chains (a chain's own strokes, then the chains below its nodes in
  // order). Kept on the heap: a deep nesting cannot overflow the stack.
  std::vector<const TPolygonNode*> Pending;
  if (FRoot->FFirstChild != nullptr) {
    Pending.push_back(FRoot->FFirstChild);
  }
  while (!Pending.empty()) {
    const TPolygonNode* N = Pending.back();
    Pending.pop_back();
    if (N->FLevel % 2 == 1) {
      for (const TPolygonNode* M = N; M != nullptr; M = M->FNext) {
        auto Stroke = std::make_unique<TStroke>();
        Stroke->SetMain(M->FPolygon);
        for (const TPolygonNode* C = M->FFirstChild; C != nullptr; C = C->FNext) {
          Stroke->AddSub(C->FPolygon);
        }
        List.Add(std::move(Stroke));
      }
    }
    std::vector<const TPolygonNode*> Below;
    for (const TPolygonNode* S = N; S != nullptr; S = S->FNext) {
      if (S->FFirstChild != nullptr) {
        Below.push_back(S->FFirstChild);
      }
    }
    Pending.insert(Pending.end(), Below.rbegin(), Below.rend());
  }
}

}  // namespace lumidot
