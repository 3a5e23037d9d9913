// The undo history: position, bounds and the saved mark.
#include "session/undo_history.h"

namespace lumidot {

void TUndoHistory::Push(std::unique_ptr<TUndoStep> Step) {
  while (CanRedo()) {
    FCost -= FSteps.back()->Cost();
    FSteps.pop_back();
  }
  if (FClean > FDone) {
    FClean = -1;
  }
  FCost += Step->Cost();
  FSteps.push_back(std::move(Step));
  ++FDone;
  while (FSteps.size() > 1 &&
         (FSteps.size() > static_cast<std::size_t>(kUndoStepLimit) || FCost > kUndoBudget)) {
    DropOldest();
  }
  Changed();
}

void TUndoHistory::DropOldest() {
  FCost -= FSteps.front()->Cost();
  FSteps.pop_front();
  --FDone;
  if (FClean >= 0) {
    --FClean;
  }
}

QString TUndoHistory::UndoCaption() const {
  return CanUndo() ? FSteps[static_cast<std::size_t>(FDone - 1)]->Caption() : QString();
}

QString TUndoHistory::RedoCaption() const {
  return CanRedo() ? FSteps[static_cast<std::size_t>(FDone)]->Caption() : QString();
}

void TUndoHistory::Undo() {
  if (!CanUndo()) {
    return;
  }
  FSteps[static_cast<std::size_t>(FDone - 1)]->Undo();
  --FDone;
  Changed();
}

void TUndoHistory::Redo() {
  if (!CanRedo()) {
    return;
  }
  FSteps[static_cast<std::size_t>(FDone)]->Redo();
  ++FDone;
  Changed();
}

void TUndoHistory::Clear() {
  FSteps.clear();
  FCost = 0;
  FClean = FClean == FDone ? 0 : -1;
  FDone = 0;
  Changed();
}

void TUndoHistory::SetClean() {
  FClean = FDone;
  Changed();
}

void TUndoHistory::Changed() const {
  if (OnChanged) {
    OnChanged();
  }
}

}  // namespace lumidot
