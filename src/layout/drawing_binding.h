// TDrawingBinding, the link between the document's items (outlines, lamps,
// free circles) and the units that show them on a sheet. The document holds
// its geometry as plain values; the binding draws it, redraws it, selects
// it, finds the item a unit shows and reads an edit made in the drawing
// back into the item. A binding without a sheet draws nothing and binds
// nothing, for a command line that only lays out and writes files.
//
// An item holds no unit, only a key (FDrawingKey, 0 for none): a plain
// value the binding gives out from its own counter, never twice, and maps to
// the unit. A key always names the same unit; an item drawn anew gets a new
// key. A copy of an item (an undo step's) carries the same key and so finds
// the same unit, which the binding keeps alive as long as some item may
// still name its key (see SweepIfDue).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "document/character.h"
#include "document/progress.h"
#include "drawing/drawing_interface.h"

namespace lumidot {

using TDrawingKey = std::uint32_t;

class TDrawingBinding {
 public:
  // Sheet none: nothing is ever drawn.
  explicit TDrawingBinding(ISheet* Sheet);
  TDrawingBinding(const TDrawingBinding&) = delete;
  TDrawingBinding& operator=(const TDrawingBinding&) = delete;

  bool Draws() const { return FSheet != nullptr; }
  // The sheet drawn into; throws for a binding that draws nothing.
  ISheet& Sheet() const;

  // --- item to unit ---
  // The unit showing the item, or none (undrawn, or nothing is drawn).
  IUnitPtr UnitOf(const TPolygon& Outline) const;
  IUnitPtr UnitOf(const TLamp& Lamp) const;
  IUnitPtr UnitOf(const TFreeCircle& Circle) const;
  // Visit for each drawn item of Word: per stroke its main outline, its
  // holes, its lamps, in order.
  void ForEachUnit(const TCharacter& Word, const std::function<void(const IUnitPtr&)>& Visit) const;

  // --- unit to item ---
  // The outline shown by Unit: main outlines before holes, strokes and
  // characters in order; nullptr for none.
  TPolygon* FindOutline(const TCharacter& Word, const IUnitPtr& Unit) const;
  TPolygon* FindOutline(const TDocument& Words, const IUnitPtr& Unit) const;
  // The stroke owning Unit as its main outline or a hole; nullptr for none.
  TStroke* FindStroke(const TStrokes& Strokes, const IUnitPtr& Unit) const;
  TStroke* FindStroke(const TDocument& Words, const IUnitPtr& Unit) const;
  // The character drawing Unit as an outline, by index, or -1.
  int CharacterOfOutline(const TDocument& Words, const IUnitPtr& Unit) const;
  // Whether Unit is still on the sheet (the sheet's unit of that name is
  // this very unit). False for none.
  bool IsOnSheet(const IUnitPtr& Unit) const;

  // --- drawing ---
  // Without a sheet nothing is drawn, but what a sheet in memory would
  // refuse (a coordinate or size beyond its limits) throws alike.
  // Draws the outline into its unit (adding a polyline the first time), x
  // shifted by DX.
  void DrawOutline(TPolygon& Outline, int DX);
  // Replaces the lamp's unit by a fresh circle of Diameter at its corner,
  // x shifted by DX; a lamp never keeps two units.
  void DrawLamp(TLamp& Lamp, int DX, double Diameter);
  // The outlines, then the lamps (with progress), x shifted by DX.
  void DrawStroke(TStroke& Stroke, int DX, double LampDiameter, IProgress& Progress);
  // Every stroke of Word as a file reader made it, unshifted.
  void DrawCharacter(TCharacter& Word, double LampDiameter);
  // Writes the outline's points, as the model holds them, into its unit.
  void ShowOutline(const TPolygon& Outline);

  // --- erasing (the items stay in the document, undrawn) ---
  void EraseLamp(TLamp& Lamp);
  void EraseOutline(TPolygon& Outline);
  // Every lamp of the list in one call to the sheet.
  void EraseLamps(TLamps& Lamps);
  void EraseCharacter(TCharacter& Word);
  // Deletes the units of the stroke still on the sheet (its holes and lamps
  // when its main outline went) and unbinds them.
  void EraseStroke(TStroke& Stroke);

  // --- units the user drew ---
  // A lamp of Stroke at the unit's corner, shown by it.
  TLamp* TakeLamp(TStroke& Stroke, const IUnitPtr& Unit);
  // A free circle of the document with the unit's box, shown by it.
  TFreeCircle* TakeFreeCircle(TFreeCircles& Circles, const IUnitPtr& Unit);
  // A copy of Circle shown by the same unit.
  std::unique_ptr<TFreeCircle> CloneFreeCircle(const TFreeCircle& Circle);
  // To shows its items by the units From shows its items by; the two have
  // the same strokes, holes and lamps (To a copy of From).
  void ShareUnits(const TCharacter& From, const TCharacter& To);
  // The free circle shown by Unit, or nullptr.
  TFreeCircle* FindFreeCircle(const TFreeCircles& Circles, const IUnitPtr& Unit) const;

  // --- reading an edit back ---
  // The items take their geometry from their units (outline points, lamp
  // corners, circle boxes); undrawn items stay.
  void ReadBack(TPolygon& Outline) const;
  void ReadBack(TCharacter& Word) const;
  void ReadBack(TFreeCircles& Circles) const;

  // --- selecting (adds to the sheet's selection) ---
  void Select(const TPolygon& Outline) const;
  void SelectOutlines(const TStroke& Stroke) const;
  void SelectLamps(const TStroke& Stroke) const;
  void Select(const TStroke& Stroke) const;
  void Select(const TCharacter& Word) const;

  // --- keeping the table of units small ---
  // The items a sweep keeps the units of: every item still alive anywhere.
  class TLiveItems {
   public:
    void Keep(const TCharacter& Word);
    void Keep(const TFreeCircle& Circle);

   private:
    friend class TDrawingBinding;
    explicit TLiveItems(TDrawingBinding& Binding) : FBinding(Binding) {}
    void Keep(TDrawingKey Key);
    TDrawingBinding& FBinding;
    std::size_t FKept = 0;
  };
  // Deleted items do not tell the binding they went (a copy in the undo
  // history may still name their keys), so the table is swept now and then
  // instead: once it holds more than twice the keys the last sweep kept,
  // plus a floor, KeepLive hands every live item (the document's and the
  // undo history's) to the marks and every other key is dropped with its
  // unit. Each sweep costs what the table and the live items hold, and the
  // table has at least doubled since the last one, so the cost is linear
  // overall. To be called only where no item is held outside what KeepLive
  // names (between commands).
  void SweepIfDue(const std::function<void(TLiveItems&)>& KeepLive);
  // The keys the table holds, swept or not.
  std::size_t KeyCount() const { return FUnits.size(); }

 private:
  struct TBound {
    IUnitPtr Unit;
    bool Kept = false;  // marked by the sweep under way
  };
  // A new key for Unit.
  TDrawingKey Bind(IUnitPtr Unit);
  IUnitPtr UnitOf(TDrawingKey Key) const;
  // Stroke's main outline or first hole shown by Unit, or nullptr.
  TPolygon* OutlineOf(TStroke& Stroke, const IUnitPtr& Unit) const;

  ISheet* FSheet;
  std::unordered_map<TDrawingKey, TBound> FUnits;
  TDrawingKey FLastKey = 0;
  std::size_t FSweepAt = 0;  // the table's size beyond which a sweep is due
};

// The centre of the unit's box, where the lamp rule looks for its stroke.
TFloatPoint CentreOf(const IUnit& Unit);
// Whether Unit is still on the sheet (the sheet's unit of that name is this
// very unit). False for none.
bool IsOnSheet(const ISheet& Sheet, const IUnitPtr& Unit);

}  // namespace lumidot
