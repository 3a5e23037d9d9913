// Reading the tree model in tests: the row at a path of row numbers from the
// top level down, its caption and its number of rows.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <initializer_list>

namespace lumidot {

inline QModelIndex TreeNode(const QAbstractItemModel& Tree, std::initializer_list<int> Path) {
  QModelIndex Index;
  for (int Row : Path)
    Index = Tree.index(Row, 0, Index);
  return Index;
}
inline QString TreeCaption(const QAbstractItemModel& Tree, std::initializer_list<int> Path) {
  return TreeNode(Tree, Path).data().toString();
}
inline int TreeRows(const QAbstractItemModel& Tree, std::initializer_list<int> Path) {
  return Tree.rowCount(TreeNode(Tree, Path));
}

}  // namespace lumidot
