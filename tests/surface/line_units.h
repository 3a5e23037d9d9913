// What the surface tests share: a line unit drawn through its properties,
// as the model draws outlines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_interface.h"

namespace lumidot::testing {

inline ILinePtr AddLine(ISheet& Sheet, const std::vector<TFloatPoint>& Points) {
  auto Line = std::dynamic_pointer_cast<ILine>(Sheet.AddUnit(kLineKind, 0, 0, 0, 0));
  Line->SetPointCount(static_cast<int>(Points.size()));
  for (std::size_t I = 0; I < Points.size(); ++I) {
    Line->SetProperty("Points[" + std::to_string(I) + "].x", Points[I].X);
    Line->SetProperty("Points[" + std::to_string(I) + "].Y", Points[I].Y);
  }
  Line->Update();
  return Line;
}

}  // namespace lumidot::testing
