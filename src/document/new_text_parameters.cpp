// Reading and checking the parameters of a new text.
#include "document/new_text_parameters.h"

#include <cmath>

#include "document/limits.h"

namespace lumidot {

TFont FirstUseFont() {
  TFont Font;
  Font.SetName(QString::fromUtf8(kFirstUseFontName));
  Font.SetHeight(kFirstUseFontHeight);
  Font.SetBold(kFirstUseBold);
  return Font;
}

// Base comes by value, so the caller's own parameters stay as they are until it stores the result.
TLayoutParameters LayoutParametersFor(const TNewTextParams& Params, TLayoutParameters Base) {
  Base.SetRealInterH(Params.IntervalH);
  Base.SetRealInterV(Params.IntervalV);
  // Only this call brings both pitches to their final value: the two gap setters above still add
  // Base's old diameter. With an old diameter of 20 and new values of 26 and 12, FRealWidth is 32
  // after SetRealInterH and 38 after this line.
  Base.SetRealDiameter(Params.Diameter);
  Base.SetFont(Params.Font);
  Base.FWordWidth = Params.WordWidth;
  Base.FWordHeight = Params.WordHeight;
  Base.FMargin = Params.Margin;
  Base.FUseMargin = Params.UseMargin;
  Base.SetEnableCoverLine(true);
  Base.FBorderType = Params.BorderType;
  Base.FFillThinParts = Params.FillThinParts;
  return Base;
}

std::optional<TLayoutProblem> ReadLayoutParameters(const TLayoutNumberReader& ReadNumber,
                                                   TNewTextParams& Params) {
  struct TNumber {
    TLayoutField Field;
    double TNewTextParams::*Value;
    const char* Message;
  };
  // The row order decides which problem is reported when several fields are unreadable, since the
  // loop stops at the first.
  static constexpr TNumber kNumbers[] = {
      {TLayoutField::IntervalV, &TNewTextParams::IntervalV, "灯管垂直距离中输入了非法数字"},
      {TLayoutField::IntervalH, &TNewTextParams::IntervalH, "灯管水平距离中输入了非法数字"},
      {TLayoutField::Diameter, &TNewTextParams::Diameter, "灯管直径中输入了非法数字"},
      {TLayoutField::WordHeight, &TNewTextParams::WordHeight, "字高输入了非法数字"},
      {TLayoutField::Margin, &TNewTextParams::Margin, "边距中输入了非法数字"},
      {TLayoutField::WordWidth, &TNewTextParams::WordWidth, "字宽中输入了非法数字"},
  };
  for (const TNumber& Number : kNumbers) {
    const std::optional<double> Value = ReadNumber(Number.Field);
    if (!Value)
      return TLayoutProblem{Number.Field, QString::fromUtf8(Number.Message)};
    // Written at once, so when the diameter cannot be read, both gaps in Params have already been
    // replaced.
    Params.*Number.Value = *Value;
  }
  // Values are judged only once all six numbers are read, so an unreadable width is reported
  // before a negative gap.
  return CheckLayoutParameters(Params);
}

std::optional<TLayoutProblem> CheckLayoutParameters(const TNewTextParams& Params) {
  // Add a check as one more row; the first row that fails is reported.
  struct TCheck {
    // A plain function pointer is enough because the lambdas below capture nothing, and it lets
    // the table be constexpr.
    bool (*Fails)(const TNewTextParams&);
    TLayoutField Field;
    const char* Message;
  };
  // Written as !(x > 0), so a value that is not a number fails too.
  static constexpr TCheck kChecks[] = {
      {[](const TNewTextParams& P) { return !(P.WordWidth > 0); }, TLayoutField::WordWidth,
       "字符宽度和高度必须大于0"},
      {[](const TNewTextParams& P) { return !(P.WordHeight > 0); }, TLayoutField::WordHeight,
       "字符宽度和高度必须大于0"},
      {[](const TNewTextParams& P) { return !(P.Diameter > 0); }, TLayoutField::Diameter,
       "灯管直径必须大于0"},
      {[](const TNewTextParams& P) { return !(P.IntervalV >= 0); }, TLayoutField::IntervalV,
       "间距不能为负数"},
      {[](const TNewTextParams& P) { return !(P.IntervalH >= 0); }, TLayoutField::IntervalH,
       "间距不能为负数"},
      {[](const TNewTextParams& P) { return P.Text.isEmpty(); }, TLayoutField::Text, "请输入文字"},
      {[](const TNewTextParams& P) { return P.Diameter < P.Margin; }, TLayoutField::Margin,
       "边距过大！"},
      // A pitch below 1 mm cannot be laid out, and New would have emptied
      // the document before the layout refused it.
      {[](const TNewTextParams& P) {
         // A diameter of 0.5 with gaps of 0.5 just passes, while a gap of 0.4 gives 0.9 and fails.
         // The rows above have already refused negative gaps.
         return P.Diameter + P.IntervalH < 1 || P.Diameter + P.IntervalV < 1;
       },
       TLayoutField::Diameter, "灯管中心距不能小于1毫米"},
  };
  for (const TCheck& Check : kChecks)
    if (Check.Fails(Params))
      return TLayoutProblem{Check.Field, QString::fromUtf8(Check.Message)};
  return std::nullopt;
}

TLampSize LampSizeOf(const TLayoutParameters& Parameters) {
  // Positional: the order must match the members of TLampSize, as three doubles in the wrong order
  // would still compile.
  return {Parameters.FRealDiameter, Parameters.FRealInterH, Parameters.FRealInterV};
}

std::optional<TLayoutProblem> CheckLampSize(const TLampSize& Size, double Margin) {
  // The same rows New checks, on a text and a box that pass them.
  TNewTextParams Params;
  // The text and the 1 by 1 box satisfy their own rows, so only the diameter, gap, margin and
  // pitch rows can fail.
  Params.Text = QStringLiteral("字");
  Params.WordWidth = 1;
  Params.WordHeight = 1;
  Params.Diameter = Size.Diameter;
  Params.IntervalH = Size.GapH;
  Params.IntervalV = Size.GapV;
  Params.Margin = Margin;
  // One sum bounds the diameter, the gaps and both pitches together. It is stricter than each
  // pitch alone: a diameter of 6e7 with gaps of 3e7 sums to 1.2e8 and is refused, though each
  // pitch is 9e7. A value that is not a number makes the comparison false and is refused here too.
  if (!(std::fabs(Size.Diameter) + std::fabs(Size.GapH) + std::fabs(Size.GapV) <= kMaxCoordinate))
    return TLayoutProblem{TLayoutField::Diameter, QString::fromUtf8(kTooLargeMessage)};
  return CheckLayoutParameters(Params);
}

}  // namespace lumidot
