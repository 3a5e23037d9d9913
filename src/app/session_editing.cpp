// The editing commands of the document session: deleting, pen-drawn lamps,
// the stroke pop-up menu, and laying every stroke out again.
#include <QStandardItemModel>

#include "app/document_session.h"
#include "layout/manual_edit.h"

namespace lumidot {

namespace {

// Units the program adds while it lays out must not be taken for pen-drawn
// lamps, even when the pen is still armed.
class TIgnoreAddedUnits {
 public:
  explicit TIgnoreAddedUnits(bool& Flag) : FFlag(Flag), FSaved(Flag) { FFlag = true; }
  ~TIgnoreAddedUnits() { FFlag = FSaved; }
  TIgnoreAddedUnits(const TIgnoreAddedUnits&) = delete;
  TIgnoreAddedUnits& operator=(const TIgnoreAddedUnits&) = delete;

 private:
  bool& FFlag;
  bool FSaved;
};

}  // namespace

void TDocumentSession::DeleteText(int Index) {
  TWord* Word = Words.Items(Index);
  if (!Word)
    return;
  // Erasing deletes whatever else was selected too; ForgetErasedUnits makes
  // the other characters forget those units.
  Word->EraseUnits(Sheet());
  if (CurrentWord == Word)
    CurrentWord = nullptr;
  Words.Delete(Index);
  ForgetErasedUnits(Words, Sheet());
  Words.FillTree(FTree);
}

void TDocumentSession::DeleteSelection() {
  Sheet().DeleteSelected();
  ForgetErasedUnits(Words, Sheet());
  Words.FillTree(FTree);
}

void TDocumentSession::AddPenLamp(const IUnitPtr& Unit) {
  lumidot::AddPenLamp(Words, Unit);
  Words.FillTree(FTree);
}

void TDocumentSession::EnlargeOutline() {
  ResizeOutline(Words, PopupUnit, true);
}

void TDocumentSession::ShrinkOutline() {
  ResizeOutline(Words, PopupUnit, false);
}

void TDocumentSession::RedrawStroke() {
  TIgnoreAddedUnits Ignore(IgnoreAddedUnits);
  // A single stroke is quick: no progress is shown.
  TNullProgress Quiet;
  if (RedrawStrokeOf(Words, PopupUnit, Sheet(), Quiet))
    Words.FillTree(FTree);
}

void TDocumentSession::RelayoutAll() {
  TIgnoreAddedUnits Ignore(IgnoreAddedUnits);
  FProgress.SetOverallMax(Words.Count());
  FProgress.SetOverallPosition(0);
  for (const auto& Word : Words) {
    FProgress.SetStatus(QStringLiteral("当前处理的文字：[") + Word->FWordStr +
                        QStringLiteral("] "));
    for (const auto& Stroke : Word->FBHs)
      Redraw(*Stroke, Sheet(), FProgress);
    FProgress.StepOverall();
  }
  Words.FillTree(FTree);
}

}  // namespace lumidot
