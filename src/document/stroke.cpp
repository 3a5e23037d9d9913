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
  // Set after Assign, so the copy counts as a hole whatever P was. FHoles owns it, and the
  // returned pointer is only borrowed.
  Hole->FIsOuter = false;
  return FHoles.Add(std::move(Hole));
}

TLamp* TStroke::AddLamp(const TFloatPoint& P) {
  return FLamps.Add(std::make_unique<TLamp>(P));
}

// A centre counts when it is inside the main outline and inside none of the holes; the lamp's
// diameter plays no part here.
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

namespace {

// Copies the vertices in the order of Holes, so index i of a design belongs to hole i;
// DesignDiffers, ApplyDesign and DesignHoleOf rely on that.
std::vector<std::vector<TFloatPoint>> HolePoints(const TPolygons& Holes) {
  std::vector<std::vector<TFloatPoint>> Points;
  Points.reserve(static_cast<std::size_t>(Holes.Count()));
  for (const auto& Hole : Holes) {
    Points.push_back(Hole->FPoints);
  }
  return Points;
}

void ShiftPoints(std::vector<TFloatPoint>& Points, double DX, double DY) {
  for (TFloatPoint& P : Points) {
    P.X += DX;
    P.Y += DY;
  }
}

// Scaled as TPolygon::Scale scales, so a design and its outlines stay alike.
void ScalePoints(std::vector<TFloatPoint>& Points, bool ScaleX, bool ScaleY, double Factor) {
  TPolygon Scaled;
  // The vertices are moved into a temporary polygon and back, so the list is not copied.
  Scaled.FPoints = std::move(Points);
  Scaled.Scale(ScaleX, ScaleY, Factor);
  Points = std::move(Scaled.FPoints);
}

}  // namespace

// Takes the present outlines as the design, replacing one kept earlier. Lamps are not part of it.
void TStroke::KeepDesign() {
  FDesign = TStrokeDesign{FMainOutline.FPoints, HolePoints(FHoles)};
}

TStrokeDesign TStroke::Design() const {
  if (FDesign) {
    return *FDesign;
  }
  return TStrokeDesign{FMainOutline.FPoints, HolePoints(FHoles)};
}

// Compares vertices exactly, without a tolerance, and the hole counts before the loop indexes
// FHoles. Without a kept design there is nothing to differ from.
bool TStroke::DesignDiffers() const {
  if (!FDesign) {
    return false;
  }
  if (FDesign->Main != FMainOutline.FPoints ||
      FDesign->Holes.size() != static_cast<std::size_t>(FHoles.Count())) {
    return true;
  }
  for (std::size_t i = 0; i < FDesign->Holes.size(); ++i) {
    if (FDesign->Holes[i] != FHoles.Items(static_cast<int>(i))->FPoints) {
      return true;
    }
  }
  return false;
}

void TStroke::ApplyDesign() {
  // With no design yet, the present outlines become it and stay unchanged.
  if (!FDesign) {
    KeepDesign();
    return;
  }
  FMainOutline.FPoints = FDesign->Main;
  const int Count = static_cast<int>(FDesign->Holes.size());
  // Surplus holes go from the end, so the remaining ones keep their indices. With two design holes
  // and three present, the third is deleted and the first two get the design's vertices.
  while (FHoles.Count() > Count) {
    FHoles.Delete(FHoles.Count() - 1);
  }
  for (int i = 0; i < Count; ++i) {
    if (i < FHoles.Count()) {
      // Only the vertices are replaced: the polygon object and its drawn unit stay, and the unit's
      // own points are not updated here.
      FHoles.Items(i)->FPoints = FDesign->Holes[static_cast<std::size_t>(i)];
    } else {
      TPolygon Hole;
      Hole.FPoints = FDesign->Holes[static_cast<std::size_t>(i)];
      AddSub(Hole);
    }
  }
}

int TStroke::DesignHoleOf(int Index) const {
  const TPolygon* Hole = FHoles.Items(Index);
  if (Hole == nullptr) {
    return -1;
  }
  // Without a design the count is that of FHoles, so a valid index returns just below and the
  // loop, which reads FDesign, is reached only when there is one.
  const int Count = FDesign ? static_cast<int>(FDesign->Holes.size()) : FHoles.Count();
  if (Index < Count) {
    return Index;
  }
  // A part the push pinched off lies within the hole it came from, which
  // the push only ever narrows.
  if (Hole->FPoints.empty()) {
    return -1;
  }
  for (int i = 0; i < Count; ++i) {
    TPolygon Design;
    Design.FPoints = FDesign->Holes[static_cast<std::size_t>(i)];
    // One vertex inside is enough, and the first design hole that matches wins. With two design
    // holes, the hole at index 2 is tried against 0 and then 1, and gives -1 if neither contains a
    // vertex of it.
    for (const TFloatPoint& P : Hole->FPoints) {
      if (Design.IsPointInside(P)) {
        return i;
      }
    }
  }
  return -1;
}

void TStroke::ShiftX(int DX) {
  FMainOutline.ShiftX(DX);
  for (const auto& Hole : FHoles) {
    Hole->ShiftX(DX);
  }
  for (const auto& Lamp : FLamps) {
    Lamp->ShiftX(DX);
  }
  // The design moves along with the outlines; otherwise DesignDiffers would take a plain move for
  // a change and ApplyDesign would put the outlines back at the old place.
  if (FDesign) {
    ShiftPoints(FDesign->Main, DX, 0);
    for (auto& Hole : FDesign->Holes) {
      ShiftPoints(Hole, DX, 0);
    }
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
  if (FDesign) {
    ShiftPoints(FDesign->Main, 0, DY);
    for (auto& Hole : FDesign->Holes) {
      ShiftPoints(Hole, 0, DY);
    }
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
  // The design needs the same scaling as the outlines, because DesignDiffers compares the two
  // exactly and ApplyDesign would otherwise restore the old size.
  if (FDesign) {
    ScalePoints(FDesign->Main, ScaleX, ScaleY, Factor);
    for (auto& Hole : FDesign->Holes) {
      ScalePoints(Hole, ScaleX, ScaleY, Factor);
    }
  }
}

int TStrokes::Add(std::unique_ptr<TStroke> S) {
  FItems.push_back(std::move(S));
  return Count() - 1;
}

// The list keeps ownership. The pointer survives later calls of Add, since the strokes are held
// through unique_ptr, but not the deletion of its stroke.
TStroke* TStrokes::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TStrokes::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    // Destroys the stroke and moves the later ones down by one index; an index out of range
    // changes nothing.
    FItems.erase(FItems.begin() + Index);
  }
}

std::int64_t TStrokes::LampCount() const {
  // Summed in 64 bits, so the total over many strokes does not overflow an int.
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
