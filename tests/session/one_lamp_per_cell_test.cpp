// One lamp per lattice cell in every automatic layout, whatever the font or
// the drawing does with overlapping contours: New, Add text, artwork and a
// new layout light a cell once, and the lamp goes to the first stroke in
// document order that takes the cell. The lattice steps by the pitch as
// typed, also where it is no whole millimetre.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <string>

#include "document/lattice.h"
#include "drawing/memory_view.h"
#include "layout/layout_warnings.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session_test_support.h"

namespace lumidot {
namespace {

TNewTextParams Params(const QString& Text, const char* Font, double Diameter, double Gap,
                      double Box = 1000) {
  TNewTextParams P = testing::SmallTextParams(Text);
  P.Font.SetName(QString::fromUtf8(Font));
  P.WordWidth = Box;
  P.WordHeight = Box;
  P.Diameter = Diameter;
  P.IntervalH = Gap;
  P.IntervalV = Gap;
  return P;
}

class OneLampPerCell : public ::testing::Test {
 protected:
  void SetUp() override { InstallFontSubstitutions(); }

  // Every lattice cell holds at most one lamp of the whole document, no two
  // lamps are closer than a diameter, and the warning has nothing to say
  // about crowded lamps.
  void ExpectOneLampPerCell(const std::string& What) {
    SCOPED_TRACE(What);
    const TLattice Lattice = TLattice::Of(Session.Parameters);
    std::map<TLatticeCell, int> Lamps;
    int Doubled = 0;
    for (const auto& Word : Session.Words)
      for (const auto& Stroke : Word->FStrokes)
        for (const auto& Lamp : Stroke->FLamps)
          Doubled += ++Lamps[Lattice.CellOfLamp({Lamp->FX, Lamp->FY})] == 2;
    EXPECT_GT(Lamps.size(), 0u);
    EXPECT_EQ(Doubled, 0);
    const TLayoutWarnings Warnings = FindLayoutWarnings(Session.Words, 0, Session.Words.Count(),
                                                        Session.Parameters.FRealDiameter);
    EXPECT_EQ(Warnings.CloseLampPairs, 0);
  }

  TMemoryView Control;
  TNullProgress Progress;
  TDocumentSession Session{Control, Progress};
};

TEST_F(OneLampPerCell, OverlappingContoursOfAFontLightACellOnce) {
  // This font draws many characters from overlapping contours; " 银余" at
  // 10/5 in boxes of a metre once gave nine pairs of lamps on one centre,
  // the forty characters after it eight, 隆 in 宋体 at 2/1.4 two.
  Session.NewText(Params(QStringLiteral(" 银余"), "WenQuanYi Zen Hei", 10, 5));
  ASSERT_TRUE(Session.SkippedCharacters.isEmpty()) << "the font is missing";
  ExpectOneLampPerCell("New");

  Session.AddText(
      QStringLiteral("欢迎光临本店铺发光字广告制作中心联系电话隆银余酒楼餐厅超市"
                     "药房宾馆烟酒茶叶五金建材"));
  ExpectOneLampPerCell("Add text");

  Session.RelayoutAll();
  ExpectOneLampPerCell("a new layout");

  // A stroke laid out again keeps off the cells of the others.
  for (int S = 0; S < Session.Words.Items(1)->FStrokes.Count(); ++S) {
    Session.PopupUnit = Session.Drawing().UnitOf(testing::StrokeOf(Session, 1, S).FMainOutline);
    Session.RedrawStroke();
  }
  ExpectOneLampPerCell("strokes laid out again");

  // A small pitch in the default font.
  Session.NewText(Params(QStringLiteral("隆"), "宋体", 2, 1.4));
  ExpectOneLampPerCell("隆 at 2/1.4");
}

TEST_F(OneLampPerCell, OverlappingShapesOfADrawingLightACellOnce) {
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  // Shapes over shapes: the reader merges filled shapes that cross into one
  // outline; whatever strokes the drawing gives, a cell is lit once.
  const QString Path = Dir.filePath("overlap.svg");
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="60mm"
    viewBox="0 0 100 60">
  <rect x="0" y="0" width="60" height="40"/>
  <rect x="30" y="15" width="60" height="40"/>
  <circle cx="45" cy="30" r="22"/>
  <ellipse cx="70" cy="20" rx="25" ry="12"/>
</svg>)svg");
  File.close();
  Session.NewText(Params(QStringLiteral("口"), "宋体", 5, 3, 200));
  Session.ImportArtwork(Path, TArtworkFit::Height, 300);
  ASSERT_EQ(Session.Words.Count(), 2);
  EXPECT_GE(Session.Words.Items(1)->FStrokes.Count(), 1);
  ExpectOneLampPerCell("artwork");
  Session.RelayoutAll();
  ExpectOneLampPerCell("artwork laid out again");
}

TEST_F(OneLampPerCell, PitchesOfNoWholeMillimetreStepAsTyped) {
  // 3.4 once stepped by 3 and 1.49 by 1 (lamps 1.45 wide, 1 mm apart).
  for (const auto& [Diameter, Gap] : {std::pair{2.0, 1.4}, std::pair{1.45, 0.04}}) {
    const double Pitch = Diameter + Gap;
    SCOPED_TRACE(Pitch);
    Session.NewText(Params(QStringLiteral("田"), "宋体", Diameter, Gap, 150));
    ExpectOneLampPerCell("pitch " + std::to_string(Pitch));
    for (const auto& Stroke : Session.Words.Items(0)->FStrokes)
      for (const auto& Lamp : Stroke->FLamps) {
        const TFloatPoint C = Lamp->Centre(Diameter);
        const double K = std::floor(C.X / Pitch), M = std::floor(C.Y / Pitch);
        EXPECT_NEAR(C.X, K * Pitch + Pitch / 2, 1e-9);
        EXPECT_NEAR(C.Y, M * Pitch + Pitch / 2, 1e-9);
      }
  }
}

TEST_F(OneLampPerCell, AProjectLaidOutOnWholeMillimetresMovesToThePitchWhenLaidOutAgain) {
  // A project of pitch 3.4 whose lamps stand 3 mm apart, as older layouts
  // put them: they stay where the file has them, Add text lays the new
  // character on the lattice as typed, and a new layout moves them all onto
  // it.
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Path = Dir.filePath("old.lmd");
  Session.NewText(Params(QStringLiteral("口"), "宋体", 2, 1.4, 150));
  Session.SaveProject(Path);
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  const QList<QByteArray> Lines = File.readAll().split('\n');
  File.close();
  QByteArray Old;
  bool InLamps = false;
  for (const QByteArray& Line : Lines) {
    QByteArray Written = Line;
    if (Line.startsWith("Begin Circle"))
      InLamps = true;
    else if (Line.startsWith("End  Circle"))
      InLamps = false;
    else if (InLamps && Line.contains('=') && !Line.startsWith("Count")) {
      const QList<QByteArray> XY = Line.trimmed().split('=');
      const auto OldPlace = [](double Corner) { return 3 * std::floor((Corner + 1) / 3.4) + 0.7; };
      Written = QByteArray::number(OldPlace(XY[0].toDouble()), 'g', 15) + '=' +
                QByteArray::number(OldPlace(XY[1].toDouble()), 'g', 15) + '\r';
    }
    Old += Written + '\n';
  }
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Old.left(Old.size() - 1));
  File.close();

  TMemoryView OtherControl;
  TDocumentSession Opened(OtherControl, Progress);
  Opened.OpenProject(Path);
  ASSERT_EQ(Opened.Words.Count(), 1);
  const auto OnTheLattice = [](const TCharacter& Word, double Pitch) {
    int Off = 0;
    for (const auto& Stroke : Word.FStrokes)
      for (const auto& Lamp : Stroke->FLamps) {
        const double K = (Lamp->FX - 0.7) / Pitch, M = (Lamp->FY - 0.7) / Pitch;
        Off += std::fabs(K - std::round(K)) > 1e-9 || std::fabs(M - std::round(M)) > 1e-9;
      }
    return Off;
  };
  EXPECT_EQ(OnTheLattice(*Opened.Words.Items(0), 3), 0);
  EXPECT_GT(OnTheLattice(*Opened.Words.Items(0), 3.4), 0);

  Opened.AddText(QStringLiteral("田"));
  ASSERT_EQ(Opened.Words.Count(), 2);
  EXPECT_GT(OnTheLattice(*Opened.Words.Items(0), 3.4), 0);
  EXPECT_GT(Opened.Words.Items(1)->LampCount(), 0);
  EXPECT_EQ(OnTheLattice(*Opened.Words.Items(1), 3.4), 0);

  Opened.RelayoutAll();
  EXPECT_EQ(OnTheLattice(*Opened.Words.Items(0), 3.4), 0);
  EXPECT_EQ(OnTheLattice(*Opened.Words.Items(1), 3.4), 0);
}

}  // namespace
}  // namespace lumidot
