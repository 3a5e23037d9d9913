// The undo history: position, bounds, the saved mark and the file.
#include "session/undo_history.h"

namespace lumidot {

void TUndoHistory::Push(std::unique_ptr<TUndoStep> Step) {
  while (CanRedo()) {
    // Cost() is asked again here and in DropOldest, so a step must report the same cost for as
    // long as it is kept, or FCost drifts from the real sum.
    FCost -= FSteps.back().Step->Cost();
    FSteps.pop_back();
  }
  // The saved state lay among the steps just dropped: with FDone 2 and FClean 4, no undo or redo
  // leads back to it.
  if (FClean > FDone) {
    FClean = -1;
  }
  // The cost is read before the move below leaves Step null.
  FCost += Step->Cost();
  FSteps.push_back({std::move(Step), std::nullopt});
  ++FDone;
  ++FPushed;
  while (FSteps.size() > 1 &&
         (FSteps.size() > static_cast<std::size_t>(kUndoStepLimit) || FCost > kUndoBudget)) {
    DropOldest();
  }
  Changed();
}

void TUndoHistory::DropOldest() {
  FCost -= FSteps.front().Step->Cost();
  // The oldest step's file becomes the one before every step left.
  if (FSteps.front().File)
    FBaseFile = FSteps.front().File;
  FSteps.pop_front();
  --FDone;
  // A clean mark at 0, before the oldest step, becomes -1, since that position is gone.
  if (FClean >= 0) {
    --FClean;
  }
}

QString TUndoHistory::UndoCaption() const {
  return CanUndo() ? FSteps[static_cast<std::size_t>(FDone - 1)].Step->Caption() : QString();
}

QString TUndoHistory::RedoCaption() const {
  return CanRedo() ? FSteps[static_cast<std::size_t>(FDone)].Step->Caption() : QString();
}

void TUndoHistory::Undo() {
  if (!CanUndo()) {
    return;
  }
  FSteps[static_cast<std::size_t>(FDone - 1)].Step->Undo();
  --FDone;
  Changed();
}

void TUndoHistory::Redo() {
  if (!CanRedo()) {
    return;
  }
  FSteps[static_cast<std::size_t>(FDone)].Step->Redo();
  ++FDone;
  Changed();
}

void TUndoHistory::Clear() {
  // File() walks the done steps, so it must run before they are cleared and FDone is reset.
  FBaseFile = File();
  FSteps.clear();
  FCost = 0;
  // FDone still holds the old position here, so an unmodified document stays unmodified at 0.
  FClean = FClean == FDone ? 0 : -1;
  FDone = 0;
  Changed();
}

void TUndoHistory::SetClean() {
  FClean = FDone;
  Changed();
}

std::optional<QString>& TUndoHistory::FileSlot() {
  for (int I = FDone - 1; I >= 0; --I)
    if (auto& File = FSteps[static_cast<std::size_t>(I)].File)
      return File;
  return FBaseFile;
}

QString TUndoHistory::File() const {
  for (int I = FDone - 1; I >= 0; --I)
    if (const auto& File = FSteps[static_cast<std::size_t>(I)].File)
      return *File;
  return *FBaseFile;
}

void TUndoHistory::StartFile(const QString& Path) {
  // After a Push the new step sits at FDone - 1; Push has already notified with the earlier file
  // still in force.
  if (FDone > 0)
    FSteps[static_cast<std::size_t>(FDone - 1)].File = Path;
  else
    FBaseFile = Path;
  Changed();
}

void TUndoHistory::SetFile(const QString& Path) {
  FileSlot() = Path;
  Changed();
}

void TUndoHistory::Changed() const {
  if (OnChanged) {
    OnChanged();
  }
}

void TUndoHistory::ForEachStep(const std::function<void(const TUndoStep&)>& Visit) const {
  for (const TEntry& Entry : FSteps)
    Visit(*Entry.Step);
}

}  // namespace lumidot
