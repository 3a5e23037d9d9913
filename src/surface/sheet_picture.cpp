// SaveSheetPicture: a PNG through QPainter, or plain SVG text of our own.
#include "surface/sheet_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "files/safe_file.h"
#include "surface/line_unit.h"
#include "surface/sheet.h"
#include "surface/unit.h"
#include "surface/unit_look.h"

namespace lumidot {

namespace {

// Turns a sheet into a picture file: the ending of the path picks PNG or SVG, and both formats
// work from one frame that fixes the area shown, the scale and the pixel size. The entry point
// checks the request, brings pending geometry up to date, measures the frame and hands it to one
// of the two writers. Both writers walk the units in the same drawing order and pass the finished
// bytes to WriteFileAtomically in one go. Requests refused here end in a std::runtime_error.
constexpr double kFitPixels = 2000;
constexpr int kEmptySide = 100;
// Room around the drawing, in pixels.
constexpr double kMarginPixels = 10;

std::string Utf8(const QString& Text) {
  return Text.toUtf8().toStdString();
}

// Units in drawing order: locked units (grid lines) first, then the others,
// each in the order they were added.
std::vector<TUnit*> DrawingOrder(const TSheet& Sheet) {
  std::vector<TUnit*> Units = Sheet.Units();
  // Later units paint over earlier ones, so the locked lines end up beneath; a plain
  // std::partition could shuffle the order within each group.
  std::stable_partition(Units.begin(), Units.end(), [](const TUnit* U) { return U->FLocked; });
  return Units;
}

// Width and Height are whole pixels, rounded up from Extent times Scale, where Scale is in pixels
// per mm.
struct TFrame {
  QRectF Extent;  // sheet mm shown
  double Scale = 1;
  int Width = kEmptySide;
  int Height = kEmptySide;
};

// A PixelsPerMm of 0 asks for a fitted scale. Units spanning 400 x 100 mm then get 2000 / 400 = 5
// pixels per mm; the margin is 10 / 5 = 2 mm a side, so Extent is 404 x 104 mm and the picture
// 2020 x 520 pixels.
TFrame FrameFor(const TSheet& Sheet, double PixelsPerMm, const QString& Path, bool TrueScale) {
  if (!std::isfinite(PixelsPerMm) || PixelsPerMm < 0) {
    throw std::runtime_error("Cannot draw \"" + Utf8(Path) +
                             "\": the scale must be a positive number of pixels per mm");
  }
  TFrame Frame;
  const QRectF Units = Sheet.UnitsExtent();
  // Without units there is nothing to measure, so a blank square of 100 x 100 mm is shown, at 1
  // pixel per mm unless a scale was given.
  if (Sheet.UnitCount() == 0) {
    Frame.Extent = QRectF(0, 0, kEmptySide, kEmptySide);
    Frame.Scale = PixelsPerMm > 0 ? PixelsPerMm : 1;
  } else {
    // The floor of 1 mm keeps the division below finite when the units' extent has no size, as
    // with a single point.
    const double Longer = std::max({Units.width(), Units.height(), 1.0});
    Frame.Scale = PixelsPerMm > 0 ? PixelsPerMm : kFitPixels / Longer;
    const double Margin = kMarginPixels / Frame.Scale;
    Frame.Extent = Units.adjusted(-Margin, -Margin, Margin, Margin);
  }
  const double W = std::ceil(Frame.Extent.width() * Frame.Scale);
  const double H = std::ceil(Frame.Extent.height() * Frame.Scale);
  // Tested on the doubles, before the casts to int below, and written as a negated "fits" so that
  // a NaN is refused too. True scale skips the limit: its SVG states its size in mm and no pixels
  // are allocated.
  if (!TrueScale && !(W <= kMaxPictureSide && H <= kMaxPictureSide && W * H <= kMaxPicturePixels)) {
    throw std::runtime_error(
        "Cannot draw \"" + Utf8(Path) + "\": a picture of " + Utf8(QString::number(W, 'g', 6)) +
        " x " + Utf8(QString::number(H, 'g', 6)) + " pixels is too large (at most " +
        std::to_string(kMaxPictureSide) + " pixels a side); choose a smaller scale");
  }
  Frame.Width = std::max(1, static_cast<int>(W));
  Frame.Height = std::max(1, static_cast<int>(H));
  return Frame;
}

void SavePng(const TSheet& Sheet, const QString& Path, const TFrame& Frame) {
  QImage Image(Frame.Width, Frame.Height, QImage::Format_RGB32);
  if (Image.isNull()) {
    throw std::runtime_error("Cannot draw \"" + Utf8(Path) + "\": out of memory");
  }
  Image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is encoded, so that all drawing is
    // finished by then.
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    // Points go through the later call first: they are shifted by the extent's corner, then
    // scaled. With the left edge at -2 mm and 5 pixels per mm, x = 0 lands on pixel (0 + 2) * 5 =
    // 10, just inside the margin.
    Painter.scale(Frame.Scale, Frame.Scale);
    Painter.translate(-Frame.Extent.left(), -Frame.Extent.top());
    for (const TUnit* Unit : DrawingOrder(Sheet)) {
      if (Unit->IsCircle()) {
        Painter.setPen(LampPen());
        Painter.setBrush(LampBrush());
        Painter.drawEllipse(Unit->Box().normalized());
      } else {
        // Whatever is not a circle is taken to be a TLineUnit without a run-time check; a further
        // kind of unit would need its own branch here and in SaveSvg.
        const auto* Line = static_cast<const TLineUnit*>(Unit);
        QPolygonF Points;
        Points.reserve(static_cast<qsizetype>(Line->Points().size()));
        for (const TFloatPoint& P : Line->Points()) {
          Points.append(QPointF(P.X, P.Y));
        }
        Painter.setPen(LinePen(Line->LineColor(), Line->LineKind()));
        Painter.drawPolyline(Points);
      }
    }
  }
  // Encoded in memory and then written whole: the image library never
  // meets a failing disk (and so never prints its own complaint), and a
  // failed write leaves the old picture as it was.
  QByteArray Encoded;
  QBuffer Buffer(&Encoded);
  if (!Buffer.open(QIODevice::WriteOnly) || !Image.save(&Buffer, "PNG")) {
    throw std::runtime_error("Cannot draw \"" + Utf8(Path) +
                             "\": the picture could not be encoded");
  }
  Buffer.close();
  WriteFileAtomically(Path, Encoded);
}

// Shortest text that reads back as the same double.
void AppendNumber(std::string& Out, double Value) {
  // The shortest form of a double takes at most 24 characters, so the buffer suffices.
  // std::to_chars ignores the locale, which keeps the decimal mark a point, as SVG needs.
  char Buffer[32];
  const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
  Out.append(Buffer, Result.ptr);
}

void AppendColor(std::string& Out, const QColor& Color) {
  Out += Utf8(Color.name(QColor::HexRgb));
}

// The leading space lets the result follow the stroke attribute directly; kinds other than 1 to 3
// add nothing and give a solid line.
const char* DashArray(int LineKind) {
  switch (LineKind) {
    case 1:
      return " stroke-dasharray=\"6 3\"";
    case 2:
      return " stroke-dasharray=\"1 2\"";
    case 3:
      return " stroke-dasharray=\"6 2 1 2\"";
    default:
      return "";
  }
}

// The viewBox is in sheet mm in both modes, so shapes keep their sheet coordinates and only the
// outer size differs. An extent 404 mm wide gets a width of 404mm at true scale, or 2020 at 5
// pixels per mm.
void SaveSvg(const TSheet& Sheet, const QString& Path, const TFrame& Frame, bool TrueScale) {
  std::string Out;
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
  // The background starts at the extent's corner because the viewBox need not begin at 0,0.
  Out += "\">\n<rect x=\"";
  AppendNumber(Out, Frame.Extent.left());
  Out += "\" y=\"";
  AppendNumber(Out, Frame.Extent.top());
  Out += "\" width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  Out += "<g fill=\"none\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\">\n";
  const std::string LampFill = Utf8(LampBrush().color().name());
  const std::string LampStroke = Utf8(LampPen().color().name());
  for (const TUnit* Unit : DrawingOrder(Sheet)) {
    if (Unit->IsCircle()) {
      const QRectF Box = Unit->Box().normalized();
      Out += "<ellipse cx=\"";
      AppendNumber(Out, Box.center().x());
      Out += "\" cy=\"";
      AppendNumber(Out, Box.center().y());
      Out += "\" rx=\"";
      AppendNumber(Out, Box.width() / 2);
      Out += "\" ry=\"";
      AppendNumber(Out, Box.height() / 2);
      Out += "\" fill=\"" + LampFill + "\" stroke=\"" + LampStroke +
             "\" vector-effect=\"non-scaling-stroke\"/>\n";
    } else {
      const auto* Line = static_cast<const TLineUnit*>(Unit);
      if (Line->Points().empty()) {
        continue;
      }
      Out += "<polyline stroke=\"";
      AppendColor(Out, ToQColor(Line->LineColor()));
      Out += '"';
      Out += DashArray(Line->LineKind());
      Out += " vector-effect=\"non-scaling-stroke\" points=\"";
      bool First = true;
      for (const TFloatPoint& P : Line->Points()) {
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
  }
  Out += "</g>\n</svg>\n";
  // fromRawData does not copy the text, so Out must stay alive and unchanged until the write
  // returns.
  WriteFileAtomically(Path,
                      QByteArray::fromRawData(Out.data(), static_cast<qsizetype>(Out.size())));
}

}  // namespace

void SaveSheetPicture(ISheet& Sheet, const QString& Path, double PixelsPerMm, bool TrueScale) {
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  if (Suffix != QLatin1String("png") && Suffix != QLatin1String("svg")) {
    throw std::runtime_error("Cannot draw \"" + Utf8(Path) +
                             "\": a picture must end in .png or .svg");
  }
  auto* Own = dynamic_cast<TSheet*>(&Sheet);
  if (Own == nullptr) {
    throw std::runtime_error("Only the drawing surface's own sheet can be drawn into a picture");
  }
  WritableTarget(Path);  // refused before any drawing
  // Geometry may have been written without its drawing being refreshed yet; this must come before
  // the extent is measured.
  Own->SyncPending();
  if (TrueScale && Suffix != QLatin1String("svg")) {
    throw std::runtime_error("Cannot draw \"" + Utf8(Path) +
                             "\": a true-scale picture must be an .svg");
  }
  // True scale ignores PixelsPerMm; at a scale of 1 the margin of 10 pixels becomes 10 mm.
  const TFrame Frame = FrameFor(*Own, TrueScale ? 1 : PixelsPerMm, Path, TrueScale);
  if (Suffix == QLatin1String("png")) {
    SavePng(*Own, Path, Frame);
  } else {
    SaveSvg(*Own, Path, Frame, TrueScale);
  }
}

}  // namespace lumidot
