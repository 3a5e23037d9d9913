// Flattening, sizing and collecting the contours of artwork.
#include "outline/artwork_curves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "document/limits.h"

namespace lumidot {

namespace {

// Halving a curve quarters its distance from its chord, so this many halvings
// take any curve within the largest sheet coordinate down to the tolerance.
constexpr int kMaxSubdivisionDepth = 24;

double SignedArea2(const std::vector<QPointF>& Points) {
  double Sum = 0;
  for (std::size_t i = 0; i + 1 < Points.size(); ++i)
    Sum += Points[i].x() * Points[i + 1].y() - Points[i + 1].x() * Points[i].y();
  return Sum;
}

}  // namespace

// A piece is flat enough when both control points project onto its chord
// and lie within 4/3 of the tolerance from it: the curve then stays within
// 3/4 of their distance.
void FlattenCubic(std::array<QPointF, 4> Curve, double Tolerance, std::vector<QPointF>& Out) {
  struct TPiece {
    std::array<QPointF, 4> P;
    int Depth;
  };
  const auto Flat = [Tolerance](const std::array<QPointF, 4>& P) {
    const QPointF Chord = P[3] - P[0];
    const double Length2 = QPointF::dotProduct(Chord, Chord);
    if (Length2 <= Tolerance * Tolerance * 1e-6) {
      const QPointF A = P[1] - P[0];
      const QPointF B = P[2] - P[0];
      return std::hypot(A.x(), A.y()) <= Tolerance && std::hypot(B.x(), B.y()) <= Tolerance;
    }
    const double Length = std::sqrt(Length2);
    for (int i = 1; i <= 2; ++i) {
      const QPointF V = P[static_cast<std::size_t>(i)] - P[0];
      const double Along = QPointF::dotProduct(V, Chord) / Length2;
      const double Across = std::abs(Chord.x() * V.y() - Chord.y() * V.x()) / Length;
      if (Along < 0 || Along > 1 || !(Across <= Tolerance * 4 / 3))
        return false;
    }
    return true;
  };
  std::vector<TPiece> Pending{{Curve, 0}};
  while (!Pending.empty()) {
    const TPiece Piece = Pending.back();
    Pending.pop_back();
    const auto& P = Piece.P;
    if (Piece.Depth >= kMaxSubdivisionDepth || Flat(P)) {
      Out.push_back(P[3]);
      continue;
    }
    // De Casteljau at one half; the first half is taken next.
    const QPointF A = (P[0] + P[1]) / 2;
    const QPointF B = (P[1] + P[2]) / 2;
    const QPointF C = (P[2] + P[3]) / 2;
    const QPointF AB = (A + B) / 2;
    const QPointF BC = (B + C) / 2;
    const QPointF Mid = (AB + BC) / 2;
    Pending.push_back({{Mid, BC, C, P[3]}, Piece.Depth + 1});
    Pending.push_back({{P[0], A, AB, Mid}, Piece.Depth + 1});
  }
}

void CheckArtworkSize(TArtworkFit Fit, double Size) {
  if (Fit == TArtworkFit::OwnSize)
    return;
  if (!(Size > 0))
    throw std::runtime_error(
        QStringLiteral("图形的%1必须是正数")
            .arg(Fit == TArtworkFit::Height ? QStringLiteral("高度") : QStringLiteral("宽度"))
            .toStdString());
  if (Size > kMaxCoordinate)
    throw std::runtime_error(kTooLargeMessage);
}

QTransform FitArtworkBox(const QRectF& Box, double OwnScale, TArtworkFit Fit, double Size,
                         TArtwork& Artwork) {
  double Scale = OwnScale;
  if (Fit == TArtworkFit::Height)
    Scale = Size / Box.height();
  else if (Fit == TArtworkFit::Width)
    Scale = Size / Box.width();
  // The size asked is kept exactly, not as the product that gave the scale.
  Artwork.FWidth = Fit == TArtworkFit::Width ? Size : Box.width() * Scale;
  Artwork.FHeight = Fit == TArtworkFit::Height ? Size : Box.height() * Scale;
  if (!std::isfinite(Scale) || !(Scale > 0) || !std::isfinite(Artwork.FWidth) ||
      !std::isfinite(Artwork.FHeight) || Artwork.FWidth > kMaxCoordinate ||
      Artwork.FHeight > kMaxCoordinate)
    throw std::runtime_error(kTooLargeMessage);
  return QTransform(Scale, 0, 0, Scale, -Box.left() * Scale, -Box.top() * Scale);
}

void AddArtworkContour(std::vector<QPointF> Points, TArtwork& Artwork, qsizetype& Vertices,
                       const QString& Source) {
  Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
  if (Points.size() > 1 && Points.back() == Points.front())
    Points.pop_back();
  if (Points.size() < 3)
    return;
  Points.push_back(Points.front());
  if (SignedArea2(Points) == 0)
    return;
  Vertices += static_cast<qsizetype>(Points.size());
  if (Vertices > kMaxDocumentItems)
    throw std::runtime_error(TooComplexMessage(Source).toStdString());
  auto Contour = std::make_unique<TPolygon>();
  Contour->FPoints.reserve(Points.size());
  // Rounding may leave a vertex on the box's edge a hair outside it.
  for (const QPointF& P : Points)
    Contour->AddXY(std::max(P.x(), 0.0), std::max(P.y(), 0.0));
  Artwork.FOutlines.Add(std::move(Contour));
}

QString TooComplexMessage(const QString& Source) {
  return QStringLiteral("图形文件“%1”过于复杂，无法导入").arg(Source);
}

}  // namespace lumidot
