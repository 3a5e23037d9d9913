// Tree nodes of outlines: one item per drawn outline, captioned with the
// name of its unit, so the tree handler can find the unit again by name.
#include <QStandardItem>
#include <QString>

#include "geometry/polygon.h"

namespace lumidot {

QStandardItem* TPolygon::AddUnitNode(QStandardItem* Parent) const {
  if (!FUnit || Parent == nullptr)
    return nullptr;
  auto* Node = new QStandardItem(QString::fromStdString(FUnit->Name()));
  // The caption is how the tree finds the unit; renaming it would lose it.
  Node->setEditable(false);
  Parent->appendRow(Node);
  return Node;
}

void TPolygons::AddUnitNodes(QStandardItem* Parent) const {
  for (const auto& Item : FItems)
    Item->AddUnitNode(Parent);
}

}  // namespace lumidot
