// Lamp power, supply sharing and stroke areas.
#include "layout/lamp_stats.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "document/stroke.h"
#include "document/character.h"
#include "test_support.h"

namespace lumidot {
namespace {

// A character holding a 100 × 100 mm square stroke with a 50 × 50 hole and
// the given number of lamps.
TCharacter& AddSquareWithHole(TDocument& Words, const QString& Text, double Left, int Lamps) {
  auto Word = std::make_unique<TCharacter>(Text);
  auto Stroke = std::make_unique<TStroke>();
  AddRect(Stroke->FMainOutline, Left, 0, Left + 100, 100);
  auto Hole = std::make_unique<TPolygon>();
  // The hole is marked as inner by hand and put straight into FHoles, so this fixture doesn't rely
  // on any other helper to set the flag.
  Hole->FIsOuter = false;
  AddRect(*Hole, Left + 25, 25, Left + 75, 75);
  Stroke->FHoles.Add(std::move(Hole));
  for (int i = 0; i < Lamps; ++i) {
    Stroke->AddLamp({Left + 2, 2.0 + 30 * i});
  }
  Word->FStrokes.Add(std::move(Stroke));
  // The reference is taken before the move, which leaves Word null; the character itself stays at
  // the same heap address.
  TCharacter& Added = *Word;
  Words.Add(std::move(Word));
  return Added;
}

// Each square covers 100 × 100 − 50 × 50 = 7500 mm², that is 0.0075 m². The three characters cover
// lamps with area, area without lamps, and neither.
TEST(LampStats, SquareStrokeWithHoleIs0_0075SquareMetres) {
  TDocument Words;
  AddSquareWithHole(Words, "口", 20, 3);
  AddSquareWithHole(Words, "回", 200, 0);
  Words.Add(std::make_unique<TCharacter>(" "));  // no strokes at all

  const TLampStats Stats = ComputeLampStats(Words, TPowerSettings());
  // Asserted rather than expected, because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(Stats.Characters.size(), 3u);
  const TCharacterStats& First = Stats.Characters[0];
  EXPECT_EQ(First.Text, "口");
  EXPECT_EQ(First.Lamps, 3);
  // 3 lamps × the default 0.72 W = 2.16 W, and 3 / 0.0075 m² = 400 lamps per m².
  EXPECT_NEAR(First.Watts, 2.16, 1e-12);
  EXPECT_NEAR(First.AreaM2, 0.0075, 1e-15);
  EXPECT_NEAR(First.LampsPerM2, 400, 1e-9);
  EXPECT_EQ(First.Supplies.First, 1);
  EXPECT_EQ(First.Supplies.Count, 1);
  // No lamps: area counted, no supply, no density.
  EXPECT_NEAR(Stats.Characters[1].AreaM2, 0.0075, 1e-15);
  EXPECT_EQ(Stats.Characters[1].Supplies.Count, 0);
  EXPECT_EQ(Stats.Characters[1].LampsPerM2, 0);
  EXPECT_EQ(Stats.Characters[2].AreaM2, 0);

  EXPECT_EQ(Stats.Lamps, 3);
  EXPECT_NEAR(Stats.AreaM2, 0.015, 1e-15);
  // The lampless character's area counts too: 3 lamps / 0.015 m².
  EXPECT_NEAR(Stats.LampsPerM2, 200, 1e-9);
  ASSERT_EQ(Stats.Supplies.size(), 1u);
  EXPECT_NEAR(Stats.Supplies[0].Watts, 2.16, 1e-12);
  // The load is measured against the full 60 W, 2.16 / 60 = 3.6 %, not against the 48 W that may
  // be used, which would give 4.5 %.
  EXPECT_NEAR(Stats.Supplies[0].Load, 3.6, 1e-12);  // of 60 W, in percent
}

TEST(LampStats, AreaIgnoresDirectionAndFarOffset) {
  TPolygon Clockwise, Anticlockwise, Far;
  AddRect(Clockwise, 0, 0, 100, 100);
  // The same points in reverse order turn the outline round, which flips the sign of a plain
  // shoelace sum.
  for (auto It = Clockwise.FPoints.rbegin(); It != Clockwise.FPoints.rend(); ++It) {
    Anticlockwise.AddXY(It->X, It->Y);
  }
  // Products of coordinates near 9e7 are about 8.1e15, where neighbouring doubles lie 1 apart, so
  // a shoelace sum over the raw coordinates could not yield 0.25 exactly.
  AddRect(Far, 9e7, 9e7, 9e7 + 0.5, 9e7 + 0.5);
  EXPECT_EQ(OutlineArea(Clockwise), 10000);
  EXPECT_EQ(OutlineArea(Anticlockwise), 10000);
  EXPECT_EQ(OutlineArea(Far), 0.25);
  EXPECT_EQ(OutlineArea(TPolygon()), 0);
}

TEST(LampStats, EmptyDocumentHasNothing) {
  const TLampStats Stats = ComputeLampStats(TDocument(), TPowerSettings());
  EXPECT_TRUE(Stats.Characters.empty());
  EXPECT_TRUE(Stats.Supplies.empty());
  EXPECT_EQ(Stats.Lamps, 0);
  EXPECT_EQ(Stats.AreaM2, 0);
  // With no area the density has to be a plain 0; 0 / 0 would give NaN, which compares unequal to
  // 0.
  EXPECT_EQ(Stats.LampsPerM2, 0);
}

// Characters are served in order. With 66 lamps a supply, 30 and 30 share supply 1, and 10 more
// would make 70, so they open supply 2. A character of 150 lamps needs three supplies of its own,
// 50 each; the 5 lamps after it start supply 5 although 55 would fit in supply 4.
TEST(AssignSupplies, NextFitByWholeCharacters) {
  const TPowerSettings Default;  // 0.72 W a lamp, 60 W at 80 %: 66 lamps a supply
  TPowerSettings Tenths;         // 0.1 W a lamp, 10 W at 70 %: 70 lamps make 7 W
  // 0.1 has no exact binary form, so the cases at 70 lamps sit right where a rounding error would
  // cost a lamp.
  Tenths.LampWatts = 0.1;
  Tenths.SupplyWatts = 10;
  Tenths.SupplyLoad = 70;
  const struct {
    const char* Name;
    TPowerSettings Power;
    // Lamps holds one entry per character, SupplyLamps one per supply and Runs again one per
    // character, with {0, 0} for a character without lamps.
    std::vector<std::int64_t> Lamps;
    std::vector<std::int64_t> SupplyLamps;
    std::vector<std::pair<int, int>> Runs;  // first supply, count
  } Cases[] = {
      {"joins while within the limit", Default, {30, 30, 10}, {60, 10}, {{1, 1}, {1, 1}, {2, 1}}},
      {"66 lamps fill a supply", Default, {66, 1}, {66, 1}, {{1, 1}, {2, 1}}},
      {"over the limit alone gets its own",
       Default,
       {10, 150, 5},
       {10, 50, 50, 50, 5},
       {{1, 1}, {2, 3}, {5, 1}}},
      {"earlier supplies take the extra", Default, {134}, {45, 45, 44}, {{1, 3}}},
      // 95.76 W is under twice 48 W, but 67 lamps would not fit one supply.
      {"no share passes the limit", Default, {133}, {45, 44, 44}, {{1, 3}}},
      {"two full supplies", Default, {132}, {66, 66}, {{1, 2}}},
      {"no lamps, no supply", Default, {0, 20, 0}, {20}, {{0, 0}, {1, 1}, {0, 0}}},
      {"exactly at the limit stays", Tenths, {70}, {70}, {{1, 1}}},
      {"two exact halves share", Tenths, {35, 35, 1}, {70, 1}, {{1, 1}, {1, 1}, {2, 1}}},
      {"twice the limit is two supplies", Tenths, {140}, {70, 70}, {{1, 2}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<TSupplyRun> Runs;
    const std::vector<TSupply> Supplies = AssignSupplies(Case.Lamps, Case.Power, Runs);
    std::vector<std::int64_t> SupplyLamps;
    for (std::size_t i = 0; i < Supplies.size(); ++i) {
      // Supplies are numbered from 1 without gaps; a run's First refers to this number, not to an
      // index.
      EXPECT_EQ(Supplies[i].Number, static_cast<int>(i) + 1);
      EXPECT_NEAR(Supplies[i].Watts, Supplies[i].Lamps * Case.Power.LampWatts, 1e-12);
      SupplyLamps.push_back(Supplies[i].Lamps);
    }
    EXPECT_EQ(SupplyLamps, Case.SupplyLamps);
    // Asserted because the loop below indexes Case.Runs by positions in Runs.
    ASSERT_EQ(Runs.size(), Case.Runs.size());
    for (std::size_t i = 0; i < Runs.size(); ++i) {
      EXPECT_EQ(std::make_pair(Runs[i].First, Runs[i].Count), Case.Runs[i]) << "character " << i;
    }
  }
}

// A run of 3 from supply 2 ends at 2 + 3 − 1 = 4. A single supply is written without a dash, and a
// count of zero gives an empty text.
TEST(AssignSupplies, SupplyNumbersOfARow) {
  EXPECT_EQ(SupplyNumbersText({0, 0}), "");
  EXPECT_EQ(SupplyNumbersText({3, 1}), "3");
  EXPECT_EQ(SupplyNumbersText({2, 3}), "2-4");
}

// Infinity is positive and NaN fails every ordered comparison, so both need a check that catches
// them. In the last case each value is valid alone, but a 50 W lamp exceeds the 60 × 80 % = 48 W a
// supply may carry.
TEST(LampStats, BadSettingsAreRefusedWithTheirName) {
  const struct {
    double LampWatts, SupplyWatts, SupplyLoad;
    const char* Message;
  } Cases[] = {
      {0, 60, 80, "每个灯管的功率必须是正数"},
      {-1, 60, 80, "每个灯管的功率必须是正数"},
      {0.72, std::numeric_limits<double>::infinity(), 80, "电源功率必须是正数"},
      {0.72, 60, 0, "电源负载率必须大于0%且不超过100%"},
      {0.72, 60, 101, "电源负载率必须大于0%且不超过100%"},
      {0.72, 60, std::numeric_limits<double>::quiet_NaN(), "电源负载率必须大于0%且不超过100%"},
      {50, 60, 80, "一个灯管的功率超过了电源允许的负载"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Message);
    try {
      // The document is empty, so the refusal has to come from the settings alone, before any lamp
      // is counted.
      ComputeLampStats(TDocument(), {Case.LampWatts, Case.SupplyWatts, Case.SupplyLoad});
      // Reached only when nothing was thrown.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& Error) {
      EXPECT_STREQ(Error.what(), Case.Message);
    }
  }
}

}  // namespace
}  // namespace lumidot
