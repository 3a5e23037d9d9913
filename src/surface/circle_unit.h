// TCircleUnit, a circle (an ellipse when its box is not square) filling its
// box: the lamps. The box is kept exactly as given.
#pragma once

#include "surface/unit.h"

namespace lumidot {

class TCircleUnit final : public TUnitOf<IUnit> {
 public:
  TCircleUnit(TSheet& Sheet, std::string Name, double Left, double Top, double Width, double Height)
      : TUnitOf<IUnit>(Sheet, std::move(Name)),
        FLeft(Left),
        FTop(Top),
        FWidth(Width),
        FHeight(Height) {}

  double Left() const override { return FLeft; }
  double Top() const override { return FTop; }
  double Width() const override { return FWidth; }
  double Height() const override { return FHeight; }
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  int UnitType() const override { return kCircleUnitType; }
  // A circle has no named properties: both throw.
  void SetProperty(const std::string& Name, double Value) override;
  double GetProperty(const std::string& Name) const override;

  bool IsCircle() const override { return true; }
  QRectF Box() const override { return QRectF(FLeft, FTop, FWidth, FHeight); }
  void MoveBy(double DX, double DY) override;
  TUnitGeometry Geometry() const override { return {FLeft, FTop, FWidth, FHeight, {}}; }
  void SetGeometry(const TUnitGeometry& Geometry) override;

 private:
  // Writes Value into Field when the unit is on the sheet.
  void SetBoxValue(double& Field, double Value);

  double FLeft;
  double FTop;
  double FWidth;
  double FHeight;
};

}  // namespace lumidot
