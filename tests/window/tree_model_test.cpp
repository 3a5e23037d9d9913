// The tree model over the document: rows, captions and kinds as the
// document holds them, and Refresh, which sends the views only the rows
// that left or came, so the rows that stay keep their place and expansion.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "document/character.h"
#include "document/progress.h"
#include "layout/drawing_binding.h"
#include "surface/drawing_view.h"
#include "test_support.h"
#include "tree_test_support.h"
#include "window/tree_model.h"

namespace lumidot {
namespace {

// The tests change Words and Drawing directly and then call Model.Refresh, which is how the model
// learns of the change. Captions of outlines and lamps are the names of the units that Drawing
// holds for them, so a stroke that was never drawn has none to show.
class TreeModelTest : public ::testing::Test {
 protected:
  const TLayoutParameters Parameters = DefaultLamps();

  // A square stroke 100 mm wide at X with Lamps lamps and maybe a hole.
  std::unique_ptr<TStroke> Stroke(double X, int Lamps, bool WithHole, bool Drawn) {
    auto S = std::make_unique<TStroke>();
    AddRect(S->FMainOutline, X, 0, X + 100, 100);
    if (WithHole) {
      TPolygon Hole;
      AddRect(Hole, X + 40, 40, X + 60, 60);
      S->AddSub(Hole);
    }
    // Lamps fill rows of three at a spacing of 30 mm. Lamp 4, for example, lies at X + 30 and a
    // height of 30, since 4 % 3 is 1 and 4 / 3 is 1.
    for (int I = 0; I < Lamps; ++I)
      S->AddLamp({X + I % 3 * 30, I / 3 * 30.0});
    if (Drawn)
      Drawing.DrawStroke(*S, 0, Parameters.FRealDiameter, Quiet);
    return S;
  }
  TCharacter& Add(const QString& Text, std::vector<std::unique_ptr<TStroke>> Strokes = {}) {
    auto W = std::make_unique<TCharacter>(Text);
    for (auto& S : Strokes)
      W->FStrokes.Add(std::move(S));
    // Words owns the character, and the reference points to the object itself, not to its place in
    // the list. Tests go on using it after characters before it are deleted.
    return *Words.Items(Words.Add(std::move(W)));
  }
  // A unique_ptr cannot be moved out of a braced list, so the vector for a single stroke is filled
  // by hand.
  TCharacter& Add(const QString& Text, std::unique_ptr<TStroke> S) {
    std::vector<std::unique_ptr<TStroke>> Strokes;
    Strokes.push_back(std::move(S));
    return Add(Text, std::move(Strokes));
  }
  static QString Name(const IUnitPtr& Unit) { return QString::fromStdString(Unit->Name()); }
  // A path gives the row at each level from the top: {0, 0, 1, 3} is the fourth lamp of the first
  // stroke of the first character.
  TTreeNodeKind KindAt(std::initializer_list<int> Path) {
    return static_cast<TTreeNodeKind>(TreeNode(Model, Path).data(TTreeModel::KindRole).toInt());
  }

  // The order of these members matters. Each is built from those above it: the sheet comes from
  // the view, the binding takes the sheet, and the model takes the document and the binding. They
  // are destroyed in reverse, so the tester goes before the model it watches.
  TDrawingView Vg;
  ISheet& Sheet = Vg.ActiveSheet();
  TDrawingBinding Drawing{&Sheet};
  TNullProgress Quiet;
  TDocument Words;
  TTreeModel Model{Words, Drawing};
  // Checks every answer and signal of the model against Qt's rules.
  QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TreeModelTest, RowsCaptionsAndKindsFollowTheDocument) {
  std::vector<std::unique_ptr<TStroke>> Strokes;
  Strokes.push_back(Stroke(0, 4, true, true));
  Strokes.push_back(Stroke(200, 2, true, false));  // not drawn: no unit rows
  // This character takes two UTF-16 units, so its caption is right only if both are kept.
  const TCharacter& First = Add(QStringLiteral("𠀀"), std::move(Strokes));
  Add(QStringLiteral("木"));
  Model.Refresh();
  const TStroke& Drawn = *First.GetStroke(0);

  // A stroke has two group rows even when nothing is drawn; the groups of the second stroke are
  // then empty. The hole hangs below the main outline and not beside it, which is why the outline
  // group counts one row.
  const struct {
    std::initializer_list<int> Path;
    TTreeNodeKind Kind;
    QString Caption;
    int Rows;
  } Cases[] = {
      {{0}, TTreeNodeKind::Character, QStringLiteral("𠀀"), 2},
      {{0, 0}, TTreeNodeKind::Stroke, QStringLiteral("第1画"), 2},
      {{0, 0, 0}, TTreeNodeKind::Outlines, QStringLiteral("线"), 1},
      {{0, 0, 0, 0}, TTreeNodeKind::MainOutline, Name(Drawing.UnitOf(Drawn.FMainOutline)), 1},
      {{0, 0, 0, 0, 0}, TTreeNodeKind::Hole, Name(Drawing.UnitOf(*Drawn.FHoles.Items(0))), 0},
      {{0, 0, 1}, TTreeNodeKind::Lamps, QStringLiteral("圆"), 4},
      {{0, 0, 1, 3}, TTreeNodeKind::Lamp, Name(Drawing.UnitOf(*Drawn.FLamps.Items(3))), 0},
      {{0, 1}, TTreeNodeKind::Stroke, QStringLiteral("第2画"), 2},
      {{0, 1, 0}, TTreeNodeKind::Outlines, QStringLiteral("线"), 0},
      {{0, 1, 1}, TTreeNodeKind::Lamps, QStringLiteral("圆"), 0},
      {{1}, TTreeNodeKind::Character, QStringLiteral("木"), 0},
  };
  EXPECT_EQ(Model.rowCount(), 2);
  for (const auto& Case : Cases) {
    const QModelIndex Node = TreeNode(Model, Case.Path);
    SCOPED_TRACE(Case.Caption.toStdString());
    ASSERT_TRUE(Node.isValid());
    EXPECT_EQ(KindAt(Case.Path), Case.Kind);
    EXPECT_EQ(TTreeModel::Kind(Node), Case.Kind);
    EXPECT_EQ(Node.data().toString(), Case.Caption);
    EXPECT_EQ(Model.rowCount(Node), Case.Rows);
    // Both answers must agree, or a view would offer to expand a row that has nothing below it.
    EXPECT_EQ(Model.hasChildren(Node), Case.Rows > 0);
  }
  // One past the end at two levels: the lamps are rows 0 to 3 and the characters rows 0 and 1.
  EXPECT_FALSE(TreeNode(Model, {0, 0, 1, 4}).isValid());
  EXPECT_FALSE(TreeNode(Model, {2}).isValid());
}

TEST_F(TreeModelTest, RefreshSendsOnlyTheRowsThatLeftOrCame) {
  Add(QStringLiteral("甲"), Stroke(0, 6, false, true));
  TCharacter& B = Add(QStringLiteral("乙"), Stroke(200, 6, false, true));
  Add(QStringLiteral("丙"), Stroke(400, 6, false, true));
  Model.Refresh();
  ASSERT_EQ(TreeRows(Model, {1, 0, 1}), 6);  // the lamps of 乙 are shown
  // A persistent index follows its row when it moves and turns invalid when the row is removed.
  // That is how the test tells a row that stayed from one that was removed and inserted again.
  const QPersistentModelIndex StrokeB = TreeNode(Model, {1, 0});
  const QPersistentModelIndex LampA = TreeNode(Model, {0, 0, 1, 0});
  const QPersistentModelIndex LampB1 = TreeNode(Model, {1, 0, 1, 1});
  const QPersistentModelIndex LampB2 = TreeNode(Model, {1, 0, 1, 2});
  QSignalSpy Removed(&Model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy Inserted(&Model, &QAbstractItemModel::rowsInserted);
  // Nothing has changed since the last call, so no row may be sent.
  Model.Refresh();
  EXPECT_EQ(Removed.count() + Inserted.count(), 0);

  // Two lamps apart: two removals, the lamps between stay.
  TLamps& Lamps = B.GetStroke(0)->FLamps;
  // The higher index goes first, so that it does not shift the other. Lamps 0, 2, 4 and 5 remain,
  // and LampB2 moves from row 2 to row 1.
  Lamps.Delete(3);
  Lamps.Delete(1);
  Model.Refresh();
  EXPECT_EQ(Removed.count(), 2);
  EXPECT_EQ(Inserted.count(), 0);
  EXPECT_FALSE(LampB1.isValid());
  ASSERT_TRUE(LampB2.isValid());
  EXPECT_EQ(LampB2.row(), 1);
  EXPECT_EQ(TreeRows(Model, {1, 0, 1}), 4);

  // The first character goes: 乙 moves up with its rows.
  Removed.clear();
  Words.Delete(0);
  Model.Refresh();
  // The character leaves with everything below it in a single removal. Argument 1 of the signal is
  // the first row removed.
  ASSERT_EQ(Removed.count(), 1);
  EXPECT_EQ(Removed[0][1].toInt(), 0);
  EXPECT_FALSE(LampA.isValid());
  ASSERT_TRUE(StrokeB.isValid());
  EXPECT_EQ(StrokeB.parent().row(), 0);
  EXPECT_EQ(TreeCaption(Model, {0}), QStringLiteral("乙"));

  // New characters are appended; a stroke laid out anew gets new lamp rows.
  Add(QStringLiteral("丁"));
  TStroke& S = *B.GetStroke(0);
  // The drawn units are erased while the list still holds its lamps; after Clear there would be
  // nothing left to name them by.
  Drawing.EraseLamps(S.FLamps);
  S.FLamps.Clear();
  for (int I = 0; I < 5; ++I)
    Drawing.DrawLamp(*S.AddLamp({200.0 + I * 20, 50}), 0, Parameters.FRealDiameter);
  Inserted.clear();
  Model.Refresh();
  EXPECT_TRUE(StrokeB.isValid());
  EXPECT_FALSE(LampB2.isValid());
  EXPECT_EQ(TreeRows(Model, {}), 3);
  EXPECT_EQ(TreeCaption(Model, {2}), QStringLiteral("丁"));
  ASSERT_EQ(TreeRows(Model, {0, 0, 1}), 5);
  EXPECT_EQ(TreeCaption(Model, {0, 0, 1, 4}), Name(Drawing.UnitOf(*S.FLamps.Items(4))));
  // One insertion is the new character, the other is the run of five new lamps, sent together.
  EXPECT_EQ(Inserted.count(), 2);

  // A caption changed in place is announced.
  QSignalSpy Changed(&Model, &QAbstractItemModel::dataChanged);
  // The list is now 乙, 丙, 丁, so this renames 丙.
  Words.Items(1)->FText = QStringLiteral("戊");
  Model.Refresh();
  EXPECT_EQ(TreeCaption(Model, {1}), QStringLiteral("戊"));
  // At least one signal is required; how many a refresh sends is left open.
  EXPECT_GE(Changed.count(), 1);
}

TEST_F(TreeModelTest, AViewKeepsItsExpandedRowsAcrossEdits) {
  Add(QStringLiteral("甲"), Stroke(0, 3, false, true));
  TCharacter& B = Add(QStringLiteral("乙"), Stroke(200, 3, false, true));
  Model.Refresh();
  QTreeView View;
  View.setModel(&Model);
  View.expand(TreeNode(Model, {1}));
  View.expand(TreeNode(Model, {1, 0}));
  View.expand(TreeNode(Model, {1, 0, 1}));
  // The current row is the last lamp of 乙, four levels down, so it survives only if each row above
  // it does.
  View.setCurrentIndex(TreeNode(Model, {1, 0, 1, 2}));

  // Two edits reach the view in one Refresh: 乙 moves from row 1 to row 0, and its new lamp is
  // appended as the fourth. The expanded rows must move along, and the current lamp must still be
  // row 2 of its group.
  Words.Delete(0);
  Drawing.DrawLamp(*B.GetStroke(0)->AddLamp({250, 60}), 0, Parameters.FRealDiameter);
  Model.Refresh();

  EXPECT_TRUE(View.isExpanded(TreeNode(Model, {0})));
  EXPECT_TRUE(View.isExpanded(TreeNode(Model, {0, 0})));
  EXPECT_TRUE(View.isExpanded(TreeNode(Model, {0, 0, 1})));
  EXPECT_EQ(TreeRows(Model, {0, 0, 1}), 4);
  EXPECT_EQ(View.currentIndex(), TreeNode(Model, {0, 0, 1, 2}));

  // Emptied, the tree has no rows; filled again, it lists the new document.
  Words.Clear();
  // The same model goes on after being emptied, so it must hold on to nothing from the characters
  // that are gone.
  Model.Refresh();
  EXPECT_EQ(Model.rowCount(), 0);
  Add(QStringLiteral("丙"), Stroke(0, 2, false, true));
  Model.Refresh();
  EXPECT_EQ(TreeRows(Model, {0, 0, 1}), 2);
}

}  // namespace
}  // namespace lumidot
