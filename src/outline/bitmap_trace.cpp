// Tracing a picture: the grey levels with transparency taken as ground, a
// level parting ink from ground, the ink traced into closed curves (outer
// edges and holes alike, nested later by containment), the curves scaled and
// flattened.
#include "outline/bitmap_trace.h"

#include <potracelib.h>

#include <QBuffer>
#include <QImageReader>
#include <QPainterPath>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/limits.h"
#include "outline/artwork_curves.h"

namespace lumidot {

namespace {

// A CSS pixel, the size of a pixel of a picture that names no resolution.
constexpr double kMillimetresPerPixel = 25.4 / 96;

// Edges between ink and ground pixels at most: a picture with more (noise
// over its whole area) would make more outline than a document can take,
// and the tracer would need memory for every one.
constexpr std::int64_t kMaxInkEdges = 2 * kMaxDocumentItems;

constexpr int kWordBits = std::numeric_limits<potrace_word>::digits;

std::runtime_error PictureError(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

// The grey level of every pixel, row by row, laid over white (over black
// for light-on-dark shapes), so transparent pixels take the ground's level;
// and how many pixels have each level.
struct TLevels {
  std::unique_ptr<std::uint8_t[]> Data;  // width × height, not zeroed first
  std::array<std::uint32_t, 256> Histogram{};
};

TLevels Levels(const QImage& Picture, bool Invert) {
  const int W = Picture.width();
  const int H = Picture.height();
  TLevels Out;
  Out.Data.reset(new std::uint8_t[static_cast<std::size_t>(W) * static_cast<std::size_t>(H)]);
  // Four histograms by column, so runs of one level do not wait on one
  // counter.
  std::array<std::array<std::uint32_t, 256>, 4> Counts{};
  const int Ground = Invert ? 0 : 255;
  for (int y = 0; y < H; ++y) {
    std::uint8_t* Row = Out.Data.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
    if (Picture.format() == QImage::Format_Grayscale8) {
      const uchar* Line = Picture.constScanLine(y);
      std::copy(Line, Line + W, Row);
    } else {
      const auto* Line = reinterpret_cast<const QRgb*>(Picture.constScanLine(y));
      const bool Opaque = Picture.format() == QImage::Format_RGB32;
      for (int x = 0; x < W; ++x) {
        const QRgb P = Line[x];
        // Integer weights of the grey a television would show.
        const int Grey = (qRed(P) * 77 + qGreen(P) * 150 + qBlue(P) * 29) >> 8;
        const int Alpha = Opaque ? 255 : qAlpha(P);
        Row[x] = static_cast<std::uint8_t>((Grey * Alpha + Ground * (255 - Alpha) + 127) / 255);
      }
    }
    for (int x = 0; x < W; ++x)
      ++Counts[static_cast<std::size_t>(x & 3)][Row[x]];
  }
  for (std::size_t i = 0; i < 256; ++i)
    Out.Histogram[i] = Counts[0][i] + Counts[1][i] + Counts[2][i] + Counts[3][i];
  return Out;
}

int OtsuOf(const std::array<std::uint32_t, 256>& Histogram) {
  double Total = 0;
  double SumAll = 0;
  for (int i = 0; i < 256; ++i) {
    Total += Histogram[static_cast<std::size_t>(i)];
    SumAll += i * static_cast<double>(Histogram[static_cast<std::size_t>(i)]);
  }
  // The level t maximising the spread between the classes below t and from
  // t up; a picture of one level parts in its middle.
  double Below = 0;
  double SumBelow = 0;
  double Best = -1;
  int BestLevel = 128;
  for (int t = 1; t < 256; ++t) {
    const double Count = Histogram[static_cast<std::size_t>(t - 1)];
    Below += Count;
    SumBelow += (t - 1) * Count;
    const double Above = Total - Below;
    if (Below == 0 || Above == 0)
      continue;
    const double MeanBelow = SumBelow / Below;
    const double MeanAbove = (SumAll - SumBelow) / Above;
    const double Spread = Below * Above * (MeanBelow - MeanAbove) * (MeanBelow - MeanAbove);
    if (Spread > Best) {
      Best = Spread;
      BestLevel = t;
    }
  }
  return BestLevel;
}

int LevelFor(const TLevels& L, const TTraceOptions& Options) {
  return Options.Threshold >= 0 ? std::min(Options.Threshold, 255) : OtsuOf(L.Histogram);
}

// 1 for the levels that are ink.
std::array<potrace_word, 256> InkTable(int Threshold, bool Invert) {
  std::array<potrace_word, 256> Table{};
  for (int Level = 0; Level < 256; ++Level)
    Table[static_cast<std::size_t>(Level)] = (Invert ? Level >= Threshold : Level < Threshold);
  return Table;
}

// The tracer's bitmap, freed with it.
struct TBitmap {
  potrace_bitmap_t Map{};
  std::vector<potrace_word> Words;
};

// Ink as the tracer's bitmap: scanline y is the picture's row y, so its
// coordinates come back with y down as the sheet's. Throws when the edges
// between ink and ground are too many to trace.
std::unique_ptr<TBitmap> InkBitmap(const TLevels& L, int W, int H, int Threshold, bool Invert,
                                   const QString& Source) {
  auto Bitmap = std::make_unique<TBitmap>();
  const int Dy = (W + kWordBits - 1) / kWordBits;
  Bitmap->Words.assign(static_cast<std::size_t>(Dy) * static_cast<std::size_t>(H), 0);
  const std::array<potrace_word, 256> Ink = InkTable(Threshold, Invert);
  std::int64_t Edges = 0;
  for (int y = 0; y < H; ++y) {
    const std::uint8_t* Row =
        L.Data.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
    potrace_word* Line = Bitmap->Words.data() + static_cast<std::size_t>(y) * Dy;
    const potrace_word* Above = y > 0 ? Line - Dy : nullptr;
    potrace_word Carry = 0;  // the last pixel of the word before
    for (int w = 0; w < Dy; ++w) {
      const int X0 = w * kWordBits;
      const int Count = std::min(kWordBits, W - X0);
      potrace_word Word = 0;
      for (int b = 0; b < Count; ++b)
        Word |= Ink[Row[X0 + b]] << (kWordBits - 1 - b);
      Line[w] = Word;
      // Pixels that differ from the one on their left and the one above.
      Edges += std::popcount(Word ^ ((Word >> 1) | (Carry << (kWordBits - 1))));
      Edges += std::popcount(Word ^ (Above != nullptr ? Above[w] : 0));
      Carry = Word & 1;
    }
    if (Edges > kMaxInkEdges)
      throw PictureError(QStringLiteral("图片“%1”过于复杂（杂点太多），无法描出图形；"
                                        "请调整阈值后再导入")
                             .arg(Source));
  }
  Bitmap->Map.w = W;
  Bitmap->Map.h = H;
  Bitmap->Map.dy = Dy;
  Bitmap->Map.map = Bitmap->Words.data();
  return Bitmap;
}

struct TParamsDeleter {
  void operator()(potrace_param_t* P) const { potrace_param_free(P); }
};
struct TStateDeleter {
  void operator()(potrace_state_t* S) const { potrace_state_free(S); }
};

}  // namespace

QImage ReadTracePicture(const QByteArray& Bytes, const QString& Source) {
  QBuffer Buffer;
  Buffer.setData(Bytes);
  Buffer.open(QIODevice::ReadOnly);
  QImageReader Reader(&Buffer);
  if (!Reader.canRead())
    throw PictureError(
        QStringLiteral("“%1”不是可读的图片（PNG、JPG 或 BMP），无法导入").arg(Source));
  // The header tells the size: a huge picture is refused before decoding.
  const QSize Told = Reader.size();
  const auto TooMany = [](const QSize& S) {
    return static_cast<qint64>(S.width()) * S.height() > kMaxTracePixels;
  };
  const auto TooManyError = [&Source](const QSize& S) {
    return PictureError(QStringLiteral("图片“%1”有 %2×%3 像素，超过 4000 万像素，无法导入")
                            .arg(Source)
                            .arg(S.width())
                            .arg(S.height()));
  };
  if (Told.isValid() && TooMany(Told))
    throw TooManyError(Told);
  QImage Picture;
  if (!Reader.read(&Picture))
    throw PictureError(
        QStringLiteral("“%1”不是可读的图片（PNG、JPG 或 BMP），无法导入").arg(Source));
  if (Picture.isNull() || Picture.width() < 1 || Picture.height() < 1)
    throw PictureError(QStringLiteral("图片“%1”是空的，无法导入").arg(Source));
  if (TooMany(Picture.size()))
    throw TooManyError(Picture.size());
  if (Picture.format() == QImage::Format_Grayscale8 || Picture.format() == QImage::Format_ARGB32 ||
      Picture.format() == QImage::Format_RGB32)
    return Picture;
  return Picture.hasAlphaChannel() ? Picture.convertToFormat(QImage::Format_ARGB32)
         : Picture.allGray()       ? Picture.convertToFormat(QImage::Format_Grayscale8)
                                   : Picture.convertToFormat(QImage::Format_RGB32);
}

int OtsuLevel(const QImage& Picture, bool Invert) {
  return OtsuOf(Levels(Picture, Invert).Histogram);
}

QImage InkPicture(const QImage& Picture, const TTraceOptions& Options) {
  const TLevels L = Levels(Picture, Options.Invert);
  const std::array<potrace_word, 256> Ink = InkTable(LevelFor(L, Options), Options.Invert);
  QImage Out(Picture.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < Out.height(); ++y) {
    uchar* Line = Out.scanLine(y);
    const std::uint8_t* Row =
        L.Data.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(Out.width());
    for (int x = 0; x < Out.width(); ++x)
      Line[x] = Ink[Row[x]] != 0 ? 0 : 255;
  }
  return Out;
}

TArtwork TracePicture(const QImage& Picture, const QString& Source, TArtworkFit Fit, double Size,
                      const TTraceOptions& Options) {
  CheckArtworkSize(Fit, Size);
  const int W = Picture.width();
  const int H = Picture.height();
  std::unique_ptr<TBitmap> Bitmap;
  {
    // The levels are freed before tracing.
    const TLevels L = Levels(Picture, Options.Invert);
    Bitmap = InkBitmap(L, W, H, LevelFor(L, Options), Options.Invert, Source);
  }

  const std::unique_ptr<potrace_param_t, TParamsDeleter> Params(potrace_param_default());
  if (!Params)
    throw std::bad_alloc();
  Params->turdsize = std::max(Options.Despeckle, 0);
  Params->alphamax = std::max(Options.Corners, 0.0);
  Params->opticurve = Options.OptimizeCurves ? 1 : 0;
  Params->opttolerance = std::max(Options.CurveTolerance, 0.0);
  const std::unique_ptr<potrace_state_t, TStateDeleter> State(
      potrace_trace(Params.get(), &Bitmap->Map));
  if (!State || State->status != POTRACE_STATUS_OK)
    throw std::bad_alloc();

  const QString NoShape =
      QStringLiteral("图片“%1”在此阈值下没有可描出的图形，请调整阈值或反色后再导入").arg(Source);
  // The box of the curves, their extremes included.
  QRectF Box;
  bool HasBox = false;
  for (const potrace_path_t* Path = State->plist; Path != nullptr; Path = Path->next) {
    const potrace_curve_t& Curve = Path->curve;
    if (Curve.n < 1)
      continue;
    QPainterPath Figure(QPointF(Curve.c[Curve.n - 1][2].x, Curve.c[Curve.n - 1][2].y));
    for (int i = 0; i < Curve.n; ++i) {
      const potrace_dpoint_t* C = Curve.c[i];
      if (Curve.tag[i] == POTRACE_CORNER) {
        Figure.lineTo(C[1].x, C[1].y);
        Figure.lineTo(C[2].x, C[2].y);
      } else {
        Figure.cubicTo(C[0].x, C[0].y, C[1].x, C[1].y, C[2].x, C[2].y);
      }
    }
    Box = HasBox ? Box.united(Figure.boundingRect()) : Figure.boundingRect();
    HasBox = true;
  }
  if (!HasBox || !(Box.width() > 0) || !(Box.height() > 0))
    throw PictureError(NoShape);

  const double Dpm = Picture.dotsPerMeterX();
  const double OwnScale = Dpm > 0 ? 1000.0 / Dpm : kMillimetresPerPixel;
  TArtwork Artwork;
  const QTransform Final = FitArtworkBox(Box, OwnScale, Fit, Size, Artwork);
  qsizetype Vertices = 0;
  for (const potrace_path_t* Path = State->plist; Path != nullptr; Path = Path->next) {
    const potrace_curve_t& Curve = Path->curve;
    if (Curve.n < 1)
      continue;
    const auto Map = [&Final](const potrace_dpoint_t& P) { return Final.map(QPointF(P.x, P.y)); };
    std::vector<QPointF> Points{Map(Curve.c[Curve.n - 1][2])};
    for (int i = 0; i < Curve.n; ++i) {
      const potrace_dpoint_t* C = Curve.c[i];
      if (Curve.tag[i] == POTRACE_CORNER) {
        Points.push_back(Map(C[1]));
        Points.push_back(Map(C[2]));
      } else {
        FlattenCubic({Points.back(), Map(C[0]), Map(C[1]), Map(C[2])}, kArtworkChordTolerance,
                     Points);
      }
      if (static_cast<qsizetype>(Points.size()) + Vertices > kMaxDocumentItems)
        throw PictureError(TooComplexMessage(Source));
    }
    AddArtworkContour(std::move(Points), Artwork, Vertices, Source);
  }
  if (Artwork.FOutlines.Count() == 0)
    throw PictureError(NoShape);
  return Artwork;
}

TArtwork ReadPictureArtwork(const QByteArray& Bytes, const QString& Source, TArtworkFit Fit,
                            double Size, const TTraceOptions& Options) {
  CheckArtworkSize(Fit, Size);
  return TracePicture(ReadTracePicture(Bytes, Source), Source, Fit, Size, Options);
}

}  // namespace lumidot
