// SaveDocumentPicture: the document read in drawing order, painted into a
// PNG through QPainter with stamped lamps, or written as plain SVG text of
// our own.
#include "files/document_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "files/safe_file.h"
#include "files/unit_look.h"
#include "geometry/polygon.h"
#include "layout/lattice_grid.h"

namespace lumidot {

namespace {

constexpr double kFitPixels = 2000;
constexpr int kEmptySide = 100;
// Room around the drawing, in pixels.
constexpr double kMarginPixels = 10;
// The largest picture side a message gives in digits.
constexpr std::int64_t kMaxSaidSide = 1'000'000'000;

std::string Utf8(const QString& Text) {
  return Text.toUtf8().toStdString();
}

// The exact box of a line's points, as a drawn polyline reports it; empty
// (at the origin) for no points.
QRectF LineBox(std::span<const TFloatPoint> Points) {
  if (Points.empty()) {
    return QRectF();
  }
  const TBoundBox B = BoundsOf(Points);
  return QRectF(B.MinX, B.MinY, B.MaxX - B.MinX, B.MaxY - B.MinY);
}

// What the picture shows, in the order the window stacks it: grid lines
// (columns, then rows), then outlines (characters and strokes in order, a
// main outline before its holes), then circles (the strokes' lamps, then
// the free circles). Read from the document as it is visited; nothing is
// copied.
class TPictureContent {
 public:
  TPictureContent(const TDocument& Words, const TLayoutParameters& Hole)
      : FWords(Words), FDiameter(Hole.FRealDiameter), FGrid(GridOf(Words, Hole)) {}

  // Visit(Points, Color) for every line.
  template <class TVisit>
  void ForEachLine(TVisit&& Visit) const {
    const TLattice& Lattice = FGrid.Lattice;
    const double Bottom = Lattice.Y(FGrid.Rows), Right = Lattice.X(FGrid.Columns);
    for (int m = 0; m < FGrid.Columns; ++m) {
      const TFloatPoint Column[] = {{Lattice.X(m), 0}, {Lattice.X(m), Bottom}};
      Visit(std::span<const TFloatPoint>(Column), kSilver);
    }
    for (int l = 0; l < FGrid.Rows; ++l) {
      const TFloatPoint Row[] = {{0, Lattice.Y(l)}, {Right, Lattice.Y(l)}};
      Visit(std::span<const TFloatPoint>(Row), kSilver);
    }
    for (const auto& Word : FWords) {
      for (const auto& Stroke : Word->FStrokes) {
        Visit(std::span<const TFloatPoint>(Stroke->FMainOutline.FPoints), TColor{0});
        for (const auto& Hole : Stroke->FHoles) {
          Visit(std::span<const TFloatPoint>(Hole->FPoints), TColor{0});
        }
      }
    }
  }

  // Visit(Box) for every circle.
  template <class TVisit>
  void ForEachCircle(TVisit&& Visit) const {
    for (const auto& Word : FWords) {
      for (const auto& Stroke : Word->FStrokes) {
        for (const auto& Lamp : Stroke->FLamps) {
          Visit(QRectF(Lamp->FX, Lamp->FY, FDiameter, FDiameter).normalized());
        }
      }
    }
    for (const auto& Circle : FWords.FFreeCircles) {
      Visit(QRectF(Circle->FX, Circle->FY, Circle->FWidth, Circle->FHeight).normalized());
    }
  }

  // The union of the boxes of everything shown, and whether there is
  // anything. A box without area adds nothing unless it is the first.
  bool Extent(QRectF& Result) const {
    bool Any = false;
    const auto Add = [&](const QRectF& Box) {
      Result = Any ? Result.united(Box) : Box;
      Any = true;
    };
    ForEachLine([&](std::span<const TFloatPoint> Points, TColor) { Add(LineBox(Points)); });
    ForEachCircle(Add);
    return Any;
  }

 private:
  // The grid as the drawing shows it; none where it would have too many
  // lines. Made whole here and only then stored: assigned straight from
  // the call, a refused grid could leave the member holding whatever the
  // call had put in its place (a grid of millions of lines at random).
  static TGridSize GridOf(const TDocument& Words, const TLayoutParameters& Hole) {
    try {
      return TLatticeGrid::SizeFor(Words, Hole);
    } catch (const std::runtime_error&) {
      return {};
    }
  }

  const TDocument& FWords;
  double FDiameter;
  TGridSize FGrid;
};

struct TFrame {
  QRectF Extent;  // sheet mm shown
  double Scale = 1;
  int Width = kEmptySide;
  int Height = kEmptySide;
};

TFrame FrameFor(const TPictureContent& Content, double PixelsPerMm, const QString& Path,
                bool TrueScale) {
  if (!std::isfinite(PixelsPerMm) || PixelsPerMm < 0) {
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：比例必须是每毫米正数个像素");
  }
  TFrame Frame;
  QRectF Units;
  if (!Content.Extent(Units)) {
    Frame.Extent = QRectF(0, 0, kEmptySide, kEmptySide);
    Frame.Scale = PixelsPerMm > 0 ? PixelsPerMm : 1;
  } else {
    const double Longer = std::max({Units.width(), Units.height(), 1.0});
    Frame.Scale = PixelsPerMm > 0 ? PixelsPerMm : kFitPixels / Longer;
    const double Margin = kMarginPixels / Frame.Scale;
    Frame.Extent = Units.adjusted(-Margin, -Margin, Margin, Margin);
  }
  const double W = std::ceil(Frame.Extent.width() * Frame.Scale);
  const double H = std::ceil(Frame.Extent.height() * Frame.Scale);
  if (!TrueScale && !(W <= kMaxPictureSide && H <= kMaxPictureSide && W * H <= kMaxPicturePixels)) {
    // A side past a billion pixels is said as such, not in all its digits.
    const auto Side = [](double Pixels) {
      return Pixels <= kMaxSaidSide ? Utf8(QString::number(Pixels, 'f', 0))
                                    : "超过 " + std::to_string(kMaxSaidSide);
    };
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：图片 " + Side(W) + " × " + Side(H) +
                             " 像素太大（每边最多 " + std::to_string(kMaxPictureSide) +
                             " 像素）；请用较小的比例");
  }
  Frame.Width = std::max(1, static_cast<int>(W));
  Frame.Height = std::max(1, static_cast<int>(H));
  return Frame;
}

// Puts lamps into an RGB32 image by copying a picture of one lamp, drawn
// once for each size and quarter-pixel offset: a million lamps cost a
// million small copies, not a million ellipses rasterised by the painter.
// Lamps smaller than a few pixels become solid dots of at least one pixel,
// so that none vanishes.
class TLampStamper {
 public:
  TLampStamper(QImage& Image, const TFrame& Frame) : FImage(Image), FFrame(Frame) {}

  void Stamp(const QRectF& Box) {
    const double X = (Box.left() - FFrame.Extent.left()) * FFrame.Scale;
    const double Y = (Box.top() - FFrame.Extent.top()) * FFrame.Scale;
    const double W = Box.width() * FFrame.Scale, H = Box.height() * FFrame.Scale;
    if (std::max(W, H) < kDotPixels) {
      const int X0 = static_cast<int>(std::floor(X)), Y0 = static_cast<int>(std::floor(Y));
      Fill(X0, Y0, std::max(X0 + 1, static_cast<int>(std::lround(X + W))),
           std::max(Y0 + 1, static_cast<int>(std::lround(Y + H))));
      return;
    }
    // Quarter-pixel steps of the offset and sixteenths of the size.
    const int QX = static_cast<int>(std::lround((X - std::floor(X)) * 4));
    const int QY = static_cast<int>(std::lround((Y - std::floor(Y)) * 4));
    const int X0 = static_cast<int>(std::floor(X)) + QX / 4;
    const int Y0 = static_cast<int>(std::floor(Y)) + QY / 4;
    const auto SW = static_cast<std::uint64_t>(std::lround(W * 16));
    const auto SH = static_cast<std::uint64_t>(std::lround(H * 16));
    const std::uint64_t Key = SW << 36 | SH << 8 | static_cast<std::uint64_t>(QX % 4) << 2 |
                              static_cast<std::uint64_t>(QY % 4);
    auto Found = FSprites.find(Key);
    if (Found == FSprites.end()) {
      if (FSprites.size() >= kMaxSprites) {
        FSprites.clear();  // lamps of very many sizes: only a user's odd circles
      }
      Found = FSprites.emplace(Key, Sprite(SW / 16.0, SH / 16.0, QX % 4 / 4.0, QY % 4 / 4.0)).first;
    }
    Blend(Found->second, X0 - 1, Y0 - 1);
  }

 private:
  static constexpr double kDotPixels = 4;
  static constexpr std::size_t kMaxSprites = 256;

  // The lamp drawn as the painter draws it, at (1 + DX, 1 + DY) in a
  // transparent picture one pixel larger all round.
  static QImage Sprite(double W, double H, double DX, double DY) {
    QImage Result(static_cast<int>(std::ceil(W + DX)) + 3, static_cast<int>(std::ceil(H + DY)) + 3,
                  QImage::Format_ARGB32_Premultiplied);
    Result.fill(Qt::transparent);
    QPainter Painter(&Result);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(LampPen());
    Painter.setBrush(LampBrush());
    Painter.drawEllipse(QRectF(1 + DX, 1 + DY, W, H));
    return Result;
  }

  void Fill(int X0, int Y0, int X1, int Y1) {
    const QRgb Dot = LampPen().color().rgb();
    X0 = std::max(X0, 0);
    Y0 = std::max(Y0, 0);
    X1 = std::min(X1, FImage.width());
    Y1 = std::min(Y1, FImage.height());
    for (int Y = Y0; Y < Y1; ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(FImage.scanLine(Y));
      std::fill(Line + X0, Line + std::max(X0, X1), Dot);
    }
  }

  // Source over: the sprite's premultiplied colour plus what shows through.
  void Blend(const QImage& Sprite, int X0, int Y0) {
    const int FromX = std::max(0, -X0), FromY = std::max(0, -Y0);
    const int ToX = std::min(Sprite.width(), FImage.width() - X0);
    const int ToY = std::min(Sprite.height(), FImage.height() - Y0);
    for (int SY = FromY; SY < ToY; ++SY) {
      const auto* Source = reinterpret_cast<const QRgb*>(Sprite.constScanLine(SY));
      auto* Target = reinterpret_cast<QRgb*>(FImage.scanLine(Y0 + SY)) + X0;
      for (int SX = FromX; SX < ToX; ++SX) {
        const QRgb S = Source[SX];
        const std::uint32_t Alpha = qAlpha(S);
        if (Alpha == 255) {
          Target[SX] = S;
        } else if (Alpha != 0) {
          Target[SX] = S + ByteMul(Target[SX], 255 - Alpha);
        }
      }
    }
  }

  // Each byte of X times A / 255, rounded.
  static std::uint32_t ByteMul(std::uint32_t X, std::uint32_t A) {
    std::uint32_t T = (X & 0xff00ff) * A;
    T = ((T + ((T >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    X = ((X >> 8) & 0xff00ff) * A;
    X = (X + ((X >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return X | T;
  }

  QImage& FImage;
  const TFrame& FFrame;
  std::unordered_map<std::uint64_t, QImage> FSprites;
};

void SavePng(const TPictureContent& Content, const QString& Path, const TFrame& Frame) {
  QImage Image(Frame.Width, Frame.Height, QImage::Format_RGB32);
  if (Image.isNull()) {
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：内存不足");
  }
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Frame.Scale, Frame.Scale);
    Painter.translate(-Frame.Extent.left(), -Frame.Extent.top());
    QPolygonF Points;
    Content.ForEachLine([&Painter, &Points](std::span<const TFloatPoint> Line, TColor Color) {
      Points.clear();
      Points.reserve(static_cast<qsizetype>(Line.size()));
      for (const TFloatPoint& P : Line) {
        Points.append(QPointF(P.X, P.Y));
      }
      Painter.setPen(LinePen(Color, 0));
      Painter.drawPolyline(Points);
    });
  }
  TLampStamper Stamper(Image, Frame);
  Content.ForEachCircle([&Stamper](const QRectF& Box) { Stamper.Stamp(Box); });
  // Encoded in memory and then written whole: the image library never
  // meets a failing disk (and so never prints its own complaint), and a
  // failed write leaves the old picture as it was.
  QByteArray Encoded;
  QBuffer Buffer(&Encoded);
  if (!Buffer.open(QIODevice::WriteOnly) || !Image.save(&Buffer, "PNG")) {
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：图片无法编码");
  }
  Buffer.close();
  WriteFileAtomically(Path, Encoded);
}

// Shortest text that reads back as the same double.
void AppendNumber(std::string& Out, double Value) {
  char Buffer[32];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  Out.append(Buffer, Result.ptr);
}

void AppendColor(std::string& Out, const QColor& Color) {
  Out += Utf8(Color.name(QColor::HexRgb));
}

// The opening of the document: its size, and the sheet area it shows.
void AppendSvgStart(std::string& Out, const TFrame& Frame, bool TrueScale) {
  Out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (TrueScale) {  // one user unit of the viewBox is one millimetre
    Out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendNumber(Out, Frame.Extent.width());
    Out += "mm\" height=\"";
    AppendNumber(Out, Frame.Extent.height());
    Out += "mm\" viewBox=\"";
  } else {
    Out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(Frame.Width) +
           "\" height=\"" + std::to_string(Frame.Height) + "\" viewBox=\"";
  }
  AppendNumber(Out, Frame.Extent.left());
  Out += ' ';
  AppendNumber(Out, Frame.Extent.top());
  Out += ' ';
  AppendNumber(Out, Frame.Extent.width());
  Out += ' ';
  AppendNumber(Out, Frame.Extent.height());
  Out += "\">\n<rect x=\"";
  AppendNumber(Out, Frame.Extent.left());
  Out += "\" y=\"";
  AppendNumber(Out, Frame.Extent.top());
  Out += "\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// A lamp or free circle; its group holds its colours.
void AppendEllipse(std::string& Out, const QRectF& Box) {
  Out += "<ellipse cx=\"";
  AppendNumber(Out, Box.center().x());
  Out += "\" cy=\"";
  AppendNumber(Out, Box.center().y());
  Out += "\" rx=\"";
  AppendNumber(Out, Box.width() / 2);
  Out += "\" ry=\"";
  AppendNumber(Out, Box.height() / 2);
  Out += "\" vector-effect=\"non-scaling-stroke\"/>\n";
}

void AppendPolyline(std::string& Out, std::span<const TFloatPoint> Points, TColor Color) {
  if (Points.empty()) {
    return;
  }
  Out += "<polyline stroke=\"";
  AppendColor(Out, ToQColor(Color));
  Out += "\" vector-effect=\"non-scaling-stroke\" points=\"";
  bool First = true;
  for (const TFloatPoint& P : Points) {
    if (!First) {
      Out += ' ';
    }
    First = false;
    AppendNumber(Out, P.X);
    Out += ',';
    AppendNumber(Out, P.Y);
  }
  Out += "\"/>\n";
}

void SaveSvg(const TPictureContent& Content, const QString& Path, const TFrame& Frame,
             bool TrueScale) {
  const std::string LampColours = " fill=\"" + Utf8(LampBrush().color().name()) + "\" stroke=\"" +
                                  Utf8(LampPen().color().name()) + '"';
  // The text goes out in pieces of about a megabyte: a million lamps make
  // some 80 MB of it, which need never be in memory at once.
  constexpr std::size_t kPiece = 1 << 20;
  TPendingFile File(Path);
  std::string Out;
  Out.reserve(2 * kPiece);
  const auto WriteOut = [&](std::size_t AtLeast) {
    if (Out.size() >= AtLeast) {
      File.Write(Out.data(), Out.size());
      Out.clear();
    }
  };
  AppendSvgStart(Out, Frame, TrueScale);
  Out += "<g fill=\"none\" stroke-width=\"1\">\n";
  Content.ForEachLine([&](std::span<const TFloatPoint> Points, TColor Color) {
    AppendPolyline(Out, Points, Color);
    WriteOut(kPiece);
  });
  // The lamps share their colours through their group.
  Out += "<g" + LampColours + ">\n";
  Content.ForEachCircle([&](const QRectF& Box) {
    AppendEllipse(Out, Box);
    WriteOut(kPiece);
  });
  Out += "</g>\n</g>\n</svg>\n";
  WriteOut(0);
  File.Commit();
}

}  // namespace

void SaveDocumentPicture(const TDocument& Words, const TLayoutParameters& Hole, const QString& Path,
                         double PixelsPerMm, bool TrueScale) {
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  if (Suffix != QLatin1String("png") && Suffix != QLatin1String("svg")) {
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：图片的扩展名必须是 .png 或 .svg");
  }
  WritableTarget(Path);  // refused before any drawing
  if (TrueScale && Suffix != QLatin1String("svg")) {
    throw std::runtime_error("无法绘制“" + Utf8(Path) + "”：实际尺寸的图片必须是 .svg");
  }
  const TPictureContent Content(Words, Hole);
  const TFrame Frame = FrameFor(Content, TrueScale ? 1 : PixelsPerMm, Path, TrueScale);
  if (Suffix == QLatin1String("png")) {
    SavePng(Content, Path, Frame);
  } else {
    SaveSvg(Content, Path, Frame, TrueScale);
  }
}

}  // namespace lumidot
