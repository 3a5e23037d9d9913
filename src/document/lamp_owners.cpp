// Which stroke a lamp belongs to: the strokes filed by their bounds, then
// the pen's rule among the ones whose bounds hold the centre.
#include "document/lamp_owners.h"

#include <algorithm>
#include <cmath>

namespace lumidot {

namespace {

// The bounds are widened by this much: TPolygon::IsPointInside meets an edge
// within 0.001 mm of the point, so no centre it holds falls outside.
constexpr double kBoundsMargin = 1.0;
// A stroke over more buckets than this is asked for every lamp instead.
constexpr double kMaxBucketsPerStroke = 16;

std::int64_t BucketIndex(double Value, double Size) {
  // Coordinates stay within kMaxCoordinate; the clamp only keeps the cast
  // defined for anything else.
  return static_cast<std::int64_t>(std::clamp(std::floor(Value / Size), -2.0e9, 2.0e9));
}

// Indices within ±2e9 map to distinct keys.
std::uint64_t Key(std::int64_t X, std::int64_t Y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(X)) << 32) |
         static_cast<std::uint32_t>(Y);
}

}  // namespace

TLampOwners::TLampOwners(const TDocument& Words) {
  for (int C = 0; C < Words.Count(); ++C) {
    const TStrokes& Strokes = Words.Items(C)->FStrokes;
    for (int S = 0; S < Strokes.Count(); ++S) {
      TStroke* Stroke = Strokes.Items(S);
      if (Stroke->FMainOutline.FPoints.empty())
        continue;  // holds no point
      TBoundBox Box = Stroke->FMainOutline.GetBounds();
      Box.MinX -= kBoundsMargin;
      Box.MinY -= kBoundsMargin;
      Box.MaxX += kBoundsMargin;
      Box.MaxY += kBoundsMargin;
      FEntries.push_back({C, S, Stroke, Box});
    }
  }
  if (FEntries.empty())
    return;
  // Buckets as large as a middling stroke: most strokes fall in four.
  std::vector<double> Sizes;
  Sizes.reserve(FEntries.size());
  for (const TEntry& E : FEntries)
    Sizes.push_back(std::max(E.Box.MaxX - E.Box.MinX, E.Box.MaxY - E.Box.MinY));
  std::nth_element(Sizes.begin(), Sizes.begin() + static_cast<std::ptrdiff_t>(Sizes.size() / 2),
                   Sizes.end());
  FBucketSize = std::max(1.0, Sizes[Sizes.size() / 2]);
  for (int I = 0; I < static_cast<int>(FEntries.size()); ++I) {
    const TBoundBox& Box = FEntries[static_cast<std::size_t>(I)].Box;
    const std::int64_t X0 = BucketIndex(Box.MinX, FBucketSize);
    const std::int64_t X1 = BucketIndex(Box.MaxX, FBucketSize);
    const std::int64_t Y0 = BucketIndex(Box.MinY, FBucketSize);
    const std::int64_t Y1 = BucketIndex(Box.MaxY, FBucketSize);
    if (static_cast<double>(X1 - X0 + 1) * static_cast<double>(Y1 - Y0 + 1) >
        kMaxBucketsPerStroke) {
      FLarge.push_back(I);
      continue;
    }
    for (std::int64_t X = X0; X <= X1; ++X)
      for (std::int64_t Y = Y0; Y <= Y1; ++Y)
        FBuckets[Key(X, Y)].push_back(I);
  }
}

std::uint64_t TLampOwners::BucketKey(double X, double Y) const {
  return Key(BucketIndex(X, FBucketSize), BucketIndex(Y, FBucketSize));
}

TLampOwner TLampOwners::Find(const TFloatPoint& Centre) const {
  TLampOwner Owner;
  const double X = Centre.X;
  const double Y = Centre.Y;
  if (!std::isfinite(X) || !std::isfinite(Y))
    return Owner;
  int Best = -1;
  const auto Ask = [&](int I) {
    const TEntry& E = FEntries[static_cast<std::size_t>(I)];
    if (X < E.Box.MinX || X > E.Box.MaxX || Y < E.Box.MinY || Y > E.Box.MaxY)
      return;
    // The first character holding the centre, and in it the last stroke.
    if (Best >= 0) {
      const TEntry& B = FEntries[static_cast<std::size_t>(Best)];
      if (E.Character > B.Character || (E.Character == B.Character && E.Index < B.Index))
        return;
    }
    if (E.Stroke->FMainOutline.IsPointInside(X, Y))
      Best = I;
  };
  for (const int I : FLarge)
    Ask(I);
  if (const auto Found = FBuckets.find(BucketKey(X, Y)); Found != FBuckets.end())
    for (const int I : Found->second)
      Ask(I);
  if (Best >= 0) {
    Owner.Character = FEntries[static_cast<std::size_t>(Best)].Character;
    Owner.Stroke = FEntries[static_cast<std::size_t>(Best)].Stroke;
  }
  return Owner;
}

}  // namespace lumidot
