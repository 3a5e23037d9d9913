// The document a window or a command line works on: the characters, the
// drawing surface they are drawn into, the tree that lists them, and the
// state the commands share. The window's commands and the command line's
// subcommands both go through this class, so they behave alike.
//
// Its operations are defined by theme in session_*.cpp: generation, files,
// editing.
#pragma once

#include <QString>
#include <QStringList>

#include "document/font.h"
#include "document/progress.h"
#include "document/word.h"
#include "drawing/drawing_interface.h"

class QStandardItemModel;

namespace lumidot {

// What the new-text dialog hands to New, in millimetres except the font,
// the margin switch and the border kind (0 polyline, 1 spline).
struct TNewTextParams {
  QString Text;
  TFont Font;
  double WordWidth = 1000;
  double WordHeight = 1000;
  double Diameter = 26;
  double IntervalH = 12;
  double IntervalV = 12;
  double Margin = 1.0;
  bool UseMargin = false;
  int BorderType = 0;
};

class TDocumentSession {
 public:
  TDocumentSession(Ivgctrl& Control, QStandardItemModel& Tree, IProgress& Progress);
  TDocumentSession(const TDocumentSession&) = delete;
  TDocumentSession& operator=(const TDocumentSession&) = delete;

  ISheet& Sheet() { return FControl.ActiveSheet(); }
  Ivgctrl& Control() { return FControl; }
  QStandardItemModel& Tree() { return FTree; }
  IProgress& Progress() { return FProgress; }

  // --- generation (session_generation.cpp) ---
  // Clears document, sheet and tree, fills GHole in its fixed order and
  // generates the text.
  void NewText(const TNewTextParams& Params);
  // Appends a further text with the current parameters.
  void AddText(const QString& Text);
  void BuildCharacters(const QString& Text);
  void DrawGridLines();

  // --- files (session_files.cpp) ---
  // Writes STEM.lsp, then STEM.lmd; returns the paths written (none when the
  // project name is empty).
  QStringList SaveProject(const QString& Path);
  // Appends the file's characters, draws them, takes its parameters and
  // rebuilds the tree. A refused file changes nothing.
  void OpenProject(const QString& Path);
  // Writes the dot-matrix workbook; returns the path written.
  QString ExportCells(const QString& Path);
  long long LampCount() const;

  // --- editing (session_editing.cpp) ---
  // Deletes the character at Index (nothing outside the list) with its
  // units and every other selected unit; the document forgets whatever it
  // held of those units, and the tree is rebuilt.
  void DeleteText(int Index);
  // Deletes the selected units; the document forgets the lamps, holes and
  // strokes drawn by them (a stroke goes with its main outline), and the
  // tree is rebuilt.
  void DeleteSelection();
  // The OnAddUnit handler's work: a pen-drawn circle is sized, snapped and
  // becomes a lamp of the stroke holding it, if any; the tree is rebuilt.
  void AddPenLamp(const IUnitPtr& Unit);
  // The stroke pop-up menu, on PopupUnit: the outline grows or shrinks by
  // 1 mm; the stroke is laid out again. Nothing for a unit that is no
  // outline of the document.
  void EnlargeOutline();
  void ShrinkOutline();
  void RedrawStroke();
  // Lays every stroke of every character out again, in order, with
  // progress; the tree is rebuilt.
  void RelayoutAll();

  TWords Words;
  TWord* CurrentWord = nullptr;
  bool IgnoreAddedUnits = true;
  IUnitPtr PopupUnit;

 private:
  Ivgctrl& FControl;
  QStandardItemModel& FTree;
  IProgress& FProgress;
};

}  // namespace lumidot
