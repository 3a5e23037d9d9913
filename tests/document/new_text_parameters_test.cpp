// The checks a new text passes before New, shared by the new-text dialog and
// the command line: the order of the fields, the field blamed and the
// message.
#include <gtest/gtest.h>

#include <cmath>

#include "document/new_text_parameters.h"

namespace lumidot {
namespace {

// Exercises two ways into the checks on a new text: ReadLayoutParameters pulls each number through
// a callback and fills the parameters, while CheckLayoutParameters judges parameters already
// filled. Both return an empty optional when all is well, so a true result means that a problem
// was found. Only one field is blamed at a time, which makes the order of the checks part of what
// is tested. LayoutParametersFor then lays a form over the session's parameters.
TEST(LayoutParameters, FirstUseValuesPass) {
  TNewTextParams Params;
  EXPECT_EQ(Params.Font.Name(), QStringLiteral("宋体"));
  EXPECT_TRUE(Params.Font.Bold());
  EXPECT_EQ(Params.Font.Height(), -56);
  // The text is the one value without a first-use default.
  EXPECT_TRUE(CheckLayoutParameters(Params));
  Params.Text = QStringLiteral("您");
  EXPECT_FALSE(CheckLayoutParameters(Params));
}

TEST(LayoutParameters, TheFirstFailingCheckNamesItsField) {
  struct TCase {
    const char* Name;
    std::optional<TLayoutField> NoNumber;  // the field whose text is no number
    double Diameter;
    double IntervalH;
    double IntervalV;
    std::optional<TLayoutField> Field;  // nullopt: all checks pass
    const char* Message;
  };
  using F = TLayoutField;
  // A diameter of 0.5 fails against the margin of 1 by itself, as the fourth case shows, so the
  // first two cases prove that an unreadable number is reported before values are compared. The
  // last case sets the limit: a diameter of 1 with a margin of 1 still passes.
  const TCase Cases[] = {
      {"vertical gap before the rest", F::IntervalV, 0.5, 12, 12, F::IntervalV,
       "灯管垂直距离中输入了非法数字"},
      {"width is read last", F::WordWidth, 0.5, 12, 12, F::WordWidth, "字宽中输入了非法数字"},
      {"margin text", F::Margin, 26, 12, 12, F::Margin, "边距中输入了非法数字"},
      {"diameter below the margin", {}, 0.5, 12, 12, F::Margin, "边距过大！"},
      {"negative horizontal gap", {}, 2, -1.5, 12, F::IntervalH, "间距不能为负数"},
      {"negative vertical gap before horizontal", {}, 2, -1, -1.01, F::IntervalV, "间距不能为负数"},
      {"zero diameter before the margin", {}, 0, 12, 12, F::Diameter, "灯管直径必须大于0"},
      {"no gaps and a diameter equal to the margin", {}, 1, 0, 0, {}, ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TNewTextParams Params;
    Params.Text = QStringLiteral("您");
    // Plays the part of the form's input fields, with nullopt for a text that is no number. The
    // margin is fixed at 1 so that the diameter of each case decides the margin check, and the
    // word sizes are 1000 so that they pass.
    const auto Read = [&Case](TLayoutField Field) -> std::optional<double> {
      // An empty NoNumber equals no field, so cases with {} read a number everywhere.
      if (Field == Case.NoNumber)
        return std::nullopt;
      switch (Field) {
        case F::Diameter:
          return Case.Diameter;
        case F::IntervalH:
          return Case.IntervalH;
        case F::IntervalV:
          return Case.IntervalV;
        case F::Margin:
          return 1.0;
        default:
          return 1000.0;
      }
    };
    const std::optional<TLayoutProblem> Problem = ReadLayoutParameters(Read, Params);
    // This has to stop the test on a mismatch, because the branch below dereferences Case.Field.
    ASSERT_EQ(Problem.has_value(), Case.Field.has_value());
    if (Problem) {
      EXPECT_EQ(Problem->Field, *Case.Field);
      EXPECT_EQ(Problem->Message, QString::fromUtf8(Case.Message));
    } else {
      EXPECT_EQ(Params.Diameter, Case.Diameter);
      EXPECT_EQ(Params.IntervalH, Case.IntervalH);
      EXPECT_EQ(Params.IntervalV, Case.IntervalV);
      EXPECT_EQ(Params.WordWidth, 1000);
    }
  }
}

TEST(LayoutParameters, SizesDiameterGapsAndTextComeBeforeTheOldChecks) {
  struct TCase {
    const char* Name;
    // The lambdas capture nothing, so they convert to a plain function pointer.
    void (*Change)(TNewTextParams&);
    TLayoutField Field;
    const char* Message;
  };
  using F = TLayoutField;
  const TCase Cases[] = {
      {"zero width", [](TNewTextParams& P) { P.WordWidth = 0; }, F::WordWidth,
       "字符宽度和高度必须大于0"},
      {"negative height", [](TNewTextParams& P) { P.WordHeight = -1000; }, F::WordHeight,
       "字符宽度和高度必须大于0"},
      {"not a number", [](TNewTextParams& P) { P.WordHeight = std::nan(""); }, F::WordHeight,
       "字符宽度和高度必须大于0"},
      {"negative diameter", [](TNewTextParams& P) { P.Diameter = -5; }, F::Diameter,
       "灯管直径必须大于0"},
      {"empty text", [](TNewTextParams& P) { P.Text.clear(); }, F::Text, "请输入文字"},
      {"pitch below 1 mm without a margin",
       [](TNewTextParams& P) {
         // With a margin of 0 the diameter of 0.5 gets past the margin check, and without a gap
         // the pitch is 0.5 + 0 = 0.5, below the limit of 1.
         P.Margin = 0;
         P.Diameter = 0.5;
         P.IntervalH = 0;
       },
       F::Diameter, "灯管中心距不能小于1毫米"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TNewTextParams Params;
    // The text is the one value that fails by default, so it is filled before the case spoils
    // something; the empty-text case clears it again.
    Params.Text = QStringLiteral("您");
    Case.Change(Params);
    const std::optional<TLayoutProblem> Problem = CheckLayoutParameters(Params);
    ASSERT_TRUE(Problem);
    EXPECT_EQ(Problem->Field, Case.Field);
    EXPECT_EQ(Problem->Message, QString::fromUtf8(Case.Message));
  }
}

// New's parameters: the form's fields over the session's parameters; what
// the form does not hold stays as it was.
TEST(LayoutParameters, NewTakesTheFormsFieldsAndKeepsTheRest) {
  TLayoutParameters base;
  base.SetRealDiameter(5);
  base.SetRealInterH(5);
  base.SetRealInterV(5);
  base.FRealWidth = 99;  // as a file may give it
  base.FAutoExpand = false;
  base.LayPtType = 3;
  base.FRelativeSW = 7;
  TNewTextParams form;
  form.Font.SetName(QStringLiteral("黑体"));
  form.WordWidth = 600;
  form.WordHeight = 800;
  form.Diameter = 10;
  form.IntervalH = 6;
  form.IntervalV = 4;
  form.Margin = 2;
  form.UseMargin = true;
  form.BorderType = 1;
  const TLayoutParameters made = LayoutParametersFor(form, base);
  EXPECT_EQ(made.FRealDiameter, 10);
  EXPECT_EQ(made.FRealInterH, 6);
  EXPECT_EQ(made.FRealInterV, 4);
  // Both pitches are worked out again from the form, 10 + 6 = 16 and 10 + 4 = 14, so the 99 in the
  // base is not carried over.
  EXPECT_EQ(made.FRealWidth, 16);
  EXPECT_EQ(made.FRealHeight, 14);
  EXPECT_EQ(made.FFont.Name(), QStringLiteral("黑体"));
  EXPECT_EQ(made.FWordWidth, 600);
  EXPECT_EQ(made.FWordHeight, 800);
  EXPECT_EQ(made.FMargin, 2);
  EXPECT_TRUE(made.FUseMargin);
  EXPECT_EQ(made.FBorderType, 1);
  // The base leaves this flag at its starting value, which is off, so the true does not come from
  // the base.
  EXPECT_TRUE(made.FEnableCoverLine);
  EXPECT_FALSE(made.FAutoExpand);
  EXPECT_EQ(made.LayPtType, 3);
  EXPECT_EQ(made.FRelativeSW, 7);
  EXPECT_EQ(base.FRealDiameter, 5);  // the base is a copy
}

}  // namespace
}  // namespace lumidot
