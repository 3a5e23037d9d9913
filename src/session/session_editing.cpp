// The editing commands of the document session: deleting, pen-drawn lamps,
// the stroke pop-up menu, and laying every stroke out again.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

#include "document/budget.h"
#include "document/lamp_owners.h"
#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "layout/grid_layout.h"
#include "layout/layout_warnings.h"
#include "layout/lit_cells.h"
#include "layout/manual_edit.h"
#include "session/document_session.h"

namespace lumidot {

namespace {

// Units the program adds while it lays out must not be taken for pen-drawn
// lamps, even when the pen is still armed.
class TIgnoreAddedUnits {
 public:
  explicit TIgnoreAddedUnits(bool& Flag) : FFlag(Flag), FSaved(Flag) { FFlag = true; }
  ~TIgnoreAddedUnits() { FFlag = FSaved; }
  TIgnoreAddedUnits(const TIgnoreAddedUnits&) = delete;
  TIgnoreAddedUnits& operator=(const TIgnoreAddedUnits&) = delete;

 private:
  bool& FFlag;
  bool FSaved;
};

// The characters at Indices now (the scope's characters, before its command
// changes the list).
std::vector<TCharacter*> CharactersAt(const TDocument& Words, const std::vector<int>& Indices) {
  std::vector<TCharacter*> Result;
  for (const int Index : Indices)
    if (TCharacter* Word = Words.Items(Index))
      Result.push_back(Word);
  return Result;
}

// The items a new layout of Stroke adds with Lamps lamps in place of the
// ones it has (each lamp with its unit).
double LayoutGrowth(const TStroke& Stroke, double Lamps) {
  return 2 * (Lamps - Stroke.LampCount());
}

std::int64_t MaxLayoutLamps(const TStroke& Stroke, const TLayoutParameters& Parameters) {
  return MaxLayoutLamps(Stroke, Parameters.FRealWidth, Parameters.FRealHeight);
}

double ExpectedLayoutLamps(const TStroke& Stroke, const TLayoutParameters& Parameters) {
  return ExpectedLayoutLamps(Stroke, Parameters.FRealWidth, Parameters.FRealHeight);
}

}  // namespace

void TDocumentSession::DeleteText(int Index) {
  if (!Words.Items(Index))
    return;
  TChangeScope Scope = SelectionScope();
  // Erasing deletes whatever else was selected too: the characters that
  // drew those units forget them. Only they can have lost one, so the
  // command costs them and the character, not the document.
  std::vector<int> Others = Scope.Characters;
  std::erase(Others, Index);
  Scope.Characters.push_back(Index);
  Record(QStringLiteral("删除文字"), Scope, [&] {
    TCharacter* Word = Words.Items(Index);
    const std::vector<TCharacter*> Losing = CharactersAt(Words, Others);
    FDrawing.Select(*Word);
    Sheet().DeleteSelected();
    if (CurrentWord == Word)
      CurrentWord = nullptr;
    Words.Delete(Index);
    for (TCharacter* Other : Losing)
      ForgetErasedUnits(*Other, FDrawing, Parameters);
    if (!Scope.Units.empty())
      ForgetErasedFreeCircles(Words, FDrawing);
    DocumentChanged();
  });
}

void TDocumentSession::DeleteSelection() {
  const TChangeScope Scope = SelectionScope();
  Record(QStringLiteral("删除选择"), Scope, [&] {
    // The scope's characters are the ones that drew a selected unit: only
    // they can lose one, so the command costs them, not the document.
    const std::vector<TCharacter*> Losing = CharactersAt(Words, Scope.Characters);
    Sheet().DeleteSelected();
    for (TCharacter* Word : Losing)
      ForgetErasedUnits(*Word, FDrawing, Parameters);
    // Selected units of no character may be free circles.
    if (!Scope.Units.empty())
      ForgetErasedFreeCircles(Words, FDrawing);
    DocumentChanged();
  });
}

TDocumentSession::TPenLamp TDocumentSession::AddPenLamp(const IUnitPtr& Unit) {
  if (!Unit)
    return TPenLamp::Outside;
  // Sized first: which stroke takes the circle depends on where it lands.
  SizeAndSnapPenLamp(*Unit, Parameters);
  TChangeScope Scope;
  Scope.Added.push_back(Unit);
  if (const int Owner = TLampOwners(Words).Find(CentreOf(*Unit)).Character; Owner >= 0)
    Scope.Characters.push_back(Owner);
  // A second lamp on the first would be counted and saved twice.
  const double Radius = Unit->Width() / 2;
  const double X = Unit->Left() + Radius, Y = Unit->Top() + Radius;
  for (const int Index : Scope.Characters)
    for (const auto& Stroke : Words.Items(Index)->FStrokes)
      for (const auto& Lamp : Stroke->FLamps)
        if (const IUnitPtr Drawn = FDrawing.UnitOf(*Lamp);
            Drawn && Drawn != Unit &&
            std::hypot(Drawn->Left() + Drawn->Width() / 2 - X,
                       Drawn->Top() + Drawn->Height() / 2 - Y) < Radius) {
          Sheet().DeleteUnit(Unit);
          return TPenLamp::OnALamp;
        }
  bool Taken = false;
  Record(QStringLiteral("画灯"), Scope, [&] {
    Taken = TakePenLamp(Words, FDrawing, Unit, Parameters);
    // No stroke took it: it stays in the drawing and in the pictures as a
    // free circle of the document.
    if (!Taken)
      FDrawing.TakeFreeCircle(Words.FFreeCircles, Unit);
    DocumentChanged();
  });
  return Taken ? TPenLamp::Taken : TPenLamp::Outside;
}

void TDocumentSession::EditPopupStroke(const QString& Caption,
                                       const std::function<void()>& Command) {
  const int Index = CharacterOfOutline(PopupUnit);
  if (Index < 0)
    return;
  TChangeScope Scope;
  Scope.Characters.push_back(Index);
  Record(Caption, Scope, Command);
}

void TDocumentSession::EnlargeOutline() {
  EditPopupStroke(QStringLiteral("放大"),
                  [&] { ResizeOutline(Words, FDrawing, PopupUnit, true, Parameters); });
}

void TDocumentSession::ShrinkOutline() {
  EditPopupStroke(QStringLiteral("缩小"),
                  [&] { ResizeOutline(Words, FDrawing, PopupUnit, false, Parameters); });
}

void TDocumentSession::RedrawStroke() {
  if (const TStroke* Stroke = FDrawing.FindStroke(Words, PopupUnit))
    CheckDocumentBudget(DocumentItems(Words) +
                        LayoutGrowth(*Stroke, MaxLayoutLamps(*Stroke, Parameters)));
  EditPopupStroke(QStringLiteral("重绘笔画"), [&] {
    TIgnoreAddedUnits Ignore(IgnoreAddedUnits);
    // A single stroke is quick: no progress is shown.
    TNullProgress Quiet;
    if (RedrawStrokeOf(Words, PopupUnit, Parameters, LayoutPen(), FDrawing, Quiet))
      DocumentChanged();
    LayoutWarning =
        LayoutWarningText(FindLayoutWarnings(Words, 0, Words.Count(), Parameters.FRealDiameter));
  });
}

namespace {

// For each character, where another character may light the same lattice
// cells: the overlaps of its box with the other boxes, each widened by a
// pitch (W across, H down) as lamps and pushed outlines may stand beyond a
// box. Empty for a character no other reaches. Boxes are taken in order of
// their left edge, so boxes far apart across are never compared.
std::vector<std::vector<TRealBound>> SharedZones(const TDocument& Words, double W, double H) {
  const int Count = Words.Count();
  std::vector<TRealBound> Boxes;
  Boxes.reserve(static_cast<std::size_t>(Count));
  for (int I = 0; I < Count; ++I) {
    const TRealBound& Box = Words.Items(I)->FRealBound;
    Boxes.push_back({Box.Left - W, Box.Top - H, Box.Width + 2 * W, Box.Height + 2 * H});
  }
  std::vector<std::size_t> Order(Boxes.size());
  std::iota(Order.begin(), Order.end(), std::size_t{0});
  std::sort(Order.begin(), Order.end(),
            [&Boxes](std::size_t A, std::size_t B) { return Boxes[A].Left < Boxes[B].Left; });
  std::vector<std::vector<TRealBound>> Zones(Boxes.size());
  for (std::size_t A = 0; A < Order.size(); ++A) {
    const TRealBound& First = Boxes[Order[A]];
    for (std::size_t B = A + 1; B < Order.size(); ++B) {
      const TRealBound& Second = Boxes[Order[B]];
      if (Second.Left > First.Left + First.Width)
        break;  // and so are all further boxes
      const double Top = std::max(First.Top, Second.Top);
      const double Bottom = std::min(First.Top + First.Height, Second.Top + Second.Height);
      if (Top > Bottom)
        continue;
      const double Right = std::min(First.Left + First.Width, Second.Left + Second.Width);
      const TRealBound Overlap{Second.Left, Top, Right - Second.Left, Bottom - Top};
      Zones[Order[A]].push_back(Overlap);
      Zones[Order[B]].push_back(Overlap);
    }
  }
  return Zones;
}

// The characters owning the outlines, each once, in document order.
std::vector<int> CharactersOf(const TDocument& Words, const TDrawingBinding& Drawing,
                              const std::vector<IUnitPtr>& Outlines) {
  std::vector<int> Characters;
  for (int I = 0; I < Words.Count(); ++I)
    for (const IUnitPtr& Outline : Outlines)
      if (Drawing.FindOutline(*Words.Items(I), Outline) != nullptr) {
        Characters.push_back(I);
        break;
      }
  return Characters;
}

}  // namespace

void TDocumentSession::ResizeOutlines(const std::vector<IUnitPtr>& Outlines, bool Enlarge) {
  TChangeScope Scope;
  Scope.Characters = CharactersOf(Words, FDrawing, Outlines);
  if (Scope.Characters.empty())
    return;
  Record(Enlarge ? QStringLiteral("选定边框放大") : QStringLiteral("选定边框缩小"), Scope, [&] {
    for (const IUnitPtr& Outline : Outlines)
      ResizeOutline(Words, FDrawing, Outline, Enlarge, Parameters);
  });
}

void TDocumentSession::RedrawStrokes(const std::vector<IUnitPtr>& Outlines) {
  TChangeScope Scope;
  Scope.Characters = CharactersOf(Words, FDrawing, Outlines);
  if (Scope.Characters.empty())
    return;
  Record(QStringLiteral("重绘选定笔画"), Scope, [&] {
    TIgnoreAddedUnits Ignore(IgnoreAddedUnits);
    TNullProgress Quiet;
    std::vector<const TStroke*> Done;
    for (const IUnitPtr& Outline : Outlines) {
      const TStroke* Stroke = FDrawing.FindStroke(Words, Outline);
      if (Stroke == nullptr || std::find(Done.begin(), Done.end(), Stroke) != Done.end())
        continue;
      Done.push_back(Stroke);
      RedrawStrokeOf(Words, Outline, Parameters, LayoutPen(), FDrawing, Quiet);
    }
    LayoutWarning =
        LayoutWarningText(FindLayoutWarnings(Words, 0, Words.Count(), Parameters.FRealDiameter));
    DocumentChanged();
  });
}

TEdgePen TDocumentSession::LayoutPen() const {
  // A document laid out by a New (the cover line on, as New sets it) is
  // laid out again with the pen New used, so a layout from the design
  // gives what New gave, in a session that made no New too.
  return FEdgePen == TEdgePen::Inside || Parameters.FEnableCoverLine ? TEdgePen::Inside
                                                                     : TEdgePen::Outside;
}

void TDocumentSession::RelayoutAll() {
  RelayoutAll(std::nullopt);
}

void TDocumentSession::RelayoutAll(const std::optional<TLampSize>& Size) {
  TLayoutParameters Next = Parameters;
  if (Size) {
    if (const std::optional<TLayoutProblem> Problem = CheckLampSize(*Size, Parameters.FMargin))
      throw std::runtime_error(Problem->Message.toStdString());
    Next.SetRealInterH(Size->GapH);
    Next.SetRealInterV(Size->GapV);
    Next.SetRealDiameter(Size->Diameter);
  }
  // The document's budget, before anything is dropped: first the lamps the
  // new layout is expected to place, then before each character the most it
  // can place.
  std::int64_t Items = DocumentItems(Words);
  double Expected = static_cast<double>(Items);
  for (const auto& Word : Words)
    for (const auto& Stroke : Word->FStrokes)
      Expected += LayoutGrowth(*Stroke, ExpectedLayoutLamps(*Stroke, Next));
  CheckDocumentBudget(Expected);

  TChangeScope Scope;
  for (int I = 0; I < Words.Count(); ++I)
    Scope.Characters.push_back(I);
  // As after New: where boxes overlap, the first character to light a
  // lattice cell keeps its lamp there.
  TLitCells Lit(TLattice::Of(Next));
  const std::vector<std::vector<TRealBound>> Shared =
      SharedZones(Words, Next.FRealWidth, Next.FRealHeight);
  Record(QStringLiteral("重新布点"), Scope, [&] {
    TIgnoreAddedUnits Ignore(IgnoreAddedUnits);
    Parameters = Next;
    const TEdgePen Pen = LayoutPen();
    FProgress.SetOverallMax(Words.Count());
    FProgress.SetOverallPosition(0);
    for (int I = 0; I < Words.Count(); ++I) {
      TCharacter* const Word = Words.Items(I);
      FProgress.SetStatus(QStringLiteral("当前处理的文字：[") + Word->FText + QStringLiteral("] "));
      std::int64_t Most = 0;
      for (const auto& Stroke : Word->FStrokes)
        Most += 2 * (MaxLayoutLamps(*Stroke, Parameters) - Stroke->LampCount());
      CheckDocumentBudget(static_cast<double>(Items + Most));
      Items -= WordItems(*Word);
      // Every stroke from its design, as New lays out a character.
      RelayoutStrokes(Word->FStrokes, Parameters, Pen, FDrawing, FProgress);
      Items += WordItems(*Word);
      if (const auto& Zone = Shared[static_cast<std::size_t>(I)]; !Zone.empty())
        Items -= 2 * std::int64_t{Lit.DropLit(*Word, FDrawing, &Zone)};
      FProgress.StepOverall();
    }
    LayoutWarning =
        LayoutWarningText(FindLayoutWarnings(Words, 0, Words.Count(), Parameters.FRealDiameter));
    DocumentChanged();
  });
}

}  // namespace lumidot
