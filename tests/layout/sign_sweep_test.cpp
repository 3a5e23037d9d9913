// Common sign characters in several fonts and lamp sizes, laid out as New
// lays them out and checked as a shop checks a cut: every lamp whole inside
// its outline, no outline crossing or touching itself where the glyph did
// not, and no part of a stroke at least a quarter lamp wide farther than 1.5
// pitches from a lamp. Also after the stroke is laid out again, and after
// one outline is enlarged or shrunk.
//
// LUMIDOT_SIGN_SWEEP=full runs every character in every font and lamp size
// and prints the figures instead of a sample.
#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "document/progress.h"
#include "layout/grid_layout.h"
#include "layout/inflate.h"
#include "layout/sign_sweep.h"
#include "outline/glyph_outlines.h"

namespace lumidot {
namespace {

struct TSetup {
  const char* Family;
  bool Bold;
  double Diameter;
  double Gap;
  bool Fill;
  double Height = 1000;
};

struct TFigures {
  int Characters = 0;
  int Strokes = 0;
  int Lamps = 0;
  int Crossing = 0;  // lamps cut by their outline after the layout
  int Outlines = 0;
  int SelfMeeting = 0;  // outlines with edges meeting that the glyph kept apart
  int DarkStrokes = 0;  // strokes with a point farther than 1.5 pitches
  double Dark = 0;      // farthest dark point, in pitches
  double Vertex = 0;    // farthest vertex move, in lamp radii
  int CrossingRelayout = 0;
  int CrossingEnlarged = 0;
  int SelfMeetingShrunk = 0;
  int AddedHoles = 0;  // holes the push made (closed bays, pinched holes)
};

std::vector<std::vector<TFloatPoint>> Outlines(const TStroke& Stroke) {
  std::vector<std::vector<TFloatPoint>> all{Stroke.FMainOutline.FPoints};
  for (const auto& hole : Stroke.FHoles)
    all.push_back(hole->FPoints);
  return all;
}

std::vector<TPolygon*> OutlinesOf(TStroke& Stroke) {
  std::vector<TPolygon*> all{&Stroke.FMainOutline};
  for (const auto& hole : Stroke.FHoles)
    all.push_back(hole.get());
  return all;
}

TLayoutParameters Prepare(const TSetup& Setup) {
  TLayoutParameters Parameters;
  Parameters.SetRealDiameter(Setup.Diameter);
  Parameters.SetRealInterH(Setup.Gap);
  Parameters.SetRealInterV(Setup.Gap);
  Parameters.FAutoExpand = true;
  Parameters.FWordHeight = Setup.Height;
  Parameters.FWordWidth = Setup.Height;
  Parameters.SetEnableCoverLine(true);
  Parameters.FFillThinParts = Setup.Fill;
  TFont font = FirstUseFont();
  font.SetName(QString::fromUtf8(Setup.Family));
  font.SetBold(Setup.Bold);
  Parameters.SetFont(font);
  return Parameters;
}

// As New lays a character out after the cover line is on (edges count as
// stroke): the lattice lamps of every stroke, then stroke by stroke the
// thin-part lamps and the push-out.
void LayOut(TCharacter& Word, const TLayoutParameters& Parameters) {
  QImage raster;
  TNullProgress progress;
  for (const auto& stroke : Word.FStrokes)
    PlaceLatticeLamps(*stroke, Parameters, TEdgePen::Inside, raster, progress);
  TLampCells cells = LampCellsOf(Word.FStrokes, Parameters);
  for (const auto& stroke : Word.FStrokes)
    CompleteLayout(*stroke, Parameters, &cells);
}

// Lays out one character and adds what it shows to Figures; with Check,
// the dark points are asserted for it as well.
void SweepCharacter(const QString& Text, const TSetup& Setup, TFigures& Figures, bool Check) {
  const TLayoutParameters Parameters = Prepare(Setup);
  const double D = Setup.Diameter;
  const double r = D / 2;
  const double pitch = D + Setup.Gap;
  TCharacter word{Text};
  ExtractGlyphOutlines(word, Parameters);
  word.FStrokes.ShiftX(20);
  // The strokes as the glyph drew them, for the dark points.
  TCharacter glyphWord{Text};
  ExtractGlyphOutlines(glyphWord, Parameters);
  glyphWord.FStrokes.ShiftX(20);
  std::vector<std::vector<std::vector<TFloatPoint>>> glyph;
  for (const auto& stroke : word.FStrokes)
    glyph.push_back(Outlines(*stroke));
  LayOut(word, Parameters);

  ++Figures.Characters;
  std::vector<double> farthest;
  const double dark = FarthestDarkPoint(word, glyphWord, D, D / 4, D / 8, &farthest) / pitch;
  Figures.Dark = std::max(Figures.Dark, dark);
  for (const double f : farthest)
    if (f > 1.5 * pitch)
      ++Figures.DarkStrokes;
  for (int s = 0; s < word.FStrokes.Count(); ++s) {
    TStroke& stroke = *word.FStrokes.Items(s);
    ++Figures.Strokes;
    Figures.Lamps += stroke.LampCount();
    Figures.Crossing += LampsCrossingOutline(stroke, D);
    const auto after = Outlines(stroke);
    Figures.AddedHoles += static_cast<int>(after.size() - std::min(after.size(), glyph[s].size()));
    for (std::size_t o = 0; o < after.size(); ++o) {
      ++Figures.Outlines;
      // A bay the push closed may have become a hole of its own.
      const bool glyphHad = o < glyph[s].size();
      if (MeetingEdgePairs(after[o]) > (glyphHad ? MeetingEdgePairs(glyph[s][o]) : 0))
        ++Figures.SelfMeeting;
      if (glyphHad)
        Figures.Vertex = std::max(Figures.Vertex, FarthestVertex(after[o], glyph[s][o]) / r);
    }
  }
  // The stroke grown by one click on each outline (the main outline
  // enlarged, the holes shrunk), then shrunk by two.
  for (const auto& stroke : word.FStrokes) {
    for (TPolygon* outline : OutlinesOf(*stroke))
      Inflate(*outline, &stroke->FLamps, 1.0, Parameters);
    Figures.CrossingEnlarged += LampsCrossingOutline(*stroke, D);
    const auto glyphOutlines = Outlines(*stroke);
    for (int click = 0; click < 2; ++click)
      for (TPolygon* outline : OutlinesOf(*stroke))
        Inflate(*outline, nullptr, -1.0, Parameters);
    const auto shrunk = Outlines(*stroke);
    for (std::size_t o = 0; o < shrunk.size(); ++o)
      if (MeetingEdgePairs(shrunk[o]) > MeetingEdgePairs(glyphOutlines[o]))
        ++Figures.SelfMeetingShrunk;
  }
  // Laid out again from the outlines as they are now, as a redraw does.
  QImage raster;
  TNullProgress progress;
  for (const auto& stroke : word.FStrokes) {
    stroke->FLamps.Clear();
    LayoutGrid(*stroke, Parameters, TEdgePen::Inside, raster, progress, &word.FStrokes);
    Figures.CrossingRelayout += LampsCrossingOutline(*stroke, D);
  }
  if (!Check)
    return;
  if (Setup.Fill) {
    EXPECT_LE(dark, 1.5) << "a part a quarter diameter wide farther than 1.5 pitches from a lamp";
  }
}

// The shop's rules over one setup's characters: no lamp cut, no outline
// meeting itself where its glyph did not.
void ExpectShopRules(const TFigures& F) {
  EXPECT_EQ(F.Crossing, 0) << "lamps cut by their outline";
  EXPECT_EQ(F.CrossingRelayout, 0) << "lamps cut after a relayout";
  EXPECT_EQ(F.CrossingEnlarged, 0) << "lamps cut after enlarging";
  EXPECT_EQ(F.SelfMeeting, 0) << "outlines meeting themselves";
  EXPECT_EQ(F.SelfMeetingShrunk, 0) << "outlines meeting themselves after shrinking";
}

std::string Describe(const TSetup& Setup) {
  char text[160];
  std::snprintf(text, sizeof text, "%s%s %g/%g %s", Setup.Family, Setup.Bold ? " bold" : "",
                Setup.Diameter, Setup.Gap, Setup.Fill ? "fill" : "skip");
  return text;
}

void Print(const TSetup& Setup, const TFigures& F) {
  std::printf(
      "%-22s chars %3d strokes %4d lamps %6d | crossing %4d relayout %4d enlarged %4d | "
      "outlines %4d (%2d added) self-meeting %3d shrunk %3d | dark %.2f pitches, %3d strokes > "
      "1.5 | vertex %.2f radii\n",
      Describe(Setup).c_str(), F.Characters, F.Strokes, F.Lamps, F.Crossing, F.CrossingRelayout,
      F.CrossingEnlarged, F.Outlines, F.AddedHoles, F.SelfMeeting, F.SelfMeetingShrunk, F.Dark,
      F.DarkStrokes, F.Vertex);
}

const TSetup kSetups[] = {
    {"宋体", true, 26, 12, true},  {"楷体", false, 26, 12, true}, {"黑体", false, 26, 12, true},
    {"宋体", true, 5, 5, true},    {"楷体", false, 5, 5, true},   {"黑体", false, 5, 5, true},
    {"宋体", true, 4, 5, true},    {"楷体", false, 4, 5, true},   {"黑体", false, 4, 5, true},
    {"宋体", true, 26, 12, false}, {"楷体", false, 5, 5, false},  {"黑体", false, 4, 5, false},
};

TEST(SignSweep, FiguresOverCommonSignCharacters) {
  InstallFontSubstitutions();
  const QString text = QString::fromUtf8(kSignCharacters);
  const char* mode = std::getenv("LUMIDOT_SIGN_SWEEP");
  const bool full = mode != nullptr && std::string(mode) == "full";
  for (std::size_t k = 0; k < std::size(kSetups); ++k) {
    const TSetup& setup = kSetups[k];
    TFigures figures;
    // The sample: every twelfth character, a different one for each setup.
    for (qsizetype i = full ? 0 : static_cast<qsizetype>(k); i < text.size();
         i += full ? 1 : static_cast<qsizetype>(std::size(kSetups))) {
      SCOPED_TRACE(testing::Message()
                   << QString(text[i]).toStdString() << " in " << Describe(setup));
      SweepCharacter(QString(text[i]), setup, figures, !full);
    }
    Print(setup, figures);
    if (!full) {
      SCOPED_TRACE(Describe(setup));
      ExpectShopRules(figures);
    }
  }
}

// Characters that once broke the shop's rules, each in the setup it broke
// in, with the holes the push added: the counters of 配 and 眼 pinched at
// their waists (each far part a hole of its own), and thin-part lamps laid
// far off a bar whose bottom runs a hair off level (酒, 临, seen after a
// relayout).
TEST(SignSweep, CharactersThatOnceBrokeTheRules) {
  InstallFontSubstitutions();
  struct TCase {
    const char* Text;
    TSetup Setup;
    int AddedHoles;
  };
  const TCase kCases[] = {
      {"配", {"楷体", false, 26, 12, true}, 1},
      {"眼", {"楷体", false, 26, 12, true}, 2},
      {"酒", {"宋体", true, 4, 5, true}, 0},
      {"临", {"楷体", false, 4, 5, true}, 0},
  };
  for (const TCase& c : kCases) {
    const QString text = QString::fromUtf8(c.Text);
    SCOPED_TRACE(testing::Message() << c.Text << " in " << Describe(c.Setup));
    TFigures figures;
    SweepCharacter(text, c.Setup, figures, true);
    ExpectShopRules(figures);
    EXPECT_EQ(figures.AddedHoles, c.AddedHoles);
  }
}

}  // namespace
}  // namespace lumidot
