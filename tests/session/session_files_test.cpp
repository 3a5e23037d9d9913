// The session's file commands on the real drawing surface: open appends
// and draws or changes nothing, save writes script then project, and a
// saved project opens back to the same file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "files/files_fixture.h"
#include "files/text_file.h"
#include "session/document_session.h"
#include "session_test_support.h"

namespace lumidot {
namespace {

using testing::DataPath;
using testing::ReadBytes;

class SessionFiles : public ::testing::Test {
 protected:
  int Units() const { return Control.Sheet().UnitCount(); }
  QByteArray WithoutNameLine(const QByteArray& Bytes) const {
    QByteArray Result = Bytes;
    const qsizetype Begin = Result.indexOf("Name=");
    return Result.remove(Begin, Result.indexOf("\r\n", Begin) - Begin);
  }

  TMemoryView Control;
  TNullProgress Progress;
  TDocumentSession Session{Control, Progress};
  testing::TFollowingTree Follower{Session};
  TTreeModel& Tree = Follower.Model;
  QTemporaryDir Dir;
};

TEST_F(SessionFiles, OpenAppendsDrawsAndSavesBackTheSameFile) {
  Session.OpenProject(DataPath("two_characters.lmd"));
  EXPECT_EQ(Session.Words.Count(), 2);
  EXPECT_EQ(Session.LampCount(), 4);
  EXPECT_EQ(Session.Parameters.FRealDiameter, 26);
  EXPECT_EQ(Session.Parameters.FRealHeight, 38.5);
  EXPECT_EQ(Tree.rowCount(), 2);
  // Every outline and lamp is drawn: 2 + 1 + 1 outlines, 4 lamps; and the
  // lattice grid up to the last character: 53 columns of 38, 31 rows of
  // 38.5 (Round(2000 / 38), Round(1200 / 38.5)).
  EXPECT_EQ(Units(), 8 + 53 + 31);
  const TLamp& Lamp = *Session.Words.Items(0)->FStrokes.Items(0)->FLamps.Items(0);
  ASSERT_TRUE(Session.Drawing().UnitOf(Lamp));
  EXPECT_EQ(Session.Drawing().UnitOf(Lamp)->Width(), 26);  // the file's diameter

  const QStringList Written = Session.SaveProject(Dir.filePath("again.x.lmd"));
  EXPECT_EQ(Written, (QStringList{Dir.filePath("again.lsp"), Dir.filePath("again.lmd")}));
  EXPECT_EQ(WithoutNameLine(ReadBytes(Written[1])),
            WithoutNameLine(ReadBytes(DataPath("two_characters.lmd"))));
  EXPECT_TRUE(ReadBytes(Written[0]).startsWith("(defun c:again ()\r\n"));

  // A second open appends after the characters already there.
  Session.OpenProject(DataPath("equals_sign.lmd"));
  ASSERT_EQ(Session.Words.Count(), 3);
  EXPECT_EQ(Session.Words.Items(2)->FText, "=");
  EXPECT_EQ(Tree.rowCount(), 3);
}

TEST_F(SessionFiles, SaveWritesAnEditMadeInTheDrawing) {
  Session.OpenProject(DataPath("equals_sign.lmd"));
  TLamp& Lamp = *Session.Words.Items(0)->FStrokes.Items(0)->FLamps.Items(0);
  // A tool on the selection, as the window's arrangement buttons run one;
  // the lamp keeps its stroke wherever the tool puts it.
  testing::SelectOnly(Session, {Session.Drawing().UnitOf(Lamp)});
  Session.ArrangeSelection(QStringLiteral("移动"),
                           [](ISheet& Sheet) { Sheet.Selection().Items(0)->SetLeft(100.5); });
  const QStringList Written = Session.SaveProject(Dir.filePath("moved"));
  EXPECT_TRUE(ReadBytes(Written[1]).contains("\r\n100.5=0\r\n"));
  EXPECT_TRUE(ReadBytes(Written[0]).contains("(cons 10 (list 113.5 -13 0.0))"));
}

TEST_F(SessionFiles, RefusedFileChangesNothing) {
  Session.OpenProject(DataPath("two_characters.lmd"));
  const TLayoutParameters Before = Session.Parameters;
  const int UnitsBefore = Units();
  QByteArray Broken = ReadBytes(DataPath("equals_sign.lmd"));
  Broken.replace("FRealDiameter=26", "FRealDiameter=30");
  for (const QByteArray& Bytes :
       {Broken.left(Broken.size() - 20),
        QByteArray(Broken).replace("20=0\r\nEnd  Circle", "20=x\r\nEnd  Circle"),
        QByteArray("\x80\x81\xFF garbage")}) {
    const QString Path = Dir.filePath("broken.lmd");
    WriteFileAtomically(Path, Bytes);
    EXPECT_THROW(Session.OpenProject(Path), std::runtime_error);
    EXPECT_EQ(Session.Words.Count(), 2);
    EXPECT_EQ(Units(), UnitsBefore);
    EXPECT_EQ(Tree.rowCount(), 2);
    EXPECT_EQ(Session.Parameters.FRealDiameter, Before.FRealDiameter);
  }
  EXPECT_THROW(Session.OpenProject(Dir.filePath("missing.lmd")), std::runtime_error);

  // Read whole but not drawable: taken back as well, and blamed on the file.
  const QString Path = Dir.filePath("negative.lmd");
  WriteFileAtomically(Path, QByteArray(Broken).replace("FRealDiameter=30", "FRealDiameter=-30"));
  try {
    Session.OpenProject(Path);
    ADD_FAILURE();
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(Path)) << Error.what();
  }
  EXPECT_EQ(Session.Words.Count(), 2);
  EXPECT_EQ(Units(), UnitsBefore);
  EXPECT_EQ(Session.Parameters.FRealDiameter, Before.FRealDiameter);
}

TEST_F(SessionFiles, OpeningWhileThePenIsActiveAddsNoPenLamps) {
  Control.OnAddUnit = [this](const IUnitPtr& Unit) {
    if (!Session.IgnoreAddedUnits) {
      Session.AddPenLamp(Unit);
    }
  };
  Session.IgnoreAddedUnits = false;
  Session.OpenProject(DataPath("two_characters.lmd"));
  EXPECT_EQ(Session.LampCount(), 4);
  EXPECT_FALSE(Session.IgnoreAddedUnits);  // the pen stays active
}

TEST_F(SessionFiles, EmptyProjectNameWritesNothing) {
  EXPECT_TRUE(Session.SaveProject(Dir.filePath(".lmd")).isEmpty());
  EXPECT_TRUE(QDir(Dir.path()).isEmpty());
}

TEST_F(SessionFiles, FailedScriptLeavesTheOldProjectFile) {
  const QString Project = Dir.filePath("shop.lmd");
  WriteFileAtomically(Project, "old");
  ASSERT_TRUE(QDir(Dir.path()).mkdir("shop.lsp"));  // a folder in the way
  try {
    Session.SaveProject(Project);
    ADD_FAILURE();
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(Dir.filePath("shop.lsp")));
  }
  EXPECT_EQ(ReadBytes(Project), "old");
}

TEST_F(SessionFiles, ExportGivesEveryLampACell) {
  Session.OpenProject(DataPath("two_characters.lmd"));
  const TCellExport Export = Session.ExportCells(Dir.filePath("dots.xls"), TPowerSettings());
  EXPECT_EQ(Export.Path, Dir.filePath("dots.xlsx"));
  EXPECT_TRUE(QFileInfo::exists(Export.Path));
  // (58, 120) is B4 (pitch 38 x 38.5); the other three lie in row 0, so
  // every row moves one down.
  EXPECT_EQ(Export.Cells, 4);
  EXPECT_EQ(Export.RowShift, 1);
}

TEST_F(SessionFiles, OpenAppendsRightOfTheDocumentOnTheLatticeWithTheGridUnder) {
  Session.OpenProject(DataPath("two_characters.lmd"));
  EXPECT_EQ(Session.Words.Items(0)->FRealBound.Left, 20);  // into an empty document

  Session.OpenProject(DataPath("two_characters.lmd"));
  ASSERT_EQ(Session.Words.Count(), 4);
  // The rightmost box ends at 2020 and the opened ones start at 20: 2000 mm
  // to clear, 53 pitches of 38 = 2014.
  EXPECT_EQ(Session.Words.Items(2)->FRealBound.Left, 20 + 2014);
  EXPECT_EQ(Session.Words.Items(3)->FRealBound.Left, 1020 + 2014);
  ASSERT_GT(Session.Words.Items(0)->FStrokes.Count(), 0);
  for (int s = 0; s < Session.Words.Items(0)->FStrokes.Count(); ++s) {
    const TStroke& Before = *Session.Words.Items(0)->FStrokes.Items(s);
    const TStroke& After = *Session.Words.Items(2)->FStrokes.Items(s);
    ASSERT_EQ(After.FMainOutline.FPoints.size(), Before.FMainOutline.FPoints.size());
    for (std::size_t p = 0; p < Before.FMainOutline.FPoints.size(); ++p)
      EXPECT_EQ(After.FMainOutline.FPoints[p].X, Before.FMainOutline.FPoints[p].X + 2014);
    for (int l = 0; l < Before.FLamps.Count(); ++l) {
      EXPECT_EQ(After.FLamps.Items(l)->FX, Before.FLamps.Items(l)->FX + 2014);
      EXPECT_EQ(Session.Drawing().UnitOf(*After.FLamps.Items(l))->Left(),
                Before.FLamps.Items(l)->FX + 2014);
    }
  }
}

}  // namespace
}  // namespace lumidot
