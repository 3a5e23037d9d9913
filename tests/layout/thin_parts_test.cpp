// Thin parts the lattice misses: a bar narrower than a pitch between the
// lamp rows gets a row of lamps on the lattice when thin parts are filled,
// none when they are skipped; the lamps keep off occupied cells, the
// outline takes them in whole; and what stays unlit or crowded is said.
#include "layout/thin_parts.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <set>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/progress.h"
#include "layout/grid_layout.h"
#include "layout/layout_warnings.h"
#include "layout/sign_sweep.h"
#include "test_support.h"

namespace lumidot {
namespace {

// A bar Height mm high and 300 mm long, its middle half a pitch off the
// lamp rows (centres at 19 + 38 k with the first-use lamps), so the
// lattice misses it; starting mid-cell on x.
std::unique_ptr<TCharacter> Bar(double Height) {
  auto word = std::make_unique<TCharacter>(QStringLiteral("一"));
  auto stroke = std::make_unique<TStroke>();
  AddRect(stroke->FMainOutline, 100, 190 - Height / 2, 400, 190 + Height / 2);
  word->FStrokes.Add(std::move(stroke));
  return word;
}

// As New lays it out with the first-use lamps (26 mm, pitch 38).
void LayOut(TCharacter& Word, bool Fill) {
  TLayoutParameters parameters = DefaultLamps();
  parameters.FAutoExpand = true;
  parameters.FFillThinParts = Fill;
  QImage raster;
  TNullProgress progress;
  for (const auto& stroke : Word.FStrokes)
    PlaceLatticeLamps(*stroke, parameters, TEdgePen::Inside, raster, progress);
  TLampCells cells = LampCellsOf(Word.FStrokes, parameters);
  for (const auto& stroke : Word.FStrokes)
    CompleteLayout(*stroke, parameters, &cells);
}

using ThinParts = testing::Test;

TEST_F(ThinParts, TenMillimetreBarGetsARowOnTheLatticeOnlyWhenFilled) {
  auto skipped = Bar(10);
  LayOut(*skipped, false);
  EXPECT_EQ(skipped->LampCount(), 0);

  auto filled = Bar(10);
  LayOut(*filled, true);
  const TStroke& stroke = *filled->FStrokes.Items(0);
  ASSERT_GE(stroke.LampCount(), 7);
  std::set<double> xs;
  for (const auto& lamp : stroke.FLamps) {
    // On the lattice: corners at 38 k + 6, one row (the upper of the two
    // rows as near to the bar's middle line).
    EXPECT_NEAR(std::remainder(lamp->FX - 6, 38), 0, 1e-9) << lamp->FX;
    EXPECT_DOUBLE_EQ(lamp->FY, 158) << lamp->FX;
    xs.insert(lamp->FX);
  }
  EXPECT_EQ(xs.size(), static_cast<std::size_t>(stroke.LampCount()));
  // One pitch apart, along the whole bar.
  EXPECT_NEAR(*xs.rbegin() - *xs.begin(), 38.0 * (stroke.LampCount() - 1), 1e-9);
  EXPECT_EQ(LampsCrossingOutline(stroke, 26), 0);
  EXPECT_EQ(MeetingEdgePairs(stroke.FMainOutline.FPoints), 0);
  const auto glyph = Bar(10);
  EXPECT_LE(FarthestDarkPoint(*filled, *glyph, 26, 26.0 / 4, 26.0 / 16), 1.5 * 38);
  // The bar widened by at most half a cell's diagonal plus a radius.
  EXPECT_LE(
      FarthestVertex(stroke.FMainOutline.FPoints, glyph->FStrokes.Items(0)->FMainOutline.FPoints),
      std::hypot(38, 38) / 2 + 13 + 1e-9);
}

TEST_F(ThinParts, OccupiedCellsStayFreeAndNarrowBarsStayDarkWithAWarning) {
  // The cell the bar's first lamp would take holds a lamp of another
  // stroke: the bar's lamps go elsewhere.
  auto word = Bar(10);
  const TLattice lattice{38, 38, 26, 12, 12};
  TLampCells cells{{3, 4}};
  AddThinPartLamps(*word->FStrokes.Items(0), lattice, cells);
  for (const auto& lamp : word->FStrokes.Items(0)->FLamps)
    EXPECT_NE(lattice.CellOfLamp({lamp->FX, lamp->FY}), (TLatticeCell{3, 4}));
  EXPECT_GT(word->LampCount(), 0);

  // Narrower than a quarter diameter: no lamp, and the layout says so.
  TDocument words;
  words.Add(Bar(5));
  LayOut(*words.Items(0), true);
  EXPECT_EQ(words.Items(0)->LampCount(), 0);
  const TLayoutWarnings warnings = FindLayoutWarnings(words, 0, 1, 26);
  EXPECT_EQ(warnings.UnlitStrokes, 1);
  EXPECT_TRUE(LayoutWarningText(warnings).contains(QStringLiteral("一")));
}

// A slanted bar of a glyph pushed out once, 4 mm lamps at a 9 mm pitch:
// its bottom runs over three vertices a hair off level, and a row of
// samples through that hair's height is no inside of the stroke however
// the lattice's centre test reads it. Every thin-part lamp lies in a cell
// beside a dark point of the bar.
TEST_F(ThinParts, LampsStayBesideABarWhoseBottomIsAHairOffLevel) {
  TStroke stroke;
  stroke.FMainOutline.FPoints = {
      {69.816653826381852, 294.57779489815806}, {71.868517091820806, 291.49999999999966},
      {79.299795550345564, 291.49999999999966}, {186.59811522494323, 459.38992737425383},
      {180.81430167741661, 465.99999999999864}, {170.99999999999997, 466},
      {163.37319008450808, 466.00000000000034}, {159.42590190330651, 461.26325418255846},
      {69.816653826381852, 294.57779489815806}};
  const TLattice lattice{9, 9, 4, 5, 5};
  TLampCells cells;
  ASSERT_GT(AddThinPartLamps(stroke, lattice, cells), 0);
  const std::vector<TFloatPoint>& bar = stroke.FMainOutline.FPoints;
  for (const auto& lamp : stroke.FLamps) {
    const TFloatPoint c = lamp->Centre(4);
    EXPECT_TRUE(InsideOutline(c, bar) || DistanceToOutline(c, bar) <= std::hypot(9, 9))
        << c.X << ", " << c.Y;
  }
}

TEST_F(ThinParts, LampsCloserThanADiameterAreCounted) {
  TDocument words;
  auto word = std::make_unique<TCharacter>(QStringLiteral("口"));
  auto stroke = std::make_unique<TStroke>();
  AddRect(stroke->FMainOutline, 0, 0, 200, 200);
  stroke->AddLamp({6, 6});
  stroke->AddLamp({44, 6});   // a pitch away: fine
  stroke->AddLamp({20, 10});  // drawn by hand between them
  word->FStrokes.Add(std::move(stroke));
  words.Add(std::move(word));
  const TLayoutWarnings warnings = FindLayoutWarnings(words, 0, 1, 26);
  EXPECT_EQ(warnings.CloseLampPairs, 2);
  EXPECT_EQ(warnings.UnlitStrokes, 0);
  EXPECT_FALSE(LayoutWarningText(warnings).isEmpty());
  EXPECT_TRUE(LayoutWarningText(TLayoutWarnings{}).isEmpty());
}

}  // namespace
}  // namespace lumidot
