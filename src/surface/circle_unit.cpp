// TCircleUnit: box writes and moves.
#include "surface/circle_unit.h"

#include <stdexcept>

namespace lumidot {

// Field refers to one of the four box members, so the four setters share this test: off the sheet
// the old value stays and GeometryChanged is not raised.
void TCircleUnit::SetBoxValue(double& Field, double Value) {
  if (OnSheet()) {
    Field = Value;
    GeometryChanged(true);
  }
}

// The check comes before the sheet test, so a value it refuses is reported even for a unit that
// has left the sheet.
void TCircleUnit::SetLeft(double Value) {
  CheckCoordinate(Value, "图元的左边");
  SetBoxValue(FLeft, Value);
}

void TCircleUnit::SetTop(double Value) {
  CheckCoordinate(Value, "图元的上边");
  SetBoxValue(FTop, Value);
}

void TCircleUnit::SetWidth(double Value) {
  CheckSize(Value, "图元的宽度");
  SetBoxValue(FWidth, Value);
}

void TCircleUnit::SetHeight(double Value) {
  CheckSize(Value, "图元的高度");
  SetBoxValue(FHeight, Value);
}

void TCircleUnit::SetProperty(const std::string& Name, double /*Value*/) {
  throw std::runtime_error("The unit " + FName + " has no property \"" + Name + "\"");
}

double TCircleUnit::GetProperty(const std::string& Name) const {
  throw std::runtime_error("The unit " + FName + " has no property \"" + Name + "\"");
}

void TCircleUnit::MoveBy(double DX, double DY) {
  if (OnSheet()) {
    FLeft += DX;
    FTop += DY;
    GeometryChanged(true);
  }
}

// Runs the four checks before the first write, so a check that throws leaves the box as it was,
// not half changed. One GeometryChanged then covers the four values.
void TCircleUnit::SetGeometry(const TUnitGeometry& Geometry) {
  CheckCoordinate(Geometry.Left, "图元的左边");
  CheckCoordinate(Geometry.Top, "图元的上边");
  CheckSize(Geometry.Width, "图元的宽度");
  CheckSize(Geometry.Height, "图元的高度");
  if (OnSheet()) {
    FLeft = Geometry.Left;
    FTop = Geometry.Top;
    FWidth = Geometry.Width;
    FHeight = Geometry.Height;
    GeometryChanged(true);
  }
}

}  // namespace lumidot
