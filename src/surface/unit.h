// TUnit, what every drawn unit shares on the sheet side: its name, its place
// in the sheet's lists, the scene bucket that paints it while it is on a
// sheet and the flags the user interaction reads. The model holds a unit
// through IUnit / ILine; a unit taken off the sheet keeps its last geometry
// and outlives its place on the sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <QRectF>

#include "document/limits.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

class TSheet;
class TUnitBucket;

// Throws unless Value is a finite coordinate within kMaxCoordinate.
void CheckCoordinate(double Value, const char* What);
// Throws unless Value is a finite size from 0 to kMaxCoordinate.
void CheckSize(double Value, const char* What);

class TUnit {
 public:
  TUnit(TSheet& Sheet, std::string Name) : FName(std::move(Name)), FSheet(&Sheet), FHome(&Sheet) {}
  virtual ~TUnit() = default;
  TUnit(const TUnit&) = delete;
  TUnit& operator=(const TUnit&) = delete;

  // The same object seen through the model's interface.
  virtual IUnit& Interface() = 0;
  virtual bool IsCircle() const = 0;
  // The exact box: left, top, width, height as the model reads them.
  virtual QRectF Box() const = 0;
  // Moves the geometry by (DX, DY) millimetres (the user's drag).
  virtual void MoveBy(double DX, double DY) = 0;

  bool OnSheet() const { return FSheet != nullptr; }
  // Whether the user may select or move the unit.
  bool UserMovable() const { return !FLocked && !FFixed; }

  // Bookkeeping kept by TSheet and TSelection; nothing else writes it.
  std::string FName;
  std::uint64_t FNumber = 0;       // the number in the name
  TSheet* FSheet;                  // none once the unit left the sheet
  TUnitBucket* FBucket = nullptr;  // what paints the unit while on the sheet
  std::size_t FBucketSlot = 0;     // index in the bucket's unit list
  const TSheet* FHome;             // the sheet that made it, which may put it back
  std::size_t FSlot = 0;           // index in the sheet's unit list
  std::size_t FSelectionSlot = 0;  // index in the selection's list
  bool FSelected = false;
  bool FDragged = false;  // painted by the move preview, not by its bucket
  bool FPending = false;  // geometry written, drawing not refreshed yet
  bool FLocked = false;
  bool FFixed = false;
  // The model's owner hint (IUnit::OwnerTag), kept on and off the sheet.
  std::uint64_t FOwnerTag = 0;

 protected:
  // After a geometry write: refreshes the drawing now, or at the next turn of
  // the event loop (or the next Update or sheet query) when Now is false.
  void GeometryChanged(bool Now);
  // After a change of colour, line kind or lock: repaints the unit.
  void LookChanged();
};

// The IUnit operations that are the same for every kind, on top of the
// interface the kind implements (IUnit or ILine).
template <class TInterface>
class TUnitOf : public TInterface, public TUnit {
 public:
  using TUnit::TUnit;

  IUnit& Interface() override { return *this; }
  std::string Name() const override { return FName; }
  bool Locked() const override { return FLocked; }
  void SetLocked(bool Value) override {
    if (OnSheet() && FLocked != Value) {
      FLocked = Value;
      LookChanged();
    }
  }
  bool Fixed() const override { return FFixed; }
  void SetFixed(bool Value) override {
    if (OnSheet()) {
      FFixed = Value;
    }
  }
  void Update() override { GeometryChanged(true); }
  void SetOwnerTag(std::uint64_t Tag) override { FOwnerTag = Tag; }
  std::uint64_t OwnerTag() const override { return FOwnerTag; }
};

}  // namespace lumidot
