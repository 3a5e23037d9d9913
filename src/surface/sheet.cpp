// TSheet: adding, finding and deleting units, the pointer queries, and the
// deferred refresh of items after point writes.
#include "surface/sheet.h"

#include <algorithm>
#include <stdexcept>

#include <QGraphicsView>
#include <QTimer>

#include "surface/circle_unit.h"
#include "surface/line_unit.h"
#include "surface/unit_item.h"

namespace lumidot {

namespace {

// The sheet always offers at least this page, and room around the units.
const QRectF kDefaultPage(-100, -100, 1200, 1200);
constexpr double kSheetMargin = 100;
// Deleting more units than this at once rebuilds the scene's items.
constexpr std::size_t kRebuildAbove = 1000;

}  // namespace

TSheet::TSheet(QObject* Parent) : QGraphicsScene(Parent) {
  setSceneRect(kDefaultPage);
}

TSheet::~TSheet() {
  FOnSelectionChanged = nullptr;
  FOnUnitAdded = nullptr;
  PolishPending();
  // The units may outlive the sheet in the model's hands: cut them loose
  // before the scene deletes their items.
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Unit->FSheet = nullptr;
      Unit->FItem = nullptr;
      Unit->FSelected = false;
    }
  }
  clear();
}

std::string TSheet::NextName(const std::string& Kind) {
  return Kind + std::to_string(++FCounters[Kind]);
}

IUnitPtr TSheet::AddUnit(const std::string& Kind, double Left, double Top, double Width,
                         double Height) {
  if (Kind != kLineKind && Kind != kCircleKind) {
    throw std::runtime_error("The drawing has no unit kind \"" + Kind + "\" (only \"" + kLineKind +
                             "\" and \"" + kCircleKind + "\")");
  }
  CheckCoordinate(Left, "The left of a unit");
  CheckCoordinate(Top, "The top of a unit");
  CheckSize(Width, "The width of a unit");
  CheckSize(Height, "The height of a unit");
  std::shared_ptr<TUnit> Unit;
  if (Kind == kLineKind) {
    Unit = std::make_shared<TLineUnit>(*this, NextName(Kind), Left, Top, Width, Height);
  } else {
    Unit = std::make_shared<TCircleUnit>(*this, NextName(Kind), Left, Top, Width, Height);
  }
  auto* Item = new TUnitItem(*Unit);
  Unit->FItem = Item;
  addItem(Item);
  Unit->FSlot = FUnits.size();
  FUnits.push_back(Unit);
  ++FUnitCount;
  FByName.emplace(Unit->FName, Unit.get());
  GrowSceneRect(Unit->Box());
  IUnitPtr Result(Unit, &Unit->Interface());
  if (FOnUnitAdded) {
    FOnUnitAdded(Result);
  }
  return Result;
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

IUnitPtr TSheet::FindUnit(const std::string& Name) const {
  const auto Found = FByName.find(Name);
  return Found == FByName.end() ? nullptr : SharedUnit(*Found->second);
}

void TSheet::DeleteUnit(const IUnitPtr& Unit) {
  auto* Own = dynamic_cast<TUnit*>(Unit.get());
  if (Own != nullptr && Own->FSheet == this) {
    PolishPending();
    RemoveUnit(*Own);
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

void TSheet::PolishPending() {
  // Qt lists every item added since the last event-loop turn for polishing,
  // and each item taken out is looked up in that list: without this, a
  // large delete within one command costs the square of the item count.
  QMetaObject::invokeMethod(this, "_q_polishItems", Qt::DirectConnection);
}

void TSheet::RemoveUnits(const std::vector<TUnit*>& Units) {
  PolishPending();
  std::size_t OnThisSheet = 0;
  for (const TUnit* Unit : Units) {
    OnThisSheet += Unit->FSheet == this ? 1 : 0;
  }
  if (OnThisSheet == FUnitCount && OnThisSheet == Units.size()) {
    // Everything goes: cut all units loose and empty the scene in one sweep,
    // far cheaper than taking items out one by one.
    FSelection.Clear();
    for (const auto& Unit : FUnits) {
      if (Unit) {
        Unit->FSheet = nullptr;
        Unit->FItem = nullptr;
      }
    }
    clear();
    FUnits.clear();
    FUnitCount = 0;
    FByName.clear();
    setSceneRect(kDefaultPage);
    return;
  }
  if (OnThisSheet < kRebuildAbove) {
    for (TUnit* Unit : Units) {
      if (Unit->FSheet == this) {
        RemoveUnit(*Unit);
      }
    }
    return;
  }
  // Many go: Qt takes each item out of its lists by a linear search, so it
  // is cheaper to empty the scene in one sweep and give the units that stay
  // fresh items.
  for (TUnit* Unit : Units) {
    if (Unit->FSheet == this) {
      FSelection.RemoveUnit(*Unit, false);
      FByName.erase(Unit->FName);
      Unit->FSheet = nullptr;
    }
  }
  for (const auto& Unit : FUnits) {
    if (Unit) {
      Unit->FItem = nullptr;
    }
  }
  clear();
  std::vector<std::shared_ptr<TUnit>> Kept;
  Kept.reserve(FUnitCount - OnThisSheet);
  for (auto& Unit : FUnits) {
    if (Unit && Unit->FSheet == this) {
      Unit->FSlot = Kept.size();
      auto* Item = new TUnitItem(*Unit);
      Unit->FItem = Item;
      addItem(Item);
      Kept.push_back(std::move(Unit));
    }
  }
  FUnits = std::move(Kept);
  FUnitCount = FUnits.size();
  SelectionChanged();
}

void TSheet::RemoveUnit(TUnit& Unit) {
  // Holds the unit alive until its bookkeeping is undone.
  const std::shared_ptr<TUnit> Keep = FUnits[Unit.FSlot];
  FSelection.RemoveUnit(Unit);
  FByName.erase(Unit.FName);
  delete Unit.FItem;
  Unit.FItem = nullptr;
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
  if (!sceneRect().contains(Wanted)) {
    setSceneRect(sceneRect().united(Wanted));
  }
}

void TSheet::SyncUnit(TUnit& Unit) {
  Unit.FPending = false;
  if (Unit.FItem != nullptr) {
    Unit.FItem->SyncGeometry();
    Unit.FItem->update();
    GrowSceneRect(Unit.Box());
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
    if (Item->type() == TUnitItem::Type) {
      auto* UnitItem = static_cast<TUnitItem*>(Item);
      if (UnitItem->Hit(P, Tolerance)) {
        Result.push_back(&UnitItem->Unit());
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
    if (Item->type() == TUnitItem::Type) {
      TUnit& Unit = static_cast<TUnitItem*>(Item)->Unit();
      const QRectF Box = Unit.Box().normalized();
      if (Box.left() >= Area.left() && Box.right() <= Area.right() && Box.top() >= Area.top() &&
          Box.bottom() <= Area.bottom()) {
        Result.push_back(&Unit);
      }
    }
  }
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
