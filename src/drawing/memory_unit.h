// Units of a sheet in memory: a lamp circle and a polyline, each with the
// little bookkeeping its sheet needs. A circle is a box of four doubles and
// a few words beside it, so a sheet of a million lamps stays near a hundred
// megabytes. They behave as the window's units do: the same checks, the
// same exact box, the same reads after the unit left its sheet.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing_interface.h"

namespace lumidot {

class TMemorySheet;

// Coordinates and sizes beyond this many millimetres (100 km) are refused,
// as the window's sheet refuses them.
inline constexpr double kMaxUnitCoordinate = 1.0e8;
// A polyline never holds more points than this.
inline constexpr int kMaxMemoryLinePoints = 10'000'000;

// Throws unless Value is a finite coordinate within kMaxUnitCoordinate.
void CheckUnitCoordinate(double Value, const char* What);
// Throws unless Value is a finite size from 0 to kMaxUnitCoordinate.
void CheckUnitSize(double Value, const char* What);

// What the sheet keeps on every unit. Not polymorphic, so it adds no
// pointer of its own; the sheet reaches the unit's interface through
// Interface().
class TMemoryUnit {
 public:
  TMemoryUnit(TMemorySheet& Sheet, std::uint64_t Number, bool Circle)
      : FSheet(&Sheet), FNumber(Number), FCircle(Circle ? 1 : 0) {}
  TMemoryUnit(const TMemoryUnit&) = delete;
  TMemoryUnit& operator=(const TMemoryUnit&) = delete;

  IUnit& Interface();
  const IUnit& Interface() const;
  bool IsCircle() const { return FCircle != 0; }
  bool OnSheet() const { return FOnSheet != 0; }
  std::string UnitName() const;

  // Bookkeeping kept by TMemorySheet; nothing else writes it.
  // Bit fields share one word with the selection slot: a lamp's unit stays
  // small enough for the allocator's next smaller size.
  TMemorySheet* FSheet;  // the sheet that made it; none once that sheet is gone
  std::uint64_t FNumber;
  std::uint64_t FOwnerTag = 0;
  std::uint32_t FSlot = 0;                // index in the sheet's unit list
  std::uint32_t FSelectionSlot : 27 = 0;  // index in the selection's list
  std::uint32_t FCircle : 1;
  std::uint32_t FOnSheet : 1 = 1;
  std::uint32_t FSelected : 1 = 0;
  std::uint32_t FLocked : 1 = 0;
  std::uint32_t FFixed : 1 = 0;
};

class TMemoryCircle final : public IUnit, public TMemoryUnit {
 public:
  TMemoryCircle(TMemorySheet& Sheet, std::uint64_t Number, double Left, double Top, double Width,
                double Height)
      : TMemoryUnit(Sheet, Number, true), FLeft(Left), FTop(Top), FWidth(Width), FHeight(Height) {}

  std::string Name() const override { return UnitName(); }
  double Left() const override { return FLeft; }
  double Top() const override { return FTop; }
  double Width() const override { return FWidth; }
  double Height() const override { return FHeight; }
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  bool Locked() const override { return FLocked != 0; }
  void SetLocked(bool Value) override;
  bool Fixed() const override { return FFixed != 0; }
  void SetFixed(bool Value) override;
  int UnitType() const override { return kCircleUnitType; }
  // A circle has no named properties: both throw.
  void SetProperty(const std::string& Name, double Value) override;
  double GetProperty(const std::string& Name) const override;
  void Update() override {}
  TUnitGeometry Geometry() const override { return {FLeft, FTop, FWidth, FHeight, {}}; }
  void SetGeometry(const TUnitGeometry& Geometry) override;
  void SetOwnerTag(std::uint64_t Tag) override { FOwnerTag = Tag; }
  std::uint64_t OwnerTag() const override { return FOwnerTag; }

 private:
  double FLeft;
  double FTop;
  double FWidth;
  double FHeight;
};

class TMemoryLine final : public ILine, public TMemoryUnit {
 public:
  // A new polyline has no points; until it gets some its box is the one
  // given here.
  TMemoryLine(TMemorySheet& Sheet, std::uint64_t Number, double Left, double Top, double Width,
              double Height)
      : TMemoryUnit(Sheet, Number, false), FBox{Left, Top, Width, Height} {}

  std::string Name() const override { return UnitName(); }
  double Left() const override { return EnsureBox().Left; }
  double Top() const override { return EnsureBox().Top; }
  double Width() const override { return EnsureBox().Width; }
  double Height() const override { return EnsureBox().Height; }
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  bool Locked() const override { return FLocked != 0; }
  void SetLocked(bool Value) override;
  bool Fixed() const override { return FFixed != 0; }
  void SetFixed(bool Value) override;
  int UnitType() const override { return kLineUnitType; }
  void SetProperty(const std::string& Name, double Value) override;
  double GetProperty(const std::string& Name) const override;
  void Update() override {}
  TUnitGeometry Geometry() const override;
  void SetGeometry(const TUnitGeometry& Geometry) override;
  void SetOwnerTag(std::uint64_t Tag) override { FOwnerTag = Tag; }
  std::uint64_t OwnerTag() const override { return FOwnerTag; }

  int PointCount() const override { return static_cast<int>(FPoints.size()); }
  void SetPointCount(int Value) override;
  TColor LineColor() const override { return FLineColor; }
  void SetLineColor(TColor Value) override;
  int LineKind() const override { return FLineKind; }
  void SetLineKind(int Value) override;

  const std::vector<TFloatPoint>& Points() const override { return FPoints; }
  void SetPoints(std::vector<TFloatPoint> Points) override;

 private:
  struct TBox {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
  };
  const TBox& EnsureBox() const;
  // Point index and axis ('x' or 'y') of "Points[i].x"; throws otherwise.
  std::pair<std::size_t, char> ParsePointProperty(const std::string& Name) const;

  std::vector<TFloatPoint> FPoints;
  mutable TBox FBox;
  mutable bool FBoxValid = true;
  TColor FLineColor = 0;
  int FLineKind = 0;
};

// A lamp's unit with its shared count: 88 bytes, one allocation of 96.
static_assert(sizeof(TMemoryCircle) <= 72);

inline IUnit& TMemoryUnit::Interface() {
  if (FCircle)
    return static_cast<TMemoryCircle&>(*this);
  return static_cast<TMemoryLine&>(*this);
}

inline const IUnit& TMemoryUnit::Interface() const {
  if (FCircle)
    return static_cast<const TMemoryCircle&>(*this);
  return static_cast<const TMemoryLine&>(*this);
}

}  // namespace lumidot
