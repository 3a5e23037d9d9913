// The AutoLISP script.
#include "files/script_export.h"

#include <gtest/gtest.h>

#include "files_fixture.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DefaultHole;

TEST(WriteScript, EmptyDocumentIsThreeLines) {
  // The stale line must vanish: WriteScript replaces the list's contents instead of appending to
  // them.
  QStringList Lines = {"left over from the last save"};
  WriteScript(TDocument(), DefaultHole(), "shop", Lines);
  EXPECT_EQ(Lines, (QStringList{"(defun c:shop ()", "(command \"zoom\" \"e\")", ")"}));
}

TEST(WriteScript, OutlinesThenHolesThenLampsWithYUpwards) {
  TDocument Words;
  // Outline and hole points keep x and negate y. The lamp's point is a corner, not its centre:
  // with radius 13, (58, 120) becomes centre (71, -133), that is 58 + 13 and -(120 + 13).
  AddStroke(AddWord(Words, "A"), {{20, 100}, {30, 12.5}, {20, 100}}, {{{22, -3}, {23, 4}}},
            {{58, 120}});
  QStringList Lines;
  WriteScript(Words, DefaultHole(), "shop", Lines);
  const QStringList Expected = {
      "(defun c:shop ()",
      "(entmake",
      "(list (cons 0 \"LWPOLYLINE\")",
      "(cons 90 4) (cons 70 1)",
      "(cons 10 (list 20 -100 0.0))",
      "(cons 10 (list 30 -12.5 0.0))",
      "(cons 10 (list 20 -100 0.0))",
      "))",
      "(entmake",
      "(list (cons 0 \"LWPOLYLINE\")",
      "(cons 90 4) (cons 70 1)",
      "(cons 10 (list 22 3 0.0))",
      "(cons 10 (list 23 -4 0.0))",
      "))",
      "(entmake",
      "(list (cons 0 \"CIRCLE\")",
      "(cons 62 10)",
      "(cons 10 (list 71 -133 0.0))",
      "(cons 40 13)",
      "))",
      "(command \"zoom\" \"e\")",
      ")",
  };
  EXPECT_EQ(Lines, Expected);
}

TEST(WriteScript, SplineBorderMakesEveryOutlineALeader) {
  TDocument Words;
  AddStroke(AddWord(Words, "A"),
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {0, 0}},  // 7 vertices
            {{{0.5, 0.5}, {0.6, 0.5}, {0.5, 0.5}}}, {{-20, -40}});
  TLayoutParameters Hole = DefaultHole();
  // Border type 1 switches the entity from LWPOLYLINE to LEADER.
  Hole.FBorderType = 1;
  QStringList Lines;
  WriteScript(Words, Hole, "shop", Lines);
  // One outline plus one hole make two; holes follow the border type as well.
  EXPECT_EQ(Lines.count("(list (cons 0 \"LEADER\")"), 2);
  EXPECT_EQ(Lines.count("(cons 90 4) (cons 72 1) (cons 71 0)"), 2);
  EXPECT_EQ(Lines.count("(list (cons 0 \"LWPOLYLINE\")"), 0);
  // Lamps stay circles whatever the border type.
  EXPECT_EQ(Lines.count("(list (cons 0 \"CIRCLE\")"), 1);
  // A lamp above the sheet's top edge comes out with a positive y.
  EXPECT_TRUE(Lines.contains("(cons 10 (list -7 27 0.0))"));
}

TEST(ScriptSymbol, CharactersThatCannotStandInASymbolBecomeUnderscores) {
  EXPECT_EQ(ScriptSymbol("shop"), "shop");
  EXPECT_EQ(ScriptSymbol("my shop"), "my_shop");
  // Replacement is one for one and runs are not merged, so the adjacent parenthesis and quote
  // leave two underscores.
  EXPECT_EQ(ScriptSymbol("a(b)\"c'd;e|f\tg\nh"), "a_b__c_d_e_f_g_h");
  // The full-width space is replaced too, while Chinese characters stay.
  EXPECT_EQ(ScriptSymbol(QStringLiteral("招牌　店")), QStringLiteral("招牌_店"));
  QStringList Lines;
  // WriteScript must pass the name through ScriptSymbol itself. Left as it is, the leading
  // parenthesis would end the defun early and the rest would be read as a separate expression.
  WriteScript(TDocument(), DefaultHole(), ") (command \"erase\"", Lines);
  EXPECT_EQ(Lines.first(), "(defun c:___command__erase_ ()");
}

}  // namespace
}  // namespace lumidot
