// The document a window or a command line works on: the characters, the
// drawing surface they are drawn into, and the state the commands share.
// A view of the document (the window's tree) follows it through
// OnDocumentChanged. The window's commands and the command line's
// subcommands both go through this class, so they behave alike.
//
// Its operations are defined by theme in session_*.cpp: generation, files,
// editing, undo.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "document/character.h"
#include "document/font.h"
#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "document/progress.h"
#include "document/text_flow.h"
#include "drawing/drawing_interface.h"
#include "files/artwork_file.h"
#include "files/cell_export.h"
#include "files/pdf_export.h"
#include "layout/drawing_binding.h"
#include "layout/lamp_stats.h"
#include "layout/lattice_grid.h"
#include "layout/wiring.h"
#include "outline/svg_artwork.h"
#include "session/undo_history.h"

namespace lumidot {

// What a command may change, given to Record before it runs.
struct TChangeScope {
  // The characters it may change or delete, by their index now.
  std::vector<int> Characters;
  // Units outside those characters that it may move or delete.
  std::vector<IUnitPtr> Units;
  // Units already on the sheet that it takes in (a pen-drawn circle): they
  // leave the sheet when the step is undone.
  std::vector<IUnitPtr> Added;
  // It starts from an empty document and sheet (New): Record takes
  // everything off first and keeps it for undo.
  bool ClearFirst = false;
};

// One side of a recorded change; defined in session_undo.cpp.
struct TChangeSide;

// Whether a session shows its document: a command line that only lays out
// and writes files draws nothing, and needs no units at all.
enum class TSessionDrawing { Drawn, Undrawn };

class TDocumentSession {
 public:
  TDocumentSession(IDrawingView& Control, IProgress& Progress,
                   TSessionDrawing Drawing = TSessionDrawing::Drawn);
  ~TDocumentSession();
  TDocumentSession(const TDocumentSession&) = delete;
  TDocumentSession& operator=(const TDocumentSession&) = delete;

  ISheet& Sheet() { return FControl.ActiveSheet(); }
  IDrawingView& Control() { return FControl; }
  // What links the characters to the units showing them.
  TDrawingBinding& Drawing() { return FDrawing; }
  const TDrawingBinding& Drawing() const { return FDrawing; }
  // Called after every change of the characters (a command, an undo or a
  // redo, also one that failed and was rolled back), so a view listing
  // them can follow.
  std::function<void()> OnDocumentChanged;
  IProgress& Progress() { return FProgress; }

  // --- generation (session_generation.cpp) ---
  // Checks the parameters and the text against the limits the layout would
  // refuse (throws, touching nothing), then clears document and sheet,
  // fills Parameters in its fixed order (LayoutParametersFor) and generates
  // the text. A generation that fails or is cancelled leaves everything as
  // it was before, but for the edge pen: once a New passed the line-break
  // checks, it is on for the rest of the session.
  void NewText(const TNewTextParams& Params);
  // The checks New makes before touching anything.
  void CheckNewText(const TNewTextParams& Params) const;
  // Appends a further text with the current parameters and Flow, continuing
  // the line of the last character (line breaks in Text start further
  // lines); on failure or cancel everything is as before.
  void AddText(const QString& Text);
  void BuildCharacters(const QString& Text);
  // Brings the lattice grid in step with the document (TLatticeGrid); a
  // grid the pitches cannot draw is left out, as it only helps the eye, and
  // so is every grid of a session that draws nothing.
  void UpdateGrid();
  // The grid lines the document's budget counts: those drawn, or for a
  // session that draws nothing those it would draw.
  std::int64_t GridLines() const;
  // The import-artwork command: the filled shapes of the SVG file at Path,
  // sized as Fit and Size ask (see ReadSvgArtwork), become one character
  // named after the file, in the next box after the last character (as
  // Add text would place it), laid out like a character; one undoable
  // step. Returns the warning naming the shapes skipped for having no
  // fill, empty when none was. A file that cannot be read, is no SVG or
  // holds no filled closed shape throws one line of Chinese and changes
  // nothing.
  QString ImportArtwork(const QString& Path, TArtworkFit Fit, double Size);
  // The same for a file of any kind Request names: a picture's shapes traced
  // (ReadPictureArtwork), a DXF drawing's closed shapes (ReadDxfArtwork; the
  // warning names the chains not closed and the entities skipped).
  QString ImportArtwork(const QString& Path, const TArtworkRequest& Request);
  // How New and Add text place boxes: direction and spacing. New sets it
  // from its parameters; the window and the command line set it for a
  // document they open.
  TTextFlow Flow;
  // The characters of the last New or Add that no installed font can draw:
  // they got no strokes. The sentence telling the user so, empty when
  // there are none.
  QStringList SkippedCharacters;
  QString SkippedMessage() const;
  // After New, Add text and the relayout commands: strokes of the
  // characters laid out that got no lamp, lamps closer than a diameter;
  // one line, empty when there is nothing to say.
  QString LayoutWarning;

  // --- files (session_files.cpp) ---
  // The save command for a chosen path: the project name and stem by the
  // save naming rule (/signs/shop.front.lmd: shop, /signs/shop). Empty
  // project name: writes nothing, says nothing, returns none. Otherwise
  // checks both targets and replaces STEM.lsp and STEM.lmd together (both or
  // neither), holding the lock STEM.lmd.lock meanwhile; returns the two
  // paths in that order. Throws std::runtime_error naming the path when a
  // target is refused or a write fails; both old files then stay.
  QStringList SaveProject(const QString& Path);
  // The open command: reads the whole file into a document of its own
  // first; only when all of it was read are its characters appended to
  // Words, its parameters taken into Parameters and its characters drawn
  // (lamps with the file's diameter), then the change announced. A file
  // that cannot be read or is refused throws std::runtime_error naming the
  // file (and the line) and changes nothing: document, sheet and Parameters
  // stay. The file's FEnableCoverLine never touches the edge pen.
  void OpenProject(const QString& Path);
  // The export command: the dot-matrix workbook for Path by the export's
  // naming rule (/signs/shop.xls: /signs/shop.xlsx). Throws
  // "没有可导出的灯管" for a document without lamps and
  // TooManyColumnsMessage() when the text spans more than 16,384 columns,
  // before writing anything, and std::runtime_error naming the path
  // when writing fails. The result holds the path written and how far the
  // dot matrix moved so every lamp has a cell (the caller should say so,
  // CellShiftNote); the sheet "材料" is made with Bom.
  TCellExport ExportCells(const QString& Path, const TPowerSettings& Power,
                          const TBomSettings& Bom = TBomSettings());
  // --- shop outputs (session_shop.cpp) ---
  // Each reads the model, which an edit in the drawing has reached by the
  // time the edit ended.
  // The wiring settings the route follows (first-use values until the
  // window or the command line sets them).
  TWiringSettings Wiring;
  // The route of the lamps by Wiring, cut at the supplies Power sizes;
  // never stored.
  TRoute Route(const TPowerSettings& Power);
  // The statistics for Power, the route's chains included; throws for bad
  // settings.
  TLampStats Statistics(const TPowerSettings& Power);
  // The DXF drawing (with the route) and the PDF pattern (returning its
  // page count; the route drawn when DrawRoute), with the supplies sized by
  // Power; the lamp list (.csv) and the pixel controller's model (.xmodel,
  // named after the file) of the route; written atomically; throw
  // std::runtime_error naming the path. The model returns a note for the
  // user when it could be written only in the compressed form, else an
  // empty text.
  void ExportDxf(const QString& Path, bool Mirror, const TPowerSettings& Power);
  int ExportPdf(const QString& Path, TPaper Paper, bool Mirror, const TPowerSettings& Power,
                bool DrawRoute = false);
  void ExportLampList(const QString& Path, const TPowerSettings& Power);
  QString ExportPixelModel(const QString& Path, const TPowerSettings& Power);
  // The picture of the document (PNG or SVG by the extension), free
  // circles included; see SaveDocumentPicture for the scale, the true size
  // and the refusals.
  void SavePicture(const QString& Path, double PixelsPerMm, bool TrueScale = false);

  // The lamps of the document as it stands, without reading the drawing.
  std::int64_t LampCount() const { return Words.LampCount(); }

  // --- editing (session_editing.cpp) ---
  // Deletes the character at Index (nothing outside the list) with its
  // units and every other selected unit; the document forgets whatever it
  // held of those units, and the change is announced.
  void DeleteText(int Index);
  // Deletes the selected units; the document forgets the lamps, holes,
  // strokes (a stroke goes with its main outline) and free circles drawn by
  // them, and the change is announced.
  void DeleteSelection();
  // The OnAddUnit handler's work: a pen-drawn circle is sized, snapped and
  // becomes a lamp of the stroke holding it, or else a free circle of the
  // document (Outside); the change is announced.
  // A circle drawn on a lamp already there (its centre inside the circle)
  // leaves the sheet and changes nothing: OnALamp.
  enum class TPenLamp { Taken, Outside, OnALamp };
  TPenLamp AddPenLamp(const IUnitPtr& Unit);
  // The stroke pop-up menu, on PopupUnit: the outline grows or shrinks by
  // 1 mm; the stroke is laid out again. Nothing for a unit that is no
  // outline of the document.
  void EnlargeOutline();
  void ShrinkOutline();
  void RedrawStroke();
  // The same on several outlines at once (the drawing tool bar's buttons on
  // the selected outlines), as one step of the undo history; each stroke is
  // laid out once however many of its outlines are given.
  void ResizeOutlines(const std::vector<IUnitPtr>& Outlines, bool Enlarge);
  void RedrawStrokes(const std::vector<IUnitPtr>& Outlines);
  // Lays every stroke of every character out again from its design, in
  // order, with progress, as New lays out a character (so a second relayout
  // changes nothing); with Size, at that lamp diameter and gaps, which the
  // document's parameters take in the same step. Throws, changing nothing,
  // for a size New would refuse. The change is announced.
  void RelayoutAll();
  void RelayoutAll(const std::optional<TLampSize>& Size);
  // The pen a layout of the document uses: the session's edge pen, or for
  // a document laid out with the cover line on, the pen New uses.
  TEdgePen LayoutPen() const;

  // --- undo (session_undo.cpp) ---
  // While KeepsUndo is true every command above (but the file writers)
  // records one step, and a command that fails or is cancelled restores the
  // document, the drawing and Parameters exactly (and announces it); the command line
  // leaves it false and keeps no copies.
  bool KeepsUndo = false;
  TUndoHistory& History() { return FHistory; }
  void Undo() { FHistory.Undo(); }
  void Redo() { FHistory.Redo(); }
  // Runs Command as one step named Caption. What Scope names is kept before
  // Command runs; afterwards the step holds the other side, so undo and redo
  // swap the two: characters, their drawn units and the geometry of every
  // unit both sides share, units outside the document, Parameters. A throwing
  // Command is undone at once and its error passed on; no step is kept.
  void Record(const QString& Caption, const TChangeScope& Scope,
              const std::function<void()>& Command);
  // The selected units as a scope: the characters owning any of them, and
  // the rest as Units. Empty for an empty selection.
  TChangeScope SelectionScope();
  // The same for any units.
  TChangeScope ScopeOf(const std::vector<IUnitPtr>& Units);
  // The character drawing Unit as an outline, or -1.
  int CharacterOfOutline(const IUnitPtr& Unit) const;
  // A change the session does not make (a drag on the surface): Begin before
  // Units change, End after it. End reads the new geometry back into the
  // characters owning the units, so the model holds it from then on; a step
  // is kept only when a unit's geometry changed, and it swaps the characters
  // the edit touched whole. The designs follow: an outline moved moves its
  // design, an outline reshaped (a vertex dragged) becomes its design, and a
  // stroke whose outlines or lamps changed other than all moved together
  // has its outlines pushed out from its design past its lamps again.
  // A lamp of the document among Units then belongs to the stroke the lamp
  // rule names (TLampOwners, as for a pen-drawn circle), and moves to it
  // when that is another stroke, in the same step; but a lamp moved with
  // its stroke's main outline moves with the stroke and keeps it. When the
  // rule names no stroke for one of them, End refuses the whole edit: every
  // unit of it goes back to where it was, model and drawing, no step is
  // kept, and End answers LampOutside.
  // Unless Free (the window passes Shift held), a lamp dragged alone goes
  // to the nearest free lattice cell of the stroke it is dropped in, and
  // lamps dragged together move by whole lattice steps, as the first of
  // them snaps. A dragged lamp that would stand on another lamp (centres
  // closer than a diameter), snapped or free, refuses the whole edit
  // alike: OnALamp.
  enum class TUnitsEdit { Kept, LampOutside, OnALamp };
  void BeginUnitsEdit(const std::vector<IUnitPtr>& Units);
  TUnitsEdit EndUnitsEdit(const QString& Caption, bool Free = true);
  // An arrangement tool on the selection, as one step (none when nothing
  // moved). The lamp rule of EndUnitsEdit is not applied: lamps keep their
  // strokes wherever the tool puts them.
  void ArrangeSelection(const QString& Caption, const std::function<void(ISheet&)>& Tool);
  // Tells OnDocumentChanged, if set, that the characters changed.
  void DocumentChanged();

  TDocument Words;
  // The layout parameters of Words: New fills them, Open takes the file's,
  // undo and redo swap them with the document.
  TLayoutParameters Parameters;
  // How the stroke rasteriser paints outline edges: Outside until the
  // session's first New, Inside from then on (see NewText).
  TEdgePen EdgePen() const { return FEdgePen; }
  TCharacter* CurrentWord = nullptr;
  bool IgnoreAddedUnits = true;
  IUnitPtr PopupUnit;

 private:
  friend class TDocumentStep;
  // Puts Held in place of Current and keeps what was there in Held.
  void Swap(TChangeSide& Held, TChangeSide& Current);
  void ClearAll(TChangeSide* Keep);
  // Lets the drawing binding drop the units of keys no item names any more
  // (TDrawingBinding::SweepIfDue): the items of the document, of the drag
  // under way and of the undo history are the live ones. Called at the end
  // of a command, where no item is held anywhere else.
  void SweepDrawing();
  // The characters owning any of Units read their geometry back from the
  // drawing.
  void ReadBackOwners(const std::vector<IUnitPtr>& Units);
  // The characters, by index, that may own any of Units: those their tags
  // name, or all when one names no character of the document.
  std::vector<int> TaggedOwners(const std::vector<IUnitPtr>& Units) const;
  // EndUnitsEdit, with the lamp rule when LampRule.
  TUnitsEdit FinishUnitsEdit(const QString& Caption, bool LampRule, bool Free = true);
  // The lamp units among Units of the characters at Indices, but those
  // moved with their stroke's main outline.
  std::vector<IUnitPtr> DraggedLamps(const std::vector<int>& Indices,
                                     const std::vector<IUnitPtr>& Units) const;
  // Moves Lamps onto the lattice as EndUnitsEdit says.
  void SnapLamps(const std::vector<IUnitPtr>& Lamps);
  // Whether one of Lamps stands on a lamp of the document that is not
  // among Moving (the units of the edit).
  bool OnAnotherLamp(const std::vector<IUnitPtr>& Lamps, const std::vector<IUnitPtr>& Moving) const;
  // The designs of Now's strokes follow what the edit did since Was (Now as
  // it was), and strokes reshaped, or in Regained (lamps joined or left),
  // are pushed out from their designs again.
  void FollowDesigns(const TCharacter& Was, TCharacter& Now,
                     const std::unordered_set<const TStroke*>& Regained);
  // Records Command as a step on the character drawing PopupUnit; nothing
  // when no character does.
  void ReadProject(const QString& Path);
  void EditPopupStroke(const QString& Caption, const std::function<void()>& Command);
  // Takes characters First .. end off again (they are not drawn yet).
  void DropCharactersFrom(int First);
  // Lays out and draws characters First .. end, which have their outlines,
  // x stretched by Stretches[i - First]; a lamp on a cell another
  // character lit first is dropped. The budget is checked first, and before
  // each character; what a refusal leaves undrawn is taken off.
  void LayOutNewCharacters(int First, const std::vector<double>& Stretches);

  IDrawingView& FControl;
  IProgress& FProgress;
  TDrawingBinding FDrawing;
  TEdgePen FEdgePen = TEdgePen::Outside;
  TUndoHistory FHistory;
  TLatticeGrid FGrid;
  bool FRecording = false;
  // The drag under way: its units, and their geometry before it (kept with
  // or without undo, for a refusal).
  std::unique_ptr<TChangeSide> FEditBefore;
  std::vector<IUnitPtr> FEditUnits;
};

}  // namespace lumidot
