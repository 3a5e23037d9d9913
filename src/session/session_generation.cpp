// The document session's generation: New text, Add text, the generation
// driver and the grid lines.
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "document/budget.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "document/parameter_limits.h"
#include "document/text_flow.h"
#include "files/text_file.h"
#include "layout/grid_layout.h"
#include "layout/layout_warnings.h"
#include "layout/lit_cells.h"
#include "layout/render.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"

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
  ~TProgressShown() {
    // Nothing may leave a destructor; a display that cannot hide is no
    // reason to lose the error that ended the generation.
    try {
      FProgress.Hide();
    } catch (...) {
    }
  }
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;

 private:
  IProgress& FProgress;
};

// How much the rendering stretches a new character's x: the character
// box's width over its height, whatever width a proportional character's
// own box has.
double StretchOf(const TLayoutParameters& Parameters) {
  return Parameters.FWordWidth / Parameters.FWordHeight;
}

// The most combining marks one character may carry: the outline
// containment of a character costs the square of its outlines.
constexpr int kMaxCombiningMarks = 30;

// A character text is one line of the project file: line breaks separate
// lines and never reach a character; no other control character may come
// (one would reach a terminal as a command). Each character carries few
// combining marks. Checked before anything changes.
void CheckCharacters(const QString& Text) {
  for (const QString& line : SplitLines(Text)) {
    if (HasControlCharacter(line))
      throw std::runtime_error(kControlInText);
    const QStringList characters = SplitCharacters(line);
    for (qsizetype i = 0; i < characters.size(); ++i) {
      const auto marks = std::count_if(characters[i].begin(), characters[i].end(),
                                       [](QChar C) { return C.isMark(); });
      if (marks > kMaxCombiningMarks)
        throw std::runtime_error(
            QStringLiteral("一个字符最多带 %1 个组合符号，第 %2 个字符“%3”带了 %4 个")
                .arg(kMaxCombiningMarks)
                .arg(i + 1)
                .arg(characters[i].left(1))
                .arg(marks)
                .toStdString());
    }
  }
}

// The characters of Text line by line, each with its box: the boxes follow
// Flow after the document's boxes Existing (New: none). A character never
// holds a line break, so none reaches the project file.
struct TPlacedCharacter {
  QString Text;
  TRealBound Box;
};
std::vector<TPlacedCharacter> PlaceCharacters(const QString& Text, const TTextFlow& Flow,
                                              const std::vector<TRealBound>& Existing,
                                              const TLayoutParameters& Parameters) {
  const QStringList lines = SplitLines(Text);
  TBoxCursor cursor(Existing, Flow, Parameters.FWordWidth, Parameters.FWordHeight,
                    static_cast<int>(lines.size()));
  // Letters set as a typesetter sets them: a horizontal text gives each
  // character that is not wide the font's advance, kerned with the next
  // such character, stretched as the glyph is.
  const bool proportional = Flow.Proportional && Flow.Direction == TTextDirection::Horizontal;
  const auto narrow = [proportional](const QString& Character) {
    return proportional && !TakesFullBox(Character);
  };
  std::vector<TPlacedCharacter> placed;
  for (qsizetype l = 0; l < lines.size(); ++l) {
    if (l > 0)
      cursor.NewLine();
    const QStringList characters = SplitCharacters(lines[l]);
    for (qsizetype c = 0; c < characters.size(); ++c) {
      double width = Parameters.FWordWidth;
      if (narrow(characters[c])) {
        const QString next =
            c + 1 < characters.size() && narrow(characters[c + 1]) ? characters[c + 1] : QString();
        if (const std::optional<double> advance = GlyphAdvance(characters[c], next, Parameters);
            advance && *advance > 0 && std::isfinite(*advance))
          width = *advance * StretchOf(Parameters);
      }
      placed.push_back({characters[c], cursor.Next(width, Parameters.FWordHeight)});
    }
  }
  return placed;
}

void CheckFlow(const TTextFlow& Flow, double BoxWidth, double BoxHeight) {
  if (const std::optional<QString> problem = CheckTextFlow(Flow, BoxWidth, BoxHeight))
    throw std::runtime_error(problem->toStdString());
}

}  // namespace

namespace {

// What the layout and the drawing would refuse for a document of Boxes
// with Parameters.
void CheckLayoutLimits(const std::vector<TRealBound>& Boxes, const TLayoutParameters& Parameters) {
  // The same limits the project reader holds a file to.
  if (BrokenParameterLimit(Parameters))
    throw std::runtime_error(kTooLargeMessage);
  for (const TRealBound& box : Boxes)
    if (!BoxHolds(box))
      throw std::runtime_error(kTooLargeMessage);
  CheckGridLines(static_cast<int>(Boxes.size()), Parameters);
}

// The boxes of the characters Placed, after the document's Existing.
std::vector<TRealBound> WithPlaced(std::vector<TRealBound> Existing,
                                   const std::vector<TPlacedCharacter>& Placed) {
  for (const TPlacedCharacter& character : Placed)
    Existing.push_back(character.Box);
  return Existing;
}

}  // namespace

void TDocumentSession::CheckNewText(const TNewTextParams& Params) const {
  CheckFlow(Params.Flow, Params.WordWidth, Params.WordHeight);
  const TLayoutParameters parameters = LayoutParametersFor(Params, Parameters);
  // The boxes are placed as New will place them: a vertical text too wide
  // for the sheet is refused here.
  CheckLayoutLimits(WithPlaced({}, PlaceCharacters(Params.Text, Params.Flow, {}, parameters)),
                    parameters);
}

void TDocumentSession::NewText(const TNewTextParams& Params) {
  CheckCharacters(Params.Text);
  if (HasLineBreak(Params.Font.Name()))
    throw std::runtime_error(kLineBreakInFont);
  // From here on the edge pen is on for the rest of the session, even when
  // the checks or the generation refuse this text; undo leaves it on.
  FEdgePen = TEdgePen::Inside;
  CheckNewText(Params);
  TChangeScope Scope;
  Scope.ClearFirst = true;
  const TTextFlow previous = Flow;
  try {
    Record(QStringLiteral("新建"), Scope, [&] {
      Parameters = LayoutParametersFor(Params, Parameters);
      Flow = Params.Flow;
      IgnoreAddedUnits = true;
      BuildCharacters(Params.Text);
    });
  } catch (...) {
    Flow = previous;
    throw;
  }
}

void TDocumentSession::AddText(const QString& Text) {
  CheckCharacters(Text);
  CheckFlow(Flow, Parameters.FWordWidth, Parameters.FWordHeight);
  const std::vector<TRealBound> boxes = DocumentBoxes(Words);
  CheckLayoutLimits(WithPlaced(boxes, PlaceCharacters(Text, Flow, boxes, Parameters)), Parameters);
  Record(QStringLiteral("增加文字"), {}, [&] {
    IgnoreAddedUnits = true;
    BuildCharacters(Text);
  });
}

void TDocumentSession::BuildCharacters(const QString& Text) {
  const int oldCount = Words.Count();
  const std::vector<TPlacedCharacter> characters =
      PlaceCharacters(Text, Flow, DocumentBoxes(Words), Parameters);
  // The document's budget is checked before each step allocates: the
  // characters, their outlines one by one, the lamps their layout is
  // expected to place, and before each character's layout the most it can
  // place. Characters not laid out when a check refuses are taken back.
  std::int64_t items = DocumentItems(Words);
  CheckDocumentBudget(static_cast<double>(items) +
                      static_cast<double>(characters.size()) * kCharacterOwnItems);
  for (const TPlacedCharacter& character : characters) {
    TCharacter& word = *Words.Items(Words.AddCharacter(character.Text, Parameters));
    word.FRealBound = character.Box;
  }
  const int count = Words.Count();
  items += count - oldCount;
  std::vector<double> stretches;
  try {
    // Every new character gets its outlines before any is laid out.
    SkippedCharacters.clear();
    for (int i = oldCount; i < count; ++i) {
      TCharacter& word = *Words.Items(i);
      if (!ExtractGlyphOutlines(word, Parameters))
        SkippedCharacters.append(word.FText);
      items += WordItems(word);
      CheckDocumentBudget(static_cast<double>(items));
      stretches.push_back(StretchOf(Parameters));
    }
  } catch (...) {
    DropCharactersFrom(oldCount);
    throw;
  }
  LayOutNewCharacters(oldCount, stretches);
}

void TDocumentSession::DropCharactersFrom(int First) {
  while (Words.Count() > First)
    Words.Delete(Words.Count() - 1);
  DocumentChanged();
}

void TDocumentSession::LayOutNewCharacters(int First, const std::vector<double>& Stretches) {
  const int count = Words.Count();
  const double W = Parameters.FRealWidth;
  const double H = Parameters.FRealHeight;
  std::int64_t items = DocumentItems(Words);
  double expected = 0;
  for (int i = First; i < count; ++i)
    for (const auto& stroke : Words.Items(i)->FStrokes)
      expected +=
          2 * ExpectedLayoutLamps(*stroke, W, H, Stretches[static_cast<std::size_t>(i - First)]);
  try {
    // The grid's lines count too.
    CheckDocumentBudget(static_cast<double>(items) + expected +
                        static_cast<double>(TLatticeGrid::SizeFor(Words, Parameters).Lines()));
  } catch (...) {
    DropCharactersFrom(First);
    throw;
  }

  // Where boxes overlap, the first character to light a lattice cell keeps
  // its lamp there: the cells lit by the characters present near the new
  // boxes are known before the new ones are laid out.
  TLitCells lit(TLattice::Of(Parameters));
  double left = kMaxCoordinate, top = kMaxCoordinate, right = -kMaxCoordinate,
         bottom = -kMaxCoordinate;
  for (int i = First; i < count; ++i) {
    const TRealBound& box = Words.Items(i)->FRealBound;
    left = std::min(left, box.Left - W);
    top = std::min(top, box.Top - H);
    right = std::max(right, box.Left + box.Width + W);
    bottom = std::max(bottom, box.Top + box.Height + H);
  }
  for (int i = 0; i < First; ++i) {
    const TRealBound& box = Words.Items(i)->FRealBound;
    if (box.Left <= right && box.Left + box.Width >= left && box.Top <= bottom &&
        box.Top + box.Height >= top)
      lit.Add(*Words.Items(i));
  }

  const TProgressShown shown(FProgress);
  FProgress.SetOverallMax(count - First);
  FProgress.SetOverallPosition(0);
  UpdateGrid();
  for (int i = First; i < count; ++i) {
    TCharacter& word = *Words.Items(i);
    const double stretch = Stretches[static_cast<std::size_t>(i - First)];
    double most = 0;
    for (const auto& stroke : word.FStrokes)
      most += 2 * static_cast<double>(MaxLayoutLamps(*stroke, W, H, stretch));
    try {
      CheckDocumentBudget(static_cast<double>(items) + most);
    } catch (...) {
      DropCharactersFrom(i);
      throw;
    }
    items -= WordItems(word);
    FProgress.SetStatus(QStringLiteral("当前处理的文字：[") + word.FText + QStringLiteral("] "));
    RenderCharacter(word, Parameters, LayoutPen(), FDrawing, FProgress, stretch);
    lit.DropLit(word, FDrawing);
    items += WordItems(word);
    DocumentChanged();
    FProgress.StepOverall();
  }
  LayoutWarning =
      LayoutWarningText(FindLayoutWarnings(Words, First, count, Parameters.FRealDiameter));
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

void TDocumentSession::UpdateGrid() {
  if (!FDrawing.Draws())
    return;
  try {
    FGrid.Update(Sheet(), Words, Parameters);
  } catch (const std::runtime_error&) {
    // Too many lines for the sheet: the document stays usable without.
  }
}

std::int64_t TDocumentSession::GridLines() const {
  if (FDrawing.Draws())
    return FGrid.Lines();
  try {
    return TLatticeGrid::SizeFor(Words, Parameters).Lines();
  } catch (const std::runtime_error&) {
    return 0;  // a grid the sheet refuses is never drawn
  }
}

}  // namespace lumidot
