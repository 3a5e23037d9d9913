// The main window.
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "document/layout_parameters.h"
#include "document/text_flow.h"
#include "files/artwork_file.h"
#include "files/cell_export.h"
#include "files/font_file.h"
#include "files/safe_file.h"
#include "files/save_naming.h"
#include "geometry/point.h"
#include "layout/night_view.h"
#include "session/output_table.h"
#include "settings/display_colors.h"
#include "settings/settings_store.h"
#include "settings/shop_settings.h"
#include "surface/drawing_view.h"
#include "tools/arrange.h"
#include "window/about_dialog.h"
#include "window/artwork_dialog.h"
#include "window/help_window.h"
#include "window/lamp_size_dialog.h"
#include "window/locale_numbers.h"
#include "window/new_text_dialog.h"
#include "window/progress_window.h"
#include "window/settings_dialog.h"
#include "window/shop_export_dialog.h"
#include "window/stats_dialog.h"

namespace lumidot {

namespace {

// The arrangement the new-text dialog last wrote to the settings.
TTextFlow FlowFromSettings(const TSettingsStore& Ini) {
  const QString Section = QStringLiteral("system");
  TTextFlow Flow;
  if (Ini.ReadInteger(Section, QStringLiteral("Direction"), 0) == 1)
    Flow.Direction = TTextDirection::Vertical;
  const auto Number = [&](const char* Key) {
    double Value = 0;
    return ParseLocaleNumber(Ini.ReadString(Section, QLatin1String(Key), QString()), Value) ? Value
                                                                                            : 0.0;
  };
  Flow.LetterSpacing = Number("LetterSpacing");
  Flow.LineSpacing = Number("LineSpacing");
  Flow.Proportional = Ini.ReadBool(Section, QStringLiteral("Proportional"), true);
  return Flow;
}

const QString kSection = QStringLiteral("system");
const QString kFormName = QStringLiteral("Form1");
const QString kProjectFilter = QStringLiteral("项目文件 (*.lmd)");
// A zoom step multiplies or divides by the square root of two: two steps
// double the zoom, 10 % to 400 % is eleven notches.
constexpr double kZoomSteps = 2;  // steps per doubling
// Wide enough for the tree's captions; the rest goes to the drawing, whose
// tool bar must fit whole at the first-start width, lamp count included.
constexpr int kTreePanelWidth = 150;
// A stored window size is kept within these, so a damaged settings file
// cannot ask for a huge window buffer.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 4096;
// This much of a restored window's title bar stays on a screen.
constexpr int kTitleGrip = 120;
const QString kStrayNote = QStringLiteral("这个圆不在任何笔画内，不计为灯管");
// A drag that would leave a lamp outside every stroke is refused.
const QString kLampOutsideNote = QStringLiteral("灯管不能拖到笔画之外，已放回原处");
const QString kLampOnLampNote = QStringLiteral("灯管不能放在另一个灯管上，已放回原处");

enum class TGlyph {
  Pen,
  AlignLeft,
  AlignRight,
  AlignBottom,
  AlignTop,
  Vertical,
  Horizontal,
  Grid,
  Enlarge,
  Shrink,
  Redraw,
  ZoomIn,
  ZoomOut,
  Fit,
  Count,
  AddText,
  DeleteText,
  Export,
};

// The drawing tool bar's small pictures, drawn rather than loaded.
QIcon DrawnIcon(TGlyph Glyph) {
  QPixmap Pixmap(24, 24);
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing);
  const QPen Dark(QColor(40, 40, 40), 1.6);
  const QBrush Lamp(QColor(220, 40, 40));
  P.setPen(Dark);
  const auto Bar = [&P](qreal X, qreal Y, qreal W, qreal H) {
    P.fillRect(QRectF(X, Y, W, H), QColor(60, 110, 200));
  };
  switch (Glyph) {
    case TGlyph::Pen:
      P.setBrush(Lamp);
      P.drawEllipse(QRectF(3, 3, 12, 12));
      P.drawLine(QPointF(14, 14), QPointF(21, 21));
      break;
    case TGlyph::AlignLeft:
      P.drawLine(QPointF(3, 2), QPointF(3, 22));
      Bar(5, 5, 14, 5);
      Bar(5, 14, 9, 5);
      break;
    case TGlyph::AlignRight:
      P.drawLine(QPointF(21, 2), QPointF(21, 22));
      Bar(5, 5, 14, 5);
      Bar(10, 14, 9, 5);
      break;
    case TGlyph::AlignBottom:
      P.drawLine(QPointF(2, 21), QPointF(22, 21));
      Bar(5, 5, 5, 14);
      Bar(14, 10, 5, 9);
      break;
    case TGlyph::AlignTop:
      P.drawLine(QPointF(2, 3), QPointF(22, 3));
      Bar(5, 5, 5, 14);
      Bar(14, 5, 5, 9);
      break;
    case TGlyph::Vertical:
      Bar(6, 2, 12, 5);
      Bar(6, 17, 12, 5);
      P.drawLine(QPointF(12, 8), QPointF(12, 16));
      break;
    case TGlyph::Horizontal:
      Bar(2, 6, 5, 12);
      Bar(17, 6, 5, 12);
      P.drawLine(QPointF(8, 12), QPointF(16, 12));
      break;
    case TGlyph::Grid:
      for (int I = 4; I <= 20; I += 8) {
        P.drawLine(QPointF(I, 2), QPointF(I, 22));
        P.drawLine(QPointF(2, I), QPointF(22, I));
      }
      P.setBrush(Lamp);
      P.drawEllipse(QRectF(5.5, 5.5, 5, 5));
      break;
    case TGlyph::Enlarge:
    case TGlyph::Shrink:
      P.drawRect(QRectF(4, 4, 16, 16));
      P.drawLine(QPointF(8, 12), QPointF(16, 12));
      if (Glyph == TGlyph::Enlarge)
        P.drawLine(QPointF(12, 8), QPointF(12, 16));
      break;
    case TGlyph::Redraw:
      P.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
      P.setBrush(Lamp);
      P.drawEllipse(QRectF(9, 9, 6, 6));
      break;
    case TGlyph::ZoomIn:
    case TGlyph::ZoomOut:
      P.drawEllipse(QRectF(3, 3, 13, 13));
      P.drawLine(QPointF(14, 14), QPointF(21, 21));
      P.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
      if (Glyph == TGlyph::ZoomIn)
        P.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
      break;
    case TGlyph::Fit:
      P.drawRect(QRectF(2.5, 2.5, 19, 19));
      P.setBrush(Lamp);
      P.drawEllipse(QRectF(6, 8, 5, 5));
      P.drawEllipse(QRectF(13, 8, 5, 5));
      P.drawEllipse(QRectF(9.5, 13, 5, 5));
      break;
    case TGlyph::Count:
      P.setBrush(Lamp);
      for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
          P.drawEllipse(QRectF(3 + X * 7, 3 + Y * 7, 5, 5));
      break;
    case TGlyph::AddText:
    case TGlyph::DeleteText: {
      QFont Font = P.font();
      Font.setPixelSize(15);
      P.setFont(Font);
      P.drawText(QRectF(0, 0, 18, 20), Qt::AlignCenter, QStringLiteral("字"));
      QPen Mark(Glyph == TGlyph::AddText ? QColor(30, 140, 30) : QColor(200, 30, 30), 2.4);
      P.setPen(Mark);
      if (Glyph == TGlyph::AddText) {
        P.drawLine(QPointF(18, 13), QPointF(18, 23));
        P.drawLine(QPointF(13, 18), QPointF(23, 18));
      } else {
        P.drawLine(QPointF(14, 14), QPointF(22, 22));
        P.drawLine(QPointF(22, 14), QPointF(14, 22));
      }
      break;
    }
    case TGlyph::Export:
      P.setBrush(QColor(30, 130, 60));
      P.drawRect(QRectF(3, 3, 18, 18));
      P.setPen(QPen(Qt::white, 1.2));
      for (int I = 9; I < 21; I += 6) {
        P.drawLine(QPointF(I, 3), QPointF(I, 21));
        P.drawLine(QPointF(3, I), QPointF(21, I));
      }
      P.fillRect(QRectF(9.6, 9.6, 4.8, 4.8), QColor(230, 40, 40));
      break;
  }
  return QIcon(Pixmap);
}

QModelIndex TopAncestor(QModelIndex Node) {
  while (Node.parent().isValid())
    Node = Node.parent();
  return Node;
}

// The tree of the document. An item view that gets the focus without a
// current row makes its first row current; that is no choice of the
// user's (the focus comes back to it after every dialog), so the row is
// let go again before anyone acts on it.
class TDocumentTreeView final : public QTreeView {
 public:
  using QTreeView::QTreeView;
  // True while the view takes the focus and makes a row current on its own.
  bool FocusArriving = false;

 protected:
  void focusInEvent(QFocusEvent* Event) override {
    const bool HadCurrent = currentIndex().isValid();
    FocusArriving = !HadCurrent;
    QTreeView::focusInEvent(Event);
    if (!HadCurrent && currentIndex().isValid())
      selectionModel()->clearCurrentIndex();
    FocusArriving = false;
  }
};

// Restores the cursor however the command ends.
class TWaitCursor {
 public:
  TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The naming rules can write beside the chosen file: asks before any of
// Written that exists and is not the chosen one is replaced, naming them;
// true to go on.
bool MayReplace(TPrompts& Prompts, QWidget* Parent, const QString& Chosen,
                const QStringList& Written) {
  QStringList Others;
  for (const QString& Path : Written)
    if (ReplacesUnchosenFile(Chosen, Path))
      Others << Path;
  return Others.isEmpty() ||
         Prompts.Confirm(Parent, QStringLiteral("以下已有文件将被替换：\n%1\n确定要继续吗？")
                                     .arg(Others.join(QLatin1Char('\n'))));
}

}  // namespace

// --- progress relay ---

IProgress& TMainWindow::TProgressRelay::Target() const {
  if (Window != nullptr)
    return *Window;
  return FNobody;
}
void TMainWindow::TProgressRelay::SetOverallMax(int Value) {
  Target().SetOverallMax(Value);
}
void TMainWindow::TProgressRelay::SetOverallPosition(int Value) {
  Target().SetOverallPosition(Value);
}
void TMainWindow::TProgressRelay::StepOverall() {
  Target().StepOverall();
}
void TMainWindow::TProgressRelay::SetInnerMax(int Value) {
  Target().SetInnerMax(Value);
}
void TMainWindow::TProgressRelay::SetInnerPosition(int Value) {
  Target().SetInnerPosition(Value);
}
void TMainWindow::TProgressRelay::StepInner() {
  Target().StepInner();
}
void TMainWindow::TProgressRelay::SetStatus(const QString& Text) {
  Target().SetStatus(Text);
}
void TMainWindow::TProgressRelay::AppendStatus(const QString& Text) {
  Target().AppendStatus(Text);
}
QString TMainWindow::TProgressRelay::BaseStatus() const {
  return Target().BaseStatus();
}
void TMainWindow::TProgressRelay::Show() {
  Target().Show();
}
void TMainWindow::TProgressRelay::Hide() {
  Target().Hide();
}

// --- construction ---

TMainWindow::TMainWindow(const QString& SettingsPath, TPrompts PromptsIn, QWidget* Parent)
    : QMainWindow(Parent), Prompts(std::move(PromptsIn)), FSettings(SettingsPath) {
  setWindowTitle(QStringLiteral("Lumidot[*]"));
  move(kDesignLeft, kDesignTop);
  resize(kDesignWidth, kDesignHeight);

  FSurface = new TDrawingView(this);
  FSession = std::make_unique<TDocumentSession>(*FSurface, FProgress);
  FSession->IgnoreAddedUnits = true;
  FSession->KeepsUndo = true;
  FTree = std::make_unique<TTreeModel>(FSession->Words, FSession->Drawing());
  FSession->OnDocumentChanged = [this] {
    FTree->Refresh();
    ScheduleRouteRefresh();
    RefreshNight();
  };
  // Add text and imported artwork follow the arrangement last chosen.
  FSession->Flow = FlowFromSettings(FSettings);

  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreatePanels();

  FSurface->OnAddUnit = [this](const IUnitPtr& Unit) {
    // The program's own units (a New, a redraw) arrive here one by one;
    // they are no pen strokes, and refreshing the commands for each would
    // cost a walk of the document per lamp.
    if (!Session().IgnoreAddedUnits)
      Run([&] { SurfaceAddUnit(Unit); });
  };
  FSurface->OnRButtonDown = [this](double X, double Y) { Run([&] { SurfaceRButtonDown(X, Y); }); };
  FSurface->OnMouseMove = [this](double X, double Y) { SurfaceMouseMove(X, Y); };
  // The ratio box shows the zoom in force, however it was set.
  FSurface->OnZoomChanged = [this](int) {
    ShowZoom();
    RefreshNight();
  };
  ShowZoom();
  FSurface->OnEditBegin = [this](const std::vector<IUnitPtr>& Units, bool Vertex) {
    FEditCaption = Vertex ? QStringLiteral("移动顶点") : QStringLiteral("移动");
    Run([&] { Session().BeginUnitsEdit(Units); });
  };
  FSurface->OnEditEnd = [this] {
    Run([this] {
      // Shift held places dragged lamps freely, as drawing programs do.
      const bool Free = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
      switch (Session().EndUnitsEdit(FEditCaption, Free)) {
        case TDocumentSession::TUnitsEdit::LampOutside:
          DrawStatusBar->showMessage(kLampOutsideNote, 10000);
          break;
        case TDocumentSession::TUnitsEdit::OnALamp:
          DrawStatusBar->showMessage(kLampOnLampNote, 10000);
          break;
        case TDocumentSession::TUnitsEdit::Kept:
          break;
      }
    });
  };
  FSurface->OnPaintOverlay = [this](QPainter& Painter, const QRectF& Exposed, double PixelsPerMm) {
    FRoute.Paint(Painter, Exposed, PixelsPerMm);
  };
  Session().History().OnChanged = [this] { HistoryChanged(); };
  HistoryChanged();
  // Our form of taking over the surface's window procedure.
  FSurface->InstallWindowFilter(this);
  // Ctrl+wheel anywhere in the window: seen once, where it arrives first.
  qApp->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
  qApp->removeEventFilter(this);
  FSurface->OnZoomChanged = nullptr;
  // The tree and the surface go with the window's children, after the
  // session that refers to them; nothing may call back into it meanwhile.
  disconnect(TreeView->selectionModel(), nullptr, this, nullptr);
  disconnect(&Tree(), nullptr, this, nullptr);
  // Closing hands the focus on, and the ratio box's line edit answers a
  // lost focus with activated: by then only the QWidget part is left, so
  // no child may reach this window's members any more.
  for (QObject* Child : findChildren<QObject*>())
    disconnect(Child, nullptr, this, nullptr);
  TreeView->setModel(nullptr);
  FSurface->OnAddUnit = nullptr;
  FSurface->OnRButtonDown = nullptr;
  FSurface->OnMouseMove = nullptr;
  FSurface->OnEditBegin = nullptr;
  FSurface->OnEditEnd = nullptr;
  FSurface->OnPaintOverlay = nullptr;
  FSession->History().OnChanged = nullptr;
  FSession->OnDocumentChanged = nullptr;
  FTree.reset();
  FSession.reset();
}

void TMainWindow::SetProgressWindow(TProgressWindow* Window) {
  FProgress.Window = Window;
}

void TMainWindow::Run(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const TOperationCancelled&) {
    // The user stopped it; the document is as it was.
  } catch (const std::exception& E) {
    Prompts.Error(this, QString::fromUtf8(E.what()));
  } catch (...) {
    Prompts.Error(this, QStringLiteral("未知错误"));
  }
  // Every change of the document comes through here, a failed one too.
  RefreshCommandState();
}

void TMainWindow::RefreshCommandState() {
  if (!FSession)
    return;
  CountLamps();
  const QModelIndex Current = TreeView->currentIndex();
  ActDeleteText->setEnabled(Current.isValid() &&
                            TTreeModel::Kind(Current) == TTreeNodeKind::Character &&
                            Session().CurrentWord != nullptr);
}

void TMainWindow::CreateActions() {
  QStyle* Style = style();
  const auto Make = [this](const QString& Text, const QIcon& Icon,
                           const std::function<void()>& Command) {
    auto* Action = new QAction(Icon, Text, this);
    if (Command)
      connect(Action, &QAction::triggered, this, [this, Command] { Run(Command); });
    return Action;
  };
  // The file menu shows the same actions as the tool bar: one action per
  // shortcut, so no two of them ever claim the same key.
  ActNew = Make(QStringLiteral("新建(&N)"), Style->standardIcon(QStyle::SP_FileIcon),
                [this] { NewText(); });
  ActNew->setIconText(QStringLiteral("新建"));
  ActNew->setShortcut(QKeySequence::New);
  ActOpen = Make(QStringLiteral("打开(&O)"), Style->standardIcon(QStyle::SP_DialogOpenButton),
                 [this] { OpenProject(); });
  ActOpen->setIconText(QStringLiteral("打开"));
  ActOpen->setShortcut(QKeySequence::Open);
  ActSave = Make(QStringLiteral("保存(&S)"), Style->standardIcon(QStyle::SP_DialogSaveButton),
                 [this] { SaveProject(); });
  ActSave->setIconText(QStringLiteral("保存"));
  ActSave->setShortcut(QKeySequence::Save);
  ActUndo =
      Make(QStringLiteral("撤销"), Style->standardIcon(QStyle::SP_ArrowBack), [this] { Undo(); });
  ActUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  ActRedo = Make(QStringLiteral("重做"), Style->standardIcon(QStyle::SP_ArrowForward),
                 [this] { Redo(); });
  ActRedo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  ActExport = Make(QStringLiteral("导出"), DrawnIcon(TGlyph::Export), [this] { ExportCells(); });
  ActStats = Make(QStringLiteral("统计"), Style->standardIcon(QStyle::SP_FileDialogDetailedView),
                  [this] { ShowStats(); });
  ActSettings = Make(QStringLiteral("设置"), Style->standardIcon(QStyle::SP_ComputerIcon),
                     [this] { ShowSettings(); });
  ActHelp = Make(QStringLiteral("帮助"), Style->standardIcon(QStyle::SP_DialogHelpButton),
                 [this] { ShowHelp(); });
  ActExit = Make(QStringLiteral("退出"), Style->standardIcon(QStyle::SP_DialogCloseButton),
                 [this] { close(); });
  ActContact = Make(QStringLiteral("联系我们"), QIcon(), [this] { ShowAbout(); });

  ActDelete = Make(QStringLiteral("删除"), QIcon(), [this] { DeleteSelection(); });
  // Delete as in every drawing program; a line edit keeps it for its text.
  ActDelete->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_D)});

  ActAddText = Make(QString(), DrawnIcon(TGlyph::AddText), [this] { AddText(); });
  ActAddText->setToolTip(QStringLiteral("增加新的文字"));
  ActAddText->setEnabled(false);
  ActDeleteText = Make(QString(), DrawnIcon(TGlyph::DeleteText), [this] { DeleteText(); });
  ActDeleteText->setToolTip(QStringLiteral("删除选择的文字"));
  ActDeleteText->setEnabled(false);

  const auto Tool = [&Make](TGlyph Glyph, const QString& Hint,
                            const std::function<void()>& Command) {
    QAction* Action = Make(QString(), DrawnIcon(Glyph), Command);
    Action->setToolTip(Hint);
    return Action;
  };
  ActPen = Tool(TGlyph::Pen, QStringLiteral("画灯管"), [this] { Pen(); });
  ActAlignLeft = Tool(TGlyph::AlignLeft, QStringLiteral("左对齐"),
                      [this] { Arrange(QStringLiteral("左对齐"), AlignLeft); });
  ActAlignRight = Tool(TGlyph::AlignRight, QStringLiteral("右对齐"),
                       [this] { Arrange(QStringLiteral("右对齐"), AlignRight); });
  ActAlignBottom = Tool(TGlyph::AlignBottom, QStringLiteral("下对齐"),
                        [this] { Arrange(QStringLiteral("下对齐"), AlignBottom); });
  ActAlignTop = Tool(TGlyph::AlignTop, QStringLiteral("上对齐"),
                     [this] { Arrange(QStringLiteral("上对齐"), AlignTop); });
  ActVertical = Tool(TGlyph::Vertical, QStringLiteral("垂直间距"),
                     [this] { ArrangeOnLattice(QStringLiteral("垂直间距"), VerticalSpacing); });
  ActHorizontal = Tool(TGlyph::Horizontal, QStringLiteral("设置水平间距"),
                       [this] { ArrangeOnLattice(QStringLiteral("水平间距"), HorizontalSpacing); });
  ActGrid = Tool(TGlyph::Grid, QStringLiteral("对齐到网格"),
                 [this] { ArrangeOnLattice(QStringLiteral("对齐到网格"), SnapToGrid); });
  ActEnlargeSelected = Tool(TGlyph::Enlarge, QStringLiteral("选定边框放大"),
                            [this] { ResizeSelectedOutlines(true); });
  ActShrinkSelected = Tool(TGlyph::Shrink, QStringLiteral("选定边框缩小"),
                           [this] { ResizeSelectedOutlines(false); });
  ActRedrawSelected =
      Tool(TGlyph::Redraw, QStringLiteral("重绘选定笔画"), [this] { RedrawSelectedStrokes(); });
  ActZoomIn = Tool(TGlyph::ZoomIn, QStringLiteral("放大显示"), [this] { ZoomStep(false); });
  // Ctrl+= is Ctrl++ without Shift, as the key is marked.
  ActZoomIn->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
  ActZoomOut = Tool(TGlyph::ZoomOut, QStringLiteral("缩小显示"), [this] { ZoomStep(true); });
  ActZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  ActFitToWindow = Tool(TGlyph::Fit, QStringLiteral("适合窗口"), [this] { FitToWindow(); });
  ActFitToWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  // The window itself holds every action with a shortcut, so the key
  // answers wherever the focus is in it, also after a menu closed with Esc
  // left it on the menu bar, and whatever tool bar is hidden.
  for (QAction* Action : {ActNew, ActOpen, ActSave, ActUndo, ActRedo, ActDelete, ActZoomIn,
                          ActZoomOut, ActFitToWindow}) {
    Action->setShortcutContext(Qt::WindowShortcut);
    addAction(Action);
  }
  ActLampCount =
      Tool(TGlyph::Count, QStringLiteral("计算当前所需要的灯管数"), [this] { CountLamps(); });
  ActWiring = new QAction(QStringLiteral("走线"), this);
  ActWiring->setCheckable(true);
  ActWiring->setToolTip(QStringLiteral("显示灯管的走线顺序"));
  connect(ActWiring, &QAction::toggled, this,
          [this](bool On) { Run([this, On] { ShowRoute(On); }); });
  // The sign as lit at night: a dark bar or a crowded corner at a glance.
  ActNight = new QAction(QStringLiteral("夜景"), this);
  ActNight->setCheckable(true);
  ActNight->setToolTip(QStringLiteral("夜景：招牌点亮后的样子"));
  connect(ActNight, &QAction::toggled, this, [this](bool On) { ShowNight(On); });
}

void TMainWindow::CreateMenus() {
  const auto Entry = [this](QMenu* Menu, const QString& Text,
                            const std::function<void()>& Command) {
    QAction* Action = Menu->addAction(Text);
    connect(Action, &QAction::triggered, this, [this, Command] { Run(Command); });
    return Action;
  };
  MenuFile = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  // The entries are the tool bar's actions, so they show the shortcuts.
  MenuFile->addActions({ActNew, ActOpen, ActSave});
  ActSaveAs = Entry(MenuFile, QStringLiteral("另存为..."), [this] { SaveProjectAs(); });
  ActImportArtwork = Entry(MenuFile, QStringLiteral("导入图形"), [this] { ImportArtwork(); });
  ActImportPicture = Entry(MenuFile, QStringLiteral("导入图片"), [this] { ImportPicture(); });
  MenuFile->addSeparator();
  Entry(MenuFile, QStringLiteral("退出(&E)"), [this] { close(); });

  MenuEdit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  MenuEdit->addAction(ActUndo);
  MenuEdit->addAction(ActRedo);
  MenuEdit->addSeparator();
  ActRelayoutAll =
      Entry(MenuEdit, QStringLiteral("全部重新布灯..."), [this] { RelayoutWholeSign(); });

  MenuSettings = menuBar()->addAction(QStringLiteral("设置"));
  connect(MenuSettings, &QAction::triggered, this, [this] { Run([this] { ShowSettings(); }); });
  MenuHelp = menuBar()->addAction(QStringLiteral("帮助"));
  connect(MenuHelp, &QAction::triggered, this, [this] { Run([this] { ShowHelp(); }); });
  menuBar()->addAction(ActContact);

  PopImage = new QMenu(this);
  PopZoomOut = Entry(PopImage, QStringLiteral("放大"), [this] { Session().EnlargeOutline(); });
  PopZoomIn = Entry(PopImage, QStringLiteral("缩小"), [this] { Session().ShrinkOutline(); });
  PopImage->addSeparator();
  PopRedrawStroke = Entry(PopImage, QStringLiteral("重绘笔画"), [this] {
    Session().RedrawStroke();
    ShowSkippedCharacters();
  });
  QAction* HiddenDelete = Entry(PopImage, QStringLiteral("删除"), [this] { DeleteSelection(); });
  HiddenDelete->setVisible(false);
}

void TMainWindow::CreateToolBars() {
  MainToolBar = addToolBar(QStringLiteral("Main"));
  MainToolBar->setMovable(false);
  MainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  MainToolBar->addActions({ActNew, ActOpen, ActSave, ActUndo, ActRedo, ActExport, ActStats,
                           ActSettings, ActHelp, ActExit});

  TreeToolBar = new QToolBar(this);
  TreeToolBar->setIconSize(QSize(24, 24));
  TreeToolBar->addActions({ActAddText, ActDeleteText});

  // Small pictures, so the whole drawing tool bar fits the designed width.
  DrawToolBar = new QToolBar(this);
  DrawToolBar->setIconSize(QSize(18, 18));
  DrawToolBar->addAction(ActPen);
  DrawToolBar->addSeparator();
  DrawToolBar->addActions({ActAlignLeft, ActAlignRight, ActAlignBottom, ActAlignTop});
  DrawToolBar->addSeparator();
  DrawToolBar->addActions({ActVertical, ActHorizontal, ActGrid});
  DrawToolBar->addSeparator();
  DrawToolBar->addActions({ActEnlargeSelected, ActShrinkSelected, ActRedrawSelected});
  DrawToolBar->addSeparator();
  DrawToolBar->addActions({ActZoomIn, ActZoomOut, ActFitToWindow});
  DrawToolBar->addSeparator();
  DrawToolBar->addAction(ActWiring);
  DrawToolBar->addAction(ActNight);

  CboRatio = new QComboBox(this);
  CboRatio->setEditable(true);
  CboRatio->setInsertPolicy(QComboBox::NoInsert);
  CboRatio->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("125%"),
                      QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                      QStringLiteral("25%")});
  CboRatio->setCurrentIndex(3);
  CboRatio->setMinimumContentsLength(4);
  connect(CboRatio, &QComboBox::activated, this, [this] { Run([this] { CboRatioSelect(); }); });
  connect(CboRatio->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { Run([this] { CboRatioSelect(); }); });
  DrawToolBar->addWidget(CboRatio);
  DrawToolBar->addSeparator();
  DrawToolBar->addAction(ActLampCount);
  EdtLampCount = new QLineEdit(this);
  EdtLampCount->setReadOnly(true);
  // Room for seven digits, no more, so the whole tool bar fits.
  EdtLampCount->setFixedWidth(
      EdtLampCount->fontMetrics().horizontalAdvance(QStringLiteral("9999999")) + 12);
  DrawToolBar->addWidget(EdtLampCount);
}

void TMainWindow::CreatePanels() {
  GrpCharacters = new QGroupBox(QStringLiteral("字符属性"));
  auto* DocumentTree = new TDocumentTreeView(GrpCharacters);
  TreeView = DocumentTree;
  TreeView->setModel(&Tree());
  TreeView->setHeaderHidden(true);
  TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every row one line high: a stroke of ten thousand lamps opens at once.
  TreeView->setUniformRowHeights(true);
  QFont TreeFont(QStringLiteral("宋体"));
  TreeFont.setPixelSize(15);
  TreeView->setFont(TreeFont);
  connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, DocumentTree](const QModelIndex& Current) {
            if (!FTreeRefreshing && !DocumentTree->FocusArriving)
              Run([&] { TreeChange(Current); });
          });
  // A click on the current row after the document let go of its character
  // (an undo) takes it again.
  connect(TreeView, &QAbstractItemView::clicked, this, [this](const QModelIndex& Node) {
    if (Node == TreeView->currentIndex() && Session().CurrentWord == nullptr)
      Run([&] { TreeChange(Node); });
  });
  connect(&Tree(), &TTreeModel::RefreshStarted, this, [this] {
    FTreeRefreshing = true;
    FTreeCurrent = TreeView->currentIndex();
    FTreeHadCurrent = FTreeCurrent.isValid();
  });
  connect(&Tree(), &TTreeModel::RefreshFinished, this, [this] {
    // A current row that left with the change leaves the tree without one,
    // as the selection on the sheet is no neighbour's either; so does one
    // whose character the change let go of (an undo selects nothing), so
    // the highlighted row and the Delete-text button tell the same.
    if ((FTreeHadCurrent && !FTreeCurrent.isValid()) ||
        (TreeView->currentIndex().isValid() && Session().CurrentWord == nullptr))
      TreeView->selectionModel()->clear();
    FTreeRefreshing = false;
  });
  auto* Left = new QVBoxLayout(GrpCharacters);
  Left->setContentsMargins(4, 4, 4, 4);
  Left->addWidget(TreeToolBar);
  Left->addWidget(TreeView, 1);

  GrpDrawing = new QGroupBox(QStringLiteral("示意图"));
  DrawStatusBar = new QStatusBar(GrpDrawing);
  DrawStatusBar->setSizeGripEnabled(false);
  StatusPanel = new QLabel(DrawStatusBar);
  DrawStatusBar->addWidget(StatusPanel, 1);
  StatusNote = new QLabel(DrawStatusBar);
  DrawStatusBar->addPermanentWidget(StatusNote);
  FSurface->setParent(GrpDrawing);
  auto* Right = new QVBoxLayout(GrpDrawing);
  Right->setContentsMargins(4, 4, 4, 4);
  Right->addWidget(DrawToolBar);
  Right->addWidget(FSurface, 1);
  NightArea = new QScrollArea(GrpDrawing);
  NightArea->setAlignment(Qt::AlignCenter);
  NightArea->setWidgetResizable(false);
  QPalette Dark = NightArea->palette();
  Dark.setColor(QPalette::Window, QColor(14, 16, 22));
  NightArea->setPalette(Dark);
  NightArea->setBackgroundRole(QPalette::Window);
  NightView = new QLabel;
  NightView->setPalette(Dark);
  NightArea->setWidget(NightView);
  NightArea->hide();
  Right->addWidget(NightArea, 1);
  Right->addWidget(DrawStatusBar);

  auto* Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->addWidget(GrpCharacters);
  Splitter->addWidget(GrpDrawing);
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({kTreePanelWidth, kDesignWidth - kTreePanelWidth});
  setCentralWidget(Splitter);
}

// --- life cycle ---

void TMainWindow::showEvent(QShowEvent* Event) {
  QMainWindow::showEvent(Event);
  if (FShown)
    return;
  FShown = true;
  Run([this] { FormShow(); });
}

void TMainWindow::FormShow() {
  const TSettingsStore& Ini = FSettings;
  // The normal (not maximised) place and size of the window's inside; the
  // frame is the window manager's and is not stored.
  const QRect Now = geometry();
  const int Left = Ini.ReadInteger(kSection, kFormName + QStringLiteral("Left"), Now.x());
  const int Top = Ini.ReadInteger(kSection, kFormName + QStringLiteral("Top"), Now.y());
  const int Width =
      std::clamp(Ini.ReadInteger(kSection, kFormName + QStringLiteral("Width"), Now.width()),
                 kMinWindowSide, kMaxWindowSide);
  const int Height =
      std::clamp(Ini.ReadInteger(kSection, kFormName + QStringLiteral("Height"), Now.height()),
                 kMinWindowSide, kMaxWindowSide);
  setGeometry(PlaceOnScreen(QRect(Left, Top, Width, Height)));
  if (Ini.ReadBool(kSection, kFormName + QStringLiteral("Maximized"), false))
    setWindowState(windowState() | Qt::WindowMaximized);

  const QString Ratio = Ini.ReadString(kSection, QStringLiteral("Ratio"), QStringLiteral("100%"));
  // Not in the project file: Open and relayout lay thin parts out as the
  // settings say.
  Session().Parameters.FFillThinParts =
      Ini.ReadBool(kSection, QStringLiteral("FillThinParts"), kFirstUseFillThinParts);
  SetColors(TDisplayColors::Read(Ini));

  // The lamp kind "圆" is built into the surface, so no shape library is
  // loaded.
  FSurface->InitView(0);
  FSurface->Execute("SystemParams.ShowGrid = False");
  FSurface->SetShowRuler(true);
  CboRatio->setEditText(Ratio);
  CboRatioSelect();
  Session().Wiring = ReadWiringSettings(FSettings);
  CtrlDown = false;
}

QRect TMainWindow::PlaceOnScreen(QRect Inside) const {
  const int Title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const QPoint TitleBar(Inside.center().x(), Inside.top() - Title / 2);
  QScreen* Screen = QGuiApplication::screenAt(TitleBar);
  if (Screen == nullptr)
    Screen = QGuiApplication::screenAt(Inside.center());
  if (Screen == nullptr) {
    // The screen it was on is gone: the designed place on the main screen.
    Inside.moveTopLeft(QPoint(kDesignLeft, kDesignTop));
    Screen = QGuiApplication::primaryScreen();
  }
  if (Screen == nullptr)
    return Inside;
  // The whole title bar below the screen's top edge, and enough of it on
  // the screen to take hold of.
  const QRect Free = Screen->availableGeometry();
  const int MinTop = Free.top() + Title;
  const int MaxTop = std::max(MinTop, Free.bottom() - Title);
  const int MinLeft = Free.left() - Inside.width() + kTitleGrip;
  const int MaxLeft = std::max(MinLeft, Free.right() - kTitleGrip);
  Inside.moveTo(std::clamp(Inside.left(), MinLeft, MaxLeft),
                std::clamp(Inside.top(), MinTop, MaxTop));
  return Inside;
}

void TMainWindow::closeEvent(QCloseEvent* Event) {
  bool GoOn = false;
  Run([&] { GoOn = MaybeSave(); });
  if (!GoOn) {
    Event->ignore();
    return;
  }
  // A settings file that cannot be written is reported, and the window
  // closes all the same.
  Run([this] { FormClose(); });
  Event->accept();
}

void TMainWindow::FormClose() {
  TSettingsStore& Ini = FSettings;
  // A maximised window keeps the place it had before, so the next start
  // does not begin at the maximised frame's corner (above the screen).
  const QRect Normal = normalGeometry();
  Ini.WriteInteger(kSection, kFormName + QStringLiteral("Left"), Normal.x());
  Ini.WriteInteger(kSection, kFormName + QStringLiteral("Top"), Normal.y());
  Ini.WriteInteger(kSection, kFormName + QStringLiteral("Width"), Normal.width());
  Ini.WriteInteger(kSection, kFormName + QStringLiteral("Height"), Normal.height());
  Ini.WriteBool(kSection, kFormName + QStringLiteral("Maximized"), isMaximized());
  Ini.WriteString(kSection, QStringLiteral("Ratio"), CboRatio->currentText());
  FColors.Write(Ini);
}

// --- zoom ---

int TMainWindow::NextZoom(int Zoom, bool ZoomOut) {
  // The zooms 100 · 2^(k/2), rounded: 100, 141, 200, 283, 400 and 71, 50,
  // 35, 25, 18, 13, 9 ... down to 1; a step goes to the next one beyond
  // Zoom, so a zoom typed in between comes back onto them.
  const auto Ladder = [](int K) {
    return static_cast<int>(std::lround(100 * std::pow(2.0, K / kZoomSteps)));
  };
  int K = static_cast<int>(std::floor(kZoomSteps * std::log2(std::max(Zoom, 1) / 100.0)));
  if (ZoomOut) {
    while (Ladder(K) >= Zoom && Ladder(K) > 1)
      --K;
    return std::min(Zoom - 1, Ladder(K));
  }
  while (Ladder(K) <= Zoom)
    ++K;
  return Ladder(K);
}

void TMainWindow::ZoomStep(bool ZoomOut) {
  FSurface->SetZoom(NextZoom(FSurface->Zoom(), ZoomOut));
}

void TMainWindow::FitToWindow() {
  FSurface->FitToWindow();
}

void TMainWindow::ShowZoom() {
  if (CboRatio != nullptr)
    CboRatio->setEditText(QString::number(FSurface->Zoom()) + QStringLiteral("%"));
}

void TMainWindow::CboRatioSelect() {
  QString Text = CboRatio->currentText();
  const qsizetype Percent = Text.indexOf(QLatin1Char('%'));
  if (Percent >= 0)
    Text.truncate(Percent);
  bool Ok = false;
  const int Value = Text.trimmed().toInt(&Ok);
  if (Ok)
    FSurface->SetZoom(Value);
  // A text that is no number, or a zoom out of range, gives way to the zoom
  // in force.
  ShowZoom();
}

bool TMainWindow::FormMouseWheel(QObject* Receiver, QWheelEvent* Event) {
  auto* Widget = qobject_cast<QWidget*>(Receiver);
  if (Widget == nullptr || Widget->window() != this)
    return false;
  const bool OnSurface = Widget == FSurface->viewport();
  const bool Ctrl = (Event->modifiers() & Qt::ControlModifier) || (OnSurface && CtrlDown);
  const int Delta = Event->angleDelta().y();
  if (!Ctrl || Delta == 0)
    return false;
  const int Zoom = NextZoom(FSurface->Zoom(), Delta < 0);
  if (OnSurface)
    Run([&] { FSurface->ZoomAt(Zoom, Event->position()); });
  else
    Run([&] { FSurface->SetZoom(Zoom); });
  return true;
}

bool TMainWindow::IsWindowShortcut(QObject* Receiver, const QKeyEvent& Key) const {
  auto* Widget = qobject_cast<QWidget*>(Receiver);
  if (Widget == nullptr || Widget->window() != this)
    return false;
  const QKeySequence Pressed(Key.keyCombination());
  for (const QAction* Action :
       {ActUndo, ActRedo, ActNew, ActOpen, ActSave, ActZoomIn, ActZoomOut, ActFitToWindow})
    if (Action->shortcuts().contains(Pressed))
      return true;
  return false;
}

bool TMainWindow::eventFilter(QObject* Watched, QEvent* Event) {
  // Qt offers a wheel turn to the widget under the pointer, then to each
  // parent that ignores it; taken here at the first, a notch zooms once.
  if (Event->type() == QEvent::Wheel)
    return FormMouseWheel(Watched, static_cast<QWheelEvent*>(Event));
  // A line edit claims Ctrl+Z and Ctrl+Y for its own text; the window's
  // commands come first, whatever widget has the focus.
  if (Event->type() == QEvent::ShortcutOverride &&
      IsWindowShortcut(Watched, *static_cast<QKeyEvent*>(Event)))
    return true;
  if (Watched == FSurface || Watched == FSurface->viewport()) {
    switch (Event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Control)
          CtrlDown = true;
        break;
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Control)
          CtrlDown = false;
        break;
      case QEvent::FocusOut:
        // The release of a Ctrl held while the focus left never arrives here.
        CtrlDown = false;
        break;
      case QEvent::MouseButtonPress:
        // Ends pen drawing before the surface reports the right click.
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton)
          Session().IgnoreAddedUnits = true;
        break;
      default:
        break;
    }
    return false;
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// --- generation ---

void TMainWindow::NewText() {
  if (!MaybeSave())
    return;
  TNewTextDialog Dialog(this, Prompts, FSettings, Session().Parameters);
  Dialog.SetMode(TNewTextDialog::kNewTextMode);
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  const TNewTextParams Params = Dialog.GetParams();
  Session().IgnoreAddedUnits = true;
  TWaitCursor Wait;
  const std::uint64_t Pushed = Session().History().Pushed();
  Session().NewText(Params);
  // The new document belongs to no file yet; undoing the New brings the
  // earlier document back with its file.
  if (Session().History().Pushed() == Pushed)
    return;
  Session().History().StartFile(QString());
  // The new text in view, whatever the zoom and scroll were.
  FitToWindow();
  ActAddText->setEnabled(true);
  ShowSkippedCharacters();
}

void TMainWindow::AddText() {
  TNewTextDialog Dialog(this, Prompts, FSettings, Session().Parameters);
  Dialog.SetDocumentFlow(Session().Flow);
  Dialog.SetMode(TNewTextDialog::kAddTextMode);
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  Session().IgnoreAddedUnits = true;
  Session().AddText(Dialog.GetText());
  ShowSkippedCharacters();
}

void TMainWindow::RelayoutWholeSign() {
  if (Session().Words.Count() == 0) {
    Prompts.Inform(this, QStringLiteral("没有可重新布灯的文字"));
    return;
  }
  TLampSizeDialog Dialog(this, Prompts, LampSizeOf(Session().Parameters),
                         Session().Parameters.FMargin);
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  Session().IgnoreAddedUnits = true;
  FSurface->CancelTool();
  TWaitCursor Wait;
  Session().RelayoutAll(Dialog.Size());
  ShowSkippedCharacters();
}

void TMainWindow::ShowNight(bool On) {
  FSurface->setVisible(!On);
  NightArea->setVisible(On);
  RefreshNight();
}

void TMainWindow::RefreshNight() {
  if (ActNight == nullptr || NightView == nullptr || !ActNight->isChecked())
    return;
  // At the zoom of the drawing, so the zoom buttons, the ratio box and
  // Ctrl+wheel work on it as on the drawing; the scroll bars keep their
  // place relative to the picture.
  const auto Keep = [](QScrollBar* Bar) {
    return Bar->maximum() > 0 ? static_cast<double>(Bar->value()) / Bar->maximum() : 0.5;
  };
  const double Across = Keep(NightArea->horizontalScrollBar());
  const double Down = Keep(NightArea->verticalScrollBar());
  try {
    const QImage Night = PaintNightView(Session().Words, Session().Parameters.FRealDiameter,
                                        FSurface->Zoom() / 100.0);
    NightView->setPixmap(QPixmap::fromImage(Night));
  } catch (const std::exception& Error) {
    NightView->clear();
    DrawStatusBar->showMessage(QString::fromUtf8(Error.what()), 60000);
  }
  NightView->adjustSize();
  for (const auto& [Bar, Share] : {std::pair{NightArea->horizontalScrollBar(), Across},
                                   std::pair{NightArea->verticalScrollBar(), Down}})
    Bar->setValue(static_cast<int>(std::lround(Share * Bar->maximum())));
}

void TMainWindow::ShowSkippedCharacters() {
  // A minute on the status bar; the pointer's coordinates come back after.
  QStringList Said;
  for (const QString& Part : {Session().SkippedMessage(), Session().LayoutWarning})
    if (!Part.isEmpty())
      Said.append(Part);
  const QString Message = Said.join(QStringLiteral("　"));
  if (Message.isEmpty())
    DrawStatusBar->clearMessage();
  else
    DrawStatusBar->showMessage(Message, 60000);
}

// --- file commands ---

void TMainWindow::OpenProject() {
  const QString Path = ChooseOpenFile(Prompts, this, FSettings, kProjectFilter);
  if (Path.isEmpty())
    return;
  // The units the file brings are no hand-drawn lamps, even while the pen
  // is armed.
  Session().IgnoreAddedUnits = true;
  FSurface->CancelTool();
  // Opened into an empty, unchanged window, the document is that file.
  const bool IsTheFile = Session().Words.Count() == 0 && !Session().History().IsModified();
  const std::uint64_t Pushed = Session().History().Pushed();
  Session().OpenProject(Path);
  FitToWindow();
  if (IsTheFile) {
    if (Session().History().Pushed() != Pushed)
      Session().History().StartFile(Path);
    else
      Session().History().SetFile(Path);
    Session().History().SetClean();
  }
  ActAddText->setEnabled(true);
  // The outlines are in the file; only new text would miss the font.
  if (const QString Missing = MissingFontWarning(Session().Parameters.FFont.Name());
      !Missing.isEmpty())
    Prompts.Inform(this, Missing);
}

void TMainWindow::ImportArtwork() {
  const QString Path = ChooseOpenFile(
      Prompts, this, FSettings,
      QStringLiteral("SVG图形或DXF图纸(*.svg *.SVG *.dxf *.DXF);;SVG图形(*.svg *.SVG);;"
                     "DXF图纸(*.dxf *.DXF)"));
  if (Path.isEmpty())
    return;
  TArtworkDialog Dialog(this, Prompts, FSettings);
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  TArtworkRequest Request;
  Request.Kind =
      ArtworkKindOf(Path) == TArtworkKind::Drawing ? TArtworkKind::Drawing : TArtworkKind::Svg;
  Request.Fit = Dialog.Fit();
  Request.Size = Dialog.Size();
  Session().IgnoreAddedUnits = true;
  FSurface->CancelTool();
  TWaitCursor Wait;
  const QString Skipped = Session().ImportArtwork(Path, Request);
  ActAddText->setEnabled(true);
  if (!Skipped.isEmpty())
    Prompts.Inform(this, Skipped);
}

void TMainWindow::ImportPicture() {
  const QString Path =
      ChooseOpenFile(Prompts, this, FSettings,
                     QStringLiteral("图片(*.png *.jpg *.jpeg *.bmp *.PNG *.JPG *.JPEG *.BMP)"));
  if (Path.isEmpty())
    return;
  QImage Picture;
  {
    TWaitCursor Wait;
    Picture = ReadTracePicture(ReadRegularFile(Path, kMaxArtworkFileBytes), Path);
  }
  TArtworkDialog Dialog(this, Prompts, FSettings, Picture);
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  const TTraceOptions Trace = Dialog.Trace();
  Session().IgnoreAddedUnits = true;
  FSurface->CancelTool();
  TWaitCursor Wait;
  TArtworkRequest Request;
  Request.Kind = TArtworkKind::Picture;
  Request.Fit = Dialog.Fit();
  Request.Size = Dialog.Size();
  Request.Trace = Trace;
  const QString Skipped = Session().ImportArtwork(Path, Request);
  ActAddText->setEnabled(true);
  if (!Skipped.isEmpty())
    Prompts.Inform(this, Skipped);
}

bool TMainWindow::SaveProject() {
  if (FProjectPath.isEmpty())
    return SaveProjectAs();
  return SaveTo(FProjectPath);
}

bool TMainWindow::SaveProjectAs() {
  const QString Path = ChooseSaveFile(Prompts, this, FSettings, kProjectFilter);
  if (Path.isEmpty())
    return false;
  // The script always goes with the chosen name; the project file may be
  // one the user never picked.
  if (!MayReplace(Prompts, this, Path, {SplitSavePath(Path).ProjectPath()}))
    return false;
  return SaveTo(Path);
}

bool TMainWindow::SaveTo(const QString& Path) {
  const QStringList Written = Session().SaveProject(Path);
  // An empty project name writes nothing.
  if (Written.isEmpty())
    return false;
  Session().History().SetFile(Written.last());
  Session().History().SetClean();
  return true;
}

bool TMainWindow::MaybeSave() {
  if (!Session().History().IsModified())
    return true;
  switch (Prompts.AskSave(this, QStringLiteral("当前项目已修改，是否保存？"))) {
    case TSaveChoice::Save:
      return SaveProject();
    case TSaveChoice::Discard:
      return true;
    case TSaveChoice::Cancel:
      break;
  }
  return false;
}

void TMainWindow::HistoryChanged() {
  const TUndoHistory& History = Session().History();
  FProjectPath = History.File();
  ActUndo->setEnabled(History.CanUndo());
  ActUndo->setText(History.CanUndo() ? QStringLiteral("撤销 ") + History.UndoCaption()
                                     : QStringLiteral("撤销"));
  ActUndo->setIconText(QStringLiteral("撤销"));
  ActRedo->setEnabled(History.CanRedo());
  ActRedo->setText(History.CanRedo() ? QStringLiteral("重做 ") + History.RedoCaption()
                                     : QStringLiteral("重做"));
  ActRedo->setIconText(QStringLiteral("重做"));
  setWindowTitle(FProjectPath.isEmpty()
                     ? QStringLiteral("Lumidot[*]")
                     : QStringLiteral("Lumidot - ") + QFileInfo(FProjectPath).fileName() +
                           QStringLiteral("[*]"));
  setWindowModified(History.IsModified());
  // Every change of the document is a step of the history: the count
  // follows it, also when a command is started from outside the tool bar,
  // and so does the route.
  CountLamps();
  ScheduleRouteRefresh();
}

bool TMainWindow::RouteShown() const {
  return ActWiring->isChecked();
}

void TMainWindow::ShowRoute(bool On) {
  if (ActWiring->isChecked() != On) {
    ActWiring->setChecked(On);  // comes back here through the toggle
    return;
  }
  if (On) {
    RefreshRoute();
  } else {
    FRoute.Clear();
    FSurface->viewport()->update();
  }
}

void TMainWindow::ScheduleRouteRefresh() {
  if (!RouteShown() || FRouteDue) {
    return;
  }
  FRouteDue = true;
  QTimer::singleShot(0, this, [this] {
    if (FRouteDue) {
      Run([this] { RefreshRoute(); });
    }
  });
}

void TMainWindow::RefreshRoute() {
  FRouteDue = false;
  if (!RouteShown()) {
    return;
  }
  FRoute.Clear();
  FSurface->viewport()->update();
  FRoute.SetRoute(Session().Route(ReadPowerSettings(FSettings)));
}

namespace {

// A step that brought a document of its own: after it is undone or redone
// the view shows the whole document in force, as after the command.
bool ReplacesDocument(const QString& Caption) {
  return Caption == QStringLiteral("新建") || Caption == QStringLiteral("打开");
}

}  // namespace

void TMainWindow::Undo() {
  TWaitCursor Wait;
  const bool Fit = ReplacesDocument(Session().History().UndoCaption());
  Session().Undo();
  if (Fit)
    FitToWindow();
}

void TMainWindow::Redo() {
  TWaitCursor Wait;
  const bool Fit = ReplacesDocument(Session().History().RedoCaption());
  Session().Redo();
  if (Fit)
    FitToWindow();
}

void TMainWindow::Arrange(const QString& Caption, const std::function<void(ISheet&)>& Tool) {
  Session().ArrangeSelection(Caption, Tool);
}

void TMainWindow::ArrangeOnLattice(const QString& Caption,
                                   void (*Tool)(ISheet&, const TLayoutParameters&)) {
  Session().ArrangeSelection(Caption,
                             [this, Tool](ISheet& Sheet) { Tool(Sheet, Session().Parameters); });
}

void TMainWindow::ShowStats() {
  TStatsDialog Window(Session(), FSettings, this);
  Prompts.Exec(Window);
}

void TMainWindow::ExportCells() {
  // Refused before a file is asked for.
  if (Session().LampCount() == 0) {
    Prompts.Inform(this, QString::fromUtf8(kNothingToExport));
    return;
  }
  if (ExportColumnCount(Session().Words, Session().Parameters) > kMaxWorkbookColumns) {
    Prompts.Inform(this, TooManyColumnsMessage());
    return;
  }
  const QString Path = ChooseSaveFile(Prompts, this, FSettings, ExportFilter());
  if (Path.isEmpty())
    return;
  // What the chooser offers; any other name gets the workbook.
  const TOutputFormat* Format = OutputFormatOf(Path);
  const TOutputKind Kind =
      Format != nullptr && Format->Exported ? Format->Kind : TOutputKind::Workbook;
  if (Kind == TOutputKind::Picture) {
    Session().SavePicture(Path, 0, true);
    return;
  }
  if (Kind == TOutputKind::Drawing || Kind == TOutputKind::Pattern) {
    TShopExportDialog Choices(Kind == TOutputKind::Pattern, FSettings, this);
    if (Prompts.Exec(Choices) != QDialog::Accepted)
      return;
    Choices.Remember();
    if (Kind == TOutputKind::Pattern)
      Session().ExportPdf(Path, Choices.Paper(), Choices.Mirror(), ReadPowerSettings(FSettings),
                          Choices.Wiring());
    else
      Session().ExportDxf(Path, Choices.Mirror(), ReadPowerSettings(FSettings));
    return;
  }
  if (Kind == TOutputKind::LampList) {
    Session().ExportLampList(Path, ReadPowerSettings(FSettings));
    return;
  }
  if (Kind == TOutputKind::PixelModel) {
    if (const QString Note = Session().ExportPixelModel(Path, ReadPowerSettings(FSettings));
        !Note.isEmpty())
      Prompts.Inform(this, Note);
    return;
  }
  if (!MayReplace(Prompts, this, Path, {WorkbookPath(Path)}))
    return;
  const TCellExport Written =
      Session().ExportCells(Path, ReadPowerSettings(FSettings), ReadBomSettings(FSettings));
  // Lamps above the first row or left of column A move the whole matrix.
  if (const QString Note = CellShiftNote(Written); !Note.isEmpty())
    Prompts.Inform(this, Note);
}

void TMainWindow::DeleteText() {
  if (!Prompts.Confirm(this, QStringLiteral("您确定要删除选中的文字吗？")))
    return;
  const QModelIndex Node = TreeView->currentIndex();
  if (!Node.isValid())
    return;
  // The button is enabled on character nodes only; the character of any node
  // is the one of its top ancestor.
  const int Index = TopAncestor(Node).row();
  Session().CurrentWord = nullptr;
  Session().DeleteText(Index);
  // As when a node is deleted from the tree: the next one (else the last)
  // becomes the current node.
  const int Rows = Tree().rowCount();
  if (Rows > 0)
    TreeView->setCurrentIndex(Tree().index(std::min(Index, Rows - 1), 0));
}

std::vector<IUnitPtr> TMainWindow::SelectedOutlines() {
  std::vector<IUnitPtr> Outlines;
  const IGroup& Selection = Session().Sheet().Selection();
  for (int I = 0; I < Selection.Count(); ++I) {
    IUnitPtr Unit = Selection.Items(I);
    if (Unit && Unit->UnitType() == kLineUnitType &&
        Session().Drawing().FindOutline(Session().Words, Unit) != nullptr)
      Outlines.push_back(std::move(Unit));
  }
  return Outlines;
}

void TMainWindow::ResizeSelectedOutlines(bool Enlarge) {
  Session().ResizeOutlines(SelectedOutlines(), Enlarge);
}

void TMainWindow::RedrawSelectedStrokes() {
  Session().RedrawStrokes(SelectedOutlines());
  ShowSkippedCharacters();
}

void TMainWindow::DeleteSelection() {
  Session().DeleteSelection();
}

void TMainWindow::CountLamps() {
  EdtLampCount->setText(QString::number(Session().LampCount()));
}

QString TMainWindow::HelpPath() const {
  return HelpFile.isEmpty()
             ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help.html"))
             : HelpFile;
}

void TMainWindow::ShowHelp() {
  const QString Path = HelpPath();
  if (!QFileInfo(Path).isFile()) {
    Prompts.Inform(this, QStringLiteral("未找到<Help.html>文件"));
    return;
  }
  if (FHelp == nullptr)
    FHelp = new THelpWindow(this);
  FHelp->ShowFile(Path);
}

void TMainWindow::ShowSettings() {
  TSettingsDialog Dialog(this, Prompts, FColors, ReadWiringSettings(FSettings),
                         [this] { SetColors(FColors); });
  if (Prompts.Exec(Dialog) != QDialog::Accepted)
    return;
  Session().Wiring = Dialog.Wiring();
  WriteWiringSettings(FSettings, Session().Wiring);
  ScheduleRouteRefresh();
}

void TMainWindow::SetColors(const TDisplayColors& Colors) {
  FColors = Colors;
  FSurface->SetColors(FColors.Back, FColors.Grid, FColors.Word);
}

void TMainWindow::ShowAbout() {
  TAboutDialog Dialog(HelpPath(), FSettings.FileName(), this);
  Prompts.Exec(Dialog);
}

// --- the surface and the tree ---

void TMainWindow::Pen() {
  Session().IgnoreAddedUnits = false;
  FSurface->BeginDrawUnit(kCircleKind, 0);
}

void TMainWindow::SurfaceAddUnit(const IUnitPtr& Unit) {
  if (Session().IgnoreAddedUnits)
    return;
  switch (Session().AddPenLamp(Unit)) {
    case TDocumentSession::TPenLamp::Taken:
      StatusNote->setText(QString());
      break;
    case TDocumentSession::TPenLamp::Outside:
      FSurface->MarkStray(Unit);
      StatusNote->setText(kStrayNote);
      break;
    case TDocumentSession::TPenLamp::OnALamp:
      StatusNote->setText(QStringLiteral("这里已有灯管，没有再画一个"));
      break;
  }
  Pen();
}

void TMainWindow::SurfaceRButtonDown(double /*X*/, double /*Y*/) {
  const IUnitPtr Unit = Session().Sheet().UnitAt(0);
  if (!Unit || Unit->Locked() || Unit->UnitType() != kLineUnitType) {
    FSurface->CancelTool();
    return;
  }
  Session().PopupUnit = Unit;
  PopImage->popup(QCursor::pos());
}

void TMainWindow::SurfaceMouseMove(double X, double Y) {
  // One decimal is a tenth of a millimetre, finer than a hand can point.
  // No thousands separators: they would read as the separator between the
  // two numbers.
  QLocale Locale;
  Locale.setNumberOptions(QLocale::OmitGroupSeparator);
  const QString Between =
      Locale.decimalPoint() == QStringLiteral(",") ? QStringLiteral("; ") : QStringLiteral(", ");
  StatusPanel->setText(QStringLiteral("坐标:(") + Locale.toString(X, 'f', 1) + Between +
                       Locale.toString(Y, 'f', 1) + QStringLiteral(")"));
  // Over a stray circle the note says why it is grey.
  if (FSurface->HasStrays())
    StatusNote->setText(FSurface->IsStray(Session().Sheet().UnitAt(0)) ? kStrayNote : QString());
}

void TMainWindow::TreeChange(const QModelIndex& Node) {
  if (!Node.isValid())
    return;
  ISheet& Sheet = Session().Sheet();
  const TDrawingBinding& Drawing = Session().Drawing();
  Sheet.Selection().Clear();
  TCharacter* Word = Session().Words.Items(TopAncestor(Node).row());
  Session().CurrentWord = Word;
  const TTreeNodeKind Kind = TTreeModel::Kind(Node);
  if (Word != nullptr) {
    switch (Kind) {
      case TTreeNodeKind::Character:
        Drawing.Select(*Word);
        break;
      case TTreeNodeKind::Stroke:
        if (const TStroke* Stroke = Word->GetStroke(Node.row()))
          Drawing.Select(*Stroke);
        break;
      case TTreeNodeKind::Outlines:
      case TTreeNodeKind::Lamps:
        if (const TStroke* Stroke = Word->GetStroke(Node.parent().row())) {
          if (Kind == TTreeNodeKind::Outlines)
            Drawing.SelectOutlines(*Stroke);
          else
            Drawing.SelectLamps(*Stroke);
        }
        break;
      default:
        // A unit's node: the unit of that name, if it is still drawn.
        if (const IUnitPtr Unit = Sheet.FindUnit(Node.data().toString().toStdString()))
          Sheet.Selection().Add(Unit);
        break;
    }
  }
  EnsureSelectionVisible();
  ActDeleteText->setEnabled(Word != nullptr && Kind == TTreeNodeKind::Character);
}

void TMainWindow::EnsureSelectionVisible() {
  const IGroup& Selection = Session().Sheet().Selection();
  if (Selection.Count() == 0)
    return;
  const ISheet& Sheet = Session().Sheet();
  const TFloatPoint TopLeft = Sheet.ClientToSheet({0, 0});
  const TFloatPoint BottomRight = Sheet.ClientToSheet(
      {static_cast<double>(FSurface->ViewWidth()), static_cast<double>(FSurface->ViewHeight())});
  const std::int64_t Left = Round(TopLeft.X);
  const std::int64_t Top = Round(TopLeft.Y);
  const std::int64_t Right = Round(BottomRight.X);
  const std::int64_t Bottom = Round(BottomRight.Y);
  const std::int64_t X = Round(Selection.Left() + Selection.Width() / 2);
  const std::int64_t Y = Round(Selection.Top() + Selection.Height() / 2);
  const bool Inside = X >= Left && X < Right && Y >= Top && Y < Bottom;
  if (!Inside)
    FSurface->ScrollTo(static_cast<double>(X), static_cast<double>(Y));
}

}  // namespace lumidot
