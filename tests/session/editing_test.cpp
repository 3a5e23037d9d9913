// The editing commands of the document session on the real drawing surface:
// deletions the document follows, pen-drawn lamps, the stroke pop-up menu
// and laying every stroke out again.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "layout/manual_edit.h"
#include "session/document_session.h"
#include "session_test_support.h"
#include "test_support.h"
#include "window/tree_test_support.h"

namespace lumidot {
namespace {

void FillSquare(TPolygon& P, double X0, double Y0, double X1, double Y1) {
  for (const TFloatPoint& Point : {TFloatPoint{X0, Y0}, TFloatPoint{X1, Y0}, TFloatPoint{X1, Y1},
                                   TFloatPoint{X0, Y1}, TFloatPoint{X0, Y0}})
    P.AddXY(Point.X, Point.Y);
}

// A square stroke 380 high from X0 to X1, with a hole 100 in from each side.
std::unique_ptr<TStroke> Stroke(double X0, double X1, bool WithHole) {
  auto S = std::make_unique<TStroke>();
  FillSquare(S->FMainOutline, X0, 0, X1, 380);
  if (WithHole) {
    TPolygon Hole;
    FillSquare(Hole, X0 + 100, 100, X1 - 100, 280);
    S->AddSub(Hole);
  }
  return S;
}

// The lamp nodes of one stroke node in the tree.
int LampNodes(const QAbstractItemModel& Tree, int Character, int StrokeIndex) {
  return TreeRows(Tree, {Character, StrokeIndex, 1});
}

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override { Session.Parameters = DefaultLamps(); }

  // A character of strokes, drawn and laid out, listed in the tree.
  TCharacter& Character(const QString& Text, std::vector<std::unique_ptr<TStroke>> Strokes) {
    auto W = std::make_unique<TCharacter>(Text);
    for (auto& S : Strokes) {
      Session.Drawing().DrawStroke(*S, 0, Session.Parameters.FRealDiameter, Quiet);
      Redraw(*S, Session.Parameters, Session.EdgePen(), Session.Drawing(), Quiet);
      W->FStrokes.Add(std::move(S));
    }
    TCharacter& Result = *Session.Words.Items(Session.Words.Add(std::move(W)));
    Tree.Refresh();
    return Result;
  }

  TCharacter& Ring(const QString& Text, double X0) {
    std::vector<std::unique_ptr<TStroke>> Strokes;
    Strokes.push_back(Stroke(X0, X0 + 380, true));
    return Character(Text, std::move(Strokes));
  }

  TMemoryView Vg;
  TProgressState Progress;
  TNullProgress Quiet;
  TDocumentSession Session{Vg, Progress};
  testing::TFollowingTree Follower{Session};
  TTreeModel& Tree = Follower.Model;
};

TEST_F(EditingTest, DeletingLampsAndAHoleBySelectionLowersTheCount) {
  TCharacter& W = Ring(QStringLiteral("口"), 0);
  TStroke& S = *W.GetStroke(0);
  const std::int64_t Before = Session.Words.LampCount();
  ASSERT_GE(S.LampCount(), 3);
  ISheet& Sheet = Session.Sheet();
  for (int i = 0; i < 3; ++i)
    Sheet.Selection().Add(Session.Drawing().UnitOf(*S.FLamps.Items(i)));
  Sheet.Selection().Add(Session.Drawing().UnitOf(*S.FHoles.Items(0)));

  Session.DeleteSelection();

  EXPECT_EQ(Session.Words.LampCount(), Before - 3);
  EXPECT_EQ(S.FHoles.Count(), 0);
  EXPECT_EQ(LampNodes(Tree, 0, 0), S.LampCount());
  // The main outline has no hole node under it any more.
  EXPECT_EQ(TreeRows(Tree, {0, 0, 0, 0}), 0);

  // Saved and opened again, the stroke comes back without them.
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  ASSERT_EQ(Session.SaveProject(Folder.filePath(QStringLiteral("ring.lmd"))).size(), 2);
  TMemoryView OtherVg;
  TDocumentSession Reopened(OtherVg, Quiet);
  Reopened.OpenProject(Folder.filePath(QStringLiteral("ring.lmd")));
  ASSERT_EQ(Reopened.Words.Count(), 1);
  ASSERT_EQ(Reopened.Words.Items(0)->FStrokes.Count(), 1);
  EXPECT_EQ(Reopened.Words.LampCount(), Before - 3);
  EXPECT_EQ(Reopened.Words.Items(0)->GetStroke(0)->FHoles.Count(), 0);
}

TEST_F(EditingTest, DeletingAMainOutlineDropsItsStrokeAndItsUnits) {
  TCharacter& W = Ring(QStringLiteral("口"), 0);
  const IUnitPtr Hole = Session.Drawing().UnitOf(*W.GetStroke(0)->FHoles.Items(0));
  const IUnitPtr Lamp = Session.Drawing().UnitOf(*W.GetStroke(0)->FLamps.Items(0));
  Session.Sheet().Selection().Add(Session.Drawing().UnitOf(W.GetStroke(0)->FMainOutline));
  Session.DeleteSelection();
  EXPECT_EQ(W.FStrokes.Count(), 0);
  EXPECT_EQ(Session.Words.LampCount(), 0);
  EXPECT_FALSE(IsOnSheet(Session.Sheet(), Hole));
  EXPECT_FALSE(IsOnSheet(Session.Sheet(), Lamp));
  ASSERT_EQ(Tree.rowCount(), 1);  // the character stays, empty
  EXPECT_EQ(TreeRows(Tree, {0}), 0);
}

TEST_F(EditingTest, DeleteTextAlsoForgetsTheOtherSelectedUnits) {
  Ring(QStringLiteral("甲"), 0);
  TCharacter& Other = Ring(QStringLiteral("乙"), 400);
  const int OtherLamps = Other.GetStroke(0)->LampCount();
  // A lamp of the other character and a stray circle were selected.
  Session.Sheet().Selection().Add(Session.Drawing().UnitOf(*Other.GetStroke(0)->FLamps.Items(0)));
  const IUnitPtr Stray = Session.Sheet().AddUnit(kCircleKind, 2000, 2000, 26, 26);
  Session.Sheet().Selection().Add(Stray);
  Session.CurrentWord = Session.Words.Items(0);

  Session.DeleteText(0);

  ASSERT_EQ(Session.Words.Count(), 1);
  EXPECT_EQ(Session.Words.Items(0), &Other);
  EXPECT_EQ(Session.CurrentWord, nullptr);
  EXPECT_EQ(Session.Words.LampCount(), OtherLamps - 1);
  EXPECT_FALSE(IsOnSheet(Session.Sheet(), Stray));
  ASSERT_EQ(Tree.rowCount(), 1);
  EXPECT_EQ(TreeCaption(Tree, {0}), QStringLiteral("乙"));
  EXPECT_EQ(LampNodes(Tree, 0, 0), OtherLamps - 1);

  // Outside the list nothing happens.
  Session.DeleteText(1);
  Session.DeleteText(-1);
  EXPECT_EQ(Session.Words.Count(), 1);
}

TEST_F(EditingTest, PenLampIsListedAndRedrawDoesNotTakeItsOwnLampsForPenLamps) {
  TCharacter& W = Ring(QStringLiteral("口"), 0);
  TStroke& S = *W.GetStroke(0);
  // The window's handler: while the pen is armed every added unit is a lamp.
  Vg.OnAddUnit = [this](const IUnitPtr& Unit) {
    if (!Session.IgnoreAddedUnits)
      Session.AddPenLamp(Unit);
  };
  Session.IgnoreAddedUnits = false;
  const int Laid = S.LampCount();

  // A lamp drawn in the hole: the ring takes it and the tree lists it.
  const IUnitPtr Pen = Session.Sheet().AddUnit(kCircleKind, 170, 170, 30, 30);
  ASSERT_EQ(S.LampCount(), Laid + 1);
  EXPECT_EQ(Session.Drawing().UnitOf(*S.FLamps.Items(Laid)), Pen);
  EXPECT_EQ(LampNodes(Tree, 0, 0), Laid + 1);
  EXPECT_EQ(TreeNode(Tree, {0, 0, 1, Laid}).data().toString(), QString::fromStdString(Pen->Name()));

  // The redraw adds lamp units with the pen still armed: they must not come
  // back as a second set of lamps.
  Session.PopupUnit = Session.Drawing().UnitOf(S.FMainOutline);
  Session.RedrawStroke();
  EXPECT_EQ(S.LampCount(), Laid);
  EXPECT_FALSE(Session.IgnoreAddedUnits);
  EXPECT_FALSE(IsOnSheet(Session.Sheet(), Pen));
  EXPECT_EQ(LampNodes(Tree, 0, 0), Laid);
}

TEST_F(EditingTest, PenCircleInNoStrokeIsAFreeCircleNeitherSavedNorCounted) {
  Ring(QStringLiteral("口"), 0);
  QTemporaryDir Dir;
  const QString Path = Dir.filePath(QStringLiteral("p.lmd"));
  const auto Saved = [&] {
    QFile File(Session.SaveProject(Path).value(1));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    return File.readAll();
  };
  const QByteArray Before = Saved();
  const std::int64_t Lamps = Session.Words.LampCount();

  const IUnitPtr Pen = Session.Sheet().AddUnit(kCircleKind, 1000, 500, 30, 30);
  EXPECT_EQ(Session.AddPenLamp(Pen), TDocumentSession::TPenLamp::Outside);
  ASSERT_EQ(Session.Words.FFreeCircles.Count(), 1);
  const TFreeCircle& Free = *Session.Words.FFreeCircles.Items(0);
  EXPECT_EQ(Session.Drawing().UnitOf(Free), Pen);
  // Sized and snapped like a lamp, and kept as the drawing shows it.
  const TUnitGeometry Box{Free.FX, Free.FY, Free.FWidth, Free.FHeight, {}};
  EXPECT_EQ(Box, Pen->Geometry());
  EXPECT_EQ(Free.FWidth, Session.Parameters.FRealDiameter);
  EXPECT_EQ(Session.Words.LampCount(), Lamps);
  EXPECT_EQ(Saved(), Before);
  EXPECT_TRUE(IsOnSheet(Session.Sheet(), Pen));

  // Dragged in the drawing, it reaches the document when the drag ends.
  Session.BeginUnitsEdit({Pen});
  Pen->SetLeft(Pen->Left() + 7);
  Session.EndUnitsEdit(QStringLiteral("移动"));
  EXPECT_EQ(Session.Words.FFreeCircles.Items(0)->FX, Pen->Left());

  // Deleted with the selection, it leaves the drawing and the document.
  testing::SelectOnly(Session, {Pen});
  Session.DeleteSelection();
  EXPECT_EQ(Session.Words.FFreeCircles.Count(), 0);
  EXPECT_FALSE(IsOnSheet(Session.Sheet(), Pen));
}

TEST_F(EditingTest, PopupCommandsFollowThePopupUnit) {
  TCharacter& W = Ring(QStringLiteral("口"), 0);
  TStroke& S = *W.GetStroke(0);
  const IUnitPtr Hole = Session.Drawing().UnitOf(*S.FHoles.Items(0));
  const double Width = Hole->Width();  // as the push-out left it
  // The outline as resized becomes the hole's design; the hole drawn is the
  // design pushed out past the lamps, so it never grows into one.
  const auto DesignWidth = [&S] {
    TPolygon Design;
    Design.FPoints = S.Design().Holes.at(0);
    const TBoundBox B = Design.GetBounds();
    return B.MaxX - B.MinX;
  };
  Session.PopupUnit = Hole;
  Session.EnlargeOutline();
  EXPECT_DOUBLE_EQ(DesignWidth(), Width + 2);
  EXPECT_LE(Hole->Width(), Width + 2);
  // Shrinking works on the hole as drawn; a narrower hole cuts no lamp.
  const double Grown = Hole->Width();
  Session.ShrinkOutline();
  EXPECT_DOUBLE_EQ(DesignWidth(), Grown - 2);
  EXPECT_DOUBLE_EQ(Hole->Width(), Grown - 2);

  // An outline whose character was deleted is found nowhere.
  Session.DeleteText(0);
  Session.PopupUnit = Hole;
  EXPECT_NO_THROW(Session.EnlargeOutline());
  EXPECT_NO_THROW(Session.RedrawStroke());
  Session.PopupUnit = nullptr;
  EXPECT_NO_THROW(Session.ShrinkOutline());
}

TEST_F(EditingTest, RelayoutAllLaysEveryStrokeOutAgain) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(0, 380, true));
  Strokes.push_back(Stroke(400, 780, false));
  TCharacter& First = Character(QStringLiteral("甲"), std::move(Strokes));
  TCharacter& Second = Ring(QStringLiteral("乙"), 836);  // 22 pitches: the same lattice phase
  const int Counts[] = {First.GetStroke(0)->LampCount(), First.GetStroke(1)->LampCount()};
  EXPECT_EQ(Second.GetStroke(0)->LampCount(), Counts[0]);
  // A lamp deleted from the solid stroke, and a pen lamp in the ring's hole.
  Session.Sheet().Selection().Add(Session.Drawing().UnitOf(*First.GetStroke(1)->FLamps.Items(0)));
  Session.DeleteSelection();
  ASSERT_TRUE(AddPenLamp(Session.Words, Session.Drawing(),
                         Session.Sheet().AddUnit(kCircleKind, 170, 170, 26, 26),
                         Session.Parameters));
  ASSERT_EQ(First.GetStroke(0)->LampCount(), Counts[0] + 1);

  Session.RelayoutAll();

  EXPECT_EQ(First.GetStroke(0)->LampCount(), Counts[0]);
  EXPECT_EQ(First.GetStroke(1)->LampCount(), Counts[1]);
  EXPECT_EQ(Second.GetStroke(0)->LampCount(), Counts[0]);
  EXPECT_EQ(LampNodes(Tree, 0, 1), Counts[1]);
  EXPECT_EQ(Progress.OverallPosition(), 2);
  EXPECT_EQ(Progress.OverallMax(), 2);
}

TEST_F(EditingTest, ADraggedLampBelongsToTheStrokeItLandsInAndNeverToNone) {
  Session.KeepsUndo = true;
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(0, 380, false));
  Strokes.push_back(Stroke(400, 780, false));
  TCharacter& W = Character(QStringLiteral("二"), std::move(Strokes));
  const int LeftLamps = W.GetStroke(0)->LampCount(), RightLamps = W.GetStroke(1)->LampCount();
  const std::int64_t Lamps = Session.Words.LampCount();
  const IUnitPtr Lamp =
      Session.Drawing().UnitOf(*W.GetStroke(0)->FLamps.Items(0));  // the top-left lamp
  const auto Drag = [&](const std::vector<IUnitPtr>& Units, double DX) {
    Session.BeginUnitsEdit(Units);
    for (const IUnitPtr& Unit : Units)
      Unit->SetLeft(Unit->Left() + DX);
    return Session.EndUnitsEdit(QStringLiteral("移动"));
  };
  using TEdit = TDocumentSession::TUnitsEdit;

  // Within its stroke: kept, and the model has it.
  const double Start = Lamp->Left();
  EXPECT_EQ(Drag({Lamp}, 10), TEdit::Kept);
  EXPECT_EQ(W.GetStroke(0)->FLamps.Items(0)->FX, Start + 10);

  // Into the other stroke: listed and counted there; undo gives it back.
  EXPECT_EQ(Drag({Lamp}, 400), TEdit::Kept);
  EXPECT_EQ(W.GetStroke(0)->LampCount(), LeftLamps - 1);
  ASSERT_EQ(W.GetStroke(1)->LampCount(), RightLamps + 1);
  EXPECT_EQ(Session.Drawing().UnitOf(*W.GetStroke(1)->FLamps.Items(RightLamps)), Lamp);
  EXPECT_EQ(LampNodes(Tree, 0, 1), RightLamps + 1);
  Session.Undo();
  EXPECT_EQ(Lamp->Left(), Start + 10);
  EXPECT_EQ(Session.Drawing().UnitOf(*testing::StrokeOf(Session, 0, 0).FLamps.Items(0)), Lamp);
  EXPECT_EQ(testing::StrokeOf(Session, 0, 1).LampCount(), RightLamps);
  EXPECT_EQ(LampNodes(Tree, 0, 0), LeftLamps);
  EXPECT_EQ(Session.Words.LampCount(), Lamps);
  Session.Redo();
  EXPECT_EQ(Session.Drawing().UnitOf(*testing::StrokeOf(Session, 0, 1).FLamps.Items(RightLamps)),
            Lamp);
  Session.Undo();

  // Where the other stroke was, dragged away with it: refused, every unit
  // back, no step (the undone one can still be redone).
  const int Steps = Session.History().Count();
  TStroke& Right = testing::StrokeOf(Session, 0, 1);
  const IUnitPtr RightOutline = Session.Drawing().UnitOf(Right.FMainOutline);
  const double RightStart = RightOutline->Left();
  EXPECT_EQ(Drag({Lamp, RightOutline}, 400), TEdit::LampOutside);
  EXPECT_EQ(Lamp->Left(), Start + 10);
  EXPECT_EQ(testing::StrokeOf(Session, 0, 0).FLamps.Items(0)->FX, Start + 10);
  EXPECT_EQ(RightOutline->Left(), RightStart);
  EXPECT_EQ(Right.FMainOutline.GetBounds().MinX, RightStart);
  EXPECT_EQ(Session.Words.LampCount(), Lamps);
  EXPECT_EQ(Session.History().Count(), Steps);
  EXPECT_TRUE(Session.History().CanRedo());

  // A stroke dragged with its lamps keeps them wherever it goes.
  std::vector<IUnitPtr> Whole{RightOutline};
  for (const auto& Each : Right.FLamps)
    Whole.push_back(Session.Drawing().UnitOf(*Each));
  EXPECT_EQ(Drag(Whole, 1000), TEdit::Kept);
  EXPECT_EQ(Right.LampCount(), RightLamps);
}

}  // namespace
}  // namespace lumidot
