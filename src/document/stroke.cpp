// Strokes: building them from outlines and lamps, the lamp-centre test,
// moving and scaling them.
#include "document/stroke.h"

namespace lumidot {

void TStroke::SetMain(const TPolygon& P) {
  FMainOutline.Assign(P);
}

TPolygon* TStroke::AddSub(const TPolygon& P) {
  auto Hole = std::make_unique<TPolygon>();
  Hole->Assign(P);
  Hole->FIsOuter = false;
  return FHoles.Add(std::move(Hole));
}

TLamp* TStroke::AddLamp(const TFloatPoint& P) {
  return FLamps.Add(std::make_unique<TLamp>(P));
}

bool TStroke::AcceptsLampCentre(const TFloatPoint& C) const {
  if (!FMainOutline.IsPointInside(C)) {
    return false;
  }
  for (const auto& Hole : FHoles) {
    if (Hole->IsPointInside(C)) {
      return false;
    }
  }
  return true;
}

void TStroke::ShiftX(int DX) {
  FMainOutline.ShiftX(DX);
  for (const auto& Hole : FHoles) {
    Hole->ShiftX(DX);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->ShiftX(DX);
  }
}

void TStroke::ShiftY(int DY) {
  FMainOutline.ShiftY(DY);
  for (const auto& Hole : FHoles) {
    Hole->ShiftY(DY);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->ShiftY(DY);
  }
}

void TStroke::Scale(bool ScaleX, bool ScaleY, double Factor) {
  FMainOutline.Scale(ScaleX, ScaleY, Factor);
  for (const auto& Hole : FHoles) {
    Hole->Scale(ScaleX, ScaleY, Factor);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->Scale(ScaleX, ScaleY, Factor);
  }
}

int TStrokes::Add(std::unique_ptr<TStroke> S) {
  FItems.push_back(std::move(S));
  return Count() - 1;
}

TStroke* TStrokes::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TStrokes::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

std::int64_t TStrokes::LampCount() const {
  std::int64_t Sum = 0;
  for (const auto& S : FItems) {
    Sum += S->LampCount();
  }
  return Sum;
}

void TStrokes::ShiftX(int DX) {
  for (const auto& S : FItems) {
    S->ShiftX(DX);
  }
}

void TStrokes::ShiftY(int DY) {
  for (const auto& S : FItems) {
    S->ShiftY(DY);
  }
}

void TStrokes::Scale(bool ScaleX, bool ScaleY, double Factor) {
  for (const auto& S : FItems) {
    S->Scale(ScaleX, ScaleY, Factor);
  }
}

}  // namespace lumidot
