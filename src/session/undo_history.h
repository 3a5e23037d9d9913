// TUndoHistory, the steps a user can take back and do again: a list of
// steps, each able to undo and redo itself, with a position between the
// done and the undone ones, a bound on what it keeps, the place where
// the document was last saved (for the modified mark) and the project file
// the document belongs to at each position.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace lumidot {

// The history keeps at most this many steps and, beyond the newest step,
// only as many as fit kUndoBudget; the oldest go first.
inline constexpr int kUndoStepLimit = 200;
// What the steps may hold together, counted in kept items (a character's
// lamps, outline vertices and drawn units count one each). A lamp kept by a
// step costs about 200 bytes, so this stays near 1 GB.
inline constexpr std::size_t kUndoBudget = 5'000'000;

class TUndoStep {
 public:
  explicit TUndoStep(QString Caption) : FCaption(std::move(Caption)) {}
  virtual ~TUndoStep() = default;
  TUndoStep(const TUndoStep&) = delete;
  TUndoStep& operator=(const TUndoStep&) = delete;

  // What the menu names: "删除选择" for "撤销 删除选择".
  const QString& Caption() const { return FCaption; }
  // Undo is called only on a done step, Redo only on an undone one.
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // The items the step keeps, for the budget.
  virtual std::size_t Cost() const = 0;

 private:
  QString FCaption;
};

class TUndoHistory {
 public:
  TUndoHistory() = default;
  TUndoHistory(const TUndoHistory&) = delete;
  TUndoHistory& operator=(const TUndoHistory&) = delete;

  // Adds a done step after the current position; the undone steps after it
  // are dropped, and the oldest ones past the limit or the budget.
  void Push(std::unique_ptr<TUndoStep> Step);
  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < static_cast<int>(FSteps.size()); }
  // The captions of the step Undo and Redo would take; empty when none.
  QString UndoCaption() const;
  QString RedoCaption() const;
  // Nothing when there is nothing to undo (redo). A step that throws stays
  // where it was.
  void Undo();
  void Redo();
  void Clear();

  int Count() const { return static_cast<int>(FSteps.size()); }
  // How many steps are done (the position).
  int DoneCount() const { return FDone; }
  std::size_t Cost() const { return FCost; }

  // The document now is the one saved; it is modified whenever the position
  // differs from the one at the last save (or the saved state's step was
  // dropped).
  void SetClean();
  bool IsModified() const { return FDone != FClean; }

  // The project file the document belongs to: the one named by the newest
  // done step that started a document of its own (New, Open into an empty
  // window), else the one of the document before every step. Undoing such a
  // step brings the earlier file back; redoing it, its own.
  QString File() const;
  // The step just pushed starts a document of its own, belonging to Path.
  void StartFile(const QString& Path);
  // The document in force was saved as Path (a save moves no position).
  void SetFile(const QString& Path);
  // How many steps were ever pushed: tells a caller whether a command
  // pushed one.
  std::uint64_t Pushed() const { return FPushed; }
  // Visit for each step kept, done or undone, oldest first.
  void ForEachStep(const std::function<void(const TUndoStep&)>& Visit) const;

  // Called after every change of the steps, the position or the clean mark.
  std::function<void()> OnChanged;

 private:
  void DropOldest();
  void Changed() const;

  // Where the file in force is kept: the newest done step naming one, or
  // the base.
  std::optional<QString>& FileSlot();

  struct TEntry {
    std::unique_ptr<TUndoStep> Step;
    std::optional<QString> File;  // set for a step that starts a document
  };
  std::deque<TEntry> FSteps;
  int FDone = 0;
  int FClean = 0;  // -1 when the saved state can no longer be reached
  std::size_t FCost = 0;
  std::optional<QString> FBaseFile{QString()};
  std::uint64_t FPushed = 0;
};

}  // namespace lumidot
