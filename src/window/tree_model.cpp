// TTreeModel: rows made on demand from the document, and Refresh, which
// compares the rows made so far with the document level by level.
#include "window/tree_model.h"

#include <QString>

#include "document/character.h"
#include "layout/drawing_binding.h"

namespace lumidot {

namespace {

// More separate runs of rows than this leaving or coming at one level are
// sent as one block: a view handles every run on its own.
constexpr std::size_t kMaxRuns = 64;

// A unit is known by its address. RowKey of a leaf gives the same address, so the keys Sync builds
// with this can be compared with the rows made.
const void* KeyOf(const IUnitPtr& Unit) {
  return Unit.get();
}

}  // namespace

// A row that can hold rows. Lamps and holes are not nodes: their parent
// keeps their units in Leaves.
struct TTreeModel::TNode {
  // The root keeps the default Kind, Character, so code that looks at Kind must test IsRoot first.
  bool IsRoot = false;
  TTreeNodeKind Kind = TTreeNodeKind::Character;
  TNode* Parent = nullptr;
  // The node's place in Parent->Children. Fetch finds document objects by it, so it has to be
  // renumbered whenever rows leave or come.
  int Row = 0;
  // The document object (character, stroke) or unit the row stands for:
  // compared by Refresh, never read, so a row outliving its object is safe.
  const void* Key = nullptr;
  QString Caption;  // a character's text
  IUnitPtr Unit;    // the main outline's unit
  // Set once the rows are made. Sync passes over a node without it, since its rows will be made
  // from the document when first asked for.
  bool Fetched = false;
  std::vector<std::unique_ptr<TNode>> Children;
  std::vector<IUnitPtr> Leaves;  // the holes of a main outline, the lamps of "圆"

  bool HasLeaves() const {
    return !IsRoot && (Kind == TTreeNodeKind::MainOutline || Kind == TTreeNodeKind::Lamps);
  }
  int Count() const { return static_cast<int>(HasLeaves() ? Leaves.size() : Children.size()); }
  // Works from this node and the row alone, as lamps and holes have no node to ask. Under a
  // stroke, row 0 is the outlines and row 1 the lamps, the order in which Fetch makes them.
  TTreeNodeKind ChildKind(int ChildRow) const {
    if (IsRoot) {
      return TTreeNodeKind::Character;
    }
    switch (Kind) {
      case TTreeNodeKind::Character:
        return TTreeNodeKind::Stroke;
      case TTreeNodeKind::Stroke:
        return ChildRow == 0 ? TTreeNodeKind::Outlines : TTreeNodeKind::Lamps;
      case TTreeNodeKind::Outlines:
        return TTreeNodeKind::MainOutline;
      case TTreeNodeKind::MainOutline:
        return TTreeNodeKind::Hole;
      default:
        return TTreeNodeKind::Lamp;
    }
  }
  const void* RowKey(const std::unique_ptr<TNode>& Child) const { return Child->Key; }
  const void* RowKey(const IUnitPtr& Leaf) const { return Leaf.get(); }
};

namespace {

using TNode = TTreeModel::TNode;

std::unique_ptr<TNode> MakeNode(TNode& Parent, TTreeNodeKind Kind, const void* Key) {
  auto Node = std::make_unique<TNode>();
  Node->Kind = Kind;
  Node->Parent = &Parent;
  Node->Key = Key;
  return Node;
}

// Starts with Node itself and gives null when no such node lies above. The IsRoot test keeps the
// root, whose Kind reads Character, from being taken for the first character.
const TNode* Ancestor(const TNode* Node, TTreeNodeKind Kind) {
  while (Node != nullptr && (Node->IsRoot || Node->Kind != Kind)) {
    Node = Node->Parent;
  }
  return Node;
}

// Holes without a unit are left out, so a row is not always the hole's place in FHoles: with three
// holes and no unit for the second, row 1 is the third hole.
std::vector<IUnitPtr> HoleUnits(const TDrawingBinding& Drawing, const TStroke& Stroke) {
  std::vector<IUnitPtr> Units;
  for (const auto& Hole : Stroke.FHoles) {
    if (IUnitPtr Unit = Drawing.UnitOf(*Hole)) {
      Units.push_back(std::move(Unit));
    }
  }
  return Units;
}

std::vector<IUnitPtr> LampUnits(const TDrawingBinding& Drawing, const TStroke& Stroke) {
  std::vector<IUnitPtr> Units;
  Units.reserve(static_cast<std::size_t>(Stroke.LampCount()));
  for (const auto& Lamp : Stroke.FLamps) {
    if (IUnitPtr Unit = Drawing.UnitOf(*Lamp)) {
      Units.push_back(std::move(Unit));
    }
  }
  return Units;
}

}  // namespace

TTreeModel::TTreeModel(const TDocument& Words, const TDrawingBinding& Drawing, QObject* Parent)
    : QAbstractItemModel(Parent),
      FWords(Words),
      FDrawing(Drawing),
      FRoot(std::make_unique<TNode>()) {
  FRoot->IsRoot = true;
  // The characters' rows are made at once: a view asks an empty model only
  // whether it has rows, and would never learn of rows made without a
  // signal. Refresh can then always tell the views what came.
  Fetch(*FRoot);
}

TTreeModel::~TTreeModel() = default;

TTreeNodeKind TTreeModel::Kind(const QModelIndex& Index) {
  const auto* Parent = static_cast<const TNode*>(Index.internalPointer());
  return Parent->ChildKind(Index.row());
}

// Null means a lamp or a hole, which hold no rows; an invalid index means the root, as Qt has it.
// The lookup in Children relies on the index being current: after a Refresh, an index not kept as
// a persistent one may name a row or node that has left.
TTreeModel::TNode* TTreeModel::NodeOf(const QModelIndex& Index) const {
  if (!Index.isValid()) {
    return FRoot.get();
  }
  auto* Parent = static_cast<TNode*>(Index.internalPointer());
  if (Parent->HasLeaves()) {
    return nullptr;  // a lamp or a hole
  }
  return Parent->Children[static_cast<std::size_t>(Index.row())].get();
}

// The pointer is the parent's node, not the node's own. Rows shifting under that parent change
// only the row number, which is what Qt adjusts in persistent indexes.
QModelIndex TTreeModel::IndexOf(const TNode& Node) const {
  return Node.IsRoot ? QModelIndex() : createIndex(Node.Row, 0, Node.Parent);
}

// Const, yet it fills the node, because FRoot does not pass its constness on; rows can so be made
// inside index and rowCount. No row signals are sent.
void TTreeModel::Fetch(TNode& Node) const {
  if (Node.Fetched) {
    return;
  }
  // Set even when the character or stroke is no longer in the document: the node then stays empty
  // until a Refresh syncs or removes it.
  Node.Fetched = true;
  // Made from the document as it is now, found by the rows' places: rows
  // made between a change and its Refresh are then simply up to date.
  const TNode* CharacterNode = Ancestor(&Node, TTreeNodeKind::Character);
  const TCharacter* Word = CharacterNode != nullptr ? FWords.Items(CharacterNode->Row) : nullptr;
  const TNode* StrokeNode = Ancestor(&Node, TTreeNodeKind::Stroke);
  const TStroke* Stroke =
      (Word != nullptr && StrokeNode != nullptr) ? Word->GetStroke(StrokeNode->Row) : nullptr;
  if (Node.IsRoot) {
    for (const auto& W : FWords) {
      auto Child = MakeNode(Node, TTreeNodeKind::Character, W.get());
      Child->Caption = W->FText;
      Node.Children.push_back(std::move(Child));
    }
  } else if (Node.Kind == TTreeNodeKind::Character) {
    if (Word != nullptr) {
      for (const auto& S : Word->FStrokes) {
        Node.Children.push_back(MakeNode(Node, TTreeNodeKind::Stroke, S.get()));
      }
    }
  } else if (Node.Kind == TTreeNodeKind::Stroke) {
    Node.Children.push_back(MakeNode(Node, TTreeNodeKind::Outlines, nullptr));
    Node.Children.push_back(MakeNode(Node, TTreeNodeKind::Lamps, nullptr));
  } else if (Node.Kind == TTreeNodeKind::Outlines) {
    if (IUnitPtr Main = Stroke != nullptr ? FDrawing.UnitOf(Stroke->FMainOutline) : nullptr) {
      auto Child = MakeNode(Node, TTreeNodeKind::MainOutline, Main.get());
      Child->Unit = std::move(Main);
      Node.Children.push_back(std::move(Child));
    }
  } else if (Stroke != nullptr) {
    Node.Leaves = Node.Kind == TTreeNodeKind::MainOutline ? HoleUnits(FDrawing, *Stroke)
                                                          : LampUnits(FDrawing, *Stroke);
  }
  for (std::size_t I = 0; I < Node.Children.size(); ++I) {
    Node.Children[I]->Row = static_cast<int>(I);
  }
}

QModelIndex TTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  TNode* Node = NodeOf(Parent);
  if (Node == nullptr || Column != 0 || Row < 0) {
    return {};
  }
  Fetch(*Node);
  return Row < Node->Count() ? createIndex(Row, 0, Node) : QModelIndex();
}

QModelIndex TTreeModel::parent(const QModelIndex& Index) const {
  if (!Index.isValid()) {
    return {};
  }
  return IndexOf(*static_cast<const TNode*>(Index.internalPointer()));
}

int TTreeModel::rowCount(const QModelIndex& Parent) const {
  TNode* Node = NodeOf(Parent);
  if (Node == nullptr || Parent.column() > 0) {
    return 0;
  }
  Fetch(*Node);
  return Node->Count();
}

int TTreeModel::columnCount(const QModelIndex& /*Parent*/) const {
  return 1;
}

bool TTreeModel::hasChildren(const QModelIndex& Parent) const {
  const TNode* Node = NodeOf(Parent);
  if (Node == nullptr) {
    return false;
  }
  if (Node->Fetched) {
    return Node->Count() > 0;
  }
  // Answered from the document without making the rows: a view asks this
  // of every row it shows.
  if (Node->IsRoot) {
    return FWords.Count() > 0;
  }
  if (Node->Kind == TTreeNodeKind::Stroke) {
    return true;
  }
  // From here on the node is a character or lies under one, so the result of Ancestor is used
  // untested. Its place may be past the end of a changed document, hence the null test.
  const TCharacter* Word = FWords.Items(Ancestor(Node, TTreeNodeKind::Character)->Row);
  if (Word == nullptr) {
    return false;
  }
  if (Node->Kind == TTreeNodeKind::Character) {
    return Word->FStrokes.Count() > 0;
  }
  const TStroke* Stroke = Word->GetStroke(Ancestor(Node, TTreeNodeKind::Stroke)->Row);
  if (Stroke == nullptr) {
    return false;
  }
  switch (Node->Kind) {
    case TTreeNodeKind::Outlines:
      return static_cast<bool>(FDrawing.UnitOf(Stroke->FMainOutline));
    case TTreeNodeKind::MainOutline:
      return !HoleUnits(FDrawing, *Stroke).empty();
    default:
      // Stops at the first lamp with a unit, rather than building the whole list of LampUnits for
      // a yes or no.
      for (const auto& Lamp : Stroke->FLamps) {
        if (FDrawing.UnitOf(*Lamp)) {
          return true;
        }
      }
      return false;
  }
}

QVariant TTreeModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid()) {
    return {};
  }
  const auto* Parent = static_cast<const TNode*>(Index.internalPointer());
  const auto Row = static_cast<std::size_t>(Index.row());
  const TTreeNodeKind Kind = Parent->ChildKind(Index.row());
  if (Role == KindRole) {
    return static_cast<int>(Kind);
  }
  if (Role != Qt::DisplayRole) {
    return {};
  }
  switch (Kind) {
    case TTreeNodeKind::Character:
      return Parent->Children[Row]->Caption;
    case TTreeNodeKind::Stroke:
      // Rows count from 0 and captions from 1. The caption is not stored in the node, so Sync has
      // to report these rows as changed when strokes leave or come.
      return QStringLiteral("第") + QString::number(Index.row() + 1) + QStringLiteral("画");
    case TTreeNodeKind::Outlines:
      return QStringLiteral("线");
    case TTreeNodeKind::Lamps:
      return QStringLiteral("圆");
    case TTreeNodeKind::MainOutline:
      return QString::fromStdString(Parent->Children[Row]->Unit->Name());
    case TTreeNodeKind::Hole:
    case TTreeNodeKind::Lamp:
      return QString::fromStdString(Parent->Leaves[Row]->Name());
  }
  return {};
}

Qt::ItemFlags TTreeModel::flags(const QModelIndex& Index) const {
  return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Tries the smallest change first: nothing when all keys match, then runs that only leave or only
// come, and last the replacement of the middle. Make(K) makes the row for Keys[K] and is called
// only for rows that come, so rows that stay keep their nodes and the rows made below them.
template <class TItem, class TMake>
bool TTreeModel::SyncRows(TNode& Node, std::vector<TItem>& Rows, std::vector<const void*> Keys,
                          TMake Make) {
  const QModelIndex Parent = IndexOf(Node);
  const std::size_t Old = Rows.size(), New = Keys.size();
  const auto Renumber = [&Node](std::size_t From) {
    if constexpr (std::is_same_v<TItem, std::unique_ptr<TNode>>) {
      for (std::size_t I = From; I < Node.Children.size(); ++I) {
        Node.Children[I]->Row = static_cast<int>(I);
      }
    }
  };
  const auto Remove = [&](std::size_t First, std::size_t Count) {
    beginRemoveRows(Parent, static_cast<int>(First), static_cast<int>(First + Count - 1));
    Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(First),
               Rows.begin() + static_cast<std::ptrdiff_t>(First + Count));
    // Renumbered before endRemoveRows, whose signal lets views call back into index and parent,
    // which rely on Row.
    Renumber(First);
    endRemoveRows();
  };
  const auto Insert = [&](std::size_t First, std::size_t KeyFirst, std::size_t Count) {
    beginInsertRows(Parent, static_cast<int>(First), static_cast<int>(First + Count - 1));
    std::vector<TItem> Made;
    Made.reserve(Count);
    for (std::size_t K = KeyFirst; K < KeyFirst + Count; ++K) {
      Made.push_back(Make(K));
    }
    Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(First),
                std::make_move_iterator(Made.begin()), std::make_move_iterator(Made.end()));
    Renumber(First);
    endInsertRows();
  };
  // Runs of rows of A that are not in B, when B is A with rows taken out.
  const auto Missing = [](const auto& A, const auto& B, auto KeyA, auto KeyB) {
    // Walks both lists once. A = a b c d with B = b d gives the runs (0, 1) and (2, 1), place and
    // length. If B is not used up at the end, it holds a key that is out of order or not in A.
    std::vector<std::pair<std::size_t, std::size_t>> Runs;
    std::size_t J = 0;
    for (std::size_t I = 0; I < A.size(); ++I) {
      if (J < B.size() && KeyA(A[I]) == KeyB(B[J])) {
        ++J;
      } else if (!Runs.empty() && Runs.back().first + Runs.back().second == I) {
        ++Runs.back().second;
      } else {
        Runs.emplace_back(I, 1);
      }
    }
    if (J != B.size() || Runs.size() > kMaxRuns) {
      Runs.clear();
      // The loop makes no run of length 0, so the callers can tell this one by its length. Too
      // many runs are answered in the same way and lead to the block replacement below.
      Runs.emplace_back(0, 0);  // not a plain removal
    }
    return Runs;
  };
  const auto RowKey = [&Node](const TItem& Item) { return Node.RowKey(Item); };
  const auto Key = [](const void* K) { return K; };

  std::size_t Same = 0;
  while (Same < Old && Same < New && RowKey(Rows[Same]) == Keys[Same]) {
    ++Same;
  }
  if (Same == Old && Same == New) {
    return false;
  }
  if (New < Old) {
    const auto Runs = Missing(Rows, Keys, RowKey, Key);
    if (Runs.front().second > 0) {
      // From the last run back, as the places are counted in the old rows: taking out (2, 1) first
      // leaves (0, 1) where it was.
      for (auto It = Runs.rbegin(); It != Runs.rend(); ++It) {
        Remove(It->first, It->second);
      }
      return true;
    }
  } else if (New > Old) {
    const auto Runs = Missing(Keys, Rows, Key, RowKey);
    if (Runs.front().second > 0) {
      // From the first run on, as the places are counted in the new rows: each is right once the
      // runs before it are in.
      for (const auto& [First, Count] : Runs) {
        Insert(First, First, Count);
      }
      return true;
    }
  }
  // Anything else: the rows between the common head and tail are replaced.
  std::size_t Tail = 0;
  // The bounds keep head and tail from overlapping. Rows a b c d and keys a x c d give Same 1 and
  // Tail 2: row 1 is removed and one row inserted in its place.
  while (Tail < Old - Same && Tail < New - Same &&
         RowKey(Rows[Old - 1 - Tail]) == Keys[New - 1 - Tail]) {
    ++Tail;
  }
  if (Old - Same - Tail > 0) {
    Remove(Same, Old - Same - Tail);
  }
  if (New - Same - Tail > 0) {
    Insert(Same, Same, New - Same - Tail);
  }
  return true;
}

// Object is the character or stroke the node belongs to, and null for the root, which reads
// FWords. The node's own rows are brought in line first and only then the nodes below, whose Row
// by then names the right object.
void TTreeModel::Sync(TNode& Node, const void* Object) {
  if (!Node.Fetched) {
    return;
  }
  if (Node.IsRoot) {
    std::vector<const void*> Keys;
    for (const auto& W : FWords) {
      Keys.push_back(W.get());
    }
    SyncRows(Node, Node.Children, Keys, [&](std::size_t K) {
      const TCharacter* W = FWords.Items(static_cast<int>(K));
      auto Child = MakeNode(Node, TTreeNodeKind::Character, W);
      Child->Caption = W->FText;
      return Child;
    });
    for (const auto& Child : Node.Children) {
      const TCharacter* W = FWords.Items(Child->Row);
      // Same object, new text: the key cannot show this, so the caption is compared as well.
      if (Child->Caption != W->FText) {
        Child->Caption = W->FText;
        const QModelIndex Changed = IndexOf(*Child);
        Q_EMIT dataChanged(Changed, Changed, {Qt::DisplayRole});
      }
      Sync(*Child, W);
    }
    return;
  }
  switch (Node.Kind) {
    case TTreeNodeKind::Character: {
      const auto& Word = *static_cast<const TCharacter*>(Object);
      std::vector<const void*> Keys;
      for (const auto& S : Word.FStrokes) {
        Keys.push_back(S.get());
      }
      const bool Moved = SyncRows(Node, Node.Children, Keys, [&](std::size_t K) {
        return MakeNode(Node, TTreeNodeKind::Stroke, Word.GetStroke(static_cast<int>(K)));
      });
      if (Moved && !Node.Children.empty()) {
        // A stroke's caption is its place: every row may read differently.
        Q_EMIT dataChanged(index(0, 0, IndexOf(Node)),
                           index(static_cast<int>(Node.Children.size()) - 1, 0, IndexOf(Node)),
                           {Qt::DisplayRole});
      }
      for (const auto& Child : Node.Children) {
        Sync(*Child, Word.GetStroke(Child->Row));
      }
      break;
    }
    case TTreeNodeKind::Stroke:
      // The two rows of a stroke are fixed, so only what lies below them is synced, both from the
      // same stroke.
      for (const auto& Child : Node.Children) {
        Sync(*Child, Object);
      }
      break;
    case TTreeNodeKind::Outlines: {
      const auto& Stroke = *static_cast<const TStroke*>(Object);
      const IUnitPtr Main = FDrawing.UnitOf(Stroke.FMainOutline);
      std::vector<const void*> Keys;
      if (Main) {
        Keys.push_back(Main.get());
      }
      // A main outline bound to another unit has another key, so its node leaves and a new one
      // comes, without its holes until they are asked for.
      SyncRows(Node, Node.Children, Keys, [&](std::size_t) {
        auto Child = MakeNode(Node, TTreeNodeKind::MainOutline, Main.get());
        Child->Unit = Main;
        return Child;
      });
      for (const auto& Child : Node.Children) {
        Sync(*Child, Object);
      }
      break;
    }
    case TTreeNodeKind::MainOutline:
    case TTreeNodeKind::Lamps: {
      const auto& Stroke = *static_cast<const TStroke*>(Object);
      std::vector<IUnitPtr> Units = Node.Kind == TTreeNodeKind::MainOutline
                                        ? HoleUnits(FDrawing, Stroke)
                                        : LampUnits(FDrawing, Stroke);
      std::vector<const void*> Keys(Units.size());
      std::transform(Units.begin(), Units.end(), Keys.begin(), KeyOf);
      SyncRows(Node, Node.Leaves, std::move(Keys), [&](std::size_t K) { return Units[K]; });
      break;
    }
    default:
      break;
  }
}

// The two signals come as a pair even when no row has changed.
void TTreeModel::Refresh() {
  Q_EMIT RefreshStarted();
  Sync(*FRoot, nullptr);
  Q_EMIT RefreshFinished();
}

}  // namespace lumidot
