// Glyph outline extraction: Qt's text path of one character, read back as
// integer points and cut into closed outlines for the containment tree.
#include "outline/glyph_outlines.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include <unicode/uchar.h>

#include "document/character.h"
#include "document/font.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "geometry/point.h"
#include "geometry/polygon.h"
#include "outline/polygon_tree.h"

namespace lumidot {

namespace {

// Pixels per inch of the point-size round trip, whatever the screen, so the
// window and the command line draw the same outlines.
constexpr int kPixelsPerInch = 96;

// Font engines get glyph metrics wrong far above this size (the ascent
// overflows near 20000 pixels, and past 65535 the glyph is lost), so larger
// glyphs are drawn at this size and scaled: outlines are not hinted at these
// sizes, so the scaled points agree with a direct drawing to within a pixel.
constexpr int kDirectGlyphPixels = 8192;

// A glyph taller than this (a kilometre) is refused; the layout could not
// place its lamps anyway.
constexpr double kMaxGlyphPixels = 1.0e6;

QPoint RoundToPoint(double X, double Y) {
  return QPoint(static_cast<int>(Round(X)), static_cast<int>(Round(Y)));
}

}  // namespace

void InstallFontSubstitutions() {
  static const struct {
    const char* Family;
    const char* Installed;
  } kSubstitutions[] = {
      {"宋体", "AR PL UMing CN"},    {"SimSun", "AR PL UMing CN"},
      {"黑体", "WenQuanYi Zen Hei"}, {"SimHei", "WenQuanYi Zen Hei"},
      {"楷体", "AR PL UKai CN"},     {"KaiTi", "AR PL UKai CN"},
      {"华文行楷", "AR PL UKai CN"}, {"STXingkai", "AR PL UKai CN"},
  };
  // Qt keeps each substitute once, so a second call adds nothing.
  for (const auto& s : kSubstitutions)
    QFont::insertSubstitution(QString::fromUtf8(s.Family), QString::fromUtf8(s.Installed));
}

int FontPointSize(int Pixels) {
  // Rounding the negated value keeps the platform's rule: -Round(-x), not
  // Round(x), which differ for halves (1002 pixels give 752).
  return static_cast<int>(-Round(-72.0 * Pixels / kPixelsPerInch));
}

int EmPixels(int Pixels) {
  // A point size S comes back as S * P / 72 pixels, rounded; at P = 96 the
  // quotient never ends in a half.
  return static_cast<int>(Round(FontPointSize(Pixels) * static_cast<double>(kPixelsPerInch) / 72));
}

std::optional<QFont> DrawingFont(const QString& Text, const QFont& Font) {
  if (Text.isEmpty())
    return Font;
  const QList<uint> codes = Text.toUcs4();
  // Only Font's own face, no fallback: what its character map holds.
  const auto alone = [](QFont F) {
    F.setStyleStrategy(static_cast<QFont::StyleStrategy>(F.styleStrategy() | QFont::NoFontMerging));
    return F;
  };
  const auto holds = [&codes](const QFont& F) {
    const QRawFont raw = QRawFont::fromFont(F);
    // A face without a character map is Qt's stand-in that draws boxes.
    if (!raw.isValid() || raw.fontTable("cmap").isEmpty())
      return false;
    return std::all_of(codes.begin(), codes.end(),
                       [&raw](uint Code) { return raw.supportsCharacter(Code); });
  };
  const auto family = [&](const QString& Family) {
    QFont f = alone(Font);
    f.setFamilies({Family});
    return f;
  };

  if (const QFont own = alone(Font); holds(own))
    return own;
  for (const char* name : {"AR PL UMing CN", "WenQuanYi Zen Hei", "AR PL UKai CN"}) {
    const QString installed = QString::fromUtf8(name);
    if (QFontDatabase::hasFamily(installed) && holds(family(installed)))
      return family(installed);
  }
  // Qt's fallback, among the installed faces that hold the characters (none:
  // nothing draws them, and Qt is not asked, since it would shape them with
  // every face it has and draw a box).
  std::optional<QFont> holder;
  for (const QString& name : QFontDatabase::families()) {
    if (holds(family(name))) {
      holder = family(name);
      break;
    }
  }
  if (!holder)
    return std::nullopt;
  // The face Qt's text layout picks, when it draws a real glyph (never the
  // missing-glyph box) for every character; else the first face found.
  QTextLayout layout(Text, Font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  for (const QGlyphRun& run : runs) {
    const QList<quint32> glyphs = run.glyphIndexes();
    if (!run.rawFont().isValid() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end())
      return holder;
  }
  if (runs.isEmpty())
    return holder;
  const QString picked = runs.front().rawFont().familyName();
  if (picked.isEmpty() || !QFontDatabase::hasFamily(picked) || !holds(family(picked)))
    return holder;
  return family(picked);
}

std::vector<QPoint> GlyphPathPoints(const QString& Text, const QFont& Font, int Pixels) {
  std::vector<QPoint> points;
  if (Pixels < 1 || Text.isEmpty())
    return points;
  const int drawn = std::min(Pixels, kDirectGlyphPixels);
  const double scale = static_cast<double>(Pixels) / drawn;
  QFont font(Font);
  font.setPixelSize(drawn);
  QPainterPath path;
  path.addText(QPointF(0, QFontMetricsF(font).ascent()), font, Text);

  points.reserve(static_cast<std::size_t>(path.elementCount()) + 16);
  std::size_t figureStart = 0;
  // Ends the figure begun at figureStart: it must finish on its first point.
  // A figure of a lone move draws nothing and is dropped.
  auto finishFigure = [&] {
    const std::size_t size = points.size() - figureStart;
    if (size == 1)
      points.pop_back();
    else if (size > 1 && points.back() != points[figureStart])
      points.push_back(points[figureStart]);
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      finishFigure();
      figureStart = points.size();
    }
    points.push_back(RoundToPoint(e.x * scale, e.y * scale));
  }
  finishFigure();
  return points;
}

std::vector<std::vector<QPoint>> CutOutlines(const std::vector<QPoint>& Points) {
  std::vector<std::vector<QPoint>> outlines;
  std::vector<QPoint> open;
  std::optional<QPoint> lastClosing;
  for (const QPoint& p : Points) {
    if (lastClosing && p == *lastClosing)
      continue;
    if (open.empty()) {
      open.push_back(p);
    } else if (p == open.front()) {
      open.push_back(p);
      outlines.push_back(std::move(open));
      open.clear();
      lastClosing = p;
    } else {
      open.push_back(p);
    }
  }
  return outlines;
}

bool TakesFullBox(const QString& Character) {
  const QList<uint> codes = Character.toUcs4();
  if (codes.isEmpty())
    return true;
  const auto width = static_cast<UEastAsianWidth>(
      u_getIntPropertyValue(static_cast<UChar32>(codes.first()), UCHAR_EAST_ASIAN_WIDTH));
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

std::optional<double> GlyphAdvance(const QString& Text, const QString& Next,
                                   const TLayoutParameters& Parameters) {
  const double height = Parameters.FWordHeight;
  if (!(height >= 1) || height > kMaxGlyphPixels)
    return std::nullopt;
  const std::optional<QFont> font = DrawingFont(Text, Parameters.FFont.ToQFont());
  if (!font)
    return std::nullopt;
  // Measured as the glyph is drawn: at the drawn size, then scaled.
  const int pixels = EmPixels(static_cast<int>(Round(height)));
  const int drawn = std::min(pixels, kDirectGlyphPixels);
  QFont sized(*font);
  sized.setPixelSize(drawn);
  const QFontMetricsF metrics(sized);
  // The pair's advance less the next one's: Text's own advance, kerned
  // with Next as the font's shaping sets them side by side.
  double advance = metrics.horizontalAdvance(Text + Next);
  if (!Next.isEmpty())
    advance -= metrics.horizontalAdvance(Next);
  return advance * pixels / drawn;
}

bool ExtractGlyphOutlines(TCharacter& Word, const TLayoutParameters& Parameters) {
  const double height = Parameters.FWordHeight;
  if (std::isnan(height) || height > kMaxGlyphPixels)
    throw std::runtime_error(kTooLargeMessage);
  // Half a millimetre or less (or a negative height) rounds to no glyph.
  const int pixels = static_cast<int>(Round(std::max(height, 0.0)));

  const std::optional<QFont> font = DrawingFont(Word.FText, Parameters.FFont.ToQFont());
  std::vector<QPoint> points;
  if (font && pixels >= 1)
    points = GlyphPathPoints(Word.FText, *font, EmPixels(pixels));
  TPolygonTree tree;
  TPolygon work;
  for (const std::vector<QPoint>& outline : CutOutlines(points)) {
    work.Clear();
    for (const QPoint& p : outline)
      work.AddXY(p.x(), p.y());
    tree.Insert(work);
  }
  tree.MakeStrokes(Word.FStrokes);
  return font.has_value();
}

}  // namespace lumidot
