// Lamps: creation, drawing into the sheet, moving, and their tree nodes.
#include "document/circle.h"

#include <QStandardItem>
#include <QString>

#include "document/hole.h"

namespace lumidot {

std::unique_ptr<TCircle> TCircle::CreateFromUnit(const IUnitPtr& Unit) {
  auto Lamp = std::make_unique<TCircle>();
  if (Unit) {
    Lamp->FX = Unit->Left();
    Lamp->FY = Unit->Top();
  }
  Lamp->FUnit = Unit;
  return Lamp;
}

void TCircle::Draw(ISheet& Sheet, int DX) {
  if (FUnit) {
    Sheet.DeleteUnit(FUnit);
    FUnit.reset();
  }
  const double D = GHole.FRealDiameter;
  FUnit = Sheet.AddUnit(kCircleKind, FX + DX, FY, D, D);
}

void TCircle::Scale(bool ScaleX, bool ScaleY, double Factor) {
  if (ScaleX) {
    FX *= Factor;
  }
  if (ScaleY) {
    FY *= Factor;
  }
}

void TCircle::RefreshFromUnit() {
  if (FUnit) {
    FX = FUnit->Left();
    FY = FUnit->Top();
  }
}

void TCircle::SelectUnit(ISheet& Sheet) const {
  if (FUnit) {
    Sheet.Selection().Add(FUnit);
  }
}

QStandardItem* TCircle::AddUnitNode(QStandardItem* Parent) const {
  if (!FUnit || Parent == nullptr) {
    return nullptr;
  }
  auto* Node = new QStandardItem(QString::fromStdString(FUnit->Name()));
  Node->setEditable(false);
  Parent->appendRow(Node);
  return Node;
}

TCircle* TCircles::Add(std::unique_ptr<TCircle> Lamp) {
  FItems.push_back(std::move(Lamp));
  return FItems.back().get();
}

TCircle* TCircles::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    return nullptr;
  }
  return FItems[static_cast<std::size_t>(Index)].get();
}

void TCircles::Delete(int Index) {
  if (Index >= 0 && Index < Count()) {
    FItems.erase(FItems.begin() + Index);
  }
}

void TCircles::SelectUnits(ISheet& Sheet) const {
  for (const auto& Lamp : FItems) {
    Lamp->SelectUnit(Sheet);
  }
}

void TCircles::AddUnitNodes(QStandardItem* Parent) const {
  for (const auto& Lamp : FItems) {
    Lamp->AddUnitNode(Parent);
  }
}

void TCircles::RefreshFromUnits() {
  for (const auto& Lamp : FItems) {
    Lamp->RefreshFromUnit();
  }
}

void TCircles::RemoveUnits(ISheet& Sheet) {
  for (const auto& Lamp : FItems) {
    if (Lamp->FUnit) {
      Sheet.DeleteUnit(Lamp->FUnit);
      Lamp->FUnit.reset();
    }
  }
}

}  // namespace lumidot
