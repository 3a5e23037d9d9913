// TSheet, the one sheet of the drawing surface: a Qt graphics scene that
// holds the units, indexes them by name and keeps their selection. The
// scene's items are buckets (TUnitBucket), each painting the units of one
// square of the sheet, so adding or deleting a unit costs the same on a
// sheet of ten units as on one of a million. It works without a view (the
// command line draws into it headless); with one, the control tells it
// where the pointer is and how large a pixel is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <QGraphicsScene>

#include "drawing/drawing_interface.h"
#include "surface/selection.h"

namespace lumidot {

class TMovePreview;
class TUnit;
class TUnitBucket;

class TSheet final : public QGraphicsScene, public ISheet {
 public:
  explicit TSheet(QObject* Parent = nullptr);
  ~TSheet() override;

  IUnitPtr AddUnit(const std::string& Kind, double Left, double Top, double Width,
                   double Height) override;
  // A unit of another sheet, or one already deleted, is left alone.
  void DeleteUnit(const IUnitPtr& Unit) override;
  void DeleteUnits(std::span<const IUnitPtr> Units) override;
  void SelectAll() override;
  void DeleteSelected() override;
  IGroup& Selection() override { return FSelection; }
  IUnitPtr FindUnit(const std::string& Name) const override;
  IUnitPtr UnitAt(int Index) const override;
  void RestoreUnits(const std::vector<IUnitPtr>& Units) override;
  TFloatPoint ClientToSheet(const TFloatPoint& Client) const override;
  void ForEachUnit(const std::function<void(const IUnit&)>& Visit) const override;

  // Raised after every unit added (the control forwards it as OnAddUnit).
  std::function<void(const IUnitPtr&)> FOnUnitAdded;
  // Raised whenever the selection changed.
  std::function<void()> FOnSelectionChanged;

  TSelection& SelectionSet() { return FSelection; }
  int UnitCount() const { return static_cast<int>(FUnitCount); }
  // The units on the sheet in the order they were added.
  std::vector<TUnit*> Units() const;
  // A unit on this sheet as the model sees it, or as the sheet holds it.
  IUnitPtr SharedUnit(TUnit& Unit) const;
  std::shared_ptr<TUnit> Owner(const TUnit& Unit) const;

  // The pointer's last place in sheet mm, and how far around it (in mm) a
  // unit counts as under it.
  void SetPointer(const QPointF& Sheet, double Tolerance);
  // Units under P within Tolerance, topmost first.
  std::vector<TUnit*> UnitsAt(const QPointF& P, double Tolerance) const;
  // Units whose whole box lies inside Rect.
  std::vector<TUnit*> UnitsInside(const QRectF& Rect) const;
  // The union of the units' boxes (empty without units).
  QRectF UnitsExtent() const;

  // Refreshes the drawing of one unit now, or of every unit written since.
  void SyncUnit(TUnit& Unit);
  void ScheduleSync(TUnit& Unit);
  void SyncPending() const;
  // After a change of colour, line kind or lock.
  void LookChanged(TUnit& Unit);
  // Repaints one unit (its selection changed).
  void RepaintUnit(const TUnit& Unit);
  void SelectionChanged();

  // The window's colours for the program's own lines: grid lines (drawn in
  // silver) and outlines (drawn in black) are painted in these instead;
  // other lines and the lamps keep their look. Pictures of the sheet draw
  // the units' own colours.
  void SetLineColors(TColor Grid, TColor Outline);
  TColor ShownLineColor(TColor Drawn) const {
    return Drawn == kSilver ? FGridColor : Drawn == 0 ? FOutlineColor : Drawn;
  }

  // The units the user drags are painted at an offset from where they are
  // until the drag ends; the units themselves do not move meanwhile.
  void BeginMovePreview(std::vector<std::shared_ptr<TUnit>> Units);
  void MovePreview(const QPointF& Offset);
  void EndMovePreview();

 private:
  // Takes Units off the sheet (units of other sheets and repeats are passed
  // over); they stay valid objects. Linear in Units.size().
  void RemoveUnits(const std::vector<TUnit*>& Units);
  // Takes one unit off; its selection is dropped without telling anyone.
  void RemoveUnit(TUnit& Unit);
  // Empties the sheet in one sweep.
  void RemoveAll();
  void ReleaseSlot(TUnit& Unit);
  // Puts Unit into the bucket of its place and layer (after a geometry or
  // lock change), or makes its bucket cover it.
  void PlaceUnit(TUnit& Unit);
  void GrowSceneRect(const QRectF& Box);
  // Units by the number in their name, one list for each kind. Names are
  // never reused, so the number finds the unit without hashing strings:
  // adding and finding cost the same on a sheet of a million units.
  struct TNameIndex {
    std::uint64_t Last = 0;     // the number of the last name given
    std::uint64_t First = 1;    // the number of Units.front()
    std::vector<TUnit*> Units;  // none where a unit was deleted
  };
  TNameIndex& IndexOf(bool Circle) { return Circle ? FCircleNames : FLineNames; }
  TUnit* Named(const std::string& Name) const;

  std::vector<std::shared_ptr<TUnit>> FUnits;  // none where a unit was deleted
  std::size_t FUnitCount = 0;
  TNameIndex FLineNames;
  TNameIndex FCircleNames;
  std::unordered_map<std::uint64_t, TUnitBucket*> FBuckets;  // owned by the scene
  TMovePreview* FPreview = nullptr;                          // owned by the scene
  TSelection FSelection{*this};
  mutable std::vector<std::shared_ptr<TUnit>> FPending;
  bool FSyncScheduled = false;
  QPointF FPointer;
  bool FHasPointer = false;
  double FPointerTolerance = 1;
  QRectF FPage;
  TColor FGridColor = kSilver;
  TColor FOutlineColor = 0;
};

}  // namespace lumidot
