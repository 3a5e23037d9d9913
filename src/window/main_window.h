// TMainWindow, the main window: the document session, the tree of characters on
// the left, the drawing surface on the right, the tool bars, the menu and
// the commands. Every command runs through Run, which shows the message of
// an error that escapes it and lets the user go on.
#pragma once

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <functional>
#include <memory>
#include <vector>

#include "document/progress.h"
#include "session/document_session.h"
#include "settings/display_colors.h"
#include "surface/route_overlay.h"
#include "window/prompts.h"
#include "window/tree_model.h"

class QAction;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QTreeView;

namespace lumidot {

class THelpWindow;
class TProgressWindow;
class TDrawingView;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kDesignLeft = 180;
  static constexpr int kDesignTop = 112;
  static constexpr int kDesignWidth = 843;
  static constexpr int kDesignHeight = 612;

  // Prompts answers every question the window and its dialogs ask;
  // SettingsPath names the settings file the window and its dialogs use.
  explicit TMainWindow(const QString& SettingsPath, TPrompts Prompts = TPrompts::Interactive(),
                       QWidget* Parent = nullptr);
  ~TMainWindow() override;

  // The progress window a generation shows; none until set (progress is
  // then reported to nobody).
  void SetProgressWindow(TProgressWindow* Window);

  TDocumentSession& Session() { return *FSession; }
  // The tree of characters, strokes, outlines and lamps; it follows every
  // change of the session's document.
  TTreeModel& Tree() { return *FTree; }
  // The settings store the window and its dialogs use.
  TSettingsStore& Settings() { return FSettings; }
  TDrawingView& Surface() { return *FSurface; }
  // Runs a command; an error escaping it is shown in a message box.
  void Run(const std::function<void()>& Command);

  // Commands (each also reachable through its button or menu entry).
  void NewText();
  void AddText();
  // 编辑 → 全部重新布灯: every stroke laid out again from its design at the
  // lamp size the dialog asks, one undo step.
  void RelayoutWholeSign();
  // The status bar says which characters of the last New or Add no font
  // can draw (for a minute), or nothing.
  void ShowSkippedCharacters();
  void OpenProject();
  // 文件 → 导入图形: an SVG file, the size dialog, then the session's import;
  // shapes skipped for having no fill are said.
  void ImportArtwork();
  void ImportPicture();
  // Saves to the current project file, asking for one only when there is
  // none yet; SaveProjectAs always asks. True when the project was written.
  bool SaveProject();
  bool SaveProjectAs();
  void Undo();
  void Redo();
  // With unsaved changes asks "当前项目已修改，是否保存？": true when the
  // caller may go on (saved, or not to be saved), false on 取消 or when the
  // save did not happen.
  bool MaybeSave();
  // The project file Save writes to; empty until one was saved or opened.
  const QString& ProjectPath() const { return FProjectPath; }
  // The export command: by the chosen file's type the dot-matrix workbook,
  // a DXF drawing or a PDF pattern (asking for paper and mirror) or a
  // true-scale SVG picture.
  void ExportCells();
  // The statistics window, modal.
  void ShowStats();
  void DeleteText();
  void DeleteSelection();
  // The drawing tool bar's "选定边框放大", "选定边框缩小" and "重绘选定笔画":
  // the stroke menu's commands on every selected outline of the document.
  void ResizeSelectedOutlines(bool Enlarge);
  void RedrawSelectedStrokes();
  void CountLamps();
  // The 走线 toggle: the route over the lamps, or not. While it shows,
  // every change of the document recomputes it (RefreshRoute, right after
  // the change's events).
  void ShowRoute(bool On);
  bool RouteShown() const;
  void RefreshRoute();
  const TRouteOverlay& RouteOverlay() const { return FRoute; }
  // The night view (夜景) in place of the drawing, or the drawing back.
  void ShowNight(bool On);
  // Paints the night view again while it is shown.
  void RefreshNight();
  void ShowHelp();
  void ShowSettings();
  // The display colours in force, read at start, written when the window
  // closes; SetColors applies them to the drawing at once.
  const TDisplayColors& Colors() const { return FColors; }
  void SetColors(const TDisplayColors& Colors);
  void ShowAbout();
  void Pen();
  void ZoomStep(bool ZoomOut);
  // "适合窗口": the whole drawing in view.
  void FitToWindow();
  void CboRatioSelect();
  // The zoom one step in or out from Zoom: steps of 10, of 1 below 10 %.
  static int NextZoom(int Zoom, bool ZoomOut);
  void EnsureSelectionVisible();

  // The handlers of the surface's events and of the tree.
  void SurfaceAddUnit(const IUnitPtr& Unit);
  void SurfaceRButtonDown(double X, double Y);
  void SurfaceMouseMove(double X, double Y);
  void TreeChange(const QModelIndex& Node);

  TPrompts Prompts;
  // The user guide Help shows; empty: Help.html beside the program.
  QString HelpFile;
  // The user guide Help opens: HelpFile, or Help.html beside the program.
  QString HelpPath() const;
  // The help window, once Help has shown it.
  THelpWindow* HelpWindow() const { return FHelp; }

  // Controls, named as the commands know them.
  QToolBar* MainToolBar = nullptr;
  QAction* ActNew = nullptr;
  QAction* ActOpen = nullptr;
  QAction* ActSave = nullptr;
  QAction* ActSaveAs = nullptr;
  QAction* ActExport = nullptr;
  QAction* ActStats = nullptr;
  QAction* ActSettings = nullptr;
  QAction* ActHelp = nullptr;
  QAction* ActExit = nullptr;
  QAction* ActContact = nullptr;
  QAction* ActDelete = nullptr;
  QAction* ActUndo = nullptr;
  QAction* ActRedo = nullptr;
  QMenu* MenuFile = nullptr;
  QMenu* MenuEdit = nullptr;
  QAction* MenuSettings = nullptr;
  QAction* MenuHelp = nullptr;

  QGroupBox* GrpCharacters = nullptr;
  QToolBar* TreeToolBar = nullptr;
  QAction* ActAddText = nullptr;
  QAction* ActImportArtwork = nullptr;
  QAction* ActRelayoutAll = nullptr;
  QAction* ActImportPicture = nullptr;
  QAction* ActDeleteText = nullptr;
  QTreeView* TreeView = nullptr;

  QGroupBox* GrpDrawing = nullptr;
  QToolBar* DrawToolBar = nullptr;
  QAction* ActPen = nullptr;
  QAction* ActAlignLeft = nullptr;
  QAction* ActAlignRight = nullptr;
  QAction* ActAlignBottom = nullptr;
  QAction* ActAlignTop = nullptr;
  QAction* ActVertical = nullptr;
  QAction* ActHorizontal = nullptr;
  QAction* ActGrid = nullptr;
  QAction* ActEnlargeSelected = nullptr;
  QAction* ActShrinkSelected = nullptr;
  QAction* ActRedrawSelected = nullptr;
  QAction* ActZoomIn = nullptr;
  QAction* ActZoomOut = nullptr;
  QAction* ActFitToWindow = nullptr;
  QComboBox* CboRatio = nullptr;
  QAction* ActWiring = nullptr;
  QAction* ActLampCount = nullptr;
  QLineEdit* EdtLampCount = nullptr;
  QStatusBar* DrawStatusBar = nullptr;
  QLabel* StatusPanel = nullptr;
  // Notes about the drawing, such as a drawn circle that is no lamp.
  QLabel* StatusNote = nullptr;
  QAction* ActNight = nullptr;
  // The night picture, at the drawing's zoom, in a scrolled area shown in
  // place of the drawing.
  QScrollArea* NightArea = nullptr;
  QLabel* NightView = nullptr;

  QMenu* PopImage = nullptr;
  QAction* PopZoomOut = nullptr;
  QAction* PopZoomIn = nullptr;
  QAction* PopRedrawStroke = nullptr;

  // Ctrl is held while the surface has the keyboard focus.
  bool CtrlDown = false;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  // Forwards the session's progress to the progress window, if any.
  class TProgressRelay final : public IProgress {
   public:
    TProgressWindow* Window = nullptr;
    void SetOverallMax(int Value) override;
    void SetOverallPosition(int Value) override;
    void StepOverall() override;
    void SetInnerMax(int Value) override;
    void SetInnerPosition(int Value) override;
    void StepInner() override;
    void SetStatus(const QString& Text) override;
    void AppendStatus(const QString& Text) override;
    QString BaseStatus() const override;
    void Show() override;
    void Hide() override;

   private:
    IProgress& Target() const;
    mutable TNullProgress FNobody;
  };

  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreatePanels();
  void FormShow();
  void FormClose();
  // The Ctrl+wheel zoom, for a wheel event arriving at any widget of the
  // window: one step per notch, about the pointer over the drawing, about
  // the view's middle elsewhere. True when it zoomed (the event is taken).
  bool FormMouseWheel(QObject* Receiver, QWheelEvent* Event);
  // Key is a shortcut of a command that answers wherever the focus is in
  // the window (undo, redo, new, open, save, zoom, fit), sent to a widget
  // of it, even to a line edit that would keep the key for its text.
  bool IsWindowShortcut(QObject* Receiver, const QKeyEvent& Key) const;
  // The selected units that are outlines of the document, in order.
  std::vector<IUnitPtr> SelectedOutlines();
  // The ratio box := the zoom in force.
  void ShowZoom();
  // The lamp count field and the Delete-text button, after every command.
  void RefreshCommandState();
  // Inside, moved so that the title bar above it lies on a screen.
  QRect PlaceOnScreen(QRect Inside) const;
  // The undo entries, the project file, the title and its modified mark
  // after every change of the history.
  void HistoryChanged();
  // An arrangement tool on the selection, as one undo step.
  void Arrange(const QString& Caption, const std::function<void(ISheet&)>& Tool);
  // The same for a tool that needs the lamp lattice of the document.
  void ArrangeOnLattice(const QString& Caption, void (*Tool)(ISheet&, const TLayoutParameters&));
  bool SaveTo(const QString& Path);

  // A route refresh for the changes of one command, run once they are done.
  void ScheduleRouteRefresh();

  TProgressRelay FProgress;
  TRouteOverlay FRoute;
  bool FRouteDue = false;
  TDrawingView* FSurface = nullptr;
  THelpWindow* FHelp = nullptr;
  std::unique_ptr<TDocumentSession> FSession;
  std::unique_ptr<TTreeModel> FTree;  // over FSession's document
  TSettingsStore FSettings;
  bool FShown = false;
  // While the tree model refreshes, the tree's current row may move on its
  // own; that is no choice of the user's.
  bool FTreeRefreshing = false;
  bool FTreeHadCurrent = false;
  QPersistentModelIndex FTreeCurrent;
  TDisplayColors FColors;
  QString FProjectPath;  // the history's file, as of its last change
  QString FEditCaption;  // the drag on the surface now under way
};

}  // namespace lumidot
