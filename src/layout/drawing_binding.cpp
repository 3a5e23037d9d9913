// The drawing binding: drawing the document's items into units, finding an
// item by its unit, reading edits back and selecting.
#include "layout/drawing_binding.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "drawing/memory_unit.h"

namespace lumidot {

namespace {

// What a sheet in memory refuses when the outline is drawn, x shifted by DX,
// refused alike when nothing is drawn: a file or a layout the drawing could
// not show fails the same way either way.
void CheckOutline(const TPolygon& Outline, int DX) {
  if (Outline.FPoints.size() > static_cast<std::size_t>(kMaxMemoryLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxMemoryLinePoints) +
                             " points");
  }
  for (const TFloatPoint& P : Outline.FPoints) {
    // The shifted x is tested because that is the value DrawOutline would write.
    CheckUnitCoordinate(P.X + DX, "A point of a unit");
    CheckUnitCoordinate(P.Y, "A point of a unit");
  }
}

// The same for a lamp's circle.
void CheckLamp(const TLamp& Lamp, int DX, double Diameter) {
  CheckUnitCoordinate(Lamp.FX + DX, "The left of a unit");
  CheckUnitCoordinate(Lamp.FY, "The top of a unit");
  CheckUnitSize(Diameter, "The width of a unit");
  CheckUnitSize(Diameter, "The height of a unit");
}

// The table is swept only once it holds more keys than this, however few
// the last sweep kept: a small document never pays for one.
constexpr std::size_t kSweepFloor = 4096;

// The reference is good only while some pointer still holds the unit, so callers keep theirs until
// they are done with the line.
ILine& AsLine(const IUnitPtr& Unit) {
  auto* Line = dynamic_cast<ILine*>(Unit.get());
  if (Line == nullptr)
    throw std::runtime_error("The drawn unit of an outline is not a polyline.");
  return *Line;
}

// Visit with the key of each item of Stroke: its main outline, its holes,
// its lamps, in order. Keys of a const stroke come as const.
template <typename TStrokeType, typename TVisit>
void ForEachKey(TStrokeType& Stroke, TVisit Visit) {
  // Visit is handed the key itself, not a copy. A visitor that takes it by reference can therefore
  // reset it, as the erasing methods do, while one that takes it by value only reads.
  Visit(Stroke.FMainOutline.FDrawingKey);
  for (const auto& Hole : Stroke.FHoles)
    Visit(Hole->FDrawingKey);
  for (const auto& Lamp : Stroke.FLamps)
    Visit(Lamp->FDrawingKey);
}

}  // namespace

// A box at left 10, top 20 that is 4 wide and 6 high has its centre at (12, 23).
TFloatPoint CentreOf(const IUnit& Unit) {
  return {Unit.Left() + Unit.Width() / 2, Unit.Top() + Unit.Height() / 2};
}

// The sheet is not owned and has to outlive the binding. Starting at the floor means that the
// first sweep waits until the table holds more than 4096 keys.
TDrawingBinding::TDrawingBinding(ISheet* Sheet) : FSheet(Sheet), FSweepAt(kSweepFloor) {
}

// Counting up before use makes 1 the first key and leaves 0 free to mean "no unit". A unit that is
// already bound is not noticed and simply gets a second key.
TDrawingKey TDrawingBinding::Bind(IUnitPtr Unit) {
  // Tested before the increment: the unsigned counter would otherwise wrap to 0 and then hand out
  // keys that old items may still carry.
  if (FLastKey == std::numeric_limits<TDrawingKey>::max())
    throw std::runtime_error("绘图编号已用完，请保存后重新打开项目。");
  ++FLastKey;
  FUnits.emplace(FLastKey, TBound{std::move(Unit)});
  return FLastKey;
}

// Key 0 and a key that a sweep has dropped both give none. A unit that is found may already be
// gone from the sheet, since deleting it leaves its key bound; IsOnSheet tells the two cases
// apart.
IUnitPtr TDrawingBinding::UnitOf(TDrawingKey Key) const {
  if (Key == 0)
    return nullptr;
  const auto Found = FUnits.find(Key);
  return Found == FUnits.end() ? nullptr : Found->second.Unit;
}

ISheet& TDrawingBinding::Sheet() const {
  if (FSheet == nullptr)
    throw std::logic_error("This document is not drawn.");
  return *FSheet;
}

IUnitPtr TDrawingBinding::UnitOf(const TPolygon& Outline) const {
  return UnitOf(Outline.FDrawingKey);
}

IUnitPtr TDrawingBinding::UnitOf(const TLamp& Lamp) const {
  return UnitOf(Lamp.FDrawingKey);
}

IUnitPtr TDrawingBinding::UnitOf(const TFreeCircle& Circle) const {
  return UnitOf(Circle.FDrawingKey);
}

void TDrawingBinding::ForEachUnit(const TCharacter& Word,
                                  const std::function<void(const IUnitPtr&)>& Visit) const {
  for (const auto& Stroke : Word.FStrokes)
    ForEachKey(*Stroke, [&](TDrawingKey Key) {
      // Undrawn items are passed over, so Visit is never called with an empty pointer.
      if (IUnitPtr Unit = UnitOf(Key))
        Visit(Unit);
    });
}

// Unit must not be empty. An undrawn outline has no unit either and would compare equal to it,
// which is why FindOutline and FindStroke return early for none.
TPolygon* TDrawingBinding::OutlineOf(TStroke& Stroke, const IUnitPtr& Unit) const {
  if (UnitOf(Stroke.FMainOutline) == Unit)
    return &Stroke.FMainOutline;
  for (const auto& Hole : Stroke.FHoles)
    if (UnitOf(*Hole) == Unit)
      return Hole.get();
  return nullptr;
}

TPolygon* TDrawingBinding::FindOutline(const TCharacter& Word, const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Stroke : Word.FStrokes)
    if (TPolygon* Outline = OutlineOf(*Stroke, Unit))
      return Outline;
  return nullptr;
}

TPolygon* TDrawingBinding::FindOutline(const TDocument& Words, const IUnitPtr& Unit) const {
  for (const auto& Word : Words)
    if (TPolygon* Outline = FindOutline(*Word, Unit))
      return Outline;
  return nullptr;
}

TStroke* TDrawingBinding::FindStroke(const TStrokes& Strokes, const IUnitPtr& Unit) const {
  if (!Unit)
    return nullptr;
  for (const auto& Stroke : Strokes)
    if (OutlineOf(*Stroke, Unit) != nullptr)
      return Stroke.get();
  return nullptr;
}

TStroke* TDrawingBinding::FindStroke(const TDocument& Words, const IUnitPtr& Unit) const {
  for (const auto& Word : Words)
    if (TStroke* Stroke = FindStroke(Word->FStrokes, Unit))
      return Stroke;
  return nullptr;
}

// The unit of a lamp gives -1 too, as only main outlines and holes are compared.
int TDrawingBinding::CharacterOfOutline(const TDocument& Words, const IUnitPtr& Unit) const {
  if (!Unit)
    return -1;
  for (int I = 0; I < Words.Count(); ++I)
    if (FindOutline(*Words.Items(I), Unit) != nullptr)
      return I;
  return -1;
}

bool IsOnSheet(const ISheet& Sheet, const IUnitPtr& Unit) {
  // A deleted unit keeps its name, and names are never reused while the
  // sheet lives, so a name lookup that finds this very object proves it is
  // still there.
  return Unit && Sheet.FindUnit(Unit->Name()).get() == Unit.get();
}

bool TDrawingBinding::IsOnSheet(const IUnitPtr& Unit) const {
  // The qualification is needed: inside the class the plain name finds the member, which hides the
  // free function.
  return FSheet != nullptr && lumidot::IsOnSheet(*FSheet, Unit);
}

void TDrawingBinding::DrawOutline(TPolygon& Outline, int DX) {
  if (FSheet == nullptr) {
    CheckOutline(Outline, DX);
    return;
  }
  IUnitPtr Unit = UnitOf(Outline);
  if (!Unit) {
    // Added with an empty box, as the points set below give the line its shape. This happens once
    // per outline; later calls reuse unit and key, so copies that carry the key go on showing the
    // same line.
    Unit = FSheet->AddUnit(kLineKind, 0, 0, 0, 0);
    AsLine(Unit).SetLineKind(0);
    Outline.FDrawingKey = Bind(Unit);
  }
  // Shifted even by 0, which turns a -0 into 0 as drawing always has; a
  // push-out may have bevelled corners, so the count follows the outline.
  std::vector<TFloatPoint> Points = Outline.FPoints;
  // Only the copy is shifted. With DX 100 a point at x 5 is drawn at 105, while the outline itself
  // still holds 5.
  for (TFloatPoint& Q : Points)
    Q.X = Q.X + DX;
  ILine& Line = AsLine(Unit);
  Line.SetPoints(std::move(Points));
  Line.Update();
}

// Unlike an outline, a lamp is not updated in place: each call gives it a new unit and a new key.
// A copy that carries the old key keeps finding the old, deleted unit.
void TDrawingBinding::DrawLamp(TLamp& Lamp, int DX, double Diameter) {
  if (FSheet == nullptr) {
    CheckLamp(Lamp, DX, Diameter);
    return;
  }
  // The old unit keeps its key, which a copy of the lamp may still name.
  if (const IUnitPtr Old = UnitOf(Lamp)) {
    FSheet->DeleteUnit(Old);
    // Reset before the new circle is added, so that a throw from AddUnit or Bind leaves the lamp
    // undrawn rather than naming a deleted unit.
    Lamp.FDrawingKey = 0;
  }
  Lamp.FDrawingKey = Bind(FSheet->AddUnit(kCircleKind, Lamp.FX + DX, Lamp.FY, Diameter, Diameter));
}

void TDrawingBinding::DrawStroke(TStroke& Stroke, int DX, double LampDiameter,
                                 IProgress& Progress) {
  DrawOutline(Stroke.FMainOutline, DX);
  for (const auto& Hole : Stroke.FHoles)
    DrawOutline(*Hole, DX);
  // The inner progress counts lamps only; the outlines are already drawn by the time it is set up.
  Progress.SetInnerMax(Stroke.FLamps.Count());
  Progress.SetInnerPosition(0);
  for (const auto& Lamp : Stroke.FLamps) {
    DrawLamp(*Lamp, DX, LampDiameter);
    Progress.StepInner();
  }
}

void TDrawingBinding::DrawCharacter(TCharacter& Word, double LampDiameter) {
  for (const auto& Stroke : Word.FStrokes) {
    DrawOutline(Stroke->FMainOutline, 0);
    for (const auto& Hole : Stroke->FHoles)
      DrawOutline(*Hole, 0);
    for (const auto& Lamp : Stroke->FLamps)
      DrawLamp(*Lamp, 0, LampDiameter);
  }
}

// Neither adds a unit nor shifts x, in contrast to DrawOutline: an undrawn outline stays undrawn.
void TDrawingBinding::ShowOutline(const TPolygon& Outline) {
  const IUnitPtr Unit = UnitOf(Outline);
  if (!Unit)
    return;
  ILine& Line = AsLine(Unit);
  Line.SetPoints(Outline.FPoints);
  Line.Update();
}

// An erased item forgets its key; the key stays bound until a sweep finds
// no item naming it, as a copy in the undo history may still do.

void TDrawingBinding::EraseLamp(TLamp& Lamp) {
  if (const IUnitPtr Unit = UnitOf(Lamp); Unit && FSheet != nullptr)
    FSheet->DeleteUnit(Unit);
  Lamp.FDrawingKey = 0;
}

void TDrawingBinding::EraseOutline(TPolygon& Outline) {
  // The outline's unit may already have been deleted in the drawing, so the sheet is asked first.
  // IsOnSheet is also false for no unit and for no sheet, which makes FSheet usable in the next
  // line.
  if (const IUnitPtr Unit = UnitOf(Outline); IsOnSheet(Unit))
    FSheet->DeleteUnit(Unit);
  Outline.FDrawingKey = 0;
}

void TDrawingBinding::EraseLamps(TLamps& Lamps) {
  // One call for the whole list: the sheet takes them out in time linear in
  // their number.
  std::vector<IUnitPtr> Units;
  Units.reserve(static_cast<std::size_t>(Lamps.Count()));
  for (const auto& Lamp : Lamps) {
    if (IUnitPtr Unit = UnitOf(*Lamp))
      Units.push_back(std::move(Unit));
    // The key can go before the sheet is called, because Units already holds the pointer.
    Lamp->FDrawingKey = 0;
  }
  if (FSheet != nullptr)
    FSheet->DeleteUnits(Units);
}

void TDrawingBinding::EraseCharacter(TCharacter& Word) {
  // The key comes by reference so that the reset reaches the item itself; taken by value, only a
  // local copy would become 0.
  const auto Remove = [this](TDrawingKey& Key) {
    if (const IUnitPtr Unit = UnitOf(Key); Unit && FSheet != nullptr)
      FSheet->DeleteUnit(Unit);
    Key = 0;
  };
  for (const auto& Stroke : Word.FStrokes)
    ForEachKey(*Stroke, Remove);
}

void TDrawingBinding::EraseStroke(TStroke& Stroke) {
  const auto Remove = [this](TDrawingKey& Key) {
    // Units that have already left the sheet are skipped, but their items lose the key all the
    // same.
    if (const IUnitPtr Unit = UnitOf(Key); IsOnSheet(Unit))
      FSheet->DeleteUnit(Unit);
    Key = 0;
  };
  ForEachKey(Stroke, Remove);
}

// Unit must not be empty. Only its corner goes into the lamp; its width and height are not looked
// at.
TLamp* TDrawingBinding::TakeLamp(TStroke& Stroke, const IUnitPtr& Unit) {
  TLamp* Lamp = Stroke.AddLamp({Unit->Left(), Unit->Top()});
  Lamp->FDrawingKey = Bind(Unit);
  return Lamp;
}

TFreeCircle* TDrawingBinding::TakeFreeCircle(TFreeCircles& Circles, const IUnitPtr& Unit) {
  auto Circle = std::make_unique<TFreeCircle>();
  Circle->FX = Unit->Left();
  Circle->FY = Unit->Top();
  Circle->FWidth = Unit->Width();
  Circle->FHeight = Unit->Height();
  // Binding puts the unit into the table, so that FindFreeCircle and ReadBack reach it through the
  // circle's key.
  Circle->FDrawingKey = Bind(Unit);
  return Circles.Add(std::move(Circle));
}

std::unique_ptr<TFreeCircle> TDrawingBinding::CloneFreeCircle(const TFreeCircle& Circle) {
  auto Copy = Circle.Clone();
  // The key is passed on rather than bound anew, so both circles lead to one table entry, and a
  // sweep keeps it if either of them is named as live.
  Copy->FDrawingKey = Circle.FDrawingKey;
  return Copy;
}

// Items are paired by position and the counts are not compared, so To needs at least as many
// strokes, holes and lamps as From. Each key is overwritten, with 0 where From's item is undrawn.
// The sheet is not touched.
void TDrawingBinding::ShareUnits(const TCharacter& From, const TCharacter& To) {
  for (int S = 0; S < From.FStrokes.Count(); ++S) {
    const TStroke& A = *From.FStrokes.Items(S);
    TStroke& B = *To.FStrokes.Items(S);
    B.FMainOutline.FDrawingKey = A.FMainOutline.FDrawingKey;
    for (int H = 0; H < A.FHoles.Count(); ++H)
      B.FHoles.Items(H)->FDrawingKey = A.FHoles.Items(H)->FDrawingKey;
    for (int L = 0; L < A.FLamps.Count(); ++L)
      B.FLamps.Items(L)->FDrawingKey = A.FLamps.Items(L)->FDrawingKey;
  }
}

TFreeCircle* TDrawingBinding::FindFreeCircle(const TFreeCircles& Circles,
                                             const IUnitPtr& Unit) const {
  // Without this test an empty Unit would match the first undrawn circle.
  if (!Unit)
    return nullptr;
  for (const auto& Circle : Circles)
    if (UnitOf(*Circle) == Unit)
      return Circle.get();
  return nullptr;
}

void TDrawingBinding::ReadBack(TPolygon& Outline) const {
  // The points are replaced as a whole, so corners added or removed in the drawing come across
  // too. Being on the sheet is not required, only being bound.
  if (const IUnitPtr Unit = UnitOf(Outline))
    Outline.FPoints = AsLine(Unit).Points();
}

void TDrawingBinding::ReadBack(TCharacter& Word) const {
  for (const auto& Stroke : Word.FStrokes) {
    ReadBack(Stroke->FMainOutline);
    for (const auto& Hole : Stroke->FHoles)
      ReadBack(*Hole);
    for (const auto& Lamp : Stroke->FLamps)
      if (const IUnitPtr Unit = UnitOf(*Lamp)) {
        // Just the corner is read; the diameter is passed to the drawing methods by their callers
        // and is not taken back from the unit.
        Lamp->FX = Unit->Left();
        Lamp->FY = Unit->Top();
      }
  }
}

void TDrawingBinding::ReadBack(TFreeCircles& Circles) const {
  for (const auto& Circle : Circles)
    if (const IUnitPtr Unit = UnitOf(*Circle)) {
      Circle->FX = Unit->Left();
      Circle->FY = Unit->Top();
      Circle->FWidth = Unit->Width();
      Circle->FHeight = Unit->Height();
    }
}

void TDrawingBinding::Select(const TPolygon& Outline) const {
  // Undrawn items drop out before Sheet() is called, so selecting them does nothing, even in a
  // binding without a sheet, where Sheet() would throw.
  if (IUnitPtr Unit = UnitOf(Outline))
    Sheet().Selection().Add(Unit);
}

void TDrawingBinding::SelectOutlines(const TStroke& Stroke) const {
  Select(Stroke.FMainOutline);
  for (const auto& Hole : Stroke.FHoles)
    Select(*Hole);
}

void TDrawingBinding::SelectLamps(const TStroke& Stroke) const {
  for (const auto& Lamp : Stroke.FLamps)
    if (IUnitPtr Unit = UnitOf(*Lamp))
      Sheet().Selection().Add(Unit);
}

void TDrawingBinding::Select(const TStroke& Stroke) const {
  SelectOutlines(Stroke);
  SelectLamps(Stroke);
}

void TDrawingBinding::Select(const TCharacter& Word) const {
  for (const auto& Stroke : Word.FStrokes)
    Select(*Stroke);
}

// Key 0 and keys no longer in the table are ignored. The flag makes each key count once however
// many items carry it: a lamp and two undo copies with key 7 raise FKept by 1, so the next limit
// follows the number of units, not of items.
void TDrawingBinding::TLiveItems::Keep(TDrawingKey Key) {
  if (Key == 0)
    return;
  const auto Found = FBinding.FUnits.find(Key);
  if (Found != FBinding.FUnits.end() && !Found->second.Kept) {
    Found->second.Kept = true;
    ++FKept;
  }
}

void TDrawingBinding::TLiveItems::Keep(const TCharacter& Word) {
  for (const auto& Stroke : Word.FStrokes)
    ForEachKey(*Stroke, [this](TDrawingKey Key) { Keep(Key); });
}

void TDrawingBinding::TLiveItems::Keep(const TFreeCircle& Circle) {
  Keep(Circle.FDrawingKey);
}

void TDrawingBinding::SweepIfDue(const std::function<void(TLiveItems&)>& KeepLive) {
  if (FUnits.size() <= FSweepAt)
    return;
  TLiveItems Live(*this);
  // This only marks. An item that KeepLive leaves out keeps its key, but UnitOf finds nothing for
  // it afterwards, and it counts as undrawn.
  KeepLive(Live);
  for (auto Entry = FUnits.begin(); Entry != FUnits.end();) {
    if (Entry->second.Kept) {
      // Cleared in the same pass, so that the next sweep starts with no marks set.
      Entry->second.Kept = false;
      ++Entry;
    } else {
      // Dropping the entry releases the table's hold on the unit; the sheet is not told to delete
      // anything. erase returns the following entry, so the loop must not advance again here.
      Entry = FUnits.erase(Entry);
    }
  }
  // If 1000 keys were kept, the limit becomes 2 * 1000 + 4096 = 6096, and the next sweep runs once
  // the table holds 6097.
  FSweepAt = 2 * Live.FKept + kSweepFloor;
}

}  // namespace lumidot
