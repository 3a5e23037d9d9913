// TLampOwners, the one rule saying which stroke a lamp belongs to, shared by
// a circle drawn with the pen and a lamp dragged in the drawing: the
// characters are asked in document order, and the first with a stroke whose
// main outline holds the centre of the lamp (holes are not considered) answers with its last such
// stroke, since a stroke formed later may lie in an earlier one's hole and is the better owner. A
// centre no stroke holds belongs to none.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/character.h"
#include "geometry/point.h"

namespace lumidot {

struct TLampOwner {
  int Character = -1;         // its index in the document; -1 for none
  TStroke* Stroke = nullptr;  // nullptr when no stroke holds the centre
};

// Built over the document's outlines as they stand, it answers many lamps
// (a drag of thousands) without testing every stroke for each: the strokes
// are filed by the bounds of their main outlines in square buckets. Any
// change of the strokes or their outlines calls for a new one.
class TLampOwners {
 public:
  explicit TLampOwners(const TDocument& Words);
  // The owner of a lamp centred at Centre.
  TLampOwner Find(const TFloatPoint& Centre) const;

 private:
  struct TEntry {
    int Character;
    int Index;  // of the stroke in its character
    TStroke* Stroke;
    TBoundBox Box;  // the main outline's, a little wider
  };
  std::uint64_t BucketKey(double X, double Y) const;

  std::vector<TEntry> FEntries;
  double FBucketSize = 1;
  std::unordered_map<std::uint64_t, std::vector<int>> FBuckets;
  std::vector<int> FLarge;  // strokes over too many buckets: asked every time
};

}  // namespace lumidot
