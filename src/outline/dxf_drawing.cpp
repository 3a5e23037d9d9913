// Reading a DXF drawing: the text split into group codes and values, the
// header's units, the layer table, the blocks and the entities; every entity
// of a kind read becomes a piece of curve in the drawing's units (blocks
// expanded with their transforms), closed pieces are outlines and open ones
// are joined end to end into loops; then the loops are sized and flattened as
// SVG artwork is.
#include "outline/dxf_drawing.h"

#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "document/limits.h"
#include "outline/artwork_curves.h"

namespace lumidot {

namespace {

constexpr double kPi = std::numbers::pi;

// Blocks inside blocks deeper than this are taken for a block that inserts
// itself.
constexpr int kMaxBlockDepth = 16;

// Entities read at most, blocks counted at every insert: more could not be
// laid out anyway (each makes at least a few vertices), and keeps a block
// inserted into itself by arrays from running away.
constexpr std::int64_t kMaxVisits = kMaxDocumentItems / 5;

// Groups read beyond the file's own, blocks counted at every insert: each
// insert reads its block again, and a few blocks nested in each other could
// otherwise ask for billions.
constexpr std::int64_t kMaxExtraWork = kMaxDocumentItems;

// Skipped entities kept for the warning at most.
constexpr std::size_t kMaxSkippedKept = 10'000;

// A spline's degree at most; CAD programs write 3, rarely up to 5.
constexpr int kMaxSplineDegree = 11;

// Coordinates beyond this in the drawing's units are taken for broken data.
constexpr double kMaxDrawingCoordinate = 1e15;

// Arcs are cut into pieces of at most this angle, each one cubic curve
// within 5e-6 of the radius.
constexpr double kArcPiece = kPi / 4;

std::runtime_error DrawingError(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

std::string_view Trimmed(std::string_view Text) {
  const auto Space = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  while (!Text.empty() && Space(Text.front()))
    Text.remove_prefix(1);
  while (!Text.empty() && Space(Text.back()))
    Text.remove_suffix(1);
  return Text;
}

std::optional<double> ToNumber(std::string_view Text) {
  Text = Trimmed(Text);
  if (!Text.empty() && Text.front() == '+')
    Text.remove_prefix(1);
  double Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(Value) ||
      std::abs(Value) > kMaxDrawingCoordinate)
    return std::nullopt;
  return Value;
}

QString ToText(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// One group: its code and its value, a view into the file's bytes (kept
// small: a large drawing has millions).
struct TPair {
  const char* Data;
  std::uint32_t Length;
  std::int32_t Code;

  std::string_view Value() const { return {Data, Length}; }
};

// The groups of the drawing, or nullopt when Bytes is no DXF text.
std::optional<std::vector<TPair>> ReadPairs(const QByteArray& Bytes) {
  std::vector<TPair> Pairs;
  const std::string_view Text(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  Pairs.reserve(static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n') / 2 + 1));
  std::size_t At = 0;
  const auto NextLine = [&Text, &At]() -> std::optional<std::string_view> {
    if (At >= Text.size())
      return std::nullopt;
    std::size_t End = Text.find('\n', At);
    if (End == std::string_view::npos)
      End = Text.size();
    const std::string_view Line = Text.substr(At, End - At);
    At = End + 1;
    return Line;
  };
  bool HasSection = false;
  while (true) {
    const std::optional<std::string_view> CodeLine = NextLine();
    if (!CodeLine)
      break;
    const std::string_view CodeText = Trimmed(*CodeLine);
    if (CodeText.empty() && At >= Text.size())
      break;
    int Code = 0;
    const auto [End, Error] =
        std::from_chars(CodeText.data(), CodeText.data() + CodeText.size(), Code);
    if (Error != std::errc() || End != CodeText.data() + CodeText.size() || Code < 0 || Code > 1071)
      return std::nullopt;
    const std::optional<std::string_view> ValueLine = NextLine();
    if (!ValueLine)
      break;
    const std::string_view Value = Trimmed(*ValueLine);
    if (Code == 0 && Value == "EOF")
      break;
    HasSection = HasSection || (Code == 0 && Value == "SECTION");
    Pairs.push_back({Value.data(), static_cast<std::uint32_t>(Value.size()), Code});
  }
  if (!HasSection)
    return std::nullopt;
  return Pairs;
}

// One entity: its kind and its groups (the pairs after its code 0); a
// POLYLINE holds its vertices' groups too.
struct TEntity {
  std::string_view Kind;
  std::size_t Begin = 0;
  std::size_t End = 0;
  std::vector<std::pair<std::size_t, std::size_t>> Vertices;
};

struct TBlock {
  QPointF Base;
  std::vector<TEntity> Entities;
};

// A spline in the drawing's units, already placed.
struct TSpline {
  int Degree = 3;
  std::vector<QPointF> Control;
  std::vector<double> Weights;
  std::vector<double> Knots;

  double First() const { return Knots[static_cast<std::size_t>(Degree)]; }
  double Last() const { return Knots[Control.size()]; }

  // The point at T (First() <= T <= Last()), by de Boor's algorithm on
  // weighted points.
  QPointF At(double T) const {
    const std::size_t P = static_cast<std::size_t>(Degree);
    const std::size_t N = Control.size();
    // The span K with Knots[K] <= T < Knots[K + 1], within [P, N - 1].
    std::size_t K = static_cast<std::size_t>(
        std::upper_bound(Knots.begin() + static_cast<std::ptrdiff_t>(P),
                         Knots.begin() + static_cast<std::ptrdiff_t>(N), T) -
        Knots.begin());
    K = std::clamp<std::size_t>(K, P + 1, N) - 1;
    struct TWeighted {
      double X, Y, W;
    };
    std::vector<TWeighted> D(P + 1);
    for (std::size_t j = 0; j <= P; ++j) {
      const std::size_t i = j + K - P;
      const double W = Weights[i];
      D[j] = {Control[i].x() * W, Control[i].y() * W, W};
    }
    for (std::size_t r = 1; r <= P; ++r) {
      for (std::size_t j = P; j >= r; --j) {
        const std::size_t i = j + K - P;
        const double Span = Knots[i + P - r + 1] - Knots[i];
        const double A = Span > 0 ? (T - Knots[i]) / Span : 0;
        D[j] = {(1 - A) * D[j - 1].X + A * D[j].X, (1 - A) * D[j - 1].Y + A * D[j].Y,
                (1 - A) * D[j - 1].W + A * D[j].W};
      }
    }
    const double W = D[P].W != 0 ? D[P].W : 1;
    return {D[P].X / W, D[P].Y / W};
  }
};

// A piece of curve in the drawing's units (y down, blocks placed): a path of
// lines and cubic curves, or a spline.
struct TPiece {
  QPainterPath Path;
  std::shared_ptr<const TSpline> Spline;
  bool Closed = false;
  QString Layer;

  QPointF Start() const { return Spline ? Spline->At(Spline->First()) : Path.elementAt(0); }
  QPointF End() const { return Spline ? Spline->At(Spline->Last()) : Path.currentPosition(); }
  // A box around the piece (a spline's control points).
  QRectF Box() const {
    if (!Spline)
      return Path.boundingRect();
    QPolygonF Points;
    for (const QPointF& P : Spline->Control)
      Points << P;
    return Points.boundingRect();
  }
};

// Appends to Out the points of Piece mapped by Final, its first included,
// chords within Tolerance; a spline stops once Out holds more than a
// document can take (the caller refuses it then).
void FlattenPiece(const TPiece& Piece, const QTransform& Final, double Tolerance,
                  std::vector<QPointF>& Out) {
  if (Piece.Spline) {
    const TSpline& S = *Piece.Spline;
    const auto Map = [&S, &Final](double T) { return Final.map(S.At(T)); };
    Out.push_back(Map(S.First()));
    // Each knot span on its own, halved at least twice, then wherever the
    // middle of a piece strays from its chord.
    struct TStep {
      double T0, T1;
      QPointF P0, P1;
      int Depth;
    };
    for (std::size_t k = static_cast<std::size_t>(S.Degree); k < S.Control.size(); ++k) {
      const double A = S.Knots[k];
      const double B = S.Knots[k + 1];
      if (!(B > A))
        continue;
      std::vector<TStep> Pending{{A, B, Map(A), Map(B), 0}};
      while (!Pending.empty()) {
        const TStep Step = Pending.back();
        Pending.pop_back();
        const double Tm = (Step.T0 + Step.T1) / 2;
        const QPointF Pm = Map(Tm);
        const QPointF Chord = Step.P1 - Step.P0;
        const double Length = std::hypot(Chord.x(), Chord.y());
        const QPointF V = Pm - Step.P0;
        const double Off = Length > 0 ? std::abs(Chord.x() * V.y() - Chord.y() * V.x()) / Length
                                      : std::hypot(V.x(), V.y());
        if (Step.Depth < 24 && (Step.Depth < 2 || Off > Tolerance)) {
          Pending.push_back({Tm, Step.T1, Pm, Step.P1, Step.Depth + 1});
          Pending.push_back({Step.T0, Tm, Step.P0, Pm, Step.Depth + 1});
        } else {
          Out.push_back(Step.P1);
          // More than a document can take: the caller refuses it.
          if (Out.size() > static_cast<std::size_t>(kMaxDocumentItems))
            return;
        }
      }
    }
    return;
  }
  const QPainterPath& Path = Piece.Path;
  for (int i = 0; i < Path.elementCount(); ++i) {
    const QPainterPath::Element E = Path.elementAt(i);
    const QPointF At = Final.map(QPointF(E.x, E.y));
    if (E.isCurveTo() && i + 2 < Path.elementCount() && !Out.empty()) {
      FlattenCubic({Out.back(), At, Final.map(QPointF(Path.elementAt(i + 1))),
                    Final.map(QPointF(Path.elementAt(i + 2)))},
                   Tolerance, Out);
      i += 2;
    } else {
      Out.push_back(At);
    }
  }
}

// Appends the arc E(t) = C + U cos t + V sin t for t from T0 to T1, mapped
// by T, as cubic curves (an affine map keeps a cubic a cubic).
void AppendArc(QPainterPath& Path, const QTransform& T, QPointF C, QPointF U, QPointF V, double T0,
               double T1) {
  const int Pieces = std::max(1, static_cast<int>(std::ceil(std::abs(T1 - T0) / kArcPiece)));
  const double Step = (T1 - T0) / Pieces;
  const double K = 4.0 / 3.0 * std::tan(Step / 4);
  const auto E = [&](double t) { return C + U * std::cos(t) + V * std::sin(t); };
  const auto D = [&](double t) { return -U * std::sin(t) + V * std::cos(t); };
  for (int i = 0; i < Pieces; ++i) {
    const double A = T0 + Step * i;
    const double B = i + 1 == Pieces ? T1 : A + Step;
    const QPointF P0 = T.map(E(A));
    if (Path.elementCount() == 0)
      Path.moveTo(P0);
    else if (Path.currentPosition() != P0)
      Path.lineTo(P0);
    Path.cubicTo(T.map(E(A) + D(A) * K), T.map(E(B) - D(B) * K), T.map(E(B)));
  }
}

void AppendLine(QPainterPath& Path, QPointF To) {
  if (Path.elementCount() == 0)
    Path.moveTo(To);
  else if (Path.currentPosition() != To)
    Path.lineTo(To);
}

// The segment from P1 to P2 of a polyline with bulge B (the tangent of a
// quarter of its arc's angle, positive counter-clockwise), mapped by T.
void AppendBulge(QPainterPath& Path, const QTransform& T, QPointF P1, QPointF P2, double B) {
  const QPointF D = P2 - P1;
  const double C = std::hypot(D.x(), D.y());
  if (std::abs(B) < 1e-12 || C == 0) {
    AppendLine(Path, T.map(P1));
    AppendLine(Path, T.map(P2));
    return;
  }
  const QPointF Normal(-D.y() / C, D.x() / C);
  const double H = C / 2 * (1 - B * B) / (2 * B);
  const QPointF Centre = (P1 + P2) / 2 + Normal * H;
  const double R = std::hypot(P1.x() - Centre.x(), P1.y() - Centre.y());
  const double A = std::atan2(P1.y() - Centre.y(), P1.x() - Centre.x());
  AppendArc(Path, T, Centre, QPointF(R, 0), QPointF(0, R), A, A + 4 * std::atan(B));
}

struct TVertex {
  QPointF At;
  double Bulge = 0;
};

QPainterPath PolylinePath(const std::vector<TVertex>& Vertices, bool Closed, const QTransform& T) {
  QPainterPath Path;
  const std::size_t N = Vertices.size();
  for (std::size_t i = 0; i + 1 < N + (Closed ? 1 : 0); ++i)
    AppendBulge(Path, T, Vertices[i].At, Vertices[(i + 1) % N].At, Vertices[i].Bulge);
  if (N == 1)
    AppendLine(Path, T.map(Vertices[0].At));
  return Path;
}

// A curve through fit points (a spline saved without its control points):
// cubic pieces whose tangents run parallel to the neighbours' chord.
QPainterPath FitPointPath(const std::vector<QPointF>& Fit, bool Closed, const QTransform& T) {
  QPainterPath Path;
  const std::size_t N = Fit.size();
  const auto At = [&](std::ptrdiff_t i) {
    if (Closed)
      return Fit[static_cast<std::size_t>(
          (i % static_cast<std::ptrdiff_t>(N) + static_cast<std::ptrdiff_t>(N)) %
          static_cast<std::ptrdiff_t>(N))];
    return Fit[static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(N) - 1))];
  };
  Path.moveTo(T.map(Fit[0]));
  const std::ptrdiff_t Segments = static_cast<std::ptrdiff_t>(N) - (Closed ? 0 : 1);
  for (std::ptrdiff_t i = 0; i < Segments; ++i) {
    const QPointF P1 = At(i);
    const QPointF P2 = At(i + 1);
    Path.cubicTo(T.map(P1 + (P2 - At(i - 1)) / 6), T.map(P2 - (At(i + 2) - P1) / 6), T.map(P2));
  }
  return Path;
}

// Millimetres per drawing unit of each $INSUNITS code.
double MillimetresPerUnit(int Units) {
  static constexpr std::array<double, 21> kUnits{1,
                                                 25.4,
                                                 304.8,
                                                 1609344,
                                                 1,
                                                 10,
                                                 1000,
                                                 1e6,
                                                 2.54e-5,
                                                 0.0254,
                                                 914.4,
                                                 1e-7,
                                                 1e-6,
                                                 1e-3,
                                                 100,
                                                 1e4,
                                                 1e5,
                                                 1e12,
                                                 1.495978707e14,
                                                 9.4607304725808e18,
                                                 3.0856775814913673e19};
  return Units >= 0 && Units < static_cast<int>(kUnits.size())
             ? kUnits[static_cast<std::size_t>(Units)]
             : 1;
}

// An entity not imported, or a chain not closed: what, on which layer,
// where in the drawing (y down, blocks placed).
struct TSkippedItem {
  QString Kind;
  QString Layer;
  QPointF At;
};

class TDrawingReader {
 public:
  TDrawingReader(const std::vector<TPair>& Pairs, const QString& Source)
      : FPairs(Pairs), FSource(Source) {}

  // Reads the sections; the pieces and the skipped items of model space
  // follow.
  void Read() {
    std::vector<TEntity> Model;
    std::size_t i = 0;
    while (i < FPairs.size()) {
      if (!(FPairs[i].Code == 0 && FPairs[i].Value() == "SECTION")) {
        ++i;
        continue;
      }
      const std::string_view Name =
          i + 1 < FPairs.size() && FPairs[i + 1].Code == 2 ? FPairs[i + 1].Value() : "";
      std::size_t End = i + 1;
      while (End < FPairs.size() && !(FPairs[End].Code == 0 && FPairs[End].Value() == "ENDSEC"))
        ++End;
      const std::size_t Begin = std::min(i + 2, End);
      if (Name == "HEADER")
        ReadHeader(Begin, End);
      else if (Name == "TABLES")
        ReadLayers(Begin, End);
      else if (Name == "BLOCKS")
        ReadBlocks(Begin, End);
      else if (Name == "ENTITIES")
        Model = Split(Begin, End);
      i = End + 1;
    }
    // y up in the drawing, down on the sheet.
    Walk(Model, QTransform(1, 0, 0, -1, 0, 0), {}, 0);
  }

  double MillimetresPerUnit() const { return lumidot::MillimetresPerUnit(FUnits); }

  std::vector<TPiece> FPieces;
  std::vector<TSkippedItem> FSkipped;

 private:
  const std::vector<TPair>& FPairs;
  const QString& FSource;
  int FUnits = 0;
  std::unordered_map<std::string_view, bool> FHiddenLayers;
  std::unordered_map<std::string_view, TBlock> FBlocks;
  std::int64_t FVisits = 0;
  std::int64_t FWork = 0;  // groups read, blocks counted at every insert

  void ReadHeader(std::size_t Begin, std::size_t End) {
    for (std::size_t i = Begin; i + 1 < End; ++i) {
      if (FPairs[i].Code == 9 && FPairs[i].Value() == "$INSUNITS" && FPairs[i + 1].Code == 70) {
        if (const std::optional<double> Units = ToNumber(FPairs[i + 1].Value()))
          FUnits = static_cast<int>(*Units);
      }
    }
  }

  // A layer is hidden when off (a negative colour) or frozen (flag 1).
  void ReadLayers(std::size_t Begin, std::size_t End) {
    for (const TEntity& E : Split(Begin, End)) {
      if (E.Kind != "LAYER")
        continue;
      const std::string_view Name = Value(E, 2, "");
      const double Flags = Number(E, 70, 0);
      const double Colour = Number(E, 62, 7);
      FHiddenLayers[Name] = (static_cast<int>(Flags) & 1) != 0 || Colour < 0;
    }
  }

  void ReadBlocks(std::size_t Begin, std::size_t End) {
    TBlock* Current = nullptr;
    for (TEntity& E : Split(Begin, End)) {
      if (E.Kind == "BLOCK") {
        Current = &FBlocks[Value(E, 2, "")];
        *Current = TBlock{{Number(E, 10, 0), Number(E, 20, 0)}, {}};
      } else if (E.Kind == "ENDBLK") {
        Current = nullptr;
      } else if (Current != nullptr) {
        Current->Entities.push_back(std::move(E));
      }
    }
  }

  // The entities between Begin and End; a POLYLINE takes its VERTEX
  // entities up to its SEQEND.
  std::vector<TEntity> Split(std::size_t Begin, std::size_t End) const {
    std::vector<TEntity> Entities;
    std::size_t i = Begin;
    while (i < End && FPairs[i].Code != 0)
      ++i;
    while (i < End) {
      TEntity E{FPairs[i].Value(), i + 1, i + 1, {}};
      std::size_t j = i + 1;
      while (j < End && FPairs[j].Code != 0)
        ++j;
      E.End = j;
      i = j;
      if (E.Kind == "POLYLINE") {
        while (i < End && FPairs[i].Value() == "VERTEX") {
          std::size_t k = i + 1;
          while (k < End && FPairs[k].Code != 0)
            ++k;
          E.Vertices.emplace_back(i + 1, k);
          i = k;
        }
        if (i < End && FPairs[i].Value() == "SEQEND") {
          ++i;
          while (i < End && FPairs[i].Code != 0)
            ++i;
        }
      }
      Entities.push_back(std::move(E));
    }
    return Entities;
  }

  std::string_view Value(const TEntity& E, int Code, std::string_view Default) const {
    for (std::size_t i = E.Begin; i < E.End; ++i) {
      if (FPairs[i].Code == Code)
        return FPairs[i].Value();
    }
    return Default;
  }
  double Number(std::size_t Begin, std::size_t End, int Code, double Default) const {
    for (std::size_t i = Begin; i < End; ++i) {
      if (FPairs[i].Code == Code)
        return ToNumber(FPairs[i].Value()).value_or(Default);
    }
    return Default;
  }
  double Number(const TEntity& E, int Code, double Default) const {
    return Number(E.Begin, E.End, Code, Default);
  }
  // Every value of Code, in order.
  std::vector<double> Numbers(const TEntity& E, int Code) const {
    std::vector<double> Out;
    for (std::size_t i = E.Begin; i < E.End; ++i) {
      if (FPairs[i].Code == Code)
        Out.push_back(ToNumber(FPairs[i].Value()).value_or(0));
    }
    return Out;
  }
  // The points of codes X and X + 10, in order.
  std::vector<QPointF> Points(const TEntity& E, int X) const {
    const std::vector<double> Xs = Numbers(E, X);
    const std::vector<double> Ys = Numbers(E, X + 10);
    std::vector<QPointF> Out;
    for (std::size_t i = 0; i < std::min(Xs.size(), Ys.size()); ++i)
      Out.emplace_back(Xs[i], Ys[i]);
    return Out;
  }

  // Drawn in a plane seen from below (extrusion z negative), x runs the
  // other way.
  QTransform Ocs(const TEntity& E) const {
    return Number(E, 230, 1) < 0 ? QTransform(-1, 0, 0, 1, 0, 0) : QTransform();
  }

  void Add(QPainterPath Path, bool Closed, const QString& Layer) {
    if (Path.elementCount() < 2)
      return;
    FPieces.push_back({std::move(Path), nullptr, Closed, Layer});
  }
  void Skip(const TEntity& E, const QString& Kind, const QString& Layer, const QTransform& T) {
    // The warning names ten and counts the rest; a broken drawing may skip
    // millions.
    if (FSkipped.size() >= kMaxSkippedKept)
      return;
    FSkipped.push_back({Kind, Layer, T.map(QPointF(Number(E, 10, 0), Number(E, 20, 0)))});
  }

  void Walk(const std::vector<TEntity>& Entities, const QTransform& T,
            std::optional<std::string_view> InsertLayer, int Depth) {
    for (const TEntity& E : Entities) {
      // Counted as read: a block inserted many times costs its groups every
      // time.
      FWork += static_cast<std::int64_t>(E.End - E.Begin) + 1;
      for (const auto& [Begin, End] : E.Vertices)
        FWork += static_cast<std::int64_t>(End - Begin) + 1;
      if (++FVisits > kMaxVisits ||
          FWork > static_cast<std::int64_t>(FPairs.size()) + kMaxExtraWork)
        throw DrawingError(TooComplexMessage(FSource));
      // Paper space and invisible entities are not part of the drawing.
      if (!InsertLayer && Number(E, 67, 0) == 1)
        continue;
      if (Number(E, 60, 0) == 1)
        continue;
      std::string_view LayerName = Value(E, 8, "0");
      // Entities of a block on layer 0 take the layer of its insert.
      if (InsertLayer && LayerName == "0")
        LayerName = *InsertLayer;
      if (const auto Found = FHiddenLayers.find(LayerName);
          Found != FHiddenLayers.end() && Found->second)
        continue;
      const QString Layer = ToText(LayerName);
      try {
        Entity(E, T, LayerName, Layer, Depth);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::length_error&) {
        Skip(E, ToText(E.Kind) + QStringLiteral("（数据有误）"), Layer, T);
      }
    }
  }

  void Entity(const TEntity& E, const QTransform& T, std::string_view LayerName,
              const QString& Layer, int Depth) {
    const QString Kind = ToText(E.Kind);
    if (E.Kind == "LINE") {
      QPainterPath Path(T.map(QPointF(Number(E, 10, 0), Number(E, 20, 0))));
      Path.lineTo(T.map(QPointF(Number(E, 11, 0), Number(E, 21, 0))));
      Add(std::move(Path), false, Layer);
    } else if (E.Kind == "CIRCLE" || E.Kind == "ARC") {
      const double R = Number(E, 40, 0);
      if (!(R > 0))
        return Skip(E, Kind + QStringLiteral("（数据有误）"), Layer, T);
      double A = 0;
      double B = 2 * kPi;
      if (E.Kind == "ARC") {
        A = Number(E, 50, 0) * kPi / 180;
        B = Number(E, 51, 360) * kPi / 180;
        while (B <= A)
          B += 2 * kPi;
        B = std::min(B, A + 2 * kPi);
      }
      QPainterPath Path;
      AppendArc(Path, Ocs(E) * T, QPointF(Number(E, 10, 0), Number(E, 20, 0)), QPointF(R, 0),
                QPointF(0, R), A, B);
      Add(std::move(Path), E.Kind == "CIRCLE", Layer);
    } else if (E.Kind == "ELLIPSE") {
      const QPointF Major(Number(E, 11, 0), Number(E, 21, 0));
      const double Ratio = Number(E, 40, 1);
      if (!(Ratio > 0) || Major.isNull())
        return Skip(E, Kind + QStringLiteral("（数据有误）"), Layer, T);
      const double Side = Number(E, 230, 1) < 0 ? -1 : 1;
      const QPointF Minor = QPointF(-Major.y(), Major.x()) * (Ratio * Side);
      const double A = Number(E, 41, 0);
      double B = Number(E, 42, 2 * kPi);
      while (B <= A)
        B += 2 * kPi;
      B = std::min(B, A + 2 * kPi);
      QPainterPath Path;
      AppendArc(Path, T, QPointF(Number(E, 10, 0), Number(E, 20, 0)), Major, Minor, A, B);
      Add(std::move(Path), B - A > 2 * kPi - 1e-9, Layer);
    } else if (E.Kind == "LWPOLYLINE") {
      std::vector<TVertex> Vertices;
      for (std::size_t i = E.Begin; i < E.End; ++i) {
        const int Code = FPairs[i].Code;
        const double V = ToNumber(FPairs[i].Value()).value_or(0);
        if (Code == 10)
          Vertices.push_back({QPointF(V, 0), 0});
        else if (Code == 20 && !Vertices.empty())
          Vertices.back().At.setY(V);
        else if (Code == 42 && !Vertices.empty())
          Vertices.back().Bulge = V;
      }
      const bool Closed = (static_cast<int>(Number(E, 70, 0)) & 1) != 0;
      if (!Vertices.empty())
        Add(PolylinePath(Vertices, Closed, Ocs(E) * T), Closed, Layer);
    } else if (E.Kind == "POLYLINE") {
      const int Flags = static_cast<int>(Number(E, 70, 0));
      if ((Flags & (16 | 64)) != 0)
        return Skip(E, QStringLiteral("POLYLINE（网格）"), Layer, T);
      std::vector<TVertex> Vertices;
      for (const auto& [Begin, End] : E.Vertices) {
        // Control points of a spline-fit polyline are not on it.
        if ((static_cast<int>(Number(Begin, End, 70, 0)) & 16) != 0)
          continue;
        Vertices.push_back({QPointF(Number(Begin, End, 10, 0), Number(Begin, End, 20, 0)),
                            Number(Begin, End, 42, 0)});
      }
      const bool Closed = (Flags & 1) != 0;
      // A 3D polyline is seen from above, in world coordinates.
      const QTransform Place = (Flags & 8) != 0 ? T : Ocs(E) * T;
      if (!Vertices.empty())
        Add(PolylinePath(Vertices, Closed, Place), Closed, Layer);
    } else if (E.Kind == "SPLINE") {
      Spline(E, T, Layer);
    } else if (E.Kind == "HATCH") {
      Hatch(E, Ocs(E) * T, Layer);
    } else if (E.Kind == "INSERT") {
      Insert(E, T, LayerName, Layer, Depth);
    } else if (E.Kind == "VERTEX" || E.Kind == "SEQEND" || E.Kind == "ATTRIB" ||
               E.Kind == "ATTDEF" || E.Kind == "VIEWPORT") {
      // Parts of other entities, or text fields and views: nothing drawn.
    } else {
      Skip(E, Kind, Layer, T);
    }
  }

  void Spline(const TEntity& E, const QTransform& T, const QString& Layer) {
    const int Flags = static_cast<int>(Number(E, 70, 0));
    const bool Closed = (Flags & 1) != 0;
    auto S = std::make_shared<TSpline>();
    S->Degree = static_cast<int>(Number(E, 71, 3));
    S->Control = Points(E, 10);
    if (S->Control.empty()) {
      const std::vector<QPointF> Fit = Points(E, 11);
      if (Fit.size() < 2)
        return Skip(E, QStringLiteral("SPLINE（数据有误）"), Layer, T);
      Add(FitPointPath(Fit, Closed, T), Closed, Layer);
      return;
    }
    const std::size_t N = S->Control.size();
    if (S->Degree < 1 || S->Degree > kMaxSplineDegree ||
        N < static_cast<std::size_t>(S->Degree) + 1)
      return Skip(E, QStringLiteral("SPLINE（数据有误）"), Layer, T);
    for (QPointF& P : S->Control)
      P = T.map(P);
    S->Weights = Numbers(E, 41);
    if (S->Weights.size() != N ||
        std::any_of(S->Weights.begin(), S->Weights.end(), [](double W) { return !(W > 0); }))
      S->Weights.assign(N, 1);
    S->Knots = Numbers(E, 40);
    const std::size_t P = static_cast<std::size_t>(S->Degree);
    if (S->Knots.size() != N + P + 1 || !std::is_sorted(S->Knots.begin(), S->Knots.end()) ||
        !(S->Knots[N] > S->Knots[P])) {
      // Missing or broken knots: clamped and evenly spaced.
      S->Knots.clear();
      for (std::size_t i = 0; i < N + P + 1; ++i)
        S->Knots.push_back(static_cast<double>(std::clamp(i, P, N) - P));
    }
    FPieces.push_back({{}, std::move(S), Closed, Layer});
  }

  // The boundary paths of a hatch, each one closed piece: a polyline, or
  // edges (lines, arcs, elliptic arcs, splines) in order.
  void Hatch(const TEntity& E, const QTransform& T, const QString& Layer) {
    std::size_t k = E.Begin;
    while (k < E.End && FPairs[k].Code != 91)
      ++k;
    const auto Remaining = [&] { return E.End - std::min(k, E.End); };
    const auto Take = [&](int Code) -> double {
      if (k >= E.End || FPairs[k].Code != Code)
        throw std::length_error("hatch");
      return ToNumber(FPairs[k++].Value()).value_or(0);
    };
    const auto TakeOptional = [&](int Code, double Default) -> double {
      return k < E.End && FPairs[k].Code == Code ? Take(Code) : Default;
    };
    const auto Count = [&](int Code) -> std::size_t {
      const double V = Take(Code);
      if (V < 0 || V > static_cast<double>(Remaining()))
        throw std::length_error("hatch");
      return static_cast<std::size_t>(V);
    };
    const auto Point = [&](int X) {
      const double Px = Take(X);
      return QPointF(Px, Take(X + 10));
    };
    if (k >= E.End)
      return;
    const std::size_t Paths = Count(91);
    for (std::size_t p = 0; p < Paths; ++p) {
      const int Flags = static_cast<int>(Take(92));
      QPainterPath Path;
      if ((Flags & 2) != 0) {
        const bool Bulges = Take(72) != 0;
        const bool Closed = Take(73) != 0;
        const std::size_t N = Count(93);
        std::vector<TVertex> Vertices;
        for (std::size_t i = 0; i < N; ++i) {
          const QPointF At = Point(10);
          Vertices.push_back({At, Bulges ? TakeOptional(42, 0) : 0});
        }
        static_cast<void>(Closed);  // a boundary is closed whatever it says
        if (!Vertices.empty())
          Path = PolylinePath(Vertices, true, T);
      } else {
        const std::size_t Edges = Count(93);
        for (std::size_t e = 0; e < Edges; ++e) {
          const int Type = static_cast<int>(Take(72));
          if (Type == 1) {
            const QPointF A = Point(10);
            const QPointF B = Point(11);
            AppendLine(Path, T.map(A));
            AppendLine(Path, T.map(B));
          } else if (Type == 2 || Type == 3) {
            const QPointF C = Point(10);
            QPointF U(0, 0);
            if (Type == 3)
              U = Point(11);
            const double R = Take(40);
            double A = Take(50);
            double B = Take(51);
            const bool Ccw = TakeOptional(73, 1) != 0;
            QPointF V;
            if (Type == 2) {
              U = QPointF(R, 0);
              V = QPointF(0, R);
              A *= kPi / 180;
              B *= kPi / 180;
            } else {
              // The start and end of an elliptic edge are angles, in degrees.
              V = QPointF(-U.y(), U.x()) * R;
              A *= kPi / 180;
              B *= kPi / 180;
            }
            // A clockwise edge keeps its angles as the counter-clockwise
            // ones of its mirror image.
            if (!Ccw) {
              A = -A;
              B = -B;
              while (B >= A)
                B -= 2 * kPi;
              B = std::max(B, A - 2 * kPi);
            } else {
              while (B <= A)
                B += 2 * kPi;
              B = std::min(B, A + 2 * kPi);
            }
            if (U.isNull() || V.isNull())
              throw std::length_error("hatch");
            AppendArc(Path, T, C, U, V, A, B);
          } else if (Type == 4) {
            const int Degree = static_cast<int>(Take(94));
            const bool Rational = Take(73) != 0;
            TakeOptional(74, 0);
            const std::size_t Knots = Count(95);
            const std::size_t Controls = Count(96);
            auto S = std::make_shared<TSpline>();
            S->Degree = Degree;
            for (std::size_t i = 0; i < Knots; ++i)
              S->Knots.push_back(Take(40));
            for (std::size_t i = 0; i < Controls; ++i) {
              S->Control.push_back(Point(10));
              S->Weights.push_back(Rational ? TakeOptional(42, 1) : 1);
            }
            // Fit data of newer versions, then the edge ends.
            if (k + 1 < E.End && FPairs[k].Code == 97 &&
                (FPairs[k + 1].Code == 11 || FPairs[k + 1].Code == 12)) {
              ++k;
              while (k < E.End &&
                     (FPairs[k].Code == 11 || FPairs[k].Code == 21 || FPairs[k].Code == 12 ||
                      FPairs[k].Code == 22 || FPairs[k].Code == 13 || FPairs[k].Code == 23))
                ++k;
            }
            const std::size_t N = S->Control.size();
            const std::size_t P = static_cast<std::size_t>(std::max(Degree, 0));
            if (Degree < 1 || Degree > kMaxSplineDegree || N < P + 1 ||
                S->Knots.size() != N + P + 1 || !std::is_sorted(S->Knots.begin(), S->Knots.end()) ||
                !(S->Knots[N] > S->Knots[P]) ||
                std::any_of(S->Weights.begin(), S->Weights.end(),
                            [](double W) { return !(W > 0); }))
              throw std::length_error("hatch");
            for (QPointF& Pt : S->Control)
              Pt = T.map(Pt);
            // Flattened finely here: the edge joins the path's other edges.
            TPiece Piece{{}, S, false, Layer};
            const QRectF Box = Piece.Box();
            std::vector<QPointF> Points;
            FlattenPiece(Piece, QTransform(), 1e-4 * std::max(Box.width(), Box.height()), Points);
            for (const QPointF& Pt : Points)
              AppendLine(Path, Pt);
          } else {
            throw std::length_error("hatch");
          }
        }
      }
      // The objects the boundary came from.
      if (k < E.End && FPairs[k].Code == 97) {
        const std::size_t Sources = Count(97);
        for (std::size_t i = 0; i < Sources && k < E.End && FPairs[k].Code == 330; ++i)
          ++k;
      }
      if (Path.elementCount() > 2)
        Add(std::move(Path), true, Layer);
    }
  }

  void Insert(const TEntity& E, const QTransform& T, std::string_view LayerName,
              const QString& Layer, int Depth) {
    const std::string_view Name = Value(E, 2, "");
    const auto Found = FBlocks.find(Name);
    if (Found == FBlocks.end())
      return Skip(E, QStringLiteral("INSERT（缺少块“%1”）").arg(ToText(Name)), Layer, T);
    if (Depth >= kMaxBlockDepth)
      return Skip(E, QStringLiteral("INSERT（块“%1”嵌套过深）").arg(ToText(Name)), Layer, T);
    const TBlock& Block = Found->second;
    const double Sx = Number(E, 41, 1);
    const double Sy = Number(E, 42, 1);
    const double Angle = Number(E, 50, 0);
    const double Columns = std::max(1.0, std::floor(Number(E, 70, 1)));
    const double Rows = std::max(1.0, std::floor(Number(E, 71, 1)));
    if (Columns * Rows > static_cast<double>(kMaxDocumentItems))
      throw DrawingError(TooComplexMessage(FSource));
    const QPointF At(Number(E, 10, 0), Number(E, 20, 0));
    const QTransform Place =
        QTransform().rotate(Angle) * QTransform::fromTranslate(At.x(), At.y()) * Ocs(E) * T;
    for (int r = 0; r < static_cast<int>(Rows); ++r) {
      for (int c = 0; c < static_cast<int>(Columns); ++c) {
        const QTransform Cell =
            QTransform::fromTranslate(-Block.Base.x(), -Block.Base.y()) *
            QTransform::fromScale(Sx, Sy) *
            QTransform::fromTranslate(c * Number(E, 44, 0), r * Number(E, 45, 0)) * Place;
        Walk(Block.Entities, Cell, LayerName, Depth + 1);
      }
    }
  }
};

// The loops made of pieces: a piece (or a run of pieces, each taken
// forwards or backwards) whose far end comes back to its start.
struct TLoopPart {
  std::size_t Piece;
  bool Reversed;
};
using TLoop = std::vector<TLoopPart>;

// Joins the open pieces end to end within Tolerance (drawing units); closed
// pieces are loops of their own. Chains that do not close are returned in
// Open.
std::vector<TLoop> JoinLoops(const std::vector<TPiece>& Pieces, double Tolerance,
                             std::vector<TLoop>& Open) {
  std::vector<TLoop> Loops;
  // Ends of open pieces in cells of the tolerance.
  struct TEnd {
    std::size_t Piece;
    bool AtStart;
  };
  using TCell = std::pair<std::int64_t, std::int64_t>;
  struct TCellHash {
    std::size_t operator()(const TCell& C) const {
      return std::hash<std::int64_t>()(C.first * 1000003) ^ std::hash<std::int64_t>()(C.second);
    }
  };
  std::unordered_map<TCell, std::vector<TEnd>, TCellHash> Cells;
  const auto CellOf = [Tolerance](QPointF P) {
    return TCell(static_cast<std::int64_t>(std::floor(P.x() / Tolerance)),
                 static_cast<std::int64_t>(std::floor(P.y() / Tolerance)));
  };
  std::vector<QPointF> Starts(Pieces.size());
  std::vector<QPointF> Ends(Pieces.size());
  std::vector<bool> Used(Pieces.size(), false);
  for (std::size_t i = 0; i < Pieces.size(); ++i) {
    Starts[i] = Pieces[i].Start();
    Ends[i] = Pieces[i].End();
    const bool Meets =
        std::hypot(Starts[i].x() - Ends[i].x(), Starts[i].y() - Ends[i].y()) <= Tolerance;
    if (Pieces[i].Closed || Meets) {
      Loops.push_back({{i, false}});
      Used[i] = true;
      continue;
    }
    Cells[CellOf(Starts[i])].push_back({i, true});
    Cells[CellOf(Ends[i])].push_back({i, false});
  }
  // The nearest unused end within the tolerance of P.
  const auto Nearest = [&](QPointF P) -> std::optional<TEnd> {
    const TCell C = CellOf(P);
    std::optional<TEnd> Best;
    double BestDistance = Tolerance;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto Found = Cells.find({C.first + dx, C.second + dy});
        if (Found == Cells.end())
          continue;
        for (const TEnd& End : Found->second) {
          if (Used[End.Piece])
            continue;
          const QPointF Q = End.AtStart ? Starts[End.Piece] : Ends[End.Piece];
          const double D = std::hypot(Q.x() - P.x(), Q.y() - P.y());
          if (D <= BestDistance) {
            BestDistance = D;
            Best = End;
          }
        }
      }
    }
    return Best;
  };
  for (std::size_t i = 0; i < Pieces.size(); ++i) {
    if (Used[i])
      continue;
    Used[i] = true;
    std::vector<TLoopPart> Chain{{i, false}};
    QPointF Head = Starts[i];
    QPointF Tail = Ends[i];
    const auto Closes = [&] {
      return std::hypot(Head.x() - Tail.x(), Head.y() - Tail.y()) <= Tolerance;
    };
    bool Closed = false;
    // Onwards from the tail, then backwards from the head.
    while (!Closed) {
      const std::optional<TEnd> Next = Nearest(Tail);
      if (!Next)
        break;
      Used[Next->Piece] = true;
      Chain.push_back({Next->Piece, !Next->AtStart});
      Tail = Next->AtStart ? Ends[Next->Piece] : Starts[Next->Piece];
      Closed = Closes();
    }
    std::vector<TLoopPart> Before;
    while (!Closed) {
      const std::optional<TEnd> Next = Nearest(Head);
      if (!Next)
        break;
      Used[Next->Piece] = true;
      Before.push_back({Next->Piece, Next->AtStart});
      Head = Next->AtStart ? Ends[Next->Piece] : Starts[Next->Piece];
      Closed = Closes();
    }
    std::reverse(Before.begin(), Before.end());
    Before.insert(Before.end(), Chain.begin(), Chain.end());
    (Closed ? Loops : Open).push_back(std::move(Before));
  }
  return Loops;
}

// The points of Loop mapped by Final, chords within Tolerance.
std::vector<QPointF> FlattenLoop(const TLoop& Loop, const std::vector<TPiece>& Pieces,
                                 const QTransform& Final, double Tolerance, const QString& Source) {
  std::vector<QPointF> Points;
  for (const TLoopPart& Part : Loop) {
    std::vector<QPointF> Piece;
    FlattenPiece(Pieces[Part.Piece], Final, Tolerance, Piece);
    if (Part.Reversed)
      std::reverse(Piece.begin(), Piece.end());
    Points.insert(Points.end(), Piece.begin(), Piece.end());
    if (static_cast<std::int64_t>(Points.size()) > kMaxDocumentItems)
      throw DrawingError(TooComplexMessage(Source));
  }
  return Points;
}

QString Millimetres(double Value) {
  return QString::number(Value, 'f', 0);
}

}  // namespace

TArtwork ReadDxfArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                        double Size) {
  CheckArtworkSize(Fit, Size);
  if (Bytes.startsWith("AutoCAD Binary DXF"))
    throw DrawingError(
        QStringLiteral("“%1”是二进制 DXF 图纸，请在绘图软件中另存为文本 DXF 后再导入").arg(Source));
  const std::optional<std::vector<TPair>> Pairs = ReadPairs(Bytes);
  if (!Pairs)
    throw DrawingError(QStringLiteral("“%1”不是 DXF 图纸，无法导入").arg(Source));
  TDrawingReader Reader(*Pairs, Source);
  Reader.Read();
  const std::vector<TPiece>& Pieces = Reader.FPieces;
  const QString None = QStringLiteral("图纸“%1”中没有封闭的图形，无法导入").arg(Source);
  if (Pieces.empty())
    throw DrawingError(None);

  // The joining tolerance from the size of everything drawn: the loops'
  // own box is only known once they are joined.
  QRectF All;
  for (const TPiece& Piece : Pieces)
    All = All.isNull() ? Piece.Box() : All.united(Piece.Box());
  const double OwnScale = Reader.MillimetresPerUnit();
  double Scale = OwnScale;
  if (Fit == TArtworkFit::Height && All.height() > 0)
    Scale = Size / All.height();
  else if (Fit == TArtworkFit::Width && All.width() > 0)
    Scale = Size / All.width();
  const double Extent = std::max({std::abs(All.left()), std::abs(All.right()), std::abs(All.top()),
                                  std::abs(All.bottom()), 1e-300});
  // Never finer than the numbers of the drawing can tell apart.
  const double Tolerance = std::max(kDxfJoinTolerance / Scale, Extent * 1e-12);
  if (!std::isfinite(Tolerance))
    throw std::runtime_error(kTooLargeMessage);
  std::vector<TLoop> Open;
  const std::vector<TLoop> Loops = JoinLoops(Pieces, Tolerance, Open);
  if (Loops.empty())
    throw DrawingError(Open.empty() ? None
                                    : None + QStringLiteral("（有 %1 条未闭合的线段链）")
                                                 .arg(static_cast<qsizetype>(Open.size())));

  // The box of the loops, splines flattened finely for it.
  QRectF Box;
  for (const TLoop& Loop : Loops) {
    for (const TLoopPart& Part : Loop) {
      const TPiece& Piece = Pieces[Part.Piece];
      QRectF PieceBox = Piece.Box();
      if (Piece.Spline) {
        std::vector<QPointF> Points;
        FlattenPiece(Piece, QTransform(), 1e-4 * std::max(PieceBox.width(), PieceBox.height()),
                     Points);
        PieceBox = QPolygonF(QList<QPointF>(Points.begin(), Points.end())).boundingRect();
      }
      Box = Box.isNull() ? PieceBox : Box.united(PieceBox);
    }
  }
  if (!(Box.width() > 0) || !(Box.height() > 0))
    throw DrawingError(None);
  TArtwork Artwork;
  Artwork.FSkippedHeading = QStringLiteral("以下图形未导入：");
  const QTransform Final = FitArtworkBox(Box, OwnScale, Fit, Size, Artwork);

  // A shape drawn twice (a hatch over the polyline it was made from) is
  // taken once.
  using TKey = std::tuple<std::size_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t>;
  std::set<TKey> Seen;
  qsizetype Vertices = 0;
  for (const TLoop& Loop : Loops) {
    std::vector<QPointF> Points = FlattenLoop(Loop, Pieces, Final, kArtworkChordTolerance, Source);
    if (Points.size() + static_cast<std::size_t>(Vertices) >
        static_cast<std::size_t>(kMaxDocumentItems))
      throw DrawingError(TooComplexMessage(Source));
    const QRectF Bounds = QPolygonF(QList<QPointF>(Points.begin(), Points.end())).boundingRect();
    const auto Hundredths = [](double V) {
      return static_cast<std::int64_t>(std::llround(V * 100));
    };
    if (!Seen.insert({Points.size(), Hundredths(Bounds.left()), Hundredths(Bounds.top()),
                      Hundredths(Bounds.right()), Hundredths(Bounds.bottom())})
             .second)
      continue;
    AddArtworkContour(std::move(Points), Artwork, Vertices, Source);
  }
  if (Artwork.FOutlines.Count() == 0)
    throw DrawingError(None);

  for (const TLoop& Chain : Open) {
    const TLoopPart& First = Chain.front();
    const TPiece& Piece = Pieces[First.Piece];
    const QPointF At = Final.map(First.Reversed ? Piece.End() : Piece.Start());
    TArtworkSkip Skip;
    Skip.FKind = QStringLiteral("未闭合的线段链（图层 %1，起点 %2, %3 毫米）")
                     .arg(Piece.Layer, Millimetres(At.x()), Millimetres(At.y()));
    Artwork.FSkipped.push_back(Skip);
  }
  for (const TSkippedItem& Item : Reader.FSkipped) {
    const QPointF At = Final.map(Item.At);
    TArtworkSkip Skip;
    Skip.FKind = QStringLiteral("%1（图层 %2，位置 %3, %4 毫米）")
                     .arg(Item.Kind, Item.Layer, Millimetres(At.x()), Millimetres(At.y()));
    Artwork.FSkipped.push_back(Skip);
  }
  return Artwork;
}

}  // namespace lumidot
