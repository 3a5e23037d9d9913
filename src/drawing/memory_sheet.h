// TMemorySheet, a sheet held in memory only: the units, their names, their
// order and the selection, with nothing shown. The command line draws into
// it, and the tests of the layers below the window do. Adding, finding and
// deleting a unit costs the same on a sheet of ten units as on one of a
// million, and a lamp's unit costs about a hundred and fifty bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/drawing_interface.h"
#include "drawing/memory_selection.h"

namespace lumidot {

class TMemoryUnit;

class TMemorySheet final : public ISheet {
 public:
  TMemorySheet() = default;
  ~TMemorySheet() override;
  TMemorySheet(const TMemorySheet&) = delete;
  TMemorySheet& operator=(const TMemorySheet&) = delete;

  IUnitPtr AddUnit(const std::string& Kind, double Left, double Top, double Width,
                   double Height) override;
  // A unit of another sheet, or one already deleted, is left alone.
  void DeleteUnit(const IUnitPtr& Unit) override;
  void DeleteUnits(std::span<const IUnitPtr> Units) override;
  void SelectAll() override;
  void DeleteSelected() override;
  IGroup& Selection() override { return FSelection; }
  IUnitPtr FindUnit(const std::string& Name) const override;
  // A sheet in memory has no pointer: there is never a unit under it.
  IUnitPtr UnitAt(int /*Index*/) const override { return nullptr; }
  void RestoreUnits(const std::vector<IUnitPtr>& Units) override;
  // Without a window, pixels are millimetres.
  TFloatPoint ClientToSheet(const TFloatPoint& Client) const override { return Client; }

  // Raised after every unit added (the view forwards it as OnAddUnit).
  std::function<void(const IUnitPtr&)> FOnUnitAdded;

  int UnitCount() const { return static_cast<int>(FUnitCount); }
  // The units on the sheet in the order they were added.
  std::vector<IUnitPtr> Units() const;
  void ForEachUnit(const std::function<void(const IUnit&)>& Visit) const override;
  // A unit on this sheet as the model sees it.
  IUnitPtr SharedUnit(const TMemoryUnit& Unit) const;

 private:
  // Units by the number in their name, one list for each kind. Names are
  // never reused, so the number finds the unit without hashing strings.
  // Deleted units at the front leave the list, so a sheet whose lamps are
  // all drawn anew keeps a list of the lamps there are, not of every lamp
  // there ever was. Double-ended queues grow without copying: no moment
  // holds the list twice.
  struct TNameIndex {
    std::uint64_t Last = 0;          // the number of the last name given
    std::uint64_t First = 1;         // the number of Units.front()
    std::deque<TMemoryUnit*> Units;  // none where a unit was deleted
  };
  TNameIndex& IndexOf(bool Circle) { return Circle ? FCircleNames : FLineNames; }
  TMemoryUnit* Named(const std::string& Name) const;
  // Takes Units off the sheet (units of other sheets and repeats are passed
  // over); they stay valid objects. Linear in Units.size().
  void RemoveUnits(const std::vector<TMemoryUnit*>& Units);
  void RemoveUnit(TMemoryUnit& Unit);
  void RemoveAll();

  // Compacts the unit list once a fifth of it are deleted units.
  void Compact();

  std::deque<IUnitPtr> FUnits;  // none where a unit was deleted
  std::size_t FUnitCount = 0;
  TNameIndex FLineNames;
  TNameIndex FCircleNames;
  TMemorySelection FSelection{*this};
};

}  // namespace lumidot
