// The checks a new text passes before New, shared by the new-text dialog and
// the command line: the order of the fields, the field blamed and the
// message.
#include <gtest/gtest.h>

#include "document/layout_parameters.h"

namespace lumidot {
namespace {

TEST(LayoutParameters, FirstUseValuesPass) {
  TNewTextParams Params;
  EXPECT_EQ(Params.Font.Name(), QStringLiteral("宋体"));
  EXPECT_TRUE(Params.Font.Bold());
  EXPECT_EQ(Params.Font.Height(), -56);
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
  const TCase Cases[] = {
      {"vertical gap before the rest", F::IntervalV, 0.5, 12, 12, F::IntervalV,
       "灯管垂直距离中输入了非法数字"},
      {"width is read last", F::WordWidth, 0.5, 12, 12, F::WordWidth, "字宽中输入了非法数字"},
      {"margin text", F::Margin, 26, 12, 12, F::Margin, "边距中输入了非法数字"},
      {"diameter below the margin", {}, 0.5, 12, 12, F::Margin, "边距过大！"},
      {"horizontal pitch below 1 mm", {}, 2, -1.5, 12, F::Diameter, "灯管中心距不能小于1毫米"},
      {"vertical pitch below 1 mm", {}, 2, 12, -1.01, F::Diameter, "灯管中心距不能小于1毫米"},
      {"pitch of exactly 1 mm", {}, 2, -1, -1, {}, ""},
      {"no gaps and a diameter equal to the margin", {}, 1, 0, 0, {}, ""},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TNewTextParams Params;
    const auto Read = [&Case](TLayoutField Field) -> std::optional<double> {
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

}  // namespace
}  // namespace lumidot
