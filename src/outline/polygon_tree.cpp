// The containment tree of one glyph's outlines and the strokes made from it.
#include "outline/polygon_tree.h"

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

}  // namespace

TPolygonTree::TPolygonTree() {
  FNodes.push_back(std::make_unique<TPolygonNode>());
  FRoot = FNodes.back().get();
}

TPolygonNode* TPolygonTree::NewNode(const TPolygon& P) {
  FNodes.push_back(std::make_unique<TPolygonNode>());
  TPolygonNode* N = FNodes.back().get();
  N->FPolygon.Assign(P);
  return N;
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
  return Child;
}

TPolygonNode* TPolygonTree::AppendChild(TPolygonNode* N, const TPolygon& P) {
  TPolygonNode* Last = N->FFirstChild;
  while (Last->FNext != nullptr) {
    Last = Last->FNext;
  }
  TPolygonNode* Child = NewNode(P);
  Child->FLevel = Last->FLevel;
  Child->FParent = Last->FParent;
  Child->FPrev = Last;
  Last->FNext = Child;
  return Child;
}

// Contract: P is tested against every child of N in chain order. Children
// that P contains are collected and then adopted by P's node; a child that
// contains P takes P further down. The found list belongs to this call, so
// the descent into a containing child cannot disturb what was collected.
TPolygonNode* TPolygonTree::InsertBelow(TPolygonNode* N, const TPolygon& P) {
  if (N->FFirstChild == nullptr) {
    return AddFirstChild(N, P);
  }
  TPolygonNode* Result = nullptr;
  std::vector<TPolygonNode*> Found;
  for (TPolygonNode* C = N->FFirstChild; C != nullptr; C = C->FNext) {
    if (P.ContainsPolygon(C->FPolygon)) {
      Found.push_back(C);
    } else if (C->FPolygon.ContainsPolygon(P)) {
      Result = InsertBelow(C, P);
    }
  }
  for (TPolygonNode* F : Found) {
    Result = AdoptChild(Result, F, P);
  }
  if (Result == nullptr) {
    Result = AppendChild(N, P);
  }
  return Result;
}

TPolygonNode* TPolygonTree::AdoptChild(TPolygonNode* R, TPolygonNode* F, const TPolygon& P) {
  TPolygonNode* Parent = F->FParent;
  if (R == nullptr) {
    // The new outline's node takes F's place in its sibling chain.
    R = NewNode(P);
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
  }
  F->FParent = R;
  F->FPrev = nullptr;
  F->FNext = nullptr;
  if (R->FFirstChild == nullptr) {
    R->FFirstChild = F;
  } else {
    TPolygonNode* Last = R->FFirstChild;
    while (Last->FNext != nullptr) {
      Last = Last->FNext;
    }
    Last->FNext = F;
    F->FPrev = Last;
  }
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
