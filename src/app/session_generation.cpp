// The document session's generation: New text, Add text, the generation
// driver and the grid lines.
#include <QTextBoundaryFinder>
#include <cmath>
#include <stdexcept>

#include "app/document_session.h"
#include "document/hole.h"
#include "document/limits.h"
#include "layout/render.h"
#include "outline/glyph_outlines.h"

namespace lumidot {

namespace {

// One displayed character per piece: grapheme clusters, so a character
// outside the Basic Multilingual Plane or one with combining marks stays
// whole; blanks and punctuation count like any other character.
QStringList SplitCharacters(const QString& Text) {
  QStringList characters;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text);
  qsizetype start = 0;
  while (finder.toNextBoundary() != -1) {
    const qsizetype end = finder.position();
    if (end > start)
      characters.append(Text.mid(start, end - start));
    start = end;
  }
  return characters;
}

// Hides the progress display when the generation ends, also by an error.
class TProgressShown {
 public:
  explicit TProgressShown(IProgress& Progress) : FProgress(Progress) { FProgress.Show(); }
  ~TProgressShown() { FProgress.Hide(); }
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;

 private:
  IProgress& FProgress;
};

}  // namespace

namespace {

// GHole as New fills it from the dialog. This order matters: each setter
// recomputes the pitches from the values set so far.
void FillHole(THole& Hole, const TNewTextParams& Params) {
  Hole.SetRealInterH(Params.IntervalH);
  Hole.SetRealInterV(Params.IntervalV);
  Hole.SetRealDiameter(Params.Diameter);
  Hole.SetFont(Params.Font);
  Hole.FWordWidth = Params.WordWidth;
  Hole.FWordHeight = Params.WordHeight;
  Hole.FMargin = Params.Margin;
  Hole.FUseMargin = Params.UseMargin;
  Hole.SetEnableCoverLine(true);
  Hole.FBorderType = Params.BorderType;
}

// Puts GHole back however the checks end.
class TKeepHole {
 public:
  TKeepHole() : FSaved(GHole) {}
  ~TKeepHole() { GHole = FSaved; }
  TKeepHole(const TKeepHole&) = delete;
  TKeepHole& operator=(const TKeepHole&) = delete;

 private:
  THole FSaved;
};

// What the layout and the drawing would refuse for CharacterCount
// characters with GHole's parameters.
void CheckLayoutLimits(int CharacterCount) {
  for (const double Value : {GHole.FWordWidth, GHole.FWordHeight, GHole.FRealDiameter,
                             GHole.FRealInterH, GHole.FRealInterV})
    if (!(std::fabs(Value) <= kMaxCoordinate))
      throw std::runtime_error(kTooLargeMessage);
  CheckGridLines(CharacterCount);
}

}  // namespace

void TDocumentSession::CheckNewText(const TNewTextParams& Params) const {
  const TKeepHole Keep;
  FillHole(GHole, Params);
  CheckLayoutLimits(static_cast<int>(SplitCharacters(Params.Text).size()));
}

void TDocumentSession::NewText(const TNewTextParams& Params) {
  CheckNewText(Params);
  TChangeScope Scope;
  Scope.ClearFirst = true;
  Record(QStringLiteral("新建"), Scope, [&] {
    FillHole(GHole, Params);
    IgnoreAddedUnits = true;
    BuildCharacters(Params.Text);
  });
}

void TDocumentSession::AddText(const QString& Text) {
  CheckLayoutLimits(Words.Count() + static_cast<int>(SplitCharacters(Text).size()));
  Record(QStringLiteral("增加文字"), {}, [&] {
    IgnoreAddedUnits = true;
    BuildCharacters(Text);
  });
}

void TDocumentSession::BuildCharacters(const QString& Text) {
  const int oldCount = Words.Count();
  for (const QString& character : SplitCharacters(Text))
    Words.AddCharacter(character);
  const int count = Words.Count();
  // Every new character gets its outlines before any is laid out.
  SkippedCharacters.clear();
  for (int i = oldCount; i < count; ++i) {
    if (!ExtractGlyphOutlines(*Words.Items(i)))
      SkippedCharacters.append(Words.Items(i)->FWordStr);
  }

  const TProgressShown shown(FProgress);
  FProgress.SetOverallMax(count - oldCount);
  FProgress.SetOverallPosition(0);
  DrawGridLines();
  for (int i = oldCount; i < count; ++i) {
    TWord& word = *Words.Items(i);
    FProgress.SetStatus(QStringLiteral("当前处理的文字：[") + word.FWordStr + QStringLiteral("] "));
    RenderCharacter(word, FControl, FProgress);
    FTree.Refresh();
    FProgress.StepOverall();
  }
}

QString TDocumentSession::SkippedMessage() const {
  if (SkippedCharacters.isEmpty())
    return QString();
  // With the code points, since the font that shows this message cannot
  // draw the characters either.
  QStringList named;
  for (const QString& character : SkippedCharacters) {
    QStringList codes;
    for (const char32_t code : character.toUcs4())
      codes.append(
          QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper());
    named.append(character + QStringLiteral(" (") + codes.join(QLatin1Char(' ')) +
                 QLatin1Char(')'));
  }
  return QStringLiteral("没有字体能显示这些字符，已跳过：") + named.join(QStringLiteral("，"));
}

void TDocumentSession::DrawGridLines() {
  lumidot::DrawGridLines(Sheet(), Words.Count());
}

}  // namespace lumidot
