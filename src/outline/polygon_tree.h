// TPolygonTree nests the loose outlines of one glyph by containment: an
// outline lying inside another becomes its child. Outlines at odd depths
// are outer contours, those at even depths holes; MakeStrokes turns every
// outer contour with the holes directly inside it into one stroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "geometry/polygon.h"

namespace lumidot {

class TStrokes;

// One node: its own copy of an outline and its links. The children of a
// node form a doubly linked chain starting at FFirstChild.
class TPolygonNode {
 public:
  TPolygonNode() = default;
  TPolygonNode(const TPolygonNode&) = delete;
  TPolygonNode& operator=(const TPolygonNode&) = delete;

  TPolygon FPolygon;  // empty for the root
  int FLevel = 0;     // 0 for the root, else the parent's level + 1
  TPolygonNode* FParent = nullptr;
  TPolygonNode* FPrev = nullptr;
  TPolygonNode* FNext = nullptr;
  TPolygonNode* FFirstChild = nullptr;
  TPolygonNode* FLastChild = nullptr;
  // The box of FPolygon, and the node's place in its chain: keys grow
  // along every chain.
  TBoundBox FBox;
  std::uint64_t FOrder = 0;
  std::size_t FChildCount = 0;
  mutable std::uint64_t FSeen = 0;  // the last search that listed the node
};

// Only children whose box meets a new outline's box can contain it or lie
// in it (either needs a vertex inside the other), so a node with many
// children finds them through a grid over their boxes, and an insertion
// compares the new outline with its near neighbours only.
struct TChildGrid;

class TPolygonTree {
 public:
  TPolygonTree();
  ~TPolygonTree();
  TPolygonTree(const TPolygonTree&) = delete;
  TPolygonTree& operator=(const TPolygonTree&) = delete;

  // Inserts a copy of P's vertices and returns the node holding it. The
  // caller may reuse P right away. No outline is ever rejected: one that
  // neither contains nor lies in another becomes a sibling.
  TPolygonNode* Insert(const TPolygon& P);
  // Empties List, then appends one stroke per outer contour: the top-level
  // contours in chain order first, then depth first those nested in holes.
  void MakeStrokes(TStrokes& List) const;

  const TPolygonNode* Root() const { return FRoot; }

 private:
  TPolygonNode* NewNode(const TPolygon& P);
  TPolygonNode* InsertBelow(TPolygonNode* N, const TPolygon& P);
  TPolygonNode* AddFirstChild(TPolygonNode* N, const TPolygon& P);
  TPolygonNode* AppendChild(TPolygonNode* N, const TPolygon& P);
  TPolygonNode* AdoptChild(TPolygonNode* R, TPolygonNode* F, const TPolygon& P);
  // The children of N whose box meets Box, in chain order.
  void ChildrenMeeting(const TPolygonNode* N, const TBoundBox& Box,
                       std::vector<TPolygonNode*>& Out);
  // Keeps N's grid, if it has one, aware of its new child C.
  void Joined(const TPolygonNode* N, TPolygonNode* C);

  // Every node, the root first. The links are plain pointers into this
  // pool, so freeing the tree never recurses however deep the nesting.
  std::vector<std::unique_ptr<TPolygonNode>> FNodes;
  TPolygonNode* FRoot = nullptr;
  std::uint64_t FLastOrder = 0;
  std::uint64_t FSearches = 0;
  std::unordered_map<const TPolygonNode*, std::unique_ptr<TChildGrid>> FGrids;
};

}  // namespace lumidot
