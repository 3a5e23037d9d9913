// Several lines, vertical signs, spacing and artwork through the document
// session: where the boxes go, every lamp on the one lattice of the
// document, one lamp per cell where boxes overlap, projects that save and
// open back byte for byte, artwork as one undoable character, and fonts
// loaded from a file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "files/font_file.h"
#include "files/text_file.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session_test_support.h"

namespace lumidot {
namespace {

using testing::SmallTextParams;

QByteArray ReadAll(const QString& Path) {
  QFile File(Path);
  EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Path.toStdString();
  return File.readAll();
}

void WriteAll(const QString& Path, const QByteArray& Bytes) {
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Bytes);
}

class TextFlowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFontSubstitutions();
    Session.KeepsUndo = true;
  }

  // Every lamp's centre at k × W + W / 2, m × H + H / 2.
  void ExpectLampsOnTheLattice() {
    const double W = Session.Parameters.FRealWidth;
    const double H = Session.Parameters.FRealHeight;
    const double D = Session.Parameters.FRealDiameter;
    int Lamps = 0;
    for (const auto& Word : Session.Words)
      for (const auto& Stroke : Word->FStrokes)
        for (const auto& Lamp : Stroke->FLamps) {
          const TFloatPoint C = Lamp->Centre(D);
          const double K = (C.X - W / 2) / W;
          const double M = (C.Y - H / 2) / H;
          EXPECT_NEAR(K, std::round(K), 1e-9) << Word->FText.toStdString();
          EXPECT_NEAR(M, std::round(M), 1e-9) << Word->FText.toStdString();
          ++Lamps;
        }
    EXPECT_GT(Lamps, 0);
  }

  // Saves, opens the file into a fresh session and saves that again: the
  // two projects must not differ but for their names.
  void ExpectSaveAndReopenByteForByte() {
    const QStringList First = Session.SaveProject(Dir.filePath("first.lmd"));
    ASSERT_EQ(First.size(), 2);
    TMemoryView OtherControl;
    TDocumentSession Other(OtherControl, Progress);
    Other.OpenProject(First[1]);
    const QStringList Second = Other.SaveProject(Dir.filePath("second.lmd"));
    ASSERT_EQ(Second.size(), 2);
    QByteArray Expected = ReadAll(First[1]);
    Expected.replace("Name=first", "Name=second");
    EXPECT_EQ(ReadAll(Second[1]), Expected);
  }

  TMemoryView Control;
  TNullProgress Progress;
  TDocumentSession Session{Control, Progress};
  QTemporaryDir Dir;
};

TEST_F(TextFlowSession, TwoLinesAndAVerticalLinePlaceTheirBoxesOnOneLattice) {
  struct TCase {
    const char* Name;
    QString Text;
    TTextFlow Flow;
    std::vector<std::pair<double, double>> Corners;  // each box's left and top
  };
  constexpr auto H = TTextDirection::Horizontal;
  constexpr auto V = TTextDirection::Vertical;
  // Boxes of 200 x 200 on a lattice of 12 mm.
  const TCase Cases[] = {
      {"two lines",
       QStringLiteral("欢迎\n光临"),
       {H, 7, 13},
       {{20, 0}, {227, 0}, {20, 213}, {227, 213}}},
      {"one vertical line", QStringLiteral("欢迎光"), {V, -30, 0}, {{20, 0}, {20, 170}, {20, 340}}},
      {"two vertical lines",
       QStringLiteral("欢迎\n光"),
       {V, 0, 25},
       {{245, 0}, {245, 200}, {20, 0}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TNewTextParams Params = SmallTextParams(Case.Text);
    Params.Flow = Case.Flow;
    Session.NewText(Params);
    ASSERT_EQ(Session.Words.Count(), static_cast<int>(Case.Corners.size()));
    for (int i = 0; i < Session.Words.Count(); ++i) {
      const TRealBound& Box = Session.Words.Items(i)->FRealBound;
      EXPECT_EQ(std::make_pair(Box.Left, Box.Top), Case.Corners[static_cast<std::size_t>(i)]);
      EXPECT_EQ(Box.Width, 200);
      // The outlines moved with their box, down as well as right.
      const TBoundBox Outline = Session.Words.Items(i)->GetStroke(0)->GetBounds();
      EXPECT_GE(Outline.MinY, Box.Top - 12);
      EXPECT_LE(Outline.MaxY, Box.Top + Box.Height + 12);
    }
    ExpectLampsOnTheLattice();
    ExpectSaveAndReopenByteForByte();
  }
}

TEST_F(TextFlowSession, AddTextContinuesTheLastLine) {
  TNewTextParams Params = SmallTextParams(QStringLiteral("欢\n迎"));
  Params.Flow = {TTextDirection::Horizontal, 10, 10};
  Session.NewText(Params);
  Session.AddText(QStringLiteral("光\n临"));
  ASSERT_EQ(Session.Words.Count(), 4);
  EXPECT_EQ(Session.Words.Items(2)->FRealBound.Left, 230);  // after 迎, on its line
  EXPECT_EQ(Session.Words.Items(2)->FRealBound.Top, 210);
  EXPECT_EQ(Session.Words.Items(3)->FRealBound.Left, 20);  // a third line
  EXPECT_EQ(Session.Words.Items(3)->FRealBound.Top, 420);
  Session.Undo();
  EXPECT_EQ(Session.Words.Count(), 2);
}

TEST_F(TextFlowSession, OverlappingBoxesKeepOneLampPerCell) {
  // Half a box of negative spacing: each bar overlaps the next by half.
  TNewTextParams Params = SmallTextParams(QStringLiteral("一一一"));
  Session.NewText(Params);
  const std::int64_t Apart = Session.LampCount();
  Params.Flow.LetterSpacing = -100;
  Session.NewText(Params);
  EXPECT_LT(Session.LampCount(), Apart);
  const std::int64_t Overlapping = Session.LampCount();
  // After New, and after a relayout, which applies the same rule.
  for (const char* Step : {"new", "relayout"}) {
    SCOPED_TRACE(Step);
    if (std::string(Step) == "relayout") {
      Session.RelayoutAll();
      EXPECT_EQ(Session.LampCount(), Overlapping);
    }
    std::map<std::pair<long, long>, std::set<int>> Owners;
    for (int i = 0; i < Session.Words.Count(); ++i)
      for (const auto& Stroke : Session.Words.Items(i)->FStrokes)
        for (const auto& Lamp : Stroke->FLamps) {
          const TFloatPoint C = Lamp->Centre(Session.Parameters.FRealDiameter);
          Owners[{std::lround(std::floor(C.X / 12)), std::lround(std::floor(C.Y / 12))}].insert(i);
        }
    for (const auto& [Cell, Characters] : Owners)
      EXPECT_EQ(Characters.size(), 1u) << Cell.first << ", " << Cell.second;
    // Every lamp still has its unit, and no unit of a dropped lamp is left.
    int LampUnits = 0;
    for (const IUnitPtr& Unit : Control.Sheet().Units())
      LampUnits += Unit->UnitType() == kCircleUnitType ? 1 : 0;
    EXPECT_EQ(LampUnits, Session.LampCount());
  }
}

// A ring around a square, and a line with no fill.
constexpr const char* kRing = R"svg(<svg xmlns="http://www.w3.org/2000/svg"
    width="100mm" height="50mm" viewBox="0 0 100 50">
  <path fill-rule="evenodd" d="M0 0 H100 V50 H0 Z M10 10 H90 V40 H10 Z"/>
  <rect x="30" y="20" width="40" height="10" fill="blue"/>
  <line x1="0" y1="60" x2="100" y2="60" stroke="black"/></svg>)svg";

TEST_F(TextFlowSession, ArtworkIsOneUndoableCharacterInTheNextBox) {
  WriteAll(Dir.filePath("ring.svg"), kRing);
  Session.NewText(SmallTextParams(QStringLiteral("您")));
  const std::int64_t Lamps = Session.LampCount();
  const QString Warning = Session.ImportArtwork(Dir.filePath("ring.svg"), TArtworkFit::Height, 150);
  EXPECT_TRUE(Warning.contains(QStringLiteral("线段"))) << Warning.toStdString();
  ASSERT_EQ(Session.Words.Count(), 2);
  const TCharacter& Art = *Session.Words.Items(1);
  EXPECT_EQ(Art.FText, QStringLiteral("ring.svg"));
  EXPECT_EQ(Art.FRealBound, (TRealBound{220, 0, 300, 150}));
  // The ring with its hole, and the bar inside the hole.
  ASSERT_EQ(Art.FStrokes.Count(), 2);
  EXPECT_EQ(Art.GetStroke(0)->FHoles.Count(), 1);
  // Where the box is, but for the push-out past lamps (one diameter at most).
  EXPECT_NEAR(Art.GetStroke(0)->GetBounds().MinX, 220, 8);
  EXPECT_NEAR(Art.GetStroke(0)->GetBounds().MaxY, 150, 8);
  EXPECT_GT(Art.LampCount(), 0);
  ExpectLampsOnTheLattice();
  ExpectSaveAndReopenByteForByte();

  Session.Undo();
  EXPECT_EQ(Session.Words.Count(), 1);
  EXPECT_EQ(Session.LampCount(), Lamps);
  Session.Redo();
  EXPECT_EQ(Session.Words.Count(), 2);

  // A file that is no drawing changes nothing.
  WriteAll(Dir.filePath("notes.svg"), "shopping list");
  const int Units = Control.Sheet().UnitCount();
  EXPECT_THROW(Session.ImportArtwork(Dir.filePath("notes.svg"), TArtworkFit::OwnSize, 0),
               std::runtime_error);
  EXPECT_THROW(Session.ImportArtwork(Dir.filePath("missing.svg"), TArtworkFit::OwnSize, 0),
               std::runtime_error);
  EXPECT_EQ(Session.Words.Count(), 2);
  EXPECT_EQ(Control.Sheet().UnitCount(), Units);
}

TEST_F(TextFlowSession, ArtworkNeedsALatticeFirst) {
  WriteAll(Dir.filePath("ring.svg"), kRing);
  try {
    Session.ImportArtwork(Dir.filePath("ring.svg"), TArtworkFit::OwnSize, 0);
    ADD_FAILURE() << "imported into a document without a lattice";
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(QStringLiteral("新建")));
  }
  EXPECT_EQ(Session.Words.Count(), 0);
}

TEST_F(TextFlowSession, FontFromAFileDrawsAndAMissingFontIsNamed) {
  // A font the project installs, under a name no system folder has.
  const QString Copy = Dir.filePath("shop-lettering.ttc");
  ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"), Copy));
  const QString Family = LoadFontFile(Copy);
  EXPECT_FALSE(Family.isEmpty());
  EXPECT_TRUE(QFontDatabase::hasFamily(Family));
  EXPECT_EQ(LoadFontFile(Copy), Family);
  TNewTextParams Params = SmallTextParams(QStringLiteral("您"));
  Params.Font.SetName(Family);
  Session.NewText(Params);
  EXPECT_GT(Session.LampCount(), 0) << Family.toStdString();
  EXPECT_TRUE(MissingFontWarning(Family).isEmpty());

  WriteAll(Dir.filePath("fake.ttf"), "not a font");
  EXPECT_THROW(LoadFontFile(Dir.filePath("fake.ttf")), std::runtime_error);
  EXPECT_TRUE(MissingFontWarning(QStringLiteral("宋体")).isEmpty());
  EXPECT_TRUE(
      MissingFontWarning(QStringLiteral("华康海报体")).contains(QStringLiteral("“华康海报体”")));
}

// Letters and digits set at their own width, wide characters in full
// boxes; vertical text keeps full boxes.
TEST(ProportionalLetters, LettersTakeTheirAdvanceAndWideCharactersTheFullBox) {
  InstallFontSubstitutions();
  TMemoryView Vg;
  TNullProgress Quiet;
  TDocumentSession Session(Vg, Quiet);
  Session.NewText(SmallTextParams(QStringLiteral("KTV 24h 咖啡")));
  ASSERT_EQ(Session.Words.Count(), 10);
  const auto Box = [&Session](int I) { return Session.Words.Items(I)->FRealBound; };
  double Latin = 0;
  for (int I = 0; I < 3; ++I) {
    EXPECT_GT(Box(I).Width, 0);
    EXPECT_LT(Box(I).Width, 200);
    Latin += Box(I).Width;
  }
  EXPECT_LT(Latin, 2 * 200);
  EXPECT_DOUBLE_EQ(Box(8).Width, 200);
  EXPECT_DOUBLE_EQ(Box(9).Width, 200);
  // One after another, with no gap but the spacing (none).
  for (int I = 0; I + 1 < 10; ++I)
    EXPECT_DOUBLE_EQ(Box(I + 1).Left, Box(I).Left + Box(I).Width);
  // Every glyph stays in reach of its box: no letter overlaps the next.
  for (int I = 0; I < 3; ++I)
    for (const auto& Stroke : Session.Words.Items(I)->FStrokes)
      EXPECT_LE(Stroke->Design().Main.empty() ? 0 : Stroke->GetBounds().MinX,
                Box(I).Left + Box(I).Width);

  TNewTextParams Full = SmallTextParams(QStringLiteral("KTV"));
  Full.Flow.Proportional = false;
  Session.NewText(Full);
  EXPECT_DOUBLE_EQ(Session.Words.Items(1)->FRealBound.Width, 200);
  TNewTextParams Vertical = SmallTextParams(QStringLiteral("KTV"));
  Vertical.Flow.Direction = TTextDirection::Vertical;
  Session.NewText(Vertical);
  EXPECT_DOUBLE_EQ(Session.Words.Items(1)->FRealBound.Width, 200);
}

TEST(ProportionalLetters, WideCharactersAndKerningPairs) {
  InstallFontSubstitutions();
  for (const char* Wide : {"咖", "Ａ", "。"})
    EXPECT_TRUE(TakesFullBox(QString::fromUtf8(Wide))) << Wide;
  for (const char* Narrow : {"K", "2", " ", "-", "ä"})
    EXPECT_FALSE(TakesFullBox(QString::fromUtf8(Narrow))) << Narrow;
  // A and V kern in the common Latin faces: the pair sits closer than the
  // two letters alone.
  TLayoutParameters Parameters;
  Parameters.FWordHeight = 400;
  bool Kerned = false;
  for (const char* Family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans"}) {
    Parameters.FFont.SetName(QString::fromUtf8(Family));
    const auto Alone = GlyphAdvance(QStringLiteral("A"), QString(), Parameters);
    const auto Pair = GlyphAdvance(QStringLiteral("A"), QStringLiteral("V"), Parameters);
    ASSERT_TRUE(Alone && Pair);
    EXPECT_LE(*Pair, *Alone);
    Kerned = Kerned || *Pair < *Alone;
  }
  if (!Kerned)
    GTEST_SKIP() << "no installed face kerns A and V";
}

}  // namespace
}  // namespace lumidot
