// TSheet: adding, finding and deleting units, their buckets, the pointer
// queries, and the deferred refresh of the drawing after point writes.
#include "surface/sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include <QGraphicsView>
#include <QTimer>

#include "surface/circle_unit.h"
#include "surface/line_unit.h"
#include "surface/unit_bucket.h"

namespace lumidot {

namespace {

// The sheet always offers at least this page, and room around the units.
const QRectF kDefaultPage(-100, -100, 1200, 1200);
constexpr double kSheetMargin = 100;
// The side of a bucket's square in millimetres: a few hundred lamps of a
// sign, a few thousand buckets for the longest text.
constexpr double kBucketMm = 128;

TUnitBucket::TLayer LayerOf(const TUnit& Unit) {
  if (Unit.FLocked) {
    return TUnitBucket::kLocked;
  }
  return Unit.IsCircle() ? TUnitBucket::kLamps : TUnitBucket::kLines;
}

// The bucket of a unit: its layer and the square holding its box's centre.
std::uint64_t BucketKey(const TUnit& Unit) {
  const QPointF Centre = Unit.Box().center();
  const auto Cell = [](double V) {
    // Coordinates are limited far below what 31 bits of squares cover.
    const auto Index = static_cast<std::int64_t>(std::floor(V / kBucketMm));
    return static_cast<std::uint64_t>(Index + (std::int64_t{1} << 30)) & 0x7FFFFFFFu;
  };
  return Cell(Centre.x()) << 33 | Cell(Centre.y()) << 2 | static_cast<std::uint64_t>(LayerOf(Unit));
}

}  // namespace

TSheet::TSheet(QObject* Parent) : QGraphicsScene(Parent) {
  setSceneRect(kDefaultPage);
}

TSheet::~TSheet() {
  FOnSelectionChanged = nullptr;
  FOnUnitAdded = nullptr;
  // The units may outlive the sheet in the model's hands: cut them loose
  // before the scene deletes their buckets.
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Unit->FSheet = nullptr;
      Unit->FBucket = nullptr;
      Unit->FSelected = false;
    }
  }
  FPreview = nullptr;
  clear();
}

TUnit* TSheet::Named(const std::string& Name) const {
  for (const bool Circle : {false, true}) {
    const std::string_view Kind = Circle ? kCircleKind : kLineKind;
    if (!Name.starts_with(Kind)) {
      continue;
    }
    // The exact spelling of a name we give: digits without a leading zero.
    const std::string_view Digits = std::string_view(Name).substr(Kind.size());
    std::uint64_t Number = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    if (Digits.empty() || Digits.front() == '0' || Error != std::errc() ||
        End != Digits.data() + Digits.size()) {
      return nullptr;
    }
    const TNameIndex& Index = Circle ? FCircleNames : FLineNames;
    if (Number < Index.First || Number - Index.First >= Index.Units.size()) {
      return nullptr;
    }
    return Index.Units[Number - Index.First];
  }
  return nullptr;
}

IUnitPtr TSheet::AddUnit(const std::string& Kind, double Left, double Top, double Width,
                         double Height) {
  const bool Circle = Kind == kCircleKind;
  if (!Circle && Kind != kLineKind) {
    throw std::runtime_error("The drawing has no unit kind \"" + Kind + "\" (only \"" + kLineKind +
                             "\" and \"" + kCircleKind + "\")");
  }
  CheckCoordinate(Left, "The left of a unit");
  CheckCoordinate(Top, "The top of a unit");
  CheckSize(Width, "The width of a unit");
  CheckSize(Height, "The height of a unit");
  TNameIndex& Names = IndexOf(Circle);
  const std::uint64_t Number = ++Names.Last;
  std::string Name = Kind + std::to_string(Number);
  std::shared_ptr<TUnit> Unit;
  if (Circle) {
    Unit = std::make_shared<TCircleUnit>(*this, std::move(Name), Left, Top, Width, Height);
  } else {
    Unit = std::make_shared<TLineUnit>(*this, std::move(Name), Left, Top, Width, Height);
  }
  Unit->FNumber = Number;
  Unit->FSlot = FUnits.size();
  // Moved into the list, not copied: a reference count step fewer a unit.
  TUnit& Added = *FUnits.emplace_back(std::move(Unit));
  ++FUnitCount;
  Names.Units.push_back(&Added);
  PlaceUnit(Added);
  IUnitPtr Result(FUnits.back(), &Added.Interface());
  if (FOnUnitAdded) {
    FOnUnitAdded(Result);
  }
  return Result;
}

void TSheet::PlaceUnit(TUnit& Unit) {
  const std::uint64_t Key = BucketKey(Unit);
  if (Unit.FBucket != nullptr && Unit.FBucket->Key() == Key) {
    Unit.FBucket->Cover(Unit);
  } else {
    if (Unit.FBucket != nullptr) {
      Unit.FBucket->Remove(Unit);
    }
    TUnitBucket*& Bucket = FBuckets[Key];
    if (Bucket == nullptr) {
      // Buckets stay until the sheet is emptied: taking an item out of the
      // scene costs the scene's item count.
      Bucket = new TUnitBucket(Key, LayerOf(Unit));
      addItem(Bucket);
    }
    Bucket->Add(Unit);
  }
  GrowSceneRect(Unit.Box());
}

IUnitPtr TSheet::SharedUnit(TUnit& Unit) const {
  const std::shared_ptr<TUnit>& Owner = FUnits[Unit.FSlot];
  return IUnitPtr(Owner, &Owner->Interface());
}

std::shared_ptr<TUnit> TSheet::Owner(const TUnit& Unit) const {
  return FUnits[Unit.FSlot];
}

std::vector<TUnit*> TSheet::Units() const {
  std::vector<TUnit*> Result;
  Result.reserve(FUnitCount);
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Result.push_back(Unit.get());
    }
  }
  return Result;
}

void TSheet::ForEachUnit(const std::function<void(const IUnit&)>& Visit) const {
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Visit(Unit->Interface());
    }
  }
}

IUnitPtr TSheet::FindUnit(const std::string& Name) const {
  TUnit* Found = Named(Name);
  return Found == nullptr ? nullptr : SharedUnit(*Found);
}

void TSheet::DeleteUnit(const IUnitPtr& Unit) {
  auto* Own = dynamic_cast<TUnit*>(Unit.get());
  if (Own != nullptr && Own->FSheet == this) {
    const bool WasSelected = Own->FSelected;
    RemoveUnit(*Own);
    if (WasSelected) {
      SelectionChanged();
    }
  }
}

void TSheet::DeleteUnits(std::span<const IUnitPtr> Units) {
  std::vector<TUnit*> Own;
  Own.reserve(Units.size());
  for (const IUnitPtr& Unit : Units) {
    if (auto* U = dynamic_cast<TUnit*>(Unit.get())) {
      Own.push_back(U);
    }
  }
  RemoveUnits(Own);
}

void TSheet::RestoreUnits(const std::vector<IUnitPtr>& Units) {
  for (const IUnitPtr& Unit : Units) {
    auto* Own = dynamic_cast<TUnit*>(Unit.get());
    if (Own == nullptr || Own->FSheet != nullptr || Own->FHome != this) {
      continue;
    }
    // Its number keeps its place in the list of its kind, which may have
    // started afresh after the sheet was emptied.
    TNameIndex& Names = IndexOf(Own->IsCircle());
    if (Own->FNumber < Names.First) {
      Names.Units.insert(Names.Units.begin(), Names.First - Own->FNumber, nullptr);
      Names.First = Own->FNumber;
    }
    const std::size_t At = Own->FNumber - Names.First;
    if (At >= Names.Units.size()) {
      Names.Units.resize(At + 1, nullptr);
    }
    if (Names.Units[At] != nullptr) {
      continue;
    }
    Names.Units[At] = Own;
    Own->FSheet = this;
    Own->FPending = false;
    Own->FSelected = false;
    Own->FBucket = nullptr;
    Own->FSlot = FUnits.size();
    FUnits.push_back(std::shared_ptr<TUnit>(Unit, Own));
    ++FUnitCount;
    PlaceUnit(*Own);
  }
}

void TSheet::SelectAll() {
  FSelection.Clear();
  // Select quietly and repaint once.
  for (const auto& Unit : FUnits) {
    if (Unit) {
      FSelection.AddUnit(*Unit, false);
    }
  }
  update();
  SelectionChanged();
}

void TSheet::DeleteSelected() {
  const std::vector<TUnit*> Selected = FSelection.Units();
  RemoveUnits(Selected);
}

void TSheet::RemoveUnits(const std::vector<TUnit*>& Units) {
  std::size_t OnThisSheet = 0;
  for (const TUnit* Unit : Units) {
    OnThisSheet += Unit->FSheet == this ? 1 : 0;
  }
  if (OnThisSheet == 0) {
    return;
  }
  // Every unit of the sheet, each once (a repeat would count twice): empty
  // it in one sweep.
  if (OnThisSheet == FUnitCount && OnThisSheet == Units.size() &&
      std::unordered_set<const TUnit*>(Units.begin(), Units.end()).size() == Units.size()) {
    RemoveAll();
    return;
  }
  bool Deselected = false;
  for (TUnit* Unit : Units) {
    if (Unit->FSheet == this) {
      Deselected = Deselected || Unit->FSelected;
      RemoveUnit(*Unit);
    }
  }
  if (Deselected) {
    SelectionChanged();
  }
}

void TSheet::RemoveAll() {
  // Everything goes: cut all units loose and empty the scene in one sweep.
  const bool Deselected = FSelection.Count() > 0;
  FSelection.ClearQuietly();
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Unit->FSheet = nullptr;
      Unit->FBucket = nullptr;
      Unit->FPending = false;
    }
  }
  FPreview = nullptr;
  clear();
  FBuckets.clear();
  FUnits.clear();
  FUnitCount = 0;
  // The numbers go on; the lists start afresh after the last one given.
  for (TNameIndex* Names : {&FLineNames, &FCircleNames}) {
    Names->Units.clear();
    Names->First = Names->Last + 1;
  }
  FPending.clear();
  setSceneRect(kDefaultPage);
  if (Deselected) {
    SelectionChanged();
  }
}

void TSheet::RemoveUnit(TUnit& Unit) {
  // Holds the unit alive until its bookkeeping is undone.
  const std::shared_ptr<TUnit> Keep = FUnits[Unit.FSlot];
  FSelection.RemoveUnit(Unit, false);
  TNameIndex& Names = IndexOf(Unit.IsCircle());
  Names.Units[Unit.FNumber - Names.First] = nullptr;
  if (Unit.FBucket != nullptr) {
    Unit.FBucket->Remove(Unit);
  }
  Unit.FSheet = nullptr;
  ReleaseSlot(Unit);
}

void TSheet::ReleaseSlot(TUnit& Unit) {
  FUnits[Unit.FSlot].reset();
  --FUnitCount;
  const std::size_t Dead = FUnits.size() - FUnitCount;
  if (Dead > 64 && Dead > FUnitCount) {
    std::erase(FUnits, nullptr);
    for (std::size_t I = 0; I < FUnits.size(); ++I) {
      FUnits[I]->FSlot = I;
    }
  }
}

void TSheet::GrowSceneRect(const QRectF& Box) {
  const QRectF Wanted =
      Box.normalized().adjusted(-kSheetMargin, -kSheetMargin, kSheetMargin, kSheetMargin);
  const QRectF Old = sceneRect();
  if (Old.contains(Wanted)) {
    return;
  }
  // Grow by a quarter more than asked on each side that grows: a sheet
  // filled from left to right resizes the scene a few dozen times, not once
  // for every column of lamps.
  QRectF Grown = Old.united(Wanted);
  const double DX = Grown.width() / 4, DY = Grown.height() / 4;
  if (Grown.left() < Old.left()) {
    Grown.setLeft(Grown.left() - DX);
  }
  if (Grown.right() > Old.right()) {
    Grown.setRight(Grown.right() + DX);
  }
  if (Grown.top() < Old.top()) {
    Grown.setTop(Grown.top() - DY);
  }
  if (Grown.bottom() > Old.bottom()) {
    Grown.setBottom(Grown.bottom() + DY);
  }
  setSceneRect(Grown);
}

void TSheet::SyncUnit(TUnit& Unit) {
  Unit.FPending = false;
  if (Unit.FSheet == this) {
    PlaceUnit(Unit);
  }
}

void TSheet::SetLineColors(TColor Grid, TColor Outline) {
  if (Grid == FGridColor && Outline == FOutlineColor)
    return;
  FGridColor = Grid;
  FOutlineColor = Outline;
  update();
}

void TSheet::LookChanged(TUnit& Unit) {
  // A lock moves the unit to another layer.
  if (Unit.FBucket != nullptr && (Unit.FBucket->Key() & 3u) != LayerOf(Unit)) {
    PlaceUnit(Unit);
  } else {
    RepaintUnit(Unit);
  }
}

void TSheet::RepaintUnit(const TUnit& Unit) {
  if (Unit.FBucket != nullptr) {
    Unit.FBucket->Repaint(Unit);
  }
}

void TSheet::ScheduleSync(TUnit& Unit) {
  // Without an event loop (the command line) the list is flushed once it
  // holds more entries than there are units, so it stays bounded.
  if (FPending.size() > FUnitCount + 1024) {
    SyncPending();
  }
  FPending.push_back(FUnits[Unit.FSlot]);
  if (!FSyncScheduled) {
    FSyncScheduled = true;
    QTimer::singleShot(0, this, [this] { SyncPending(); });
  }
}

void TSheet::SyncPending() const {
  auto* Self = const_cast<TSheet*>(this);
  Self->FSyncScheduled = false;
  const std::vector<std::shared_ptr<TUnit>> Pending = std::move(FPending);
  FPending.clear();
  for (const auto& Unit : Pending) {
    if (Unit->FPending) {
      Self->SyncUnit(*Unit);
    }
  }
}

void TSheet::SelectionChanged() {
  if (FOnSelectionChanged) {
    FOnSelectionChanged();
  }
}

void TSheet::BeginMovePreview(std::vector<std::shared_ptr<TUnit>> Units) {
  EndMovePreview();
  FPreview = new TMovePreview(std::move(Units));
  addItem(FPreview);
}

void TSheet::MovePreview(const QPointF& Offset) {
  if (FPreview != nullptr) {
    FPreview->setPos(Offset);
  }
}

void TSheet::EndMovePreview() {
  delete FPreview;
  FPreview = nullptr;
}

void TSheet::SetPointer(const QPointF& Sheet, double Tolerance) {
  FPointer = Sheet;
  FPointerTolerance = Tolerance;
  FHasPointer = true;
}

std::vector<TUnit*> TSheet::UnitsAt(const QPointF& P, double Tolerance) const {
  SyncPending();
  const QRectF Around(P.x() - Tolerance, P.y() - Tolerance, 2 * Tolerance, 2 * Tolerance);
  std::vector<TUnit*> Result;
  for (QGraphicsItem* Item : items(Around, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
    if (Item->type() != TUnitBucket::Type) {
      continue;
    }
    // The last unit of a bucket is painted on top.
    const auto& Units = static_cast<TUnitBucket*>(Item)->Units();
    for (auto It = Units.rbegin(); It != Units.rend(); ++It) {
      if (HitUnit(**It, P, Tolerance)) {
        Result.push_back(*It);
      }
    }
  }
  return Result;
}

std::vector<TUnit*> TSheet::UnitsInside(const QRectF& Rect) const {
  SyncPending();
  const QRectF Area = Rect.normalized();
  std::vector<TUnit*> Result;
  for (QGraphicsItem* Item : items(Area, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder)) {
    if (Item->type() != TUnitBucket::Type) {
      continue;
    }
    for (TUnit* Unit : static_cast<TUnitBucket*>(Item)->Units()) {
      const QRectF Box = Unit->Box().normalized();
      if (Box.left() >= Area.left() && Box.right() <= Area.right() && Box.top() >= Area.top() &&
          Box.bottom() <= Area.bottom()) {
        Result.push_back(Unit);
      }
    }
  }
  // In the order they were added, whatever bucket holds them.
  std::sort(Result.begin(), Result.end(),
            [](const TUnit* A, const TUnit* B) { return A->FSlot < B->FSlot; });
  return Result;
}

QRectF TSheet::UnitsExtent() const {
  QRectF Extent;
  bool First = true;
  for (const auto& Unit : FUnits) {
    if (Unit) {
      const QRectF Box = Unit->Box().normalized();
      Extent = First ? Box : Extent.united(Box);
      First = false;
    }
  }
  return Extent;
}

IUnitPtr TSheet::UnitAt(int Index) const {
  if (!FHasPointer || Index < 0) {
    return nullptr;
  }
  const std::vector<TUnit*> Under = UnitsAt(FPointer, FPointerTolerance);
  if (static_cast<std::size_t>(Index) >= Under.size()) {
    return nullptr;
  }
  return SharedUnit(*Under[static_cast<std::size_t>(Index)]);
}

TFloatPoint TSheet::ClientToSheet(const TFloatPoint& Client) const {
  const QList<QGraphicsView*> Views = views();
  if (Views.isEmpty()) {
    return Client;
  }
  const QPointF P = Views.front()->viewportTransform().inverted().map(QPointF(Client.X, Client.Y));
  return TFloatPoint{P.x(), P.y()};
}

}  // namespace lumidot
