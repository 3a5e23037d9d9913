// The wiring order, its chains and lengths.
#include "layout/wiring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

// Distances must come out the same on every machine: no fused multiply-add
// (GCC fuses nothing in ISO mode, which the build uses).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

namespace lumidot {

namespace {

// A move is taken only when it shortens the path by more than this, in mm.
constexpr double kMinGain = 1e-6;
// The lamps each lamp's moves look at.
constexpr int kNeighbours = 8;
// The improvement stops once it has moved this many lamps per lamp of the
// character in all (a reversal or a shift moves every lamp it spans). Paths
// from the sweep take a small fraction of it; it only keeps a pathological
// layout (a checkerboard of single lamps) from taking quadratic time.
constexpr std::int64_t kWorkPerLamp = 400;
// Kicks tried per lamp, at most per character, how far apart in the path
// their cuts lie, and the work each may add to the budget.
constexpr std::int64_t kKicksPerLamp = 3;
constexpr std::int64_t kMostKicks = 500;
constexpr int kKickWindow = 50;
constexpr std::int64_t kWorkPerKick = 200;

// The order is found on centres held to 1/1024 mm: a centre saved with 15
// significant digits and read back routes as before, and the last bits of
// hand-dragged lamps cannot tip a tie.
TFloatPoint Quantized(const TFloatPoint& P) {
  return {std::nearbyint(P.X * 1024) / 1024, std::nearbyint(P.Y * 1024) / 1024};
}

double Distance2(const TFloatPoint& A, const TFloatPoint& B) {
  const double DX = A.X - B.X;
  const double DY = A.Y - B.Y;
  return DX * DX + DY * DY;
}

double Distance(const TFloatPoint& A, const TFloatPoint& B) {
  return std::sqrt(Distance2(A, B));
}

// ---------------------------------------------------------------------------
// A bucket grid over points: the k nearest of a point, and the nearest of
// those not yet removed. Both search rings of buckets around the query until
// no unseen point can be nearer; ties go to the lower index.
//
// Points on one spot are one site: the buckets hold sites, each with its
// points in increasing order, and a search takes from a site only the points
// it can still use (the k lowest, the lowest not removed). So a million
// lamps stacked on one spot cost no more than a million apart.

class TBuckets {
 public:
  // Buckets of about CellW × CellH, made coarser while there would be many
  // more buckets than sites.
  TBuckets(const std::vector<TFloatPoint>& Points, double CellW, double CellH) : FPoints(Points) {
    const std::size_t N = Points.size();
    BuildSites();
    const std::size_t Sites = FSiteStart.size() - 1;
    double MaxX = 0, MaxY = 0;
    for (std::size_t I = 0; I < N; ++I) {
      const TFloatPoint& P = Points[I];
      if (I == 0) {
        FMinX = MaxX = P.X;
        FMinY = MaxY = P.Y;
      } else {
        FMinX = std::min(FMinX, P.X);
        FMinY = std::min(FMinY, P.Y);
        MaxX = std::max(MaxX, P.X);
        MaxY = std::max(MaxY, P.Y);
      }
    }
    FCellW = CellW;
    FCellH = CellH;
    // Coarser while there would be many more buckets than sites; sites too
    // far apart to measure share one bucket.
    const double Most = 2.0 * static_cast<double>(Sites) + 16;
    if (std::isfinite(MaxX - FMinX) && std::isfinite(MaxY - FMinY)) {
      for (;;) {
        const double Columns = std::floor((MaxX - FMinX) / FCellW) + 1;
        const double Rows = std::floor((MaxY - FMinY) / FCellH) + 1;
        if (Columns * Rows <= Most) {
          FColumns = static_cast<std::int64_t>(Columns);
          FRows = static_cast<std::int64_t>(Rows);
          break;
        }
        FCellW *= 2;
        FCellH *= 2;
      }
    }
    FCellMin = std::min(FCellW, FCellH);
    const std::size_t Count = static_cast<std::size_t>(FColumns * FRows);
    FStart.assign(Count + 1, 0);
    std::vector<std::size_t> BucketOf(Sites);
    for (std::size_t S = 0; S < Sites; ++S) {
      const TFloatPoint& P = SitePoint(S);
      BucketOf[S] = Bucket(Column(P.X), Row(P.Y));
      ++FStart[BucketOf[S] + 1];
    }
    std::partial_sum(FStart.begin(), FStart.end(), FStart.begin());
    FItems.resize(Sites);
    std::vector<std::size_t> Fill(FStart.begin(), FStart.end() - 1);
    for (std::size_t S = 0; S < Sites; ++S) {
      FItems[Fill[BucketOf[S]]++] = static_cast<int>(S);
    }
    FAlive.assign(Count, 0);
    for (std::size_t S = 0; S < Sites; ++S) {
      FAlive[BucketOf[S]] += static_cast<int>(FSiteStart[S + 1] - FSiteStart[S]);
    }
    FSiteAlive.resize(Sites);
    for (std::size_t S = 0; S < Sites; ++S) {
      FSiteAlive[S] = static_cast<int>(FSiteStart[S + 1] - FSiteStart[S]);
    }
    FSiteFirst.assign(FSiteStart.begin(), FSiteStart.end() - 1);
    FRemoved.assign(N, 0);
  }

  // Replaces Out by the (at most) K points nearest to point Self, itself
  // excluded, nearest first.
  void Nearest(int Self, int K, std::vector<int>& Out) const {
    Out.clear();
    std::vector<std::pair<double, int>> Best;  // sorted, at most K
    const TFloatPoint& Q = FPoints[static_cast<std::size_t>(Self)];
    Rings(
        Q,
        [&](std::size_t B) {
          for (std::size_t I = FStart[B]; I < FStart[B + 1]; ++I) {
            const std::size_t S = static_cast<std::size_t>(FItems[I]);
            const double D = Distance2(Q, SitePoint(S));
            // The site's points in increasing order: once one is turned
            // away, so are the rest.
            for (std::size_t M = FSiteStart[S]; M < FSiteStart[S + 1]; ++M) {
              const int P = FMembers[M];
              if (P == Self) {
                continue;
              }
              const std::pair<double, int> Item{D, P};
              if (static_cast<int>(Best.size()) == K && !(Item < Best.back())) {
                break;
              }
              Best.insert(std::upper_bound(Best.begin(), Best.end(), Item), Item);
              if (static_cast<int>(Best.size()) > K) {
                Best.pop_back();
              }
            }
          }
        },
        [&](double Bound) {
          return static_cast<int>(Best.size()) == K && Best.back().first < Bound * Bound;
        });
    for (const auto& Item : Best) {
      Out.push_back(Item.second);
    }
  }

  // The nearest point to Q not removed yet; -1 when none is left.
  int NearestAlive(const TFloatPoint& Q) const {
    if (FAliveCount == 0) {
      return -1;
    }
    std::pair<double, int> Best{std::numeric_limits<double>::infinity(), -1};
    Rings(
        Q,
        [&](std::size_t B) {
          if (FAlive[B] == 0) {
            return;
          }
          for (std::size_t I = FStart[B]; I < FStart[B + 1]; ++I) {
            const std::size_t S = static_cast<std::size_t>(FItems[I]);
            if (FSiteAlive[S] == 0) {
              continue;
            }
            const std::pair<double, int> Item{Distance2(Q, SitePoint(S)), FirstAlive(S)};
            if (Best.second < 0 || Item < Best) {
              Best = Item;
            }
          }
        },
        [&](double Bound) { return Best.second >= 0 && Best.first < Bound * Bound; });
    return Best.second;
  }

  void Remove(int P) {
    const std::size_t I = static_cast<std::size_t>(P);
    if (FRemoved[I]) {
      return;
    }
    FRemoved[I] = 1;
    --FAlive[Bucket(Column(FPoints[I].X), Row(FPoints[I].Y))];
    --FSiteAlive[static_cast<std::size_t>(FSiteOf[I])];
    --FAliveCount;
  }

  void SetAllAlive() { FAliveCount = static_cast<std::int64_t>(FPoints.size()); }

 private:
  // Sorts the points into sites: equal coordinates, points in increasing
  // order.
  void BuildSites() {
    const std::size_t N = FPoints.size();
    FMembers.resize(N);
    std::iota(FMembers.begin(), FMembers.end(), 0);
    std::sort(FMembers.begin(), FMembers.end(), [this](int A, int B) {
      const TFloatPoint& PA = FPoints[static_cast<std::size_t>(A)];
      const TFloatPoint& PB = FPoints[static_cast<std::size_t>(B)];
      if (PA.X != PB.X)
        return PA.X < PB.X;
      if (PA.Y != PB.Y)
        return PA.Y < PB.Y;
      return A < B;
    });
    FSiteOf.assign(N, 0);
    FSiteStart.clear();
    for (std::size_t M = 0; M < N; ++M) {
      const TFloatPoint& P = FPoints[static_cast<std::size_t>(FMembers[M])];
      if (M == 0 || !(P.X == FPoints[static_cast<std::size_t>(FMembers[M - 1])].X &&
                      P.Y == FPoints[static_cast<std::size_t>(FMembers[M - 1])].Y)) {
        FSiteStart.push_back(M);
      }
      FSiteOf[static_cast<std::size_t>(FMembers[M])] = static_cast<int>(FSiteStart.size() - 1);
    }
    FSiteStart.push_back(N);
  }

  const TFloatPoint& SitePoint(std::size_t S) const {
    return FPoints[static_cast<std::size_t>(FMembers[FSiteStart[S]])];
  }

  // The lowest point of site S not removed (the site has one); the scan
  // resumes where it last stopped, since removed points stay removed.
  int FirstAlive(std::size_t S) const {
    std::size_t& M = FSiteFirst[S];
    while (FRemoved[static_cast<std::size_t>(FMembers[M])]) {
      ++M;
    }
    return FMembers[M];
  }

  std::int64_t Column(double X) const {
    const double C = std::floor((X - FMinX) / FCellW);
    return C >= 0 ? static_cast<std::int64_t>(std::min(C, static_cast<double>(FColumns - 1))) : 0;
  }
  std::int64_t Row(double Y) const {
    const double R = std::floor((Y - FMinY) / FCellH);
    return R >= 0 ? static_cast<std::int64_t>(std::min(R, static_cast<double>(FRows - 1))) : 0;
  }
  std::size_t Bucket(std::int64_t C, std::int64_t R) const {
    return static_cast<std::size_t>(R * FColumns + C);
  }

  // Visits the buckets ring by ring around Q's bucket (Q outside the grid
  // goes to the nearest bucket); after each ring asks Done whether a point
  // at least Bound away can still matter, Bound being how far every bucket
  // of the later rings lies from Q.
  template <class Visit, class Finished>
  void Rings(const TFloatPoint& Q, Visit&& VisitBucket, Finished&& Done) const {
    const std::int64_t C0 = Column(Q.X);
    const std::int64_t R0 = Row(Q.Y);
    const std::int64_t Last = std::max({C0, FColumns - 1 - C0, R0, FRows - 1 - R0});
    for (std::int64_t Ring = 0; Ring <= Last; ++Ring) {
      const std::int64_t Top = R0 - Ring, Bottom = R0 + Ring;
      const std::int64_t Left = std::max<std::int64_t>(C0 - Ring, 0);
      const std::int64_t Right = std::min(C0 + Ring, FColumns - 1);
      for (std::int64_t R = std::max<std::int64_t>(Top, 0); R <= std::min(Bottom, FRows - 1); ++R) {
        if (R == Top || R == Bottom) {
          for (std::int64_t C = Left; C <= Right; ++C) {
            VisitBucket(Bucket(C, R));
          }
        } else {
          if (C0 - Ring >= 0) {
            VisitBucket(Bucket(C0 - Ring, R));
          }
          if (C0 + Ring < FColumns) {
            VisitBucket(Bucket(C0 + Ring, R));
          }
        }
      }
      if (Done(static_cast<double>(Ring) * FCellMin)) {
        return;
      }
    }
  }

  const std::vector<TFloatPoint>& FPoints;
  double FMinX = 0, FMinY = 0;
  double FCellW = 1, FCellH = 1, FCellMin = 1;
  std::int64_t FColumns = 1, FRows = 1;
  std::vector<std::size_t> FStart;  // bucket b holds sites FItems[FStart[b] .. FStart[b + 1])
  std::vector<int> FItems;
  std::vector<int> FAlive;  // per bucket, the points not removed
  // Site s holds the points FMembers[FSiteStart[s] .. FSiteStart[s + 1]).
  std::vector<int> FMembers;
  std::vector<std::size_t> FSiteStart;
  std::vector<int> FSiteOf;                     // per point
  std::vector<int> FSiteAlive;                  // per site, the points not removed
  mutable std::vector<std::size_t> FSiteFirst;  // per site, no point before it is alive
  std::vector<char> FRemoved;
  std::int64_t FAliveCount = 0;
};

// ---------------------------------------------------------------------------
// Bands: the sweep of the strokes.

// Lamps of one lattice line (a row, or a column for a stroke taller than
// wide) in cells that follow one another, in order along the line.
struct TRun {
  int Begin = 0;  // into TCharacterRouter::FSorted
  int End = 0;
  std::int64_t Line = 0;
  std::int64_t Lo = 0;  // first and last cell along the line
  std::int64_t Hi = 0;
};

// Runs on consecutive lines, each touching the next (sharing or meeting a
// cell corner) and no other run of the two lines: a piece of a stroke the
// path can sweep back and forth. A variant picks the end it starts from
// (bit 0: from the last line) and the direction of its first run (bit 1:
// backwards along the line); each later run starts at its end nearer to
// where the last one ended.
struct TBand {
  int Stroke = 0;
  std::vector<int> Runs;       // in line order
  std::array<int, 4> Entry{};  // the first lamp of each variant
};

class TCharacterRouter {
 public:
  TCharacterRouter(const TWiringCharacter& Character, const TLattice& Lattice, TWireStart Start)
      : FCharacter(Character), FLattice(Lattice), FStart(Start) {
    for (std::size_t S = 0; S < Character.Strokes.size(); ++S) {
      const auto& Lamps = Character.Strokes[S];
      for (std::size_t L = 0; L < Lamps.size(); ++L) {
        FPoints.push_back(Quantized(Lamps[L]));
        FStrokeOf.push_back(static_cast<int>(S));
        FLampOf.push_back(static_cast<int>(L));
      }
    }
  }

  // The character's lamps in path order, numbered strokes first, then
  // lamps within a stroke (StrokeOf, LampOf).
  std::vector<int> Route() {
    if (FPoints.empty()) {
      return {};
    }
    BuildBands();
    std::vector<int> Path = Sweep();
    Improve(Path);
    return Path;
  }

  int StrokeOf(int Lamp) const { return FStrokeOf[static_cast<std::size_t>(Lamp)]; }
  int LampOf(int Lamp) const { return FLampOf[static_cast<std::size_t>(Lamp)]; }

 private:
  const TFloatPoint& At(int Lamp) const { return FPoints[static_cast<std::size_t>(Lamp)]; }

  TFloatPoint Corner() const {
    const TBoundBox& B = FCharacter.Box;
    switch (FStart) {
      case TWireStart::TopRight:
        return {B.MaxX, B.MinY};
      case TWireStart::BottomLeft:
        return {B.MinX, B.MaxY};
      case TWireStart::BottomRight:
        return {B.MaxX, B.MaxY};
      case TWireStart::TopLeft:
        break;
    }
    return {B.MinX, B.MinY};
  }

  void BuildBands() {
    FBandOf.assign(FPoints.size(), -1);
    int Begin = 0;
    for (std::size_t S = 0; S < FCharacter.Strokes.size(); ++S) {
      const int End = Begin + static_cast<int>(FCharacter.Strokes[S].size());
      if (End > Begin) {
        AddStrokeBands(static_cast<int>(S), Begin, End);
      }
      Begin = End;
    }
    for (TBand& Band : FBands) {
      for (int V = 0; V < 4; ++V) {
        const TRun& First =
            FRuns[static_cast<std::size_t>((V & 1) ? Band.Runs.back() : Band.Runs.front())];
        Band.Entry[static_cast<std::size_t>(V)] =
            FSorted[static_cast<std::size_t>((V & 2) ? First.End - 1 : First.Begin)];
      }
    }
  }

  // Runs and bands of the lamps Begin … End − 1 (one stroke).
  void AddStrokeBands(int Stroke, int Begin, int End) {
    double MinX = At(Begin).X, MaxX = MinX, MinY = At(Begin).Y, MaxY = MinY;
    for (int L = Begin; L < End; ++L) {
      MinX = std::min(MinX, At(L).X);
      MaxX = std::max(MaxX, At(L).X);
      MinY = std::min(MinY, At(L).Y);
      MaxY = std::max(MaxY, At(L).Y);
    }
    // Rows along a stroke at least as wide as tall, else columns.
    const bool Rows = !(MaxY - MinY > MaxX - MinX);
    struct TKey {
      std::int64_t Line, Cell;
      double Along;
      int Lamp;
    };
    std::vector<TKey> Keys;
    Keys.reserve(static_cast<std::size_t>(End - Begin));
    for (int L = Begin; L < End; ++L) {
      const TFloatPoint& P = At(L);
      Keys.push_back(Rows ? TKey{FLattice.RowOf(P.Y), FLattice.ColumnOf(P.X), P.X, L}
                          : TKey{FLattice.ColumnOf(P.X), FLattice.RowOf(P.Y), P.Y, L});
    }
    std::sort(Keys.begin(), Keys.end(), [](const TKey& A, const TKey& B) {
      if (A.Line != B.Line)
        return A.Line < B.Line;
      if (A.Cell != B.Cell)
        return A.Cell < B.Cell;
      if (A.Along != B.Along)
        return A.Along < B.Along;
      return A.Lamp < B.Lamp;
    });
    const int SortedBegin = static_cast<int>(FSorted.size());
    for (const TKey& K : Keys) {
      FSorted.push_back(K.Lamp);
    }
    // Runs, line by line; each line's runs are apart by at least one cell.
    const std::size_t FirstRun = FRuns.size();
    for (std::size_t I = 0; I < Keys.size(); ++I) {
      const TKey& K = Keys[I];
      const int At = SortedBegin + static_cast<int>(I);
      if (FRuns.size() > FirstRun && FRuns.back().Line == K.Line && K.Cell <= FRuns.back().Hi + 1) {
        FRuns.back().End = At + 1;
        FRuns.back().Hi = K.Cell;
      } else {
        FRuns.push_back({At, At + 1, K.Line, K.Cell, K.Cell});
      }
    }
    // Bands: a run continues the band of the one run it touches on the line
    // before when that run touches no other run of this line.
    std::vector<int> BandOfRun(FRuns.size() - FirstRun, -1);
    std::vector<int> Up(BandOfRun.size(), 0), Down(BandOfRun.size(), 0),
        Above(BandOfRun.size(), -1);
    std::size_t PrevBegin = FirstRun, PrevEnd = FirstRun;  // the runs of the line before
    std::size_t R = FirstRun;
    while (R < FRuns.size()) {
      std::size_t LineEnd = R;
      while (LineEnd < FRuns.size() && FRuns[LineEnd].Line == FRuns[R].Line) {
        ++LineEnd;
      }
      if (PrevEnd > PrevBegin && FRuns[PrevBegin].Line + 1 == FRuns[R].Line) {
        std::size_t A = PrevBegin, B = R;
        while (A < PrevEnd && B < LineEnd) {
          const TRun& RA = FRuns[A];
          const TRun& RB = FRuns[B];
          if (RB.Lo <= RA.Hi + 1 && RA.Lo <= RB.Hi + 1) {
            ++Down[A - FirstRun];
            ++Up[B - FirstRun];
            Above[B - FirstRun] = static_cast<int>(A);
          }
          if (RA.Hi < RB.Hi) {
            ++A;
          } else {
            ++B;
          }
        }
      }
      for (std::size_t B = R; B < LineEnd; ++B) {
        const std::size_t K = B - FirstRun;
        const int A = Above[K];
        if (Up[K] == 1 && Down[static_cast<std::size_t>(A) - FirstRun] == 1) {
          BandOfRun[K] = BandOfRun[static_cast<std::size_t>(A) - FirstRun];
        } else {
          BandOfRun[K] = static_cast<int>(FBands.size());
          FBands.push_back(TBand{Stroke, {}, {}});
        }
        FBands[static_cast<std::size_t>(BandOfRun[K])].Runs.push_back(static_cast<int>(B));
        for (int I = FRuns[B].Begin; I < FRuns[B].End; ++I) {
          FBandOf[static_cast<std::size_t>(FSorted[static_cast<std::size_t>(I)])] = BandOfRun[K];
        }
      }
      PrevBegin = R;
      PrevEnd = LineEnd;
      R = LineEnd;
    }
  }

  // Calls Visit(run, backwards) for the runs of Band in the order variant V
  // sweeps them.
  template <class F>
  void Walk(const TBand& Band, int V, F&& Visit) const {
    const std::size_t N = Band.Runs.size();
    bool Backwards = (V & 2) != 0;
    int Last = -1;
    for (std::size_t K = 0; K < N; ++K) {
      const TRun& Run = FRuns[static_cast<std::size_t>(Band.Runs[(V & 1) ? N - 1 - K : K])];
      if (Last >= 0) {
        // Start at the end nearer to where the last run ended; on a tie
        // turn back, as a plain back-and-forth would.
        const double Forward =
            Distance2(At(Last), At(FSorted[static_cast<std::size_t>(Run.Begin)]));
        const double Back = Distance2(At(Last), At(FSorted[static_cast<std::size_t>(Run.End - 1)]));
        Backwards = Forward == Back ? !Backwards : Back < Forward;
      }
      Visit(Run, Backwards);
      Last = Backwards ? FSorted[static_cast<std::size_t>(Run.Begin)]
                       : FSorted[static_cast<std::size_t>(Run.End - 1)];
    }
  }

  void Emit(const TBand& Band, int V, std::vector<int>& Path) const {
    Walk(Band, V, [&](const TRun& Run, bool Backwards) {
      if (Backwards) {
        for (int I = Run.End - 1; I >= Run.Begin; --I) {
          Path.push_back(FSorted[static_cast<std::size_t>(I)]);
        }
      } else {
        for (int I = Run.Begin; I < Run.End; ++I) {
          Path.push_back(FSorted[static_cast<std::size_t>(I)]);
        }
      }
    });
  }

  // The path of the bands: from the band holding the lamp nearest the
  // corner, into the nearest unvisited band of the same stroke, else of
  // any stroke.
  std::vector<int> Sweep() {
    const TFloatPoint Corner = this->Corner();
    int First = 0;
    for (int L = 1; L < static_cast<int>(FPoints.size()); ++L) {
      if (Distance2(At(L), Corner) < Distance2(At(First), Corner)) {
        First = L;
      }
    }
    std::vector<int> Path;
    Path.reserve(FPoints.size());
    // The variant of the first band that reaches the first lamp soonest.
    const int FirstBand = FBandOf[static_cast<std::size_t>(First)];
    const TBand& Band = FBands[static_cast<std::size_t>(FirstBand)];
    int BestV = 0;
    std::pair<std::size_t, double> Best{std::numeric_limits<std::size_t>::max(), 0};
    for (int V = 0; V < 4; ++V) {
      std::size_t Place = 0;
      bool Found = false;
      Walk(Band, V, [&](const TRun& Run, bool Backwards) {
        if (Found) {
          return;
        }
        for (int I = Run.Begin; I < Run.End; ++I) {
          if (FSorted[static_cast<std::size_t>(I)] == First) {
            Place += static_cast<std::size_t>(Backwards ? Run.End - 1 - I : I - Run.Begin);
            Found = true;
            return;
          }
        }
        Place += static_cast<std::size_t>(Run.End - Run.Begin);
      });
      const std::pair<std::size_t, double> Key{
          Place, Distance2(At(Band.Entry[static_cast<std::size_t>(V)]), Corner)};
      if (Key < Best) {
        Best = Key;
        BestV = V;
      }
    }
    Emit(Band, BestV, Path);
    // Start at the first lamp: what came before it is walked backwards.
    std::reverse(Path.begin(), Path.begin() + static_cast<std::ptrdiff_t>(Best.first) + 1);

    // The bands' entries, one bucket grid per stroke.
    const std::size_t Strokes = FCharacter.Strokes.size();
    std::vector<std::vector<TFloatPoint>> EntryPoints(Strokes);
    std::vector<std::vector<int>> EntryItem(Strokes);  // band × 4 + variant
    for (std::size_t B = 0; B < FBands.size(); ++B) {
      const std::size_t S = static_cast<std::size_t>(FBands[B].Stroke);
      for (int V = 0; V < 4; ++V) {
        EntryPoints[S].push_back(At(FBands[B].Entry[static_cast<std::size_t>(V)]));
        EntryItem[S].push_back(static_cast<int>(B) * 4 + V);
      }
    }
    std::vector<std::unique_ptr<TBuckets>> Entries(Strokes);
    std::vector<int> Left(Strokes, 0);             // unvisited bands
    std::vector<int> EntryBase(FBands.size(), 0);  // the band's first entry in its stroke's grid
    for (std::size_t S = 0; S < Strokes; ++S) {
      Entries[S] = std::make_unique<TBuckets>(EntryPoints[S], FLattice.W, FLattice.H);
      Entries[S]->SetAllAlive();
      Left[S] = static_cast<int>(EntryPoints[S].size() / 4);
      for (std::size_t I = 0; I < EntryItem[S].size(); I += 4) {
        EntryBase[static_cast<std::size_t>(EntryItem[S][I] / 4)] = static_cast<int>(I);
      }
    }
    auto Visit = [&](int B) {
      const std::size_t S = static_cast<std::size_t>(FBands[static_cast<std::size_t>(B)].Stroke);
      for (int V = 0; V < 4; ++V) {
        Entries[S]->Remove(EntryBase[static_cast<std::size_t>(B)] + V);
      }
      --Left[S];
    };
    Visit(FirstBand);
    int Stroke = Band.Stroke;
    for (std::size_t Done = 1; Done < FBands.size(); ++Done) {
      const TFloatPoint& Here = At(Path.back());
      int Item = -1;
      if (Left[static_cast<std::size_t>(Stroke)] > 0) {
        const std::size_t S = static_cast<std::size_t>(Stroke);
        Item = EntryItem[S][static_cast<std::size_t>(Entries[S]->NearestAlive(Here))];
      } else {
        // The nearest entry over the strokes left; ties to the lower band.
        std::pair<double, int> Best{0, -1};
        for (std::size_t S = 0; S < Strokes; ++S) {
          if (Left[S] == 0) {
            continue;
          }
          const int I = EntryItem[S][static_cast<std::size_t>(Entries[S]->NearestAlive(Here))];
          const std::pair<double, int> Key{
              Distance2(Here, At(FBands[static_cast<std::size_t>(I / 4)]
                                     .Entry[static_cast<std::size_t>(I % 4)])),
              I};
          if (Best.second < 0 || Key < Best) {
            Best = Key;
          }
        }
        Item = Best.second;
      }
      const int B = Item / 4;
      Visit(B);
      Stroke = FBands[static_cast<std::size_t>(B)].Stroke;
      Emit(FBands[static_cast<std::size_t>(B)], Item % 4, Path);
    }
    return Path;
  }

  void Improve(std::vector<int>& Path) const;

  const TWiringCharacter& FCharacter;
  TLattice FLattice;
  TWireStart FStart;
  std::vector<TFloatPoint> FPoints;  // the character's lamps, strokes in order
  std::vector<int> FStrokeOf;
  std::vector<int> FLampOf;
  std::vector<int> FSorted;  // lamps by stroke, line, cell along the line
  std::vector<TRun> FRuns;
  std::vector<TBand> FBands;
  std::vector<int> FBandOf;  // per lamp
};

// ---------------------------------------------------------------------------
// 2-opt and Or-opt over an open path whose first lamp stays first.

class TPathImprover {
 public:
  TPathImprover(const std::vector<TFloatPoint>& Points, std::vector<int>& Path,
                const TLattice& Lattice)
      : FPoints(Points), FPath(Path), FN(static_cast<int>(Path.size())) {
    FPos.assign(Points.size(), 0);
    FQueued.assign(Points.size(), 0);
    for (int I = 0; I < FN; ++I) {
      FPos[static_cast<std::size_t>(FPath[static_cast<std::size_t>(I)])] = I;
    }
    // Each lamp's nearest lamps; a lamp on the lattice has its 8
    // neighbouring cells' lamps.
    TBuckets Buckets(Points, Lattice.W, Lattice.H);
    FNear.assign(Points.size() * kNeighbours, -1);
    std::vector<int> Found;
    for (std::size_t P = 0; P < Points.size(); ++P) {
      Buckets.Nearest(static_cast<int>(P), kNeighbours, Found);
      std::copy(Found.begin(), Found.end(),
                FNear.begin() + static_cast<std::ptrdiff_t>(P * kNeighbours));
    }
    FKicks = std::min(kKicksPerLamp * static_cast<std::int64_t>(FN), kMostKicks);
    FBudget = kWorkPerLamp * static_cast<std::int64_t>(FN) + kWorkPerKick * FKicks;
  }

  // Improves the path while a move shortens it; then tries kicks: two
  // short neighbouring pieces of the path swap places and the moves work
  // from there; a kick stays only when the path came out shorter.
  void Run() {
    for (int I = 0; I < FN; ++I) {
      Push(FPath[static_cast<std::size_t>(I)]);
    }
    Descend();
    std::uint64_t Random = 0x9E3779B97F4A7C15ULL;
    for (std::int64_t K = 0; K < FKicks && FN >= 4 && FWork <= FBudget; ++K) {
      const int P = 1 + static_cast<int>(NextRandom(Random) % static_cast<std::uint64_t>(FN - 2));
      const int Window = std::min(FN - P, kKickWindow);
      if (Window < 2) {
        continue;
      }
      const int Q =
          P + 1 + static_cast<int>(NextRandom(Random) % static_cast<std::uint64_t>(Window - 1));
      const int R =
          Q + 1 + static_cast<int>(NextRandom(Random) % static_cast<std::uint64_t>(P + Window - Q));
      const int Ends[6] = {At(P - 1), At(P), At(Q - 1), At(Q), At(R - 1), At(R)};
      FLogging = true;
      FGain = D(Ends[0], Ends[1]) + D(Ends[2], Ends[3]) + D(Ends[4], Ends[5]) -
              (D(Ends[0], Ends[3]) + D(Ends[4], Ends[1]) + D(Ends[2], Ends[5]));
      Rotate(P, Q, R);
      for (const int E : Ends) {
        Push(E);
      }
      Descend();
      if (!(FGain > kMinGain)) {
        Undo();
      }
      FLog.clear();
      FLogging = false;
    }
  }

 private:
  static constexpr int kEnd = -1;  // beyond the last lamp; every edge to it is free

  double D(int A, int B) const {
    if (A < 0 || B < 0) {
      return 0;
    }
    return Distance(FPoints[static_cast<std::size_t>(A)], FPoints[static_cast<std::size_t>(B)]);
  }
  int At(int I) const { return I < FN ? FPath[static_cast<std::size_t>(I)] : kEnd; }
  int Pos(int Lamp) const { return FPos[static_cast<std::size_t>(Lamp)]; }

  template <class F>
  void ForNear(int Lamp, F&& Visit) const {
    const std::size_t Base = static_cast<std::size_t>(Lamp) * kNeighbours;
    for (std::size_t K = 0; K < kNeighbours; ++K) {
      const int C = FNear[Base + K];
      if (C < 0 || !Visit(C)) {
        return;
      }
    }
  }

  void Push(int Lamp) {
    if (Lamp < 0) {
      return;
    }
    if (!FQueued[static_cast<std::size_t>(Lamp)]) {
      FQueued[static_cast<std::size_t>(Lamp)] = 1;
      FQueue.push_back(Lamp);
    }
  }

  void Renumber(int From, int To) {
    for (int I = From; I <= To; ++I) {
      FPos[static_cast<std::size_t>(FPath[static_cast<std::size_t>(I)])] = I;
    }
    FWork += To - From + 1;
  }

  // The moves until none shortens the path (or the work is spent, when
  // the queue is dropped).
  void Descend() {
    while (!FQueue.empty()) {
      const int A = FQueue.front();
      FQueue.pop_front();
      FQueued[static_cast<std::size_t>(A)] = 0;
      if (FWork <= FBudget && (TwoOpt(A) || OrOpt(A) || PieceMove(A))) {
        Push(A);
      }
    }
  }

  // The path's two ways of changing, logged while a kick is on trial.
  void Reverse(int From, int To) {  // From … To turned round
    std::reverse(FPath.begin() + From, FPath.begin() + To + 1);
    Renumber(From, To);
    if (FLogging) {
      FLog.push_back({From, -1, To});
    }
  }
  void Rotate(int First, int Middle, int Last) {  // as std::rotate on First … Last − 1
    std::rotate(FPath.begin() + First, FPath.begin() + Middle, FPath.begin() + Last);
    Renumber(First, Last - 1);
    if (FLogging) {
      FLog.push_back({First, Middle, Last});
    }
  }
  void Undo() {
    FLogging = false;
    for (auto It = FLog.rbegin(); It != FLog.rend(); ++It) {
      if (It->Middle < 0) {
        Reverse(It->First, It->Last);
      } else {
        Rotate(It->First, It->First + (It->Last - It->Middle), It->Last);
      }
    }
  }

  static std::uint64_t NextRandom(std::uint64_t& State) {  // splitmix64
    std::uint64_t Z = (State += 0x9E3779B97F4A7C15ULL);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
    return Z ^ (Z >> 31);
  }

  // The gain of reversing the path from X + 1 to Y (X < Y): edges
  // (X, X + 1) and (Y, Y + 1) become (X, Y) and (X + 1, Y + 1).
  double ReversalGain(int X, int Y) const {
    return D(At(X), At(X + 1)) + D(At(Y), At(Y + 1)) - D(At(X), At(Y)) - D(At(X + 1), At(Y + 1));
  }

  // The best reversal that makes A the neighbour of one of its nearest
  // lamps, giving up A's edge to its successor or to its predecessor.
  bool TwoOpt(int A) {
    const int I = Pos(A);
    double Best = kMinGain;
    int BestX = -1, BestY = -1;
    auto Consider = [&](int X, int Y) {
      const double Gain = ReversalGain(X, Y);
      if (Gain > Best) {
        Best = Gain;
        BestX = X;
        BestY = Y;
      }
    };
    if (I + 1 < FN) {
      const double Next = D(A, At(I + 1));
      ForNear(A, [&](int C) {
        if (D(A, C) + kMinGain >= Next) {
          return false;
        }
        const int J = Pos(C);
        if (J > I + 1) {
          Consider(I, J);
        } else if (J < I - 1) {
          Consider(J, I);
        }
        return true;
      });
    }
    if (I >= 1) {
      const double Prev = D(At(I - 1), A);
      ForNear(A, [&](int C) {
        if (D(A, C) + kMinGain >= Prev) {
          return false;
        }
        const int J = Pos(C);
        if (J > I + 1) {
          Consider(I - 1, J - 1);
        } else if (J >= 1 && J < I - 1) {
          Consider(J - 1, I - 1);
        }
        return true;
      });
    }
    if (BestX < 0) {
      return false;
    }
    const int Ends[4] = {At(BestX), At(BestX + 1), At(BestY), At(BestY + 1)};
    Reverse(BestX + 1, BestY);
    FGain += Best;
    for (const int E : Ends) {
      Push(E);
    }
    return true;
  }

  // A move of the lamps from S to E elsewhere: between U and V (V may be
  // the end), Reversed when it goes in last lamp first.
  struct TSegmentMove {
    double Gain = kMinGain;
    int S = -1, E = -1, U = -1;
    bool Reversed = false;
  };

  // Offers Best the places for the lamps from S to E (1 <= S <= E < FN)
  // next to one of the nearest lamps of either end, and after the last
  // lamp, either way round. Removed is what taking them out saves.
  void ConsiderSegment(int S, int E, double Removed, TSegmentMove& Best) const {
    const int First = At(S), Last = At(E);
    const int Prev = At(S - 1), Next = At(E + 1);
    auto Offer = [&](int U, int V, bool Reversed) {
      const int Head = Reversed ? Last : First;
      const int Tail = Reversed ? First : Last;
      const double Gain = Removed - (D(U, Head) + D(Tail, V) - D(U, V));
      if (Gain > Best.Gain) {
        Best = {Gain, S, E, U, Reversed};
      }
    };
    for (const int Q : {First, Last}) {
      ForNear(Q, [&](int C) {
        if (D(Q, C) >= Removed) {
          return false;
        }
        const int J = Pos(C);
        if (J >= S && J <= E) {
          return true;
        }
        // Q next to C, after it or before it.
        Offer(C, J + 1 == S ? Next : At(J + 1), Q == Last && E > S);
        if (J > 0) {
          Offer(J - 1 == E ? Prev : At(J - 1), C, Q == First && E > S);
        }
        return true;
      });
    }
    if (E + 1 < FN) {  // after the last lamp
      const int End = At(FN - 1);
      Offer(End, kEnd, false);
      Offer(End, kEnd, true);
    }
  }

  // Removing the lamps from S to E: what it saves.
  double RemovalGain(int S, int E) const {
    return D(At(S - 1), At(S)) + D(At(E), At(E + 1)) - D(At(S - 1), At(E + 1));
  }

  // Or-opt: the best move of one to three lamps with A at one end.
  bool OrOpt(int A) {
    const int I = Pos(A);
    TSegmentMove Best;
    for (int K = 1; K <= 3; ++K) {
      for (int Side = 0; Side < (K == 1 ? 1 : 2); ++Side) {
        const int S = Side == 0 ? I : I - K + 1;
        const int E = S + K - 1;
        if (S < 1 || E >= FN) {
          continue;
        }
        const double Removed = RemovalGain(S, E);
        if (Removed > kMinGain) {
          ConsiderSegment(S, E, Removed, Best);
        }
      }
    }
    return Apply(Best);
  }

  // Or-opt of pieces of any length whose taking out joins two near lamps:
  // the piece that ends at A when A's successor lies near a lamp before A,
  // the piece that starts at A when A's predecessor lies near a lamp after
  // it, and the tail from A on. (A branch of a stroke walked out and back,
  // or a stroke visited at the wrong time, moves as a whole.)
  bool PieceMove(int A) {
    const int I = Pos(A);
    if (I < 1) {
      return false;
    }
    TSegmentMove Best;
    if (I + 1 < FN) {
      ForNear(At(I + 1), [&](int C) {
        const int J = Pos(C);
        if (J + 1 < I) {
          const double Removed = RemovalGain(J + 1, I);
          if (Removed > kMinGain) {
            ConsiderSegment(J + 1, I, Removed, Best);
          }
        }
        return true;
      });
    }
    ForNear(At(I - 1), [&](int C) {
      const int J = Pos(C);
      if (J > I + 1) {
        const double Removed = RemovalGain(I, J - 1);
        if (Removed > kMinGain) {
          ConsiderSegment(I, J - 1, Removed, Best);
        }
      }
      return true;
    });
    const double Removed = RemovalGain(I, FN - 1);
    if (Removed > kMinGain) {
      ConsiderSegment(I, FN - 1, Removed, Best);
    }
    return Apply(Best);
  }

  bool Apply(const TSegmentMove& Move) {
    if (Move.S < 0) {
      return false;
    }
    const int S = Move.S, E = Move.E, K = E - S + 1;
    const int Touched[4] = {At(S - 1), At(E + 1), At(S), At(E)};
    const int JU = Pos(Move.U);
    int NewS = S;  // in place, turned round
    if (JU > E) {
      Rotate(S, E + 1, JU + 1);
      NewS = JU - K + 1;
    } else if (JU < S - 1) {
      Rotate(JU + 1, S, E + 1);
      NewS = JU + 1;
    }
    if (Move.Reversed) {
      Reverse(NewS, NewS + K - 1);
    }
    FGain += Move.Gain;
    for (const int T : Touched) {
      Push(T);
    }
    Push(At(NewS - 1));
    Push(At(NewS + K));
    return true;
  }

  const std::vector<TFloatPoint>& FPoints;
  std::vector<int>& FPath;
  const int FN;
  std::vector<int> FPos;
  std::vector<int> FNear;  // kNeighbours per lamp, nearest first, -1 past the last
  std::deque<int> FQueue;
  std::vector<char> FQueued;
  std::int64_t FWork = 0;
  std::int64_t FBudget = 0;
  std::int64_t FKicks = 0;
  double FGain = 0;  // what the moves since the kick saved
  struct TChange {
    int First, Middle, Last;  // Middle < 0: a reversal of First … Last
  };
  bool FLogging = false;
  std::vector<TChange> FLog;
};

void TCharacterRouter::Improve(std::vector<int>& Path) const {
  TPathImprover(FPoints, Path, FLattice).Run();
}

}  // namespace

QString WireStartKey(TWireStart Start) {
  switch (Start) {
    case TWireStart::TopRight:
      return QStringLiteral("tr");
    case TWireStart::BottomLeft:
      return QStringLiteral("bl");
    case TWireStart::BottomRight:
      return QStringLiteral("br");
    case TWireStart::TopLeft:
      break;
  }
  return QStringLiteral("tl");
}

QString WireStartCaption(TWireStart Start) {
  switch (Start) {
    case TWireStart::TopRight:
      return QStringLiteral("右上角");
    case TWireStart::BottomLeft:
      return QStringLiteral("左下角");
    case TWireStart::BottomRight:
      return QStringLiteral("右下角");
    case TWireStart::TopLeft:
      break;
  }
  return QStringLiteral("左上角");
}

std::optional<TWireStart> ParseWireStart(const QString& Key) {
  for (const TWireStart Start : {TWireStart::TopLeft, TWireStart::TopRight, TWireStart::BottomLeft,
                                 TWireStart::BottomRight}) {
    if (Key.trimmed().compare(WireStartKey(Start), Qt::CaseInsensitive) == 0) {
      return Start;
    }
  }
  return std::nullopt;
}

void CheckWiringSettings(const TWiringSettings& Settings) {
  if (Settings.PortLamps < 1 || Settings.PortLamps > kMaxPortLamps) {
    throw std::runtime_error(
        QStringLiteral("每个控制器端口的灯管数必须在1到%1之间").arg(kMaxPortLamps).toStdString());
  }
  if (Settings.InjectEvery < 0 || Settings.InjectEvery > kMaxPortLamps) {
    throw std::runtime_error(
        QStringLiteral("电源注入间隔必须在0到%1之间").arg(kMaxPortLamps).toStdString());
  }
}

TRoute RouteWiring(const std::vector<TWiringCharacter>& Characters, const TLattice& Lattice,
                   const TWiringSettings& Settings, const std::vector<std::int64_t>& SupplyShares) {
  CheckWiringSettings(Settings);
  if (!(Lattice.W > 0 && Lattice.H > 0 && std::isfinite(Lattice.W) && std::isfinite(Lattice.H))) {
    throw std::runtime_error("灯管中心距不能小于1毫米");
  }
  TRoute Route;
  std::size_t Total = 0;
  for (const TWiringCharacter& C : Characters) {
    for (const auto& Stroke : C.Strokes) {
      Total += Stroke.size();
    }
  }
  if (Total > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error("项目过大，无法处理");
  }
  Route.Lamps.reserve(Total);
  for (std::size_t C = 0; C < Characters.size(); ++C) {
    TCharacterRouter Router(Characters[C], Lattice, Settings.Start);
    for (const int L : Router.Route()) {
      TRouteLamp Lamp;
      Lamp.Character = static_cast<int>(C);
      Lamp.Stroke = Router.StrokeOf(L);
      Lamp.Lamp = Router.LampOf(L);
      Lamp.Centre =
          Characters[C]
              .Strokes[static_cast<std::size_t>(Lamp.Stroke)][static_cast<std::size_t>(Lamp.Lamp)];
      Route.Lamps.push_back(Lamp);
    }
  }

  // Chains: a new one after PortLamps lamps and where a supply's share ends.
  std::size_t Share = 0;
  std::int64_t ShareEnd = 0;  // place where the current share ends
  auto NextShare = [&] {
    while (Share < SupplyShares.size() && SupplyShares[Share] <= 0) {
      ++Share;
    }
    ShareEnd = Share < SupplyShares.size() ? ShareEnd + SupplyShares[Share++]
                                           : std::numeric_limits<std::int64_t>::max();
  };
  NextShare();
  for (std::size_t P = 0; P < Route.Lamps.size(); ++P) {
    const std::int64_t Place = static_cast<std::int64_t>(P);
    bool Break = Route.Chains.empty() || Route.Chains.back().Count >= Settings.PortLamps;
    while (Place >= ShareEnd) {
      Break = true;
      NextShare();
    }
    TRouteLamp& Lamp = Route.Lamps[P];
    if (Break) {
      Route.Chains.push_back({static_cast<int>(P), 0, 0, 0});
    } else {
      const TRouteLamp& Before = Route.Lamps[P - 1];
      const double Length = Distance(Before.Centre, Lamp.Centre);
      (Before.Character == Lamp.Character ? Route.Chains.back().WireMm
                                          : Route.Chains.back().LeadMm) += Length;
    }
    TChain& Chain = Route.Chains.back();
    Lamp.Chain = static_cast<int>(Route.Chains.size()) - 1;
    Lamp.Index = Chain.Count++;
    if (Settings.InjectEvery > 0 && Lamp.Index > 0 && Lamp.Index % Settings.InjectEvery == 0) {
      Route.Injections.push_back(static_cast<int>(P));
    }
  }
  for (const TChain& Chain : Route.Chains) {
    Route.WireMm += Chain.WireMm;
    Route.LeadMm += Chain.LeadMm;
  }
  return Route;
}

}  // namespace lumidot
