// Cutting loops off a closed outline: the meeting edge pairs come
// from an edge grid, the area and length of the part between two edges
// from prefix sums, so one round costs the edges plus the pairs, plus the
// lobes looked at (bounded by the edges) and the parts cut off.
#include "layout/untangle.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layout/edge_grid.h"

namespace lumidot {

namespace {

// Rounds of cutting: loops that overlap are cut one after the other.
constexpr int kRounds = 4;

double Cross(const TFloatPoint& A, const TFloatPoint& B) {
  return A.X * B.Y - A.Y * B.X;
}

double Distance(const TFloatPoint& A, const TFloatPoint& B) {
  return std::hypot(B.X - A.X, B.Y - A.Y);
}

// Whether B, between A and C, is the tip of a spike without width: the
// outline runs out along a line and straight back.
bool FoldsBack(const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& C) {
  const double ux = B.X - A.X, uy = B.Y - A.Y, vx = C.X - B.X, vy = C.Y - B.Y;
  const double cross = ux * vy - uy * vx;
  const double scale = (ux * ux + uy * uy) + (vx * vx + vy * vy);
  return ux * vx + uy * vy < 0 && std::fabs(cross) <= 1e-12 * scale;
}

// Drops vertices equal to their predecessor (and the tag of the empty edge
// they end) and the tips of spikes without width; the list stays closed.
void MergeRepeats(std::vector<TFloatPoint>& Points, std::vector<int>& Tags) {
  const bool tagged = !Tags.empty();
  std::vector<TFloatPoint> points;
  std::vector<int> tags;
  points.reserve(Points.size());
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    if (!points.empty() && Points[i] == points.back()) {
      if (tagged)
        tags.back() = Tags[i];
      continue;
    }
    // The last kept vertex was such a tip: the edge from the one before it
    // now runs straight to this vertex, along the same line.
    while (points.size() >= 2 && FoldsBack(points[points.size() - 2], points.back(), Points[i])) {
      points.pop_back();
      if (tagged)
        tags.pop_back();
    }
    if (!points.empty() && Points[i] == points.back()) {
      if (tagged)
        tags.back() = Tags[i];
      continue;
    }
    points.push_back(Points[i]);
    if (tagged)
      tags.push_back(Tags[i]);
  }
  // The last edge ends at the first vertex.
  while (points.size() > 1 && points.back() == points.front()) {
    points.pop_back();
    if (tagged)
      tags.pop_back();
  }
  if (points.empty())
    return;
  points.push_back(points.front());
  Points = std::move(points);
  if (tagged)
    Tags = std::move(tags);
}

// One part to cut: vertices First .. Last (cyclic, Last may be below First)
// give way to Meet.
struct TCut {
  std::size_t First = 0;
  std::size_t Length = 0;  // vertices removed
  TFloatPoint Meet;
  // Handed over, not thrown away: to SplitOff, or to SplitLobe for a lobe.
  bool Split = false;
  bool Lobe = false;
};

TCut MakeCut(std::size_t First, std::size_t Length, const TFloatPoint& Meet) {
  TCut cut;
  cut.First = First;
  cut.Length = Length;
  cut.Meet = Meet;
  return cut;
}

// The part a cut removes, as a closed vertex list from and to its meet.
std::vector<TFloatPoint> Part(const std::vector<TFloatPoint>& Points, const TCut& Cut) {
  const std::size_t n = Points.size() - 1;
  std::vector<TFloatPoint> part{Cut.Meet};
  for (std::size_t k = 0; k < Cut.Length; ++k)
    part.push_back(Points[(Cut.First + k) % n]);
  part.push_back(Cut.Meet);
  return part;
}

// One round; false when nothing was cut.
bool CutRound(std::vector<TFloatPoint>& Points, std::vector<int>& Tags, const TLoopRules& Rules) {
  const std::size_t n = Points.size() - 1;  // edges
  if (n < 4)
    return false;
  const TEdgeGrid grid(Points);
  const std::vector<std::pair<int, int>> pairs = grid.MeetingPairs();
  if (pairs.empty())
    return false;
  // Prefix[k]: the shoelace sum of edges 0 .. k - 1 (twice the area);
  // Along[k]: their length.
  std::vector<double> prefix(n + 1, 0), along(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    prefix[k + 1] = prefix[k] + Cross(Points[k], Points[k + 1]);
    along[k + 1] = along[k] + Distance(Points[k], Points[k + 1]);
  }
  const double whole = prefix[n];
  if (whole == 0 || !std::isfinite(whole))
    return false;

  std::vector<TCut> cuts;
  struct TLobe {
    TCut Cut;
    double Area = 0;
  };
  std::vector<TLobe> lobes;
  for (const auto& [a, b] : pairs) {
    const std::size_t i = static_cast<std::size_t>(a);
    const std::size_t j = static_cast<std::size_t>(b);
    if (Rules.Keep && !Tags.empty() && Rules.Keep(Tags[i], Tags[j]))
      continue;
    TFloatPoint meet;
    if (!SegmentsMeet(Points[i], Points[i + 1], Points[j], Points[j + 1], &meet))
      continue;
    // Between: meet, vertices i + 1 .. j, back to meet; the rest: meet,
    // vertices j + 1 .. i (round the end of the list), back to meet.
    const double between =
        Cross(meet, Points[i + 1]) + (prefix[j] - prefix[i + 1]) + Cross(Points[j], meet);
    const double rest = whole - between;
    const auto reversed = [whole](double Part) { return Part * whole <= 0; };
    const auto kept = [whole](double Part) { return Part * whole > 0; };
    // The part that runs against the whole, if any, and its length.
    std::optional<TCut> loop;
    double loopArea = 0;
    double length = 0;
    if (reversed(between) && kept(rest)) {
      loop = MakeCut(i + 1, j - i, meet);
      loopArea = std::fabs(between) / 2;
      length =
          Distance(meet, Points[i + 1]) + (along[j] - along[i + 1]) + Distance(Points[j], meet);
    } else if (reversed(rest) && kept(between)) {
      loop = MakeCut((j + 1) % n, n - (j - i), meet);
      loopArea = std::fabs(rest) / 2;
      length = Distance(meet, Points[j + 1]) + (along[n] - along[j + 1]) + along[i] +
               Distance(Points[i], meet);
    }
    if (loop) {
      if (loopArea <= Rules.ThinLoop * length) {
        cuts.push_back(*loop);
      } else if (Rules.SplitOff) {
        loop->Split = true;
        cuts.push_back(*loop);
      }
    } else if (kept(between) && kept(rest) && Rules.LobeFate) {
      // A lobe: the smaller part, if nothing needs it.
      const bool inner = std::fabs(between) <= std::fabs(rest);
      TLobe lobe;
      lobe.Cut = inner ? MakeCut(i + 1, j - i, meet) : MakeCut((j + 1) % n, n - (j - i), meet);
      lobe.Area = std::min(std::fabs(between), std::fabs(rest)) / 2;
      lobes.push_back(lobe);
    }
  }
  // The lobes smallest first, as far as the work allows; each is looked at
  // as a vertex list of its own.
  std::stable_sort(lobes.begin(), lobes.end(),
                   [](const TLobe& A, const TLobe& B) { return A.Cut.Length < B.Cut.Length; });
  std::size_t work = kLobeWork * n + kLobeSlack;
  for (TLobe& lobe : lobes) {
    if (lobe.Cut.Length + 2 > work)
      break;
    work -= lobe.Cut.Length + 2;
    const TLobeFate fate = Rules.LobeFate(Part(Points, lobe.Cut), lobe.Area, grid);
    if (fate == TLobeFate::Goes) {
      cuts.push_back(lobe.Cut);
    } else if (fate == TLobeFate::SplitsOff && Rules.SplitLobe) {
      lobe.Cut.Split = true;
      lobe.Cut.Lobe = true;
      cuts.push_back(lobe.Cut);
    }
  }
  if (cuts.empty())
    return false;

  // Cuts that do not overlap and leave a vertex between them; the longest
  // first, so a loop inside a cut loop goes with it.
  std::sort(cuts.begin(), cuts.end(), [](const TCut& A, const TCut& B) {
    return A.Length != B.Length ? A.Length > B.Length : A.First < B.First;
  });
  std::vector<int> owner(n, -1);  // the cut removing a vertex, or one beside it
  std::vector<const TCut*> chosen(n, nullptr);
  bool any = false;
  for (std::size_t c = 0; c < cuts.size(); ++c) {
    const TCut& cut = cuts[c];
    if (cut.Length + 2 > n)
      continue;
    bool free = true;
    for (std::size_t k = 0; k < cut.Length + 2 && free; ++k)
      free = owner[(cut.First + n - 1 + k) % n] < 0;
    if (!free)
      continue;
    for (std::size_t k = 0; k < cut.Length + 2; ++k)
      owner[(cut.First + n - 1 + k) % n] = static_cast<int>(c);
    chosen[cut.First] = &cut;
    if (cut.Split)  // kept or not, it leaves the outline
      (cut.Lobe ? Rules.SplitLobe : Rules.SplitOff)(Part(Points, cut));
    any = true;
  }
  if (!any)
    return false;

  std::vector<bool> removed(n, false);
  for (std::size_t v = 0; v < n; ++v)
    if (chosen[v] != nullptr)
      for (std::size_t k = 0; k < chosen[v]->Length; ++k)
        removed[(v + k) % n] = true;
  const bool tagged = !Tags.empty();
  std::vector<TFloatPoint> points;
  std::vector<int> tags;
  points.reserve(n + 1);
  for (std::size_t v = 0; v < n; ++v) {
    if (chosen[v] != nullptr) {
      // Meet lies on the edge ending at v and on the edge leaving the cut
      // part's last vertex; from meet on, that edge's tag.
      points.push_back(chosen[v]->Meet);
      if (tagged)
        tags.push_back(Tags[(v + chosen[v]->Length - 1) % n]);
    }
    if (removed[v])
      continue;
    points.push_back(Points[v]);
    if (tagged)
      tags.push_back(Tags[v]);
  }
  // A cut that wraps past the first vertex emits its meet late; the list
  // still runs in order around the outline.
  points.push_back(points.front());
  Points = std::move(points);
  if (tagged)
    Tags = std::move(tags);
  return true;
}

}  // namespace

void RemoveLoops(std::vector<TFloatPoint>& Points, std::vector<int>& Tags,
                 const TLoopRules& Rules) {
  if (Points.size() < 5)
    return;
  if (!Tags.empty() && Tags.size() + 1 != Points.size())
    Tags.clear();
  MergeRepeats(Points, Tags);
  for (int round = 0; round < kRounds; ++round)
    if (Points.size() < 5 || !CutRound(Points, Tags, Rules))
      break;
}

}  // namespace lumidot
