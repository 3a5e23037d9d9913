// TTreeModel, the tree view's model: an adapter over the document whose
// rows are its characters, their strokes, each stroke's "线" and "圆"
// nodes, the outlines and the lamps, as the document holds them now. Rows
// are made when a view first asks for them, so a document of a million
// lamps costs nothing here until a stroke's lamps are shown. Each row tells
// its kind through KindRole; captions are for the eye only.
//
// The model reads the document only when asked for rows it has not made
// yet, and when Refresh is called: call it after every change of the
// document. Refresh compares the rows made so far with the document and
// sends the views the rows that left and came, so rows that stay keep their
// place, their expansion and the view's current row.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QAbstractItemModel>

#include "drawing/drawing_interface.h"

namespace lumidot {

class TDocument;
class TDrawingBinding;

enum class TTreeNodeKind {
  Character,    // the character's text
  Stroke,       // "第n画"
  Outlines,     // "线"
  Lamps,        // "圆"
  MainOutline,  // the main outline's unit name
  Hole,         // a hole's unit name, under the main outline
  Lamp,         // a lamp's unit name
};

class TTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The node's TTreeNodeKind, as an int.
  static constexpr int KindRole = Qt::UserRole + 1;

  // A row that holds rows; the model's own business.
  struct TNode;

  // Words' items are shown by the units Drawing binds to them.
  TTreeModel(const TDocument& Words, const TDrawingBinding& Drawing, QObject* Parent = nullptr);
  ~TTreeModel() override;

  // Brings the rows in line with the document; see above. Costs the
  // characters plus the rows made so far.
  void Refresh();
  static TTreeNodeKind Kind(const QModelIndex& Index);

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& Index) const override;
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

 Q_SIGNALS:
  // Around the row changes of one Refresh (a view may want to tell its own
  // changes of the current row from the user's).
  void RefreshStarted();
  void RefreshFinished();

 private:
  TNode* NodeOf(const QModelIndex& Index) const;
  QModelIndex IndexOf(const TNode& Node) const;
  // Makes the node's rows from the document, once.
  void Fetch(TNode& Node) const;
  void Sync(TNode& Node, const void* Object);
  // Makes Rows match Keys with the fewest row signals; true when any row
  // left or came.
  template <class TItem, class TMake>
  bool SyncRows(TNode& Node, std::vector<TItem>& Rows, std::vector<const void*> Keys, TMake Make);

  const TDocument& FWords;
  const TDrawingBinding& FDrawing;
  std::unique_ptr<TNode> FRoot;
};

}  // namespace lumidot
