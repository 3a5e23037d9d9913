// The lattice layout of a stroke: the raster, the cell test, the lattice
// walk with its progress, the centre test against holes, and the limits.
#include "layout/grid_layout.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/progress.h"
#include "document/stroke.h"
#include "outline/glyph_outlines.h"
#include "test_support.h"

namespace lumidot {
namespace {

std::unique_ptr<TStroke> RectStroke(double Left, double Top, double Right, double Bottom) {
  auto stroke = std::make_unique<TStroke>();
  AddRect(stroke->FMainOutline, Left, Top, Right, Bottom);
  return stroke;
}

std::vector<TFloatPoint> Corners(const TStroke& Stroke) {
  std::vector<TFloatPoint> corners;
  for (const auto& lamp : Stroke.FLamps)
    corners.push_back({lamp->FX, lamp->FY});
  return corners;
}

// Counts what the layout reports.
class TRecordingProgress : public TProgressState {
 public:
  int FInnerSteps = 0;
  void StepInner() override {
    ++FInnerSteps;
    TProgressState::StepInner();
  }
};

std::string ErrorOf(TStroke& Stroke, const TLayoutParameters& Parameters) {
  QImage raster;
  TNullProgress progress;
  try {
    LayoutGrid(Stroke, Parameters, TEdgePen::Inside, raster, progress);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

class GridLayout : public testing::Test {
 protected:
  void SetUp() override {
    // The new-text dialog's first-use values: pitch 38 both ways.
    Parameters.SetRealInterH(12);
    Parameters.SetRealInterV(12);
    Parameters.SetRealDiameter(26);
    Parameters.SetEnableCoverLine(true);
    Parameters.FAutoExpand = false;
  }
  TLayoutParameters Parameters;
  // As after a New: edges count as stroke.
  TEdgePen Pen = TEdgePen::Inside;
};

TEST_F(GridLayout, WorkedExampleWalksTheLatticeFromTheDocumentOrigin) {
  // Bounds 120.4 / 57 / 180.6 / 300.2: raster 60 × 300 from x = 120,
  // X0 = -6, Y0 = 38: columns x = -6 and 32 (CX = 0, 38), rows y = 38 .. 266
  // (CY = 44 .. 272). Lamps sit centred in their lattice cells (corners at
  // 120 and 158 in x, not shifted by MinX's fraction). The first row's
  // centres lie on the top edge (y = 57), which counts as outside; every
  // other cell takes a lamp.
  const auto stroke = RectStroke(120.4, 57, 180.6, 300.2);
  QImage raster;
  TRecordingProgress progress;
  LayoutGrid(*stroke, Parameters, Pen, raster, progress);

  EXPECT_EQ(progress.InnerMax(), 16);  // Round(60 / 38) × Round(300 / 38)
  EXPECT_EQ(progress.InnerPosition(), 14);
  EXPECT_EQ(progress.FInnerSteps, 14);
  // The stored raster ends where the 60 × 300 raster ends.
  EXPECT_EQ(raster.offset().x() + raster.width(), 60);
  EXPECT_EQ(raster.offset().y() + raster.height(), 300);

  std::vector<TFloatPoint> expected;
  for (const double x : {120, 158})
    for (const double y : {82, 120, 158, 196, 234, 272})
      expected.push_back({x, y});
  const std::vector<TFloatPoint> corners = Corners(*stroke);
  ASSERT_EQ(corners.size(), expected.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(corners[i].X, expected[i].X, 1e-9);
    EXPECT_EQ(corners[i].Y, expected[i].Y);
  }
}

TEST_F(GridLayout, LampsSitCentredInTheCellsOfOneLattice) {
  // Rectangles anywhere, also left of and above the origin, within one
  // pitch of it and with a MinX ending in .5: every cell whose centre lies
  // inside gets a lamp, centred at (k W + W / 2, m H + H / 2) within a
  // nanometre.
  const struct {
    double Diameter, Gap;
    double Left, Top, Right, Bottom;
  } cases[] = {
      {26, 12, 120.4, 57, 180.6, 300.2},
      {26, 12, 10, 10, 100, 100},
      {26, 12, -50.3, 5.2, 60.1, 130.7},
      {5, 5, 20.5, 3.5, 61.5, 47.5},
      {5, 5, 21.5, 2.5, 60.5, 48.5},
      {4, 5, -7.5, 1.5, 40.2, 33.5},
      {4, 5, 0.4, 0.6, 8.7, 8.2},
      // Pitches as typed, no whole millimetre: 3.4 and 1.49 along a row
      // of a thousand cells and more, 9.5 with a half in it.
      {2, 1.4, -20.3, 0.5, 3400.2, 12.1},
      {1.45, 0.04, 0.6, 1.6, 1489.2, 9.4},
      {4.6, 4.9, 13.3, 7.5, 95.2, 61.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.Diameter << "/" << c.Gap << " at " << c.Left << ", " << c.Top);
    Parameters.SetRealDiameter(c.Diameter);
    Parameters.SetRealInterH(c.Gap);
    Parameters.SetRealInterV(c.Gap);
    const double pitch = c.Diameter + c.Gap;
    const auto stroke = RectStroke(c.Left, c.Top, c.Right, c.Bottom);
    QImage raster;
    TNullProgress progress;
    LayoutGrid(*stroke, Parameters, Pen, raster, progress);
    auto inside = [pitch](double Low, double High) {
      int count = 0;
      for (double k = std::floor(Low / pitch) - 1; k <= std::ceil(High / pitch); ++k)
        count += Low < k * pitch + pitch / 2 && k * pitch + pitch / 2 < High;
      return count;
    };
    EXPECT_EQ(stroke->LampCount(), inside(c.Left, c.Right) * inside(c.Top, c.Bottom));
    for (const auto& lamp : stroke->FLamps) {
      const double cx = lamp->FX + c.Diameter / 2;
      const double cy = lamp->FY + c.Diameter / 2;
      EXPECT_NEAR(cx - pitch / 2, pitch * std::round((cx - pitch / 2) / pitch), 1e-9) << cx;
      EXPECT_NEAR(cy - pitch / 2, pitch * std::round((cy - pitch / 2) / pitch), 1e-9) << cy;
    }
  }
}

TEST_F(GridLayout, PenSnapPutsALampWhereTheLayoutDoesAlsoForFractionalPitches) {
  // Pitches 9.6, 9.5 and 10.5: cells of the pitch as typed.
  for (const double gap : {5.0, 4.9, 5.9}) {
    SCOPED_TRACE(gap);
    Parameters.SetRealDiameter(4.6);
    Parameters.SetRealInterH(gap);
    Parameters.SetRealInterV(gap);
    const auto stroke = RectStroke(13.3, 7.5, 95.2, 61.7);
    QImage raster;
    TNullProgress progress;
    LayoutGrid(*stroke, Parameters, Pen, raster, progress);
    ASSERT_GT(stroke->LampCount(), 20);
    for (const auto& lamp : stroke->FLamps) {
      // A circle drawn anywhere in the lamp's square snaps onto the lamp.
      for (const double d : {0.0, 2.0, 4.5}) {
        EXPECT_DOUBLE_EQ(TLattice::Of(Parameters).SnapLeft(lamp->FX + d), lamp->FX);
        EXPECT_DOUBLE_EQ(TLattice::Of(Parameters).SnapTop(lamp->FY + d), lamp->FY);
      }
    }
  }
}

TEST_F(GridLayout, HoleRejectsALampWhoseBlockHoldsStrokePixels) {
  // From x = 0 the lamp centres lie at 19 + 38k. The hole holds the centre
  // (95, 95) but is smaller than the cell, so the block around it is full of
  // stroke pixels: only the centre test can refuse it.
  const auto solid = RectStroke(0, 0, 200, 200);
  auto holed = RectStroke(0, 0, 200, 200);
  TPolygon hole;
  AddRect(hole, 88, 88, 102, 102);
  holed->AddSub(hole);

  QImage raster;
  TNullProgress progress;
  LayoutGrid(*solid, Parameters, Pen, raster, progress);
  LayoutGrid(*holed, Parameters, Pen, raster, progress);
  EXPECT_TRUE(CellHasStroke(raster, 82, 82, 38, 38));

  auto has = [](const TStroke& s, double X, double Y) {
    for (const TFloatPoint& c : Corners(s))
      if (c.X == X && c.Y == Y)
        return true;
    return false;
  };
  EXPECT_EQ(solid->LampCount(), 25);
  EXPECT_TRUE(has(*solid, 82, 82));
  EXPECT_EQ(holed->LampCount(), 24);
  EXPECT_FALSE(has(*holed, 82, 82));
  EXPECT_TRUE(has(*holed, 44, 82));
}

TEST_F(GridLayout, LayoutAppendsToTheLampsAlreadyThere) {
  const auto stroke = RectStroke(0, 0, 200, 200);
  stroke->AddLamp({-500, -500});
  QImage raster;
  TNullProgress progress;
  LayoutGrid(*stroke, Parameters, Pen, raster, progress);
  ASSERT_EQ(stroke->LampCount(), 26);
  EXPECT_EQ(stroke->FLamps.Items(0)->FX, -500);
}

TEST_F(GridLayout, AStrokeKeepsOffTheCellsOtherStrokesLight) {
  // Two overlapping squares of one character, 5 × 5 cells each, 2 × 2 of
  // them shared: the first stroke keeps the shared cells, whichever is
  // laid out again.
  TStrokes strokes;
  strokes.Add(RectStroke(0, 0, 200, 200));
  strokes.Add(RectStroke(100, 100, 300, 300));
  QImage raster;
  TNullProgress progress;
  for (const int again : {0, 1, 0}) {
    TStroke& stroke = *strokes.Items(again);
    stroke.FLamps.Clear();
    LayoutGrid(stroke, Parameters, Pen, raster, progress, &strokes);
  }
  EXPECT_EQ(strokes.Items(0)->LampCount(), 25);
  EXPECT_EQ(strokes.Items(1)->LampCount(), 21);
  const TLampCells cells = LampCellsOf(strokes, Parameters);
  EXPECT_EQ(cells.size(), 46u);
}

TEST_F(GridLayout, EmptyStrokeGetsNoLamps) {
  TStroke stroke;
  QImage raster;
  TRecordingProgress progress;
  LayoutGrid(stroke, Parameters, Pen, raster, progress);
  EXPECT_EQ(stroke.LampCount(), 0);
  EXPECT_EQ(progress.FInnerSteps, 0);
}

TEST_F(GridLayout, AutoExpandPushesTheOutlinePastCrossingLamps) {
  // 30 mm wide: the lamp centred at x = 19 reaches x = 32, beyond the edge.
  const auto stroke = RectStroke(0, 0, 30, 200);
  Parameters.FAutoExpand = true;
  QImage raster;
  TNullProgress progress;
  LayoutGrid(*stroke, Parameters, Pen, raster, progress);
  ASSERT_GT(stroke->LampCount(), 0);
  double maxX = 0;
  for (const TFloatPoint& p : stroke->FMainOutline.FPoints)
    maxX = std::max(maxX, p.X);
  EXPECT_GE(maxX, 32 - 0.01);
}

TEST(CellHasStroke, ScansTheBlockWithBothEndsIncluded) {
  // A stored window of 40 × 30 pixels at raster position (100, 50) holding
  // one stroke pixel at raster (120, 60).
  // A width not a multiple of eight, so the last bytes of a row are looked
  // at one by one.
  QImage raster(43, 30, QImage::Format_Grayscale8);
  raster.fill(0xFF);
  raster.setOffset(QPoint(100, 50));
  raster.scanLine(10)[20] = 0;
  const struct {
    std::int64_t CX, CY;
    bool Hit;
  } cases[] = {
      {120, 60, true},   // top-left corner of the block
      {82, 22, true},    // bottom-right corner (CX + 38, CY + 38)
      {81, 22, false},   // one column short
      {82, 21, false},   // one row short
      {121, 60, false},  // block starts right of the pixel
      {100, 40, true},   // block crosses the window's edge
      {-1000, -1000, false}, {5000, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.CX << ", " << c.CY);
    EXPECT_EQ(CellHasStroke(raster, c.CX, c.CY, 38, 38), c.Hit);
  }
  EXPECT_FALSE(CellHasStroke(QImage(), 0, 0, 38, 38));
}

TEST(RoundPoint, RoundsHalvesToEven) {
  EXPECT_EQ(RoundPoint({2.5, -0.5}), (TIntPoint{2, 0}));
  EXPECT_EQ(RoundPoint({3.5, -1.5}), (TIntPoint{4, -2}));
  EXPECT_EQ(RoundPoint({120.4, 300.6}), (TIntPoint{120, 301}));
}

class Rasterize : public GridLayout {
 protected:
  static int StrokePixels(const QImage& Raster) {
    int count = 0;
    for (int y = 0; y < Raster.height(); ++y)
      for (int x = 0; x < Raster.width(); ++x)
        count += IsStrokePixel(Raster, x, y) ? 1 : 0;
    return count;
  }
};

TEST_F(Rasterize, EdgePenDecidesWhetherBoundariesAreStroke) {
  // A 10 × 10 square with a 4 × 4 hole, painted into a 20 × 20 raster.
  auto stroke = RectStroke(2, 2, 12, 12);
  TPolygon hole;
  AddRect(hole, 5, 5, 9, 9);
  stroke->AddSub(hole);
  QImage raster(20, 20, QImage::Format_Grayscale8);
  for (const TEdgePen pen : {TEdgePen::Inside, TEdgePen::Outside}) {
    SCOPED_TRACE(static_cast<int>(pen));
    Pen = pen;
    lumidot::Rasterize(*stroke, raster, 0, Pen);
    const bool red = pen == TEdgePen::Inside;
    EXPECT_EQ(IsStrokePixel(raster, 2, 7), red);    // outer boundary
    EXPECT_EQ(IsStrokePixel(raster, 3, 7), true);   // interior
    EXPECT_EQ(IsStrokePixel(raster, 5, 7), red);    // hole boundary
    EXPECT_EQ(IsStrokePixel(raster, 7, 7), false);  // inside the hole
    EXPECT_EQ(IsStrokePixel(raster, 15, 15), false);
  }
  // XOrigin moves the stroke left.
  lumidot::Rasterize(*stroke, raster, 2, Pen);
  EXPECT_EQ(IsStrokePixel(raster, 1, 7), true);
  EXPECT_EQ(IsStrokePixel(raster, 11, 7), false);
}

TEST_F(Rasterize, SameStrokeGivesTheSameRasterEveryTime) {
  // A comb of 100 teeth 1 px apart: every row holds a hundred short
  // spans, which the painter fills from several threads. On a one-bit
  // raster neighbouring teeth share bytes and a write could be lost: now
  // and then one of these paintings came out different (more often on a
  // busy machine).
  auto comb = std::make_unique<TStroke>();
  for (int i = 0; i < 100; ++i) {
    comb->FMainOutline.AddXY(i * 3.0, 0);
    comb->FMainOutline.AddXY(i * 3.0 + 2, 400);
  }
  comb->FMainOutline.AddXY(300, 450);
  comb->FMainOutline.AddXY(0, 450);
  QImage first(310, 460, QImage::Format_Grayscale8);
  lumidot::Rasterize(*comb, first, 0, Pen);
  QImage again(310, 460, QImage::Format_Grayscale8);
  for (int run = 0; run < 20; ++run) {
    lumidot::Rasterize(*comb, again, 0, Pen);
    ASSERT_EQ(again, first) << "painting " << run;
  }
}

TEST_F(Rasterize, StoredWindowMatchesTheWholeRaster) {
  // The layout stores only the rows and columns a stroke can reach; every
  // stored pixel must be what the whole raster holds there, and the whole
  // raster must have no stroke pixel outside the window.
  InstallFontSubstitutions();
  TFont font;
  font.SetName(QStringLiteral("宋体"));
  Parameters.SetFont(font);
  Parameters.FWordHeight = 1000;
  TCharacter word(QStringLiteral("您"));
  ExtractGlyphOutlines(word, Parameters);
  ASSERT_GT(word.FStrokes.Count(), 2);
  for (const TEdgePen pen : {TEdgePen::Inside, TEdgePen::Outside}) {
    Pen = pen;
    for (const auto& stroke : word.FStrokes) {
      const TBoundBox b = stroke->GetBounds();
      const int width = static_cast<int>(Round(b.MaxX - b.MinX));
      const int height = static_cast<int>(Round(b.MaxY));
      const int origin = static_cast<int>(Round(b.MinX));
      TStroke copy;
      copy.SetMain(stroke->FMainOutline);
      for (const auto& hole : stroke->FHoles)
        copy.AddSub(*hole);
      QImage window;
      TNullProgress progress;
      LayoutGrid(copy, Parameters, Pen, window, progress);
      ASSERT_FALSE(window.isNull());
      QImage whole(width, height, QImage::Format_Grayscale8);
      lumidot::Rasterize(*stroke, whole, origin, Pen);
      const QPoint off = window.offset();
      ASSERT_GE(off.x(), 0);
      ASSERT_GE(off.y(), 0);
      ASSERT_LE(off.x() + window.width(), width);
      ASSERT_LE(off.y() + window.height(), height);
      int inside = 0;
      for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
          ASSERT_EQ(IsStrokePixel(window, x, y), IsStrokePixel(whole, x + off.x(), y + off.y()));
          inside += IsStrokePixel(window, x, y) ? 1 : 0;
        }
      EXPECT_EQ(inside, StrokePixels(whole));
    }
  }
}

TEST_F(GridLayout, PitchBelowOneMillimetreIsRefused) {
  Parameters.SetRealInterH(0.2);
  Parameters.SetRealInterV(0.2);
  Parameters.SetRealDiameter(0.5);
  const auto stroke = RectStroke(0, 0, 100, 100);
  EXPECT_EQ(ErrorOf(*stroke, Parameters), "灯管中心距不能小于1毫米");
  Parameters.SetRealDiameter(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(ErrorOf(*stroke, Parameters), "灯管中心距不能小于1毫米");
}

TEST_F(GridLayout, HugeOrUndefinedSizesAreRefusedWithoutWork) {
  const std::string tooLarge = "字符尺寸过大，无法布点";
  {
    // Too many cells for a 1 mm pitch: refused before anything is painted.
    Parameters.SetRealInterH(0.5);
    Parameters.SetRealInterV(0.5);
    Parameters.SetRealDiameter(0.5);
    const auto stroke = RectStroke(0, 0, 3000, 3000);
    EXPECT_EQ(ErrorOf(*stroke, Parameters), tooLarge);
  }
  {
    // Few cells at a 200 mm pitch, but a raster of 3.6 billion pixels.
    Parameters.SetRealInterH(100);
    Parameters.SetRealInterV(100);
    Parameters.SetRealDiameter(100);
    const auto stroke = RectStroke(0, 0, 60000, 60000);
    EXPECT_EQ(ErrorOf(*stroke, Parameters), tooLarge);
  }
  Parameters.SetRealInterH(12);
  Parameters.SetRealInterV(12);
  Parameters.SetRealDiameter(26);
  const std::pair<const char*, std::unique_ptr<TStroke>> cases[] = {
      {"far away", RectStroke(1e12, 0, 1e12 + 100, 100)},
      {"infinite", RectStroke(0, 0, std::numeric_limits<double>::infinity(), 100)},
      {"undefined", RectStroke(0, 0, std::numeric_limits<double>::quiet_NaN(), 100)},
  };
  for (const auto& [name, stroke] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf(*stroke, Parameters), tooLarge);
    EXPECT_EQ(stroke->LampCount(), 0);
  }
  Parameters.SetRealDiameter(std::numeric_limits<double>::infinity());
  Parameters.SetRealInterH(-std::numeric_limits<double>::infinity());
  const auto stroke = RectStroke(0, 0, 100, 100);
  EXPECT_FALSE(ErrorOf(*stroke, Parameters).empty());
}

}  // namespace
}  // namespace lumidot
