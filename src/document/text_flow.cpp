// Lines, spacing and the placing of character boxes.
#include "document/text_flow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lumidot {

// Turns text into lines and gives each character a box along them. SplitLines defines what a line
// is, and the escape pair carries the same lines through a single-line form and back. TBoxCursor
// does the placing: a caller asks Next once per character and calls NewLine between lines, and
// each box handed out becomes the reference for the following one. The cursor uses the spacings as
// given; their limits are tested separately by CheckTextFlow.
QStringList SplitLines(const QString& Text) {
  QStringList Lines;
  QString Line;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const char16_t C = Text[i].unicode();
    const bool Break = (C >= 0x000A && C <= 0x000D) || C == 0x0085 || C == 0x2028 || C == 0x2029;
    if (!Break) {
      Line += Text[i];
      continue;
    }
    // Steps over the LF of a CR LF pair, so "a\r\nb" gives two lines and not three with an empty
    // one between.
    if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n'))
      ++i;
    Lines.append(Line);
    Line.clear();
  }
  // The text after the last break is added even when empty: "" gives one empty line, and "a\n"
  // gives "a" and "".
  Lines.append(Line);
  return Lines;
}

QString EscapeLineBreaks(const QString& Text) {
  QStringList Lines = SplitLines(Text);
  // Backslashes are doubled before the join; done afterwards, the separators' own backslashes
  // would be doubled and no longer read back as breaks.
  for (QString& Line : Lines)
    Line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return Lines.join(QStringLiteral("\\n"));
}

QString UnescapeLineBreaks(const QString& Text) {
  QString Result;
  Result.reserve(Text.size());
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // Pairs are taken from left to right, so an escaped backslash followed by n yields a backslash
    // and the letter n, not a break. A lone backslash at the end is copied as it is.
    if (Text[i] == QLatin1Char('\\') && i + 1 < Text.size()) {
      if (Text[i + 1] == QLatin1Char('n')) {
        Result += QLatin1Char('\n');
        ++i;
        continue;
      }
      if (Text[i + 1] == QLatin1Char('\\')) {
        Result += QLatin1Char('\\');
        ++i;
        continue;
      }
    }
    Result += Text[i];
  }
  return Result;
}

std::optional<QString> CheckTextFlow(const TTextFlow& Flow, double BoxWidth, double BoxHeight) {
  const bool Vertical = Flow.Direction == TTextDirection::Vertical;
  // For a horizontal 30 x 40 box, letter spacing may go down to -15 and line spacing to -20; for
  // vertical text the two limits swap.
  const double Along = Vertical ? BoxHeight : BoxWidth;
  const double Across = Vertical ? BoxWidth : BoxHeight;
  // A number compare is false for NaN: it fails the check too.
  if (!(Flow.LetterSpacing >= -Along / 2) || !std::isfinite(Flow.LetterSpacing))
    return QStringLiteral("字距不能小于半个字框的负值（%1 毫米）").arg(-Along / 2);
  if (!(Flow.LineSpacing >= -Across / 2) || !std::isfinite(Flow.LineSpacing))
    return QStringLiteral("行距不能小于半个字框的负值（%1 毫米）").arg(-Across / 2);
  return std::nullopt;
}

std::vector<TRealBound> DocumentBoxes(const TDocument& Document) {
  std::vector<TRealBound> Boxes;
  Boxes.reserve(static_cast<std::size_t>(Document.Count()));
  for (const auto& Character : Document)
    Boxes.push_back(Character->FRealBound);
  return Boxes;
}

TBoxCursor::TBoxCursor(const std::vector<TRealBound>& Existing, const TTextFlow& Flow,
                       double BoxWidth, double BoxHeight, int LineCount)
    : FFlow(Flow), FBoxWidth(BoxWidth), FBoxHeight(BoxHeight) {
  // With three vertical lines, width 50 and spacing 10, the first line starts at 20 + 2 * 60 = 140
  // and the third at 20. FLast stays empty, so the first box lands on the line start itself.
  if (Existing.empty()) {
    // Vertical lines stand right to left: the first one as far right as
    // the others need.
    if (Flow.Direction == TTextDirection::Vertical && LineCount > 1)
      FLineLeft += (LineCount - 1) * (BoxWidth + Flow.LineSpacing);
    return;
  }
  FLast = Existing.back();
  FLineLeft = FLast->Left;
  FLineTop = FLast->Top;
  // The extent is seeded from a real box because the default left of 20 would win the minimum over
  // boxes that all stand further right.
  FMinLeft = FLast->Left;
  FMinTop = FLast->Top;
  FMaxBottom = FLast->Top + FLast->Height;
  for (const TRealBound& Box : Existing) {
    FMinLeft = std::min(FMinLeft, Box.Left);
    FMinTop = std::min(FMinTop, Box.Top);
    FMaxBottom = std::max(FMaxBottom, Box.Top + Box.Height);
  }
  FAny = true;
}

TRealBound TBoxCursor::Next(double Width, double Height) {
  TRealBound Box{FLineLeft, FLineTop, Width, Height};
  if (FLast) {
    if (FFlow.Direction == TTextDirection::Vertical) {
      Box.Left = FLast->Left;
      Box.Top = FLast->Top + FLast->Height + FFlow.LetterSpacing;
    } else {
      Box.Left = FLast->Left + FLast->Width + FFlow.LetterSpacing;
      Box.Top = FLast->Top;
    }
  }
  FLast = Box;
  // Until a box exists the extent fields hold only defaults, so the first box replaces them
  // instead of being compared with them.
  FMinLeft = FAny ? std::min(FMinLeft, Box.Left) : Box.Left;
  FMinTop = FAny ? std::min(FMinTop, Box.Top) : Box.Top;
  FMaxBottom = FAny ? std::max(FMaxBottom, Box.Top + Box.Height) : Box.Top + Box.Height;
  FAny = true;
  return Box;
}

void TBoxCursor::NewLine() {
  // A line without boxes still takes a box's room.
  if (FFlow.Direction == TTextDirection::Vertical) {
    // FLineLeft counts as well because a blank column leaves no box. With FMinLeft 140, width 50
    // and spacing 10, the next lines start at 80 and then 20; by FMinLeft alone the second would
    // land on 80 again.
    const double Left = FAny ? std::min(FMinLeft, FLineLeft) : FLineLeft;
    FLineLeft = Left - FFlow.LineSpacing - FBoxWidth;
    FLineTop = FAny ? FMinTop : FLineTop;
    if (FLineLeft < 0)
      throw std::runtime_error("竖排的新一行会超出图纸左边，请用新建重新排列全部文字");
  } else {
    // An empty FLast means the line got no box, so it is given one box height. With top 60, height
    // 50 and spacing 10, the next line starts at 120.
    double Bottom = FLast ? FMaxBottom : FLineTop + FBoxHeight;
    if (FAny)
      Bottom = std::max(Bottom, FMaxBottom);
    FLineTop = Bottom + FFlow.LineSpacing;
    FLineLeft = FAny ? FMinLeft : FLineLeft;
  }
  // Without a last box, Next starts from FLineLeft and FLineTop instead of continuing the old
  // line.
  FLast.reset();
}

}  // namespace lumidot
