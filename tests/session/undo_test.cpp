// Undo and redo through the document session: every kind of change taken
// back and done again, compared through the saved project bytes and the
// tree; changes that refer to units later steps took away and put back; a
// New or Add text that fails or is cancelled; and the history's bounds and
// saved mark.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "files/project_file.h"
#include "layout/lattice_grid.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session/undo_history.h"
#include "session_test_support.h"
#include "test_support.h"
#include "tools/arrange.h"

namespace lumidot {
namespace {

// Stops a generation at the given inner step, as the 取消 button does.
class TCancellingProgress : public TProgressState {
 public:
  int CancelAt = -1;

 protected:
  void Changed() override {
    if (CancelAt >= 0 && InnerPosition() >= CancelAt)
      throw TOperationCancelled();
  }
};

class UndoTest : public ::testing::Test {
 public:
  void SetUp() override {
    InstallFontSubstitutions();
    ASSERT_TRUE(Dir.isValid());
    Session.KeepsUndo = true;
    Session.NewText(Params(QStringLiteral("您好")));
    ASSERT_EQ(Session.Words.Count(), 2);
  }
  static TNewTextParams Params(const QString& Text) { return testing::SmallTextParams(Text); }

  // The project file a save writes now.
  QByteArray Saved() {
    const QStringList Written = Session.SaveProject(Dir.filePath(QStringLiteral("p.lmd")));
    EXPECT_EQ(Written.size(), 2);
    QFile File(Written.value(1));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    return File.readAll();
  }
  // The tree's captions, depth first, and the units on the sheet by name.
  QStringList Shown() {
    QStringList Lines;
    const TTreeModel& Tree = Follower.Model;
    std::function<void(const QModelIndex&, int)> Walk = [&](const QModelIndex& Parent, int Depth) {
      for (int Row = 0; Row < Tree.rowCount(Parent); ++Row) {
        const QModelIndex Node = Tree.index(Row, 0, Parent);
        Lines << QString(Depth, QLatin1Char(' ')) + Node.data().toString();
        Walk(Node, Depth + 1);
      }
    };
    Walk(QModelIndex(), 0);
    // The grid follows the document on its own, outside the steps: a
    // lattice given up is drawn anew.
    QStringList Units;
    // The grid follows the document on its own, outside the steps.
    for (const IUnitPtr& Unit : Vg.Sheet().Units())
      if (Unit->OwnerTag() != kGridOwnerTag)
        Units << QString::fromStdString(Unit->Name());
    Units.sort();
    // The free circles of the document, in order, where it holds them.
    QStringList Free;
    for (const auto& Circle : Session.Words.FFreeCircles)
      Free << QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(QString::fromStdString(Session.Drawing().UnitOf(*Circle)->Name()))
                  .arg(Circle->FX)
                  .arg(Circle->FY)
                  .arg(Circle->FWidth)
                  .arg(Circle->FHeight);
    return Lines + Units + Free;
  }
  TStroke& Stroke(int Character, int Index) { return testing::StrokeOf(Session, Character, Index); }
  void Select(const std::vector<IUnitPtr>& Units) { testing::SelectOnly(Session, Units); }
  // Unit dragged DX to the right, as the drawing reports a drag.
  void Drag(const IUnitPtr& Unit, double DX) {
    Session.BeginUnitsEdit({Unit});
    Unit->SetLeft(Unit->Left() + DX);
    Session.EndUnitsEdit(QStringLiteral("移动"));
  }
  // Two lamps and the main outline of the first stroke of character 1.
  void SelectSome() {
    TStroke& S = Stroke(1, 0);
    Select({Session.Drawing().UnitOf(*S.FLamps.Items(0)),
            Session.Drawing().UnitOf(*S.FLamps.Items(1)),
            Session.Drawing().UnitOf(S.FMainOutline)});
  }

  QTemporaryDir Dir;
  TMemoryView Vg;
  TCancellingProgress Progress;
  TDocumentSession Session{Vg, Progress};
  testing::TFollowingTree Follower{Session};
};

struct TChange {
  const char* Name;
  const char* Caption;
  std::function<void(UndoTest&, TDocumentSession&)> Make;
  // Done before the change is measured: a unit dragged, or a pen circle
  // drawn first.
  std::function<void(UndoTest&)> Prepare = nullptr;
};

// Lets the table reach the fixture's helpers.
class UndoEveryChange : public UndoTest {
 public:
  void Run(const TChange& Change) {
    SCOPED_TRACE(Change.Name);
    if (Change.Prepare)
      Change.Prepare(*this);
    const QByteArray Before = Saved();
    const QStringList ShownBefore = Shown();
    const int Steps = Session.History().DoneCount();
    Change.Make(*this, Session);
    ASSERT_EQ(Session.History().DoneCount(), Steps + 1);
    EXPECT_EQ(Session.History().UndoCaption(), QString::fromUtf8(Change.Caption));
    const QByteArray After = Saved();
    const QStringList ShownAfter = Shown();
    // A circle no stroke takes changes the drawing only.
    EXPECT_TRUE(After != Before || ShownAfter != ShownBefore);
    for (int Round = 0; Round < 2; ++Round) {
      Session.Undo();
      EXPECT_EQ(Saved(), Before);
      EXPECT_EQ(Shown(), ShownBefore);
      Session.Redo();
      EXPECT_EQ(Saved(), After);
      EXPECT_EQ(Shown(), ShownAfter);
    }
  }
};

void Arranged(TDocumentSession& S, const char* Caption, void (*Tool)(ISheet&)) {
  S.ArrangeSelection(QString::fromUtf8(Caption), Tool);
}

// A tool on the lamp lattice, with the session's parameters as the window
// gives them.
void Arranged(TDocumentSession& S, const char* Caption,
              void (*Tool)(ISheet&, const TLayoutParameters&)) {
  S.ArrangeSelection(QString::fromUtf8(Caption),
                     [&S, Tool](ISheet& Sheet) { Tool(Sheet, S.Parameters); });
}

const TChange kChanges[] = {
    {"new", "新建", [](UndoTest&, TDocumentSession& S) { S.NewText(UndoTest::Params("口")); }},
    {"add text", "增加文字", [](UndoTest&, TDocumentSession& S) { S.AddText("口"); }},
    {"open", "打开",
     [](UndoTest& T, TDocumentSession& S) {
       const QString Path = T.Dir.filePath(QStringLiteral("other.lmd"));
       S.SaveProject(Path);
       S.OpenProject(Path);
     }},
    {"delete text", "删除文字",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       S.DeleteText(0);
     }},
    {"delete selection", "删除选择",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       S.DeleteSelection();
     }},
    {"pen lamp", "画灯",
     [](UndoTest& T, TDocumentSession& S) {
       // A cell of the lattice inside a stroke of the first character that
       // holds no lamp (a pen circle on a lamp is refused).
       const double W = S.Parameters.FRealWidth, H = S.Parameters.FRealHeight,
                    D = S.Parameters.FRealDiameter;
       for (int K = 0; K < S.Words.Items(0)->FStrokes.Count(); ++K) {
         const TStroke& Stroke = T.Stroke(0, K);
         if (Stroke.LampCount() == 0)
           continue;
         const TLamp& Any = *Stroke.FLamps.Items(0);
         const TBoundBox Box = Stroke.FMainOutline.GetBounds();
         for (double Y = Any.FY - std::ceil((Any.FY - Box.MinY) / H) * H; Y < Box.MaxY; Y += H)
           for (double X = Any.FX - std::ceil((Any.FX - Box.MinX) / W) * W; X < Box.MaxX; X += W) {
             bool Taken = !Stroke.AcceptsLampCentre({X + D / 2, Y + D / 2});
             for (const auto& Lamp : Stroke.FLamps)
               Taken = Taken || std::hypot(Lamp->FX - X, Lamp->FY - Y) < D / 2;
             if (!Taken) {
               S.AddPenLamp(S.Sheet().AddUnit(kCircleKind, X + 3, Y + 2, 4, 4));
               return;
             }
           }
       }
       ADD_FAILURE() << "no free cell in the strokes";
     }},
    {"stray pen circle", "画灯",
     [](UndoTest&, TDocumentSession& S) {
       S.AddPenLamp(S.Sheet().AddUnit(kCircleKind, 5000, 5000, 4, 4));
     }},
    {"delete a stray circle with lamps", "删除选择",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       S.Sheet().Selection().Add(T.Session.Drawing().UnitOf(*S.Words.FFreeCircles.Items(0)));
       S.DeleteSelection();
     },
     [](UndoTest& T) {
       T.Session.AddPenLamp(T.Session.Sheet().AddUnit(kCircleKind, 5000, 5000, 4, 4));
     }},
    {"new over a stray circle", "新建",
     [](UndoTest&, TDocumentSession& S) { S.NewText(UndoTest::Params("口")); },
     [](UndoTest& T) {
       T.Session.AddPenLamp(T.Session.Sheet().AddUnit(kCircleKind, 5000, 5000, 4, 4));
     }},
    {"enlarge", "放大",
     [](UndoTest& T, TDocumentSession& S) {
       S.PopupUnit = T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline);
       S.EnlargeOutline();
     }},
    {"shrink", "缩小",
     [](UndoTest& T, TDocumentSession& S) {
       S.PopupUnit = T.Session.Drawing().UnitOf(T.Stroke(1, 0).FMainOutline);
       S.ShrinkOutline();
     }},
    {"redraw", "重绘笔画",
     [](UndoTest& T, TDocumentSession& S) {
       S.PopupUnit = T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline);
       S.RedrawStroke();
     },
     // Moved first, so the layout changes.
     [](UndoTest& T) { T.Drag(T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline), 7); }},
    {"enlarge selected outlines", "选定边框放大",
     [](UndoTest& T, TDocumentSession& S) {
       S.ResizeOutlines({T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline),
                         T.Session.Drawing().UnitOf(T.Stroke(1, 0).FMainOutline)},
                        true);
     }},
    {"redraw selected strokes", "重绘选定笔画",
     [](UndoTest& T, TDocumentSession& S) {
       S.RedrawStrokes({T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline),
                        T.Session.Drawing().UnitOf(T.Stroke(1, 0).FMainOutline)});
     },
     [](UndoTest& T) { T.Drag(T.Session.Drawing().UnitOf(T.Stroke(1, 0).FMainOutline), 7); }},
    {"drag", "移动",
     [](UndoTest& T, TDocumentSession& S) {
       TStroke& Stroke = T.Stroke(1, 0);
       const std::vector<IUnitPtr> Units{T.Session.Drawing().UnitOf(Stroke.FMainOutline),
                                         T.Session.Drawing().UnitOf(*Stroke.FLamps.Items(0))};
       S.BeginUnitsEdit(Units);
       for (const IUnitPtr& Unit : Units)
         Unit->SetTop(Unit->Top() + 12.5);
       S.EndUnitsEdit("移动");
     }},
    {"vertex drag", "移动顶点",
     [](UndoTest& T, TDocumentSession& S) {
       const IUnitPtr Outline = T.Session.Drawing().UnitOf(T.Stroke(0, 0).FMainOutline);
       S.BeginUnitsEdit({Outline});
       Outline->SetProperty("Points[1].x", Outline->GetProperty("Points[1].x") + 9);
       S.EndUnitsEdit("移动顶点");
     }},
    {"align left", "左对齐",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "左对齐", AlignLeft);
     }},
    {"align right", "右对齐",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "右对齐", AlignRight);
     }},
    {"align bottom", "下对齐",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "下对齐", AlignBottom);
     }},
    {"align top", "上对齐",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "上对齐", AlignTop);
     }},
    {"vertical spacing", "垂直间距",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "垂直间距", VerticalSpacing);
     }},
    {"horizontal spacing", "水平间距",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "水平间距", HorizontalSpacing);
     }},
    {"snap to grid", "对齐到网格",
     [](UndoTest& T, TDocumentSession& S) {
       T.SelectSome();
       Arranged(S, "对齐到网格", SnapToGrid);
     },
     [](UndoTest& T) { T.Drag(T.Session.Drawing().UnitOf(*T.Stroke(1, 0).FLamps.Items(0)), 3); }},
    {"relayout", "重新布点", [](UndoTest&, TDocumentSession& S) { S.RelayoutAll(); },
     [](UndoTest& T) { T.Drag(T.Session.Drawing().UnitOf(T.Stroke(1, 0).FMainOutline), -5); }},
};

TEST_F(UndoEveryChange, UndoGivesTheSameBytesAndTreeAndRedoTheChangedOnes) {
  for (const TChange& Change : kChanges) {
    Run(Change);
    // Each change starts again from the same two characters.
    Session.NewText(Params(QStringLiteral("您好")));
  }
}

TEST_F(UndoTest, StepsFindTheUnitsOfStepsUndoneAfterThem) {
  const QByteArray Start = Saved();
  // A lamp moved, then its character deleted, then the other redrawn.
  const IUnitPtr Lamp = Session.Drawing().UnitOf(*Stroke(0, 0).FLamps.Items(0));
  Session.BeginUnitsEdit({Lamp});
  Lamp->SetLeft(Lamp->Left() + 4);
  Session.EndUnitsEdit(QStringLiteral("移动"));
  const QByteArray Moved = Saved();
  Session.DeleteText(0);
  Session.PopupUnit = Session.Drawing().UnitOf(Stroke(0, 0).FMainOutline);
  Session.RedrawStroke();
  const QByteArray End = Saved();
  ASSERT_EQ(Session.History().DoneCount(), 4);  // the fixture's New first

  Session.Undo();
  Session.Undo();
  EXPECT_EQ(Saved(), Moved);
  Session.Undo();
  EXPECT_EQ(Saved(), Start);
  EXPECT_EQ(Session.Drawing().UnitOf(*Session.Words.Items(0)->GetStroke(0)->FLamps.Items(0)), Lamp);
  for (int I = 0; I < 3; ++I)
    Session.Redo();
  EXPECT_EQ(Saved(), End);
  // Undoing the first New empties the window; redoing it brings all back.
  while (Session.History().CanUndo())
    Session.Undo();
  EXPECT_EQ(Session.Words.Count(), 0);
  EXPECT_EQ(Vg.Sheet().UnitCount(), 0);
  while (Session.History().CanRedo())
    Session.Redo();
  EXPECT_EQ(Saved(), End);
}

TEST_F(UndoTest, UnitsOnlyAStepNamesOutliveTheSweepsOfTheDrawing) {
  const QByteArray Start = Saved();
  const IUnitPtr Lamp = Session.Drawing().UnitOf(*Stroke(0, 0).FLamps.Items(0));
  Session.RelayoutAll();  // its step alone names the lamps laid out before
  const QByteArray Relaid = Saved();
  // Relayouts undone again: each new one drops the undone step, whose units
  // nothing names any more, until the binding has swept them.
  std::size_t Most = 0;
  bool Swept = false;
  QByteArray Again;  // a relayout of laid-out lamps may move them further
  for (int I = 0; I < 200 && !Swept; ++I) {
    Session.RelayoutAll();
    Again = Saved();
    Session.Undo();
    const std::size_t Keys = Session.Drawing().KeyCount();
    Swept = Keys < Most;
    Most = std::max(Most, Keys);
  }
  ASSERT_TRUE(Swept);
  EXPECT_EQ(Saved(), Relaid);
  Session.Undo();
  EXPECT_EQ(Saved(), Start);
  EXPECT_EQ(Session.Drawing().UnitOf(*Stroke(0, 0).FLamps.Items(0)), Lamp);
  EXPECT_TRUE(Session.Drawing().IsOnSheet(Lamp));
  // The first relayout and the last one, undone in the loop, come back.
  Session.Redo();
  Session.Redo();
  EXPECT_FALSE(Session.History().CanRedo());
  EXPECT_EQ(Saved(), Again);
}

TEST_F(UndoTest, FailedOrCancelledGenerationsLeaveEverythingAsItWas) {
  const QByteArray Before = Saved();
  const QStringList ShownBefore = Shown();
  const int Steps = Session.History().Count();
  const auto Unchanged = [&] {
    EXPECT_EQ(Saved(), Before);
    EXPECT_EQ(Shown(), ShownBefore);
    EXPECT_EQ(Session.History().Count(), Steps);
  };

  // Refused before anything is touched: a pitch below 1 mm.
  TNewTextParams Bad = Params(QStringLiteral("口"));
  Bad.Diameter = 0.4;
  Bad.IntervalH = Bad.IntervalV = 0.4;
  EXPECT_THROW(Session.NewText(Bad), std::runtime_error);
  Unchanged();

  // Refused by the layout while it runs: a 1 mm pitch in a 1000 mm box.
  Bad = Params(QStringLiteral("口"));
  Bad.WordWidth = Bad.WordHeight = 1000;
  Bad.Diameter = 1;
  Bad.IntervalH = Bad.IntervalV = 0;
  try {
    Session.NewText(Bad);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_STREQ(Error.what(), "字符尺寸过大，无法布点");
  }
  Unchanged();

  // Cancelled part way, by New and by Add text.
  Progress.CancelAt = 5;
  EXPECT_THROW(Session.NewText(Params(QStringLiteral("口口"))), TOperationCancelled);
  Unchanged();
  EXPECT_THROW(Session.AddText(QStringLiteral("口口")), TOperationCancelled);
  Unchanged();
}

// A step that counts on a shared tally, for the history alone.
class TCountingStep : public TUndoStep {
 public:
  TCountingStep(int& Value, std::size_t Cost)
      : TUndoStep(QStringLiteral("加一")), FValue(Value), FCost(Cost) {
    ++FValue;
  }
  void Undo() override { --FValue; }
  void Redo() override { ++FValue; }
  std::size_t Cost() const override { return FCost; }

 private:
  int& FValue;
  std::size_t FCost;
};

TEST(UndoHistoryTest, KeepsTheNewestStepsWithinTheLimitAndTheBudget) {
  TUndoHistory History;
  int Value = 0;
  for (int I = 0; I < kUndoStepLimit + 30; ++I)
    History.Push(std::make_unique<TCountingStep>(Value, 1));
  EXPECT_EQ(History.Count(), kUndoStepLimit);
  EXPECT_GE(kUndoStepLimit, 100);
  while (History.CanUndo())
    History.Undo();
  EXPECT_EQ(Value, 30);  // the 30 oldest steps can no longer be undone

  // Big steps: the oldest go once the budget is passed, the newest stays.
  History.Clear();
  for (int I = 0; I < 4; ++I)
    History.Push(std::make_unique<TCountingStep>(Value, kUndoBudget / 3));
  EXPECT_EQ(History.Count(), 3);
  History.Push(std::make_unique<TCountingStep>(Value, kUndoBudget * 2));
  EXPECT_EQ(History.Count(), 1);
  EXPECT_EQ(History.UndoCaption(), "加一");
}

TEST(UndoHistoryTest, ModifiedUntilBackAtTheSavedStep) {
  TUndoHistory History;
  int Value = 0;
  int Changes = 0;
  History.OnChanged = [&] { ++Changes; };
  EXPECT_FALSE(History.IsModified());
  History.Push(std::make_unique<TCountingStep>(Value, 1));
  EXPECT_TRUE(History.IsModified());
  History.SetClean();
  EXPECT_FALSE(History.IsModified());
  History.Undo();
  EXPECT_TRUE(History.IsModified());
  History.Redo();
  EXPECT_FALSE(History.IsModified());
  // A new step after an undo makes the saved state unreachable.
  History.Undo();
  History.Push(std::make_unique<TCountingStep>(Value, 1));
  History.Undo();
  EXPECT_TRUE(History.IsModified());
  EXPECT_EQ(Changes, 7);
}

}  // namespace
}  // namespace lumidot
