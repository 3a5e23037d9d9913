// Undo and redo of the document session. A step keeps one side of a
// change: the characters the command touched (as they were, with their
// drawn units), the units outside the characters it touched (and the free
// circles among them), the geometry of the units both sides share, and the
// layout parameters. Undoing swaps that side with the one in the document;
// redoing swaps back. Units are never made anew: the
// units a side needs are put back on the sheet under their own names, so
// every later step that refers to them still finds them.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "document/lamp_owners.h"
#include "document/lattice.h"
#include "document/layout_parameters.h"
#include "layout/manual_edit.h"
#include "session/document_session.h"

namespace lumidot {

struct TUnitState {
  IUnitPtr Unit;
  TUnitGeometry Geometry;
};

struct TChangeSide {
  // Where the side's characters stand in the document when it is current,
  // ascending.
  std::vector<int> Indices;
  // The characters, held only while the side is not current.
  std::vector<std::unique_ptr<TCharacter>> Characters;
  // Units of the side outside its characters.
  std::vector<IUnitPtr> Extras;
  // The free circles drawn by Extras, held only while the side is not
  // current.
  std::vector<std::unique_ptr<TFreeCircle>> FreeCircles;
  // The geometry of its units that stay on the sheet either way; held only
  // while the side is not current.
  std::vector<TUnitState> Geometry;
  TLayoutParameters Parameters;
  TTextFlow Flow;
};

namespace {

// Marks the character's drawn units with its id, so that a search for the
// owner of a unit can start there.
void TagUnits(const TDrawingBinding& Drawing, const TCharacter& Word) {
  Drawing.ForEachUnit(Word, [&](const IUnitPtr& Unit) { Unit->SetOwnerTag(Word.Id()); });
}

void CopyPolygon(const TPolygon& From, TPolygon& To) {
  To.FPoints = From.FPoints;
  To.FIsOuter = From.FIsOuter;
  To.FClockwise = From.FClockwise;
}

// A copy of everything the character holds, shown by the same units.
std::unique_ptr<TCharacter> CloneWord(TDrawingBinding& Drawing, const TCharacter& Word) {
  auto Copy = std::make_unique<TCharacter>(Word.FText);
  Copy->FRealBound = Word.FRealBound;
  for (const auto& Stroke : Word.FStrokes) {
    auto S = std::make_unique<TStroke>();
    CopyPolygon(Stroke->FMainOutline, S->FMainOutline);
    for (const auto& Hole : Stroke->FHoles) {
      auto H = std::make_unique<TPolygon>();
      CopyPolygon(*Hole, *H);
      S->FHoles.Add(std::move(H));
    }
    for (const auto& Lamp : Stroke->FLamps) {
      auto L = std::make_unique<TLamp>();
      L->FX = Lamp->FX;
      L->FY = Lamp->FY;
      L->FTouched = Lamp->FTouched;
      L->FRow = Lamp->FRow;
      L->FCol = Lamp->FCol;
      S->FLamps.Add(std::move(L));
    }
    S->FDesign = Stroke->FDesign;
    Copy->FStrokes.Add(std::move(S));
  }
  Drawing.ShareUnits(Word, *Copy);
  return Copy;
}

std::size_t WordCost(const TCharacter& Word) {
  std::size_t Cost = 1;
  for (const auto& Stroke : Word.FStrokes) {
    Cost +=
        Stroke->FMainOutline.FPoints.size() + 2 * static_cast<std::size_t>(Stroke->FLamps.Count());
    for (const auto& Hole : Stroke->FHoles)
      Cost += Hole->FPoints.size() + 1;
    if (Stroke->FDesign) {
      Cost += Stroke->FDesign->Main.size();
      for (const auto& Hole : Stroke->FDesign->Holes)
        Cost += Hole.size();
    }
  }
  return Cost;
}

// A set of units in first-seen order.
class TUnitSet {
 public:
  void Add(const IUnitPtr& Unit) {
    if (Unit && FSeen.insert(Unit.get()).second)
      FList.push_back(Unit);
  }
  bool Contains(const IUnitPtr& Unit) const { return FSeen.contains(Unit.get()); }
  const std::vector<IUnitPtr>& List() const { return FList; }

 private:
  std::unordered_set<const IUnit*> FSeen;
  std::vector<IUnitPtr> FList;
};

// Units are added to the sheet by the program while a command runs; the
// command's side must know them. Chains to the handler in place.
class TAddedUnits {
 public:
  explicit TAddedUnits(IDrawingView& Control) : FControl(Control), FPrevious(Control.OnAddUnit) {
    FControl.OnAddUnit = [this](const IUnitPtr& Unit) {
      FUnits.push_back(Unit);
      if (FPrevious)
        FPrevious(Unit);
    };
  }
  ~TAddedUnits() { FControl.OnAddUnit = FPrevious; }
  TAddedUnits(const TAddedUnits&) = delete;
  TAddedUnits& operator=(const TAddedUnits&) = delete;

  std::vector<IUnitPtr> FUnits;

 private:
  IDrawingView& FControl;
  std::function<void(const IUnitPtr&)> FPrevious;
};

class TFlag {
 public:
  explicit TFlag(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlag() { FFlag = false; }
  TFlag(const TFlag&) = delete;
  TFlag& operator=(const TFlag&) = delete;

 private:
  bool& FFlag;
};

// The characters a command may change, noted before it runs; afterwards,
// where those still in the document and the ones it made stand.
class TChangedCharacters {
 public:
  void Note(const TDocument& Words, const std::vector<int>& Indices) {
    for (const auto& Word : Words)
      FPresent.insert(Word.get());
    for (const int Index : Indices)
      if (const TCharacter* Word = Words.Items(Index))
        FTouched.insert(Word);
  }
  std::vector<int> Indices(const TDocument& Words) const {
    std::vector<int> Result;
    for (int I = 0; I < Words.Count(); ++I) {
      const TCharacter* Word = Words.Items(I);
      if (FTouched.contains(Word) || !FPresent.contains(Word))
        Result.push_back(I);
    }
    return Result;
  }

 private:
  std::unordered_set<const TCharacter*> FTouched;
  std::unordered_set<const TCharacter*> FPresent;
};

std::vector<TUnitState> GeometryOf(const std::vector<IUnitPtr>& Units,
                                   const TDrawingBinding& Drawing) {
  std::vector<TUnitState> Result;
  Result.reserve(Units.size());
  for (const IUnitPtr& Unit : Units)
    if (Drawing.IsOnSheet(Unit))
      Result.push_back({Unit, Unit->Geometry()});
  return Result;
}

// The lamps of a drag that change stroke by the lamp rule.
struct TLampMoves {
  std::vector<TStroke*> Leaving;                       // strokes losing lamps, each once
  std::unordered_map<const TLamp*, TStroke*> Joining;  // each such lamp and its new stroke
  std::vector<int> Characters;                         // losing or gaining, ascending
};

// Finds where the lamp rule puts the lamps of the characters at Candidates
// drawn by any of Units; false, at the first lamp it puts in no stroke. A
// lamp moved with its stroke's main outline moves with the stroke and keeps
// it (the layout itself leaves a few lamps no main outline holds).
bool PlaceLamps(const TDocument& Words, const TDrawingBinding& Drawing,
                const std::vector<int>& Candidates, const std::vector<IUnitPtr>& Units,
                TLampMoves& Moves) {
  std::unordered_set<const IUnit*> Dragged;
  for (const IUnitPtr& Unit : Units)
    if (Unit)
      Dragged.insert(Unit.get());
  std::optional<TLampOwners> Owners;  // built at the first lamp met
  for (const int Index : Candidates)
    for (const auto& Stroke : Words.Items(Index)->FStrokes) {
      const IUnitPtr Outline = Drawing.UnitOf(Stroke->FMainOutline);
      if (Outline && Dragged.contains(Outline.get()))
        continue;
      bool Losing = false;
      for (const auto& Lamp : Stroke->FLamps) {
        const IUnitPtr Unit = Drawing.UnitOf(*Lamp);
        if (!Unit || !Dragged.contains(Unit.get()))
          continue;
        if (!Owners)
          Owners.emplace(Words);
        const TLampOwner Owner = Owners->Find(CentreOf(*Unit));
        if (Owner.Stroke == nullptr)
          return false;
        if (Owner.Stroke == Stroke.get())
          continue;
        Moves.Joining.emplace(Lamp.get(), Owner.Stroke);
        Moves.Characters.push_back(Index);
        Moves.Characters.push_back(Owner.Character);
        Losing = true;
      }
      if (Losing)
        Moves.Leaving.push_back(Stroke.get());
    }
  std::sort(Moves.Characters.begin(), Moves.Characters.end());
  Moves.Characters.erase(std::unique(Moves.Characters.begin(), Moves.Characters.end()),
                         Moves.Characters.end());
  return true;
}

}  // namespace

namespace {

void KeepSide(const TChangeSide& Side, TDrawingBinding::TLiveItems& Live) {
  for (const auto& Word : Side.Characters)
    if (Word)
      Live.Keep(*Word);
  for (const auto& Circle : Side.FreeCircles)
    if (Circle)
      Live.Keep(*Circle);
}

}  // namespace

class TDocumentStep final : public TUndoStep {
 public:
  TDocumentStep(TDocumentSession& Session, const QString& Caption, TChangeSide Held,
                TChangeSide Current)
      : TUndoStep(Caption),
        FSession(Session),
        FHeld(std::move(Held)),
        FCurrent(std::move(Current)) {
    UpdateCost();
  }

  void Undo() override { SwapSides(); }
  void Redo() override { SwapSides(); }
  std::size_t Cost() const override { return FCost; }
  // The items the step holds, kept by a sweep of the drawing binding.
  void KeepLive(TDrawingBinding::TLiveItems& Live) const {
    KeepSide(FHeld, Live);
    KeepSide(FCurrent, Live);
  }

 private:
  void SwapSides() {
    FSession.Swap(FHeld, FCurrent);
    UpdateCost();
  }
  void UpdateCost() {
    FCost = 1 + FHeld.Extras.size() + FCurrent.Extras.size() + FHeld.FreeCircles.size();
    for (const auto& Word : FHeld.Characters)
      FCost += WordCost(*Word);
    for (const TUnitState& State : FHeld.Geometry)
      FCost += 1 + State.Geometry.Points.size();
  }

  TDocumentSession& FSession;
  TChangeSide FHeld;
  TChangeSide FCurrent;
  std::size_t FCost = 0;
};

// Defined here, where a side is a complete type.
TDocumentSession::TDocumentSession(IDrawingView& Control, IProgress& Progress,
                                   TSessionDrawing Drawing)
    : FControl(Control),
      FProgress(Progress),
      FDrawing(Drawing == TSessionDrawing::Drawn ? &Control.ActiveSheet() : nullptr) {
}

TDocumentSession::~TDocumentSession() = default;

void TDocumentSession::DocumentChanged() {
  if (OnDocumentChanged)
    OnDocumentChanged();
}

void TDocumentSession::Swap(TChangeSide& Held, TChangeSide& Current) {
  ISheet& S = Sheet();
  TUnitSet CurrentUnits;
  for (const int Index : Current.Indices)
    if (const TCharacter* Word = Words.Items(Index))
      FDrawing.ForEachUnit(*Word, [&](const IUnitPtr& Unit) { CurrentUnits.Add(Unit); });
  for (const IUnitPtr& Unit : Current.Extras)
    CurrentUnits.Add(Unit);
  TUnitSet HeldUnits;
  for (const auto& Word : Held.Characters)
    FDrawing.ForEachUnit(*Word, [&](const IUnitPtr& Unit) { HeldUnits.Add(Unit); });
  for (const IUnitPtr& Unit : Held.Extras)
    HeldUnits.Add(Unit);

  // Units both sides share stay and take the held geometry; the current
  // side's own units leave, the held side's come back. A unit off the
  // sheet cannot change, so its geometry needs no keeping.
  std::vector<TUnitState> Now;
  std::vector<IUnitPtr> Leaving;
  for (const IUnitPtr& Unit : CurrentUnits.List()) {
    if (!FDrawing.IsOnSheet(Unit))
      continue;
    if (HeldUnits.Contains(Unit))
      Now.push_back({Unit, Unit->Geometry()});
    else
      Leaving.push_back(Unit);
  }
  S.DeleteUnits(Leaving);
  std::vector<IUnitPtr> Coming;
  for (const IUnitPtr& Unit : HeldUnits.List())
    if (!FDrawing.IsOnSheet(Unit))
      Coming.push_back(Unit);
  S.RestoreUnits(Coming);
  for (const TUnitState& State : Held.Geometry)
    if (State.Unit->Geometry() != State.Geometry)
      State.Unit->SetGeometry(State.Geometry);

  std::vector<std::unique_ptr<TCharacter>> Taken(Current.Indices.size());
  for (std::size_t I = Current.Indices.size(); I-- > 0;)
    Taken[I] = Words.Extract(Current.Indices[I]);
  for (std::size_t I = 0; I < Held.Indices.size(); ++I) {
    if (Held.Characters[I])
      TagUnits(FDrawing, *Held.Characters[I]);
    Words.Insert(Held.Indices[I], std::move(Held.Characters[I]));
  }
  std::swap(Parameters, Held.Parameters);
  std::swap(Flow, Held.Flow);
  // The characters whose units took the held geometry read it back.
  std::vector<IUnitPtr> Reshaped;
  Reshaped.reserve(Held.Geometry.size());
  for (const TUnitState& State : Held.Geometry)
    Reshaped.push_back(State.Unit);
  ReadBackOwners(Reshaped);

  // Free circles follow their units: the ones leaving the sheet leave the
  // document, the held ones come back after the rest, as their units come
  // back on top.
  std::unordered_set<const IUnit*> LeavingSet;
  for (const IUnitPtr& Unit : CurrentUnits.List())
    if (!HeldUnits.Contains(Unit))
      LeavingSet.insert(Unit.get());
  std::vector<std::unique_ptr<TFreeCircle>> TakenCircles =
      Words.FFreeCircles.ExtractIf([&](const TFreeCircle& Circle) {
        return LeavingSet.contains(FDrawing.UnitOf(Circle).get());
      });
  std::unordered_set<const IUnit*> Present;
  for (const auto& Circle : Words.FFreeCircles)
    Present.insert(FDrawing.UnitOf(*Circle).get());
  for (auto& Circle : Held.FreeCircles)
    if (!Present.contains(FDrawing.UnitOf(*Circle).get()))
      Words.FFreeCircles.Add(std::move(Circle));
  FDrawing.ReadBack(Words.FFreeCircles);

  Held.Characters = std::move(Taken);
  Held.FreeCircles = std::move(TakenCircles);
  Held.Geometry = std::move(Now);
  std::swap(Held.Indices, Current.Indices);
  std::swap(Held.Extras, Current.Extras);
  CurrentWord = nullptr;
  UpdateGrid();
  DocumentChanged();
}

void TDocumentSession::SweepDrawing() {
  FDrawing.SweepIfDue([&](TDrawingBinding::TLiveItems& Live) {
    for (const auto& Word : Words)
      Live.Keep(*Word);
    for (const auto& Circle : Words.FFreeCircles)
      Live.Keep(*Circle);
    if (FEditBefore)
      KeepSide(*FEditBefore, Live);
    FHistory.ForEachStep([&](const TUndoStep& Step) {
      if (const auto* Document = dynamic_cast<const TDocumentStep*>(&Step))
        Document->KeepLive(Live);
    });
  });
}

void TDocumentSession::ReadBackOwners(const std::vector<IUnitPtr>& Units) {
  for (const int Index : TaggedOwners(Units))
    FDrawing.ReadBack(*Words.Items(Index));
}

std::vector<int> TDocumentSession::TaggedOwners(const std::vector<IUnitPtr>& Units) const {
  // A unit's tag names the character that drew it last; a unit without a
  // known tag makes every character a candidate.
  std::unordered_set<std::uint64_t> Ids;
  for (const IUnitPtr& Unit : Units)
    if (Unit)
      Ids.insert(Unit->OwnerTag());
  std::vector<int> Result;
  if (Ids.empty())
    return Result;
  bool All = false;
  std::unordered_set<std::uint64_t> Known;
  for (const auto& Word : Words)
    Known.insert(Word->Id());
  for (const std::uint64_t Id : Ids)
    All = All || !Known.contains(Id);
  for (int I = 0; I < Words.Count(); ++I)
    if (All || Ids.contains(Words.Items(I)->Id()))
      Result.push_back(I);
  return Result;
}

void TDocumentSession::ClearAll(TChangeSide* Keep) {
  CurrentWord = nullptr;
  ISheet& S = Sheet();
  S.SelectAll();
  if (Keep != nullptr) {
    for (int I = 0; I < Words.Count(); ++I)
      Keep->Indices.push_back(I);
    while (Words.Count() > 0)
      Keep->Characters.push_back(Words.Extract(0));
    Keep->FreeCircles = Words.FFreeCircles.ExtractIf([](const TFreeCircle&) { return true; });
    const IGroup& All = S.Selection();
    Keep->Extras.reserve(static_cast<std::size_t>(All.Count()));
    for (int I = 0; I < All.Count(); ++I)
      if (All.Items(I)->OwnerTag() != kGridOwnerTag)
        Keep->Extras.push_back(All.Items(I));
  }
  Words.Clear();
  S.DeleteSelected();
  DocumentChanged();
}

void TDocumentSession::Record(const QString& Caption, const TChangeScope& Scope,
                              const std::function<void()>& Command) {
  if (!KeepsUndo || FRecording) {
    if (Scope.ClearFirst)
      ClearAll(nullptr);
    if (FRecording) {
      Command();  // the step around it tags what changed
      return;
    }
    TChangedCharacters Changed;
    Changed.Note(Words, Scope.Characters);
    Command();
    UpdateGrid();
    for (const int Index : Changed.Indices(Words))
      TagUnits(FDrawing, *Words.Items(Index));
    SweepDrawing();
    return;
  }
  const TFlag Recording(FRecording);

  // Before: the side the step will hold.
  TChangeSide Before;
  Before.Parameters = Parameters;
  Before.Flow = Flow;
  TChangedCharacters Changed;
  if (Scope.ClearFirst) {
    ClearAll(&Before);
  } else {
    Changed.Note(Words, Scope.Characters);
    std::vector<int> Indices = Scope.Characters;
    std::sort(Indices.begin(), Indices.end());
    Indices.erase(std::unique(Indices.begin(), Indices.end()), Indices.end());
    TUnitSet Units;
    for (const int Index : Indices) {
      const TCharacter* Word = Words.Items(Index);
      if (Word == nullptr)
        continue;
      Before.Indices.push_back(Index);
      Before.Characters.push_back(CloneWord(FDrawing, *Word));
      FDrawing.ForEachUnit(*Word, [&](const IUnitPtr& Unit) { Units.Add(Unit); });
    }
    for (const IUnitPtr& Unit : Scope.Units) {
      Units.Add(Unit);
      Before.Extras.push_back(Unit);
    }
    for (const auto& Circle : Words.FFreeCircles)
      if (Units.Contains(FDrawing.UnitOf(*Circle)))
        Before.FreeCircles.push_back(FDrawing.CloneFreeCircle(*Circle));
    Before.Geometry = GeometryOf(Units.List(), FDrawing);
  }

  // After: where the changed characters stand, and the units outside them.
  auto After = [&](const std::vector<IUnitPtr>& Added) {
    TChangeSide Side;
    Side.Indices = Changed.Indices(Words);
    TUnitSet Units;
    // The grid follows the document on its own.
    for (const auto* List : {&Scope.Units, &Scope.Added, &Added})
      for (const IUnitPtr& Unit : *List)
        if (FDrawing.IsOnSheet(Unit) && Unit->OwnerTag() != kGridOwnerTag)
          Units.Add(Unit);
    Side.Extras = Units.List();
    return Side;
  };

  TChangeSide Current;
  {
    TAddedUnits Added(FControl);
    try {
      Command();
      UpdateGrid();
    } catch (...) {
      TChangeSide Failed = After(Added.FUnits);
      Swap(Before, Failed);
      throw;
    }
    Current = After(Added.FUnits);
  }
  for (const int Index : Current.Indices)
    TagUnits(FDrawing, *Words.Items(Index));
  // Units that left the sheet keep their geometry; only the ones that stay
  // need theirs kept.
  std::erase_if(Before.Geometry,
                [&](const TUnitState& State) { return !FDrawing.IsOnSheet(State.Unit); });
  // Kept unless nothing was or could be changed.
  if (Scope.ClearFirst || !Before.Indices.empty() || !Current.Indices.empty() ||
      !Before.Extras.empty() || !Current.Extras.empty())
    FHistory.Push(
        std::make_unique<TDocumentStep>(*this, Caption, std::move(Before), std::move(Current)));
  SweepDrawing();
}

TChangeScope TDocumentSession::SelectionScope() {
  const IGroup& Selection = Sheet().Selection();
  if (Selection.Count() == 0)
    return {};
  std::vector<IUnitPtr> Units;
  Units.reserve(static_cast<std::size_t>(Selection.Count()));
  for (int I = 0; I < Selection.Count(); ++I)
    Units.push_back(Selection.Items(I));
  return ScopeOf(Units);
}

TChangeScope TDocumentSession::ScopeOf(const std::vector<IUnitPtr>& Units) {
  TChangeScope Scope;
  // A unit's tag names the character that drew it last; the character is
  // searched for the unit to make sure, so only the owners are walked. A
  // unit has one owner at most.
  std::unordered_map<std::uint64_t, int> IndexOfId;
  IndexOfId.reserve(static_cast<std::size_t>(Words.Count()));
  for (int I = 0; I < Words.Count(); ++I)
    IndexOfId.emplace(Words.Items(I)->Id(), I);
  std::map<int, std::unordered_set<const IUnit*>> Tagged;
  std::unordered_set<const IUnit*> Unclaimed;
  for (const IUnitPtr& Unit : Units) {
    if (!Unit)
      continue;
    const auto Found = IndexOfId.find(Unit->OwnerTag());
    if (Found != IndexOfId.end())
      Tagged[Found->second].insert(Unit.get());
    else
      Unclaimed.insert(Unit.get());
  }
  std::unordered_set<const IUnit*> Owned;
  std::vector<int> Characters;
  // Searches character Index for the units in Wanted, taking out those it
  // holds (retagging every unit it passes when asked).
  const auto Search = [&](int Index, std::unordered_set<const IUnit*>& Wanted, bool Retag) {
    const TCharacter& Word = *Words.Items(Index);
    bool Touched = false;
    FDrawing.ForEachUnit(Word, [&](const IUnitPtr& Unit) {
      if (Retag)
        Unit->SetOwnerTag(Word.Id());
      if (Wanted.erase(Unit.get()) > 0) {
        Touched = true;
        Owned.insert(Unit.get());
      }
    });
    if (Touched)
      Characters.push_back(Index);
  };
  for (auto& [Index, Candidates] : Tagged) {
    Search(Index, Candidates, false);
    Unclaimed.insert(Candidates.begin(), Candidates.end());
  }
  // Units with no tag or a wrong one: every character is searched, and
  // tags what it holds on the way, so the next search is short.
  if (!Unclaimed.empty())
    for (int I = 0; I < Words.Count(); ++I)
      Search(I, Unclaimed, true);
  std::sort(Characters.begin(), Characters.end());
  Characters.erase(std::unique(Characters.begin(), Characters.end()), Characters.end());
  Scope.Characters = std::move(Characters);
  for (const IUnitPtr& Unit : Units)
    if (!Owned.contains(Unit.get()))
      Scope.Units.push_back(Unit);
  return Scope;
}

int TDocumentSession::CharacterOfOutline(const IUnitPtr& Unit) const {
  return FDrawing.CharacterOfOutline(Words, Unit);
}

void TDocumentSession::BeginUnitsEdit(const std::vector<IUnitPtr>& Units) {
  FEditUnits = Units;
  FEditBefore = std::make_unique<TChangeSide>();
  FEditBefore->Extras = Units;
  FEditBefore->Parameters = Parameters;
  FEditBefore->Flow = Flow;
  // The characters the edit may reshape, as they are: their designs follow
  // the edit when it ends, and the step swaps them whole.
  TUnitSet All;
  for (const IUnitPtr& Unit : Units)
    All.Add(Unit);
  for (const int Index : ScopeOf(Units).Characters) {
    const TCharacter& Word = *Words.Items(Index);
    FEditBefore->Indices.push_back(Index);
    FEditBefore->Characters.push_back(CloneWord(FDrawing, Word));
    FDrawing.ForEachUnit(Word, [&](const IUnitPtr& Unit) { All.Add(Unit); });
  }
  FEditBefore->Geometry = GeometryOf(All.List(), FDrawing);
}

TDocumentSession::TUnitsEdit TDocumentSession::EndUnitsEdit(const QString& Caption, bool Free) {
  return FinishUnitsEdit(Caption, true, Free);
}

std::vector<IUnitPtr> TDocumentSession::DraggedLamps(const std::vector<int>& Indices,
                                                     const std::vector<IUnitPtr>& Units) const {
  std::unordered_set<const IUnit*> Dragged;
  for (const IUnitPtr& Unit : Units)
    if (Unit)
      Dragged.insert(Unit.get());
  std::vector<IUnitPtr> Lamps;
  for (const int Index : Indices)
    for (const auto& Stroke : Words.Items(Index)->FStrokes) {
      const IUnitPtr Outline = FDrawing.UnitOf(Stroke->FMainOutline);
      if (Outline && Dragged.contains(Outline.get()))
        continue;
      for (const auto& Lamp : Stroke->FLamps)
        if (IUnitPtr Unit = FDrawing.UnitOf(*Lamp); Unit && Dragged.contains(Unit.get()))
          Lamps.push_back(std::move(Unit));
    }
  return Lamps;
}

void TDocumentSession::SnapLamps(const std::vector<IUnitPtr>& Lamps) {
  if (Lamps.empty())
    return;
  TLattice Lattice;
  try {
    Lattice = TLattice::Of(Parameters);
  } catch (const std::runtime_error&) {
    return;  // no lattice to snap to: the lamps stay where they were dropped
  }
  const IUnitPtr& First = Lamps.front();
  const TFloatPoint Dropped{First->Left(), First->Top()};
  const TLatticeCell Nearest = Lattice.CellOfLamp(Dropped);
  TLatticeCell Cell = Nearest;
  if (Lamps.size() == 1) {
    // The nearest cell the stroke under the drop accepts and no other lamp
    // holds, among the nearest cell and its neighbours.
    const TFloatPoint Centre{Dropped.X + First->Width() / 2, Dropped.Y + First->Height() / 2};
    const TLampOwners Owners(Words);
    const TStroke* Stroke = Owners.Find(Centre).Stroke;
    std::vector<TLatticeCell> Around;
    for (std::int64_t DY = -1; DY <= 1; ++DY)
      for (std::int64_t DX = -1; DX <= 1; ++DX)
        Around.push_back({Nearest.Column + DX, Nearest.Row + DY});
    const auto Distance = [&](const TLatticeCell& C) {
      const TFloatPoint P = Lattice.Centre(C);
      return std::hypot(P.X - Centre.X, P.Y - Centre.Y);
    };
    std::stable_sort(
        Around.begin(), Around.end(),
        [&](const TLatticeCell& A, const TLatticeCell& B) { return Distance(A) < Distance(B); });
    for (const TLatticeCell& C : Around) {
      if (Stroke != nullptr && !Stroke->AcceptsLampCentre(Lattice.Centre(C)))
        continue;
      const TFloatPoint Corner = Lattice.Corner(C);
      First->SetLeft(Corner.X);
      First->SetTop(Corner.Y);
      if (!OnAnotherLamp(Lamps, FEditUnits)) {
        Cell = C;
        break;
      }
    }
  }
  const TFloatPoint Target = Lattice.Corner(Cell);
  const double DX = Target.X - Dropped.X;
  const double DY = Target.Y - Dropped.Y;
  for (std::size_t I = 0; I < Lamps.size(); ++I) {
    const IUnitPtr& Lamp = Lamps[I];
    const double Left = I == 0 ? Dropped.X : Lamp->Left();
    const double Top = I == 0 ? Dropped.Y : Lamp->Top();
    Lamp->SetLeft(Left + DX);
    Lamp->SetTop(Top + DY);
  }
}

bool TDocumentSession::OnAnotherLamp(const std::vector<IUnitPtr>& Lamps,
                                     const std::vector<IUnitPtr>& Edited) const {
  std::unordered_set<const IUnit*> Moving;
  for (const IUnitPtr& Unit : Edited)
    Moving.insert(Unit.get());
  const double Diameter = Parameters.FRealDiameter;
  for (const IUnitPtr& Lamp : Lamps) {
    const double X = Lamp->Left() + Lamp->Width() / 2;
    const double Y = Lamp->Top() + Lamp->Height() / 2;
    for (const auto& Word : Words) {
      // Only characters whose box, widened by a diameter, holds the centre.
      const TRealBound& Box = Word->FRealBound;
      const double Reach =
          std::max(Diameter, std::max(Parameters.FRealWidth, Parameters.FRealHeight));
      if (X < Box.Left - Reach || X > Box.Left + Box.Width + Reach || Y < Box.Top - Reach ||
          Y > Box.Top + Box.Height + Reach)
        continue;
      for (const auto& Stroke : Word->FStrokes)
        for (const auto& Other : Stroke->FLamps) {
          const IUnitPtr Unit = FDrawing.UnitOf(*Other);
          if (Unit && Moving.contains(Unit.get()))
            continue;
          const TFloatPoint C = Other->Centre(Diameter);
          if (std::hypot(C.X - X, C.Y - Y) < Diameter - 1e-6)
            return true;
        }
    }
  }
  return false;
}

TDocumentSession::TUnitsEdit TDocumentSession::FinishUnitsEdit(const QString& Caption,
                                                               bool LampRule, bool Free) {
  // Dragged lamps go onto the lattice first, unless placed freely; a lamp
  // dropped on a lamp takes the whole drag back.
  if (LampRule && FEditBefore) {
    const std::vector<IUnitPtr> Lamps = DraggedLamps(FEditBefore->Indices, FEditUnits);
    if (!Free)
      SnapLamps(Lamps);
    if (OnAnotherLamp(Lamps, FEditUnits)) {
      for (const TUnitState& State : FEditBefore->Geometry)
        if (State.Unit->Geometry() != State.Geometry)
          State.Unit->SetGeometry(State.Geometry);
      ReadBackOwners(FEditUnits);
      FEditUnits.clear();
      FEditBefore.reset();
      return TUnitsEdit::OnALamp;
    }
  }
  // The drawing's change reaches the model now, in the same step, so every
  // output reads it from there (a dragged free circle too).
  ReadBackOwners(FEditUnits);
  FDrawing.ReadBack(Words.FFreeCircles);
  const std::vector<IUnitPtr> Units = std::move(FEditUnits);
  FEditUnits.clear();
  std::unique_ptr<TChangeSide> Before = std::move(FEditBefore);
  if (!Before)
    return TUnitsEdit::Kept;
  const bool Changed =
      std::any_of(Before->Geometry.begin(), Before->Geometry.end(),
                  [](const TUnitState& State) { return State.Unit->Geometry() != State.Geometry; });
  if (!Changed)
    return TUnitsEdit::Kept;

  TLampMoves Moves;
  if (LampRule && !PlaceLamps(Words, FDrawing, TaggedOwners(Units), Units, Moves)) {
    for (const TUnitState& State : Before->Geometry)
      if (State.Unit->Geometry() != State.Geometry)
        State.Unit->SetGeometry(State.Geometry);
    ReadBackOwners(Units);
    return TUnitsEdit::LampOutside;
  }
  // A character gaining a lamp was not reshaped by the drag: it joins the
  // step as it is now, before the lamp comes.
  for (const int Index : Moves.Characters) {
    const auto At = std::lower_bound(Before->Indices.begin(), Before->Indices.end(), Index);
    if (At != Before->Indices.end() && *At == Index)
      continue;
    const auto Offset = At - Before->Indices.begin();
    const TCharacter& Word = *Words.Items(Index);
    Before->Indices.insert(At, Index);
    Before->Characters.insert(Before->Characters.begin() + Offset, CloneWord(FDrawing, Word));
    FDrawing.ForEachUnit(Word, [&](const IUnitPtr& Unit) {
      if (FDrawing.IsOnSheet(Unit))
        Before->Geometry.push_back({Unit, Unit->Geometry()});
    });
  }
  std::unordered_set<const TStroke*> Regained;
  for (TStroke* From : Moves.Leaving) {
    Regained.insert(From);
    for (auto& Lamp :
         From->FLamps.ExtractIf([&](const TLamp& L) { return Moves.Joining.contains(&L); })) {
      TStroke* To = Moves.Joining.at(Lamp.get());
      Regained.insert(To);
      To->FLamps.Add(std::move(Lamp));
    }
  }
  // The designs follow the edit, and the outlines are pushed out from them
  // past the lamps as they now stand.
  for (std::size_t I = 0; I < Before->Indices.size(); ++I)
    FollowDesigns(*Before->Characters[I], *Words.Items(Before->Indices[I]), Regained);
  for (const int Index : Before->Indices)
    TagUnits(FDrawing, *Words.Items(Index));
  DocumentChanged();
  if (!KeepsUndo)
    return TUnitsEdit::Kept;
  // Units that left the sheet keep their geometry; only the ones that stay
  // need theirs kept.
  std::erase_if(Before->Geometry,
                [&](const TUnitState& State) { return !FDrawing.IsOnSheet(State.Unit); });
  TChangeSide Current;
  Current.Indices = Before->Indices;
  Current.Extras = Before->Extras;
  Current.Parameters = Parameters;
  Current.Flow = Flow;
  FHistory.Push(
      std::make_unique<TDocumentStep>(*this, Caption, std::move(*Before), std::move(Current)));
  return TUnitsEdit::Kept;
}

namespace {

// Whether Now is Was moved by one offset, which Offset receives.
bool MovedBy(const std::vector<TFloatPoint>& Was, const std::vector<TFloatPoint>& Now,
             TFloatPoint& Offset) {
  if (Was.size() != Now.size() || Was.empty())
    return false;
  Offset = {Now[0].X - Was[0].X, Now[0].Y - Was[0].Y};
  // Read back from a unit, a moved vertex may differ from the sum in its
  // last bits.
  constexpr double kSame = 1e-9;
  for (std::size_t I = 1; I < Was.size(); ++I)
    if (std::fabs(Now[I].X - Was[I].X - Offset.X) > kSame ||
        std::fabs(Now[I].Y - Was[I].Y - Offset.Y) > kSame)
      return false;
  return true;
}

// What an edit did to one outline: nothing, a move by Offset, or a reshape.
enum class TOutlineEdit { Same, Moved, Reshaped };
TOutlineEdit EditOf(const std::vector<TFloatPoint>& Was, const std::vector<TFloatPoint>& Now,
                    TFloatPoint& Offset) {
  if (Was == Now)
    return TOutlineEdit::Same;
  return MovedBy(Was, Now, Offset) ? TOutlineEdit::Moved : TOutlineEdit::Reshaped;
}

void MovePoints(std::vector<TFloatPoint>& Points, const TFloatPoint& Offset) {
  for (TFloatPoint& P : Points) {
    P.X += Offset.X;
    P.Y += Offset.Y;
  }
}

}  // namespace

void TDocumentSession::FollowDesigns(const TCharacter& Was, TCharacter& Now,
                                     const std::unordered_set<const TStroke*>& Regained) {
  for (int S = 0; S < Now.FStrokes.Count(); ++S) {
    TStroke& Stroke = *Now.FStrokes.Items(S);
    const TStroke* Old = Was.GetStroke(S);
    if (Old == nullptr)
      continue;
    bool Reshaped = Regained.contains(&Stroke);
    // A stroke moved whole (outlines and lamps by one offset) moves its
    // design alike and needs no new push.
    std::optional<TFloatPoint> Whole;
    bool Rigid = !Reshaped && Old->FLamps.Count() == Stroke.FLamps.Count();
    const auto Same = [&Whole](const TFloatPoint& Offset) {
      if (!Whole)
        Whole = Offset;
      return std::fabs(Whole->X - Offset.X) <= 1e-9 && std::fabs(Whole->Y - Offset.Y) <= 1e-9;
    };
    if (!Stroke.FDesign)
      Stroke.FDesign = Old->Design();
    TFloatPoint Offset;
    switch (EditOf(Old->FMainOutline.FPoints, Stroke.FMainOutline.FPoints, Offset)) {
      case TOutlineEdit::Same:
        Rigid = Rigid && Same({0, 0});
        break;
      case TOutlineEdit::Moved:
        MovePoints(Stroke.FDesign->Main, Offset);
        Rigid = Rigid && Same(Offset);
        break;
      case TOutlineEdit::Reshaped:
        Stroke.FDesign->Main = Stroke.FMainOutline.FPoints;
        Rigid = false;
        break;
    }
    for (int H = 0; H < Stroke.FHoles.Count() && H < Old->FHoles.Count(); ++H) {
      const int Design = Stroke.DesignHoleOf(H);
      switch (EditOf(Old->FHoles.Items(H)->FPoints, Stroke.FHoles.Items(H)->FPoints, Offset)) {
        case TOutlineEdit::Same:
          Rigid = Rigid && Same({0, 0});
          break;
        case TOutlineEdit::Moved:
          // A part the push pinched off moves with the hole it came from.
          if (Design >= 0 && Design == H)
            MovePoints(Stroke.FDesign->Holes[static_cast<std::size_t>(Design)], Offset);
          Rigid = Rigid && Same(Offset);
          break;
        case TOutlineEdit::Reshaped:
          if (Design >= 0)
            Stroke.FDesign->Holes[static_cast<std::size_t>(Design)] =
                Stroke.FHoles.Items(H)->FPoints;
          Rigid = false;
          break;
      }
    }
    for (int L = 0; Rigid && L < Stroke.FLamps.Count(); ++L) {
      const TLamp& A = *Old->FLamps.Items(L);
      const TLamp& B = *Stroke.FLamps.Items(L);
      Rigid = Same({B.FX - A.FX, B.FY - A.FY});
    }
    if (Rigid)
      continue;
    PushOutFromDesign(Stroke, Parameters, FDrawing);
  }
}

void TDocumentSession::ArrangeSelection(const QString& Caption,
                                        const std::function<void(ISheet&)>& Tool) {
  const IGroup& Selection = Sheet().Selection();
  std::vector<IUnitPtr> Units;
  for (int I = 0; I < Selection.Count(); ++I)
    Units.push_back(Selection.Items(I));
  BeginUnitsEdit(Units);
  try {
    Tool(Sheet());
  } catch (...) {
    // Whatever moved before the error stays undoable.
    FinishUnitsEdit(Caption, false);
    throw;
  }
  FinishUnitsEdit(Caption, false);
}

}  // namespace lumidot
