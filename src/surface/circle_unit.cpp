// TCircleUnit: box writes and moves.
#include "surface/circle_unit.h"

#include <stdexcept>

namespace lumidot {

void TCircleUnit::SetBoxValue(double& Field, double Value) {
  if (OnSheet()) {
    Field = Value;
    GeometryChanged(true);
  }
}

void TCircleUnit::SetLeft(double Value) {
  CheckCoordinate(Value, "The left of a unit");
  SetBoxValue(FLeft, Value);
}

void TCircleUnit::SetTop(double Value) {
  CheckCoordinate(Value, "The top of a unit");
  SetBoxValue(FTop, Value);
}

void TCircleUnit::SetWidth(double Value) {
  CheckSize(Value, "The width of a unit");
  SetBoxValue(FWidth, Value);
}

void TCircleUnit::SetHeight(double Value) {
  CheckSize(Value, "The height of a unit");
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

void TCircleUnit::SetGeometry(const TUnitGeometry& Geometry) {
  CheckCoordinate(Geometry.Left, "The left of a unit");
  CheckCoordinate(Geometry.Top, "The top of a unit");
  CheckSize(Geometry.Width, "The width of a unit");
  CheckSize(Geometry.Height, "The height of a unit");
  if (OnSheet()) {
    FLeft = Geometry.Left;
    FTop = Geometry.Top;
    FWidth = Geometry.Width;
    FHeight = Geometry.Height;
    GeometryChanged(true);
  }
}

}  // namespace lumidot
