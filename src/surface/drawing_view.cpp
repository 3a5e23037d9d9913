// TDrawingView: zoom, scrolling, commands, rulers, the dot grid and the mouse
// interaction of the drawing control.
#include "surface/drawing_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>

#include "document/color.h"
#include "surface/line_unit.h"
#include "surface/ruler.h"
#include "surface/sheet.h"
#include "surface/unit.h"

namespace lumidot {

namespace {

// A press becomes a drag once the pointer moved this many pixels.
constexpr double kDragThreshold = 3;
// A unit or vertex counts as under the pointer within this many pixels.
constexpr double kPickPixels = 4;
// Side of a vertex handle's square in pixels. drawForeground draws it and VertexAt derives its
// grab distance from it, so both change together.
constexpr double kHandlePixels = 6;
// Dots of the grid stand this many millimetres apart, or a multiple of it
// that keeps them at least kMinDotPixels apart.
constexpr double kDotSpacing = 10;
constexpr double kMinDotPixels = 8;
// Fit to window leaves this many pixels free around the drawing.
constexpr double kFitMargin = 12;

// Strips blanks and tabs at both ends, not line breaks; text made up of nothing else gives an
// empty string.
std::string Trim(const std::string& Text) {
  const auto Begin = Text.find_first_not_of(" \t");
  if (Begin == std::string::npos) {
    return {};
  }
  const auto End = Text.find_last_not_of(" \t");
  return Text.substr(Begin, End - Begin + 1);
}

// Changes A to Z alone and works on its own copy; other bytes, such as those of UTF-8 text, pass
// through untouched.
std::string Lower(std::string Text) {
  for (char& C : Text) {
    if (C >= 'A' && C <= 'Z') {
      C = static_cast<char>(C - 'A' + 'a');
    }
  }
  return Text;
}

// Command serves the error text alone. The value is compared without regard to case, so "TRUE" and
// "1" both switch on.
bool ParseSwitch(const std::string& Command, const std::string& Value) {
  const std::string V = Lower(Value);
  if (V == "true" || V == "1") {
    return true;
  }
  if (V == "false" || V == "0") {
    return false;
  }
  throw std::runtime_error("The drawing command \"" + Command + "\" needs True or False");
}

}  // namespace

TDrawingView::TDrawingView(QWidget* Parent)
    : QGraphicsView(Parent),
      FSheet(new TSheet(this)),
      FTopRuler(new TRuler(*this, Qt::Horizontal, this)),
      FLeftRuler(new TRuler(*this, Qt::Vertical, this)),
      FBand(new QRubberBand(QRubberBand::Rectangle, viewport())) {
  setScene(FSheet);
  setBackgroundBrush(Qt::white);
  setDragMode(QGraphicsView::NoDrag);
  // SetZoom relies on this anchor to keep the middle of the view in place; ZoomAt corrects the
  // scroll bars afterwards for another point.
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setOptimizationFlags(QGraphicsView::DontSavePainterState);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  // Without tracking Qt sends moves while a button is held and not otherwise, and OnMouseMove
  // would miss the pointer hovering over the sheet.
  viewport()->setMouseTracking(true);
  FTopRuler->hide();
  FLeftRuler->hide();
  FBand->hide();
  // OnAddUnit is looked up when a unit arrives, so the owner may set or replace it after
  // construction.
  FSheet->FOnUnitAdded = [this](const IUnitPtr& Unit) {
    if (OnAddUnit) {
      OnAddUnit(Unit);
    }
  };
  FSheet->FOnSelectionChanged = [this] { SelectionChanged(); };
  SetZoom(100);
}

TDrawingView::~TDrawingView() {
  // The sheet's listeners point at this control: silence them and let the
  // sheet go first.
  FSheet->FOnUnitAdded = nullptr;
  FSheet->FOnSelectionChanged = nullptr;
  // The shared references to units of an unfinished drag are dropped while the sheet still exists.
  FMoving.clear();
  FVertexLine.reset();
  setScene(nullptr);
  delete FSheet;
}

ISheet& TDrawingView::ActiveSheet() {
  return *FSheet;
}

// The callback gets the clamped zoom, so a request for 5000 reports 1000. It is also raised when
// the value stays the same. The rulers are repainted here because their scale follows the
// transform.
void TDrawingView::SetZoom(int Percent) {
  FZoom = std::clamp(Percent, kMinZoom, kMaxZoom);
  const double Scale = FZoom / 100.0;
  setTransform(QTransform::fromScale(Scale, Scale));
  FTopRuler->update();
  FLeftRuler->update();
  if (OnZoomChanged) {
    OnZoomChanged(FZoom);
  }
}

void TDrawingView::ZoomAt(int Percent, const QPointF& Pixel) {
  // Taken before SetZoom, because PixelToSheet uses the transform in force. If the anchor was
  // under pixel x = 200 and lands at 260 after the zoom, Moved.x() is 60 and the horizontal bar
  // advances by 60.
  const QPointF Anchor = PixelToSheet(Pixel);
  SetZoom(Percent);
  // Scroll the anchor back under the pixel; the scroll bars stop it at the
  // sheet's edges.
  const QPointF Moved = viewportTransform().map(Anchor) - Pixel;
  QScrollBar* Horizontal = horizontalScrollBar();
  QScrollBar* Vertical = verticalScrollBar();
  Horizontal->setValue(Horizontal->value() + static_cast<int>(std::lround(Moved.x())));
  Vertical->setValue(Vertical->value() + static_cast<int>(std::lround(Moved.y())));
}

// Takes the smaller of the two scales that fit the extent's width and height. With 824 by 624
// pixels of viewport and units spanning 900 by 300 mm, the scales are 800 / 900 = 0.888 and 600 /
// 300 = 2, which gives zoom 88.
void TDrawingView::FitToWindow() {
  const QRectF Extent = FSheet->UnitsExtent();
  if (Extent.isNull()) {
    InitView(0);
    return;
  }
  // A margin of kFitMargin pixels on every side.
  const double Width = std::max(1.0, ViewWidth() - 2.0 * kFitMargin);
  const double Height = std::max(1.0, ViewHeight() - 2.0 * kFitMargin);
  double Scale = kMaxZoom / 100.0;
  // An extent can be flat, as with a single horizontal line; the side of length 0 then sets no
  // limit and is not divided by.
  if (Extent.width() > 0) {
    Scale = std::min(Scale, Width / Extent.width());
  }
  if (Extent.height() > 0) {
    Scale = std::min(Scale, Height / Extent.height());
  }
  // Rounding down keeps the drawing inside the margins, where rounding up could push it over.
  SetZoom(static_cast<int>(std::floor(Scale * 100)));
  centerOn(Extent.center());
}

void TDrawingView::SetColors(TColor Background, TColor Grid, TColor Outline) {
  FBackground = ToQColor(Background);
  setBackgroundBrush(FBackground);
  FSheet->SetLineColors(Grid, Outline);
  // Drops any cached background, which would still show the old colour.
  resetCachedContent();
  viewport()->update();
}

void TDrawingView::ScrollTo(double X, double Y) {
  // Infinite or NaN coordinates are ignored without an error and the view stays where it is.
  if (std::isfinite(X) && std::isfinite(Y)) {
    centerOn(X, Y);
  }
}

int TDrawingView::ViewWidth() const {
  return viewport()->width();
}
int TDrawingView::ViewHeight() const {
  return viewport()->height();
}

// The kind is checked first, so an unknown one throws with the current drag and pen unchanged.
// Finishing a unit does not disarm the pen: FPenKind stays set until CancelTool clears it.
void TDrawingView::BeginDrawUnit(const std::string& Kind, int /*Flags*/) {
  if (Kind != kCircleKind && Kind != kLineKind) {
    throw std::runtime_error("The pen cannot draw units of kind \"" + Kind + "\"");
  }
  StopDrag();
  FPenKind = Kind;
  viewport()->setCursor(Qt::CrossCursor);
}

void TDrawingView::CancelTool() {
  // Just a pen drag is broken off; a move, band or vertex drag in progress goes on.
  if (FDrag == TDrag::Pen) {
    StopDrag();
  }
  FPenKind.clear();
  viewport()->unsetCursor();
}

void TDrawingView::InitView(int /*Mode*/) {
  CancelTool();
  // The centring below adds half the viewport in pixels to a sheet coordinate, which is right only
  // at zoom 100. A view 800 pixels wide is centred on x = 390, so that its left edge shows -10.
  SetZoom(100);
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
  verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  // The sheet starts a little left of and above 0, so 0 shows with a margin.
  centerOn(-10 + ViewWidth() / 2.0, -10 + ViewHeight() / 2.0);
}

// Splits at the first equals sign and ignores case and outer blanks: " SystemParams.ShowGrid =
// True" gives the key "showgrid" and the value "True".
void TDrawingView::Execute(const std::string& Command) {
  static const std::string kPrefix = "systemparams.";
  const auto Equals = Command.find('=');
  const std::string Name = Lower(Trim(Command.substr(0, Equals)));
  // A command without an equals sign has to be refused here, since npos + 1 wraps to 0 and the
  // whole command would be taken as the value below.
  if (Equals == std::string::npos || !Name.starts_with(kPrefix)) {
    throw std::runtime_error("Unknown drawing command \"" + Command + "\"");
  }
  const std::string Key = Name.substr(kPrefix.size());
  const std::string Value = Trim(Command.substr(Equals + 1));
  if (Key == "showgrid") {
    // ParseSwitch throws before the assignment, so a bad value leaves the grid as it was.
    FShowGrid = ParseSwitch(Command, Value);
    resetCachedContent();
    viewport()->update();
  } else if (Key == "scrollbarmode") {
    static constexpr Qt::ScrollBarPolicy kPolicies[] = {
        Qt::ScrollBarAlwaysOff, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOn};
    // Exactly one character from 0 to 2 is let through, which keeps the index into kPolicies
    // within its three entries.
    if (Value.size() != 1 || Value[0] < '0' || Value[0] > '2') {
      throw std::runtime_error("The drawing command \"" + Command + "\" needs 0, 1 or 2");
    }
    const Qt::ScrollBarPolicy Policy = kPolicies[Value[0] - '0'];
    setHorizontalScrollBarPolicy(Policy);
    setVerticalScrollBarPolicy(Policy);
  } else if (Key == "elementembed" || Key == "elementlink" || Key == "centerlink") {
    // The library elements these switch have no counterpart here.
  } else {
    throw std::runtime_error("Unknown drawing command \"" + Command + "\"");
  }
}

void TDrawingView::SetShowRuler(bool Value) {
  FShowRuler = Value;
  const int Margin = Value ? TRuler::kSize : 0;
  // The margins free a strip above and to the left of the viewport. They are set before
  // LayoutRulers, which places the rulers by the viewport's new position.
  setViewportMargins(Margin, Margin, 0, 0);
  FTopRuler->setVisible(Value);
  FLeftRuler->setVisible(Value);
  LayoutRulers();
}

// The rulers are children of the view, not of the viewport, so they lie in the margins next to it
// and must be placed again whenever it changes size.
void TDrawingView::LayoutRulers() {
  const QRect View = viewport()->geometry();
  FTopRuler->setGeometry(View.left(), View.top() - TRuler::kSize, View.width(), TRuler::kSize);
  FLeftRuler->setGeometry(View.left() - TRuler::kSize, View.top(), TRuler::kSize, View.height());
}

void TDrawingView::resizeEvent(QResizeEvent* Event) {
  QGraphicsView::resizeEvent(Event);
  LayoutRulers();
}

// The base class scrolls the viewport's contents; the rulers are separate widgets and need their
// own repaint to show the new position.
void TDrawingView::scrollContentsBy(int DX, int DY) {
  QGraphicsView::scrollContentsBy(DX, DY);
  FTopRuler->update();
  FLeftRuler->update();
}

void TDrawingView::InstallWindowFilter(QObject* Filter) {
  viewport()->installEventFilter(Filter);
  installEventFilter(Filter);
}

void TDrawingView::RemoveWindowFilter(QObject* Filter) {
  viewport()->removeEventFilter(Filter);
  removeEventFilter(Filter);
}

QPointF TDrawingView::PixelToSheet(const QPointF& Pixel) const {
  return viewportTransform().inverted().map(Pixel);
}

// Dividing by the zoom keeps the reach constant on screen: 4 pixels are 2 mm at zoom 200 and 8 mm
// at zoom 50.
double TDrawingView::Tolerance() const {
  return kPickPixels * 100.0 / FZoom;
}

TLineUnit* TDrawingView::HandleUnit() const {
  const TSelection& Selection = FSheet->SelectionSet();
  if (Selection.Count() != 1) {
    return nullptr;
  }
  TUnit* Unit = Selection.Units().front();
  // The cast relies on each unit that is not a circle being a TLineUnit; a further kind of unit
  // would need a test here.
  return Unit->IsCircle() || !Unit->UserMovable() ? nullptr : static_cast<TLineUnit*>(Unit);
}

// Returns the index of the nearest vertex, or -1 when none is in reach. The distance is the larger
// of the x and y offsets, and must be below 6 / 2 + 1 = 4 pixels: an offset of (3, 2) hits, (4, 0)
// does not. On a tie the lower index wins.
int TDrawingView::VertexAt(const TLineUnit& Line, const QPointF& Pixel) const {
  const QTransform ToPixel = viewportTransform();
  int Best = -1;
  double BestDistance = kHandlePixels / 2 + 1;
  const auto& Points = Line.Points();
  for (std::size_t I = 0; I < Points.size(); ++I) {
    const QPointF P = ToPixel.map(QPointF(Points[I].X, Points[I].Y));
    const double Distance = std::max(std::fabs(P.x() - Pixel.x()), std::fabs(P.y() - Pixel.y()));
    if (Distance < BestDistance) {
      Best = static_cast<int>(I);
      BestDistance = Distance;
    }
  }
  return Best;
}

void TDrawingView::SelectionChanged() {
  const bool Show = HandleUnit() != nullptr;
  // Also repaints when handles were showing and no longer do, to erase them; other selection
  // changes skip this repaint.
  if (Show || FHandlesShown) {
    viewport()->update();
  }
  FHandlesShown = Show;
}

// Decides what a drag would do, in this order: the armed pen, a vertex handle, a movable unit, the
// rubber band. Nothing is moved or drawn yet; mouseMoveEvent starts the drag once the threshold is
// passed.
void TDrawingView::mousePressEvent(QMouseEvent* Event) {
  const QPointF Pixel = Event->position();
  const QPointF At = PixelToSheet(Pixel);
  FSheet->SetPointer(At, Tolerance());
  if (Event->button() == Qt::RightButton) {
    // A right press ends a drag without completing it: a move is dropped, while a vertex stays
    // where it was last dragged.
    StopDrag();
    if (OnRButtonDown) {
      OnRButtonDown(At.x(), At.y());
    }
    return;
  }
  if (Event->button() != Qt::LeftButton || FDrag != TDrag::None) {
    return;
  }
  FPressPixel = Pixel;
  FPressSheet = At;
  FDragStarted = false;
  if (!FPenKind.empty()) {
    FDrag = TDrag::Pen;
    return;
  }
  TSelection& Selection = FSheet->SelectionSet();
  const bool Toggle = (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
  if (TLineUnit* Line = Toggle ? nullptr : HandleUnit()) {
    const int Vertex = VertexAt(*Line, Pixel);
    if (Vertex >= 0) {
      const auto& Points = Line->Points();
      const int Last = Line->PointCount() - 1;
      FVertexPartner = -1;
      // A closed outline repeats its first point at the end. With five points, grabbing vertex 0
      // makes vertex 4 the partner, and the reverse. Last > 0 keeps a line of one point from being
      // its own partner.
      if (Last > 0 && Points.front() == Points.back() && (Vertex == 0 || Vertex == Last)) {
        FVertexPartner = Vertex == 0 ? Last : 0;  // keeps a closed outline closed
      }
      FDrag = TDrag::Vertex;
      // The shared reference keeps the line alive for the whole drag, even if it leaves the sheet
      // meanwhile.
      FVertexLine = FSheet->Owner(*Line);
      FVertex = Vertex;
      FVertexStart = Points[static_cast<std::size_t>(Vertex)];
      return;
    }
  }
  TUnit* Hit = nullptr;
  for (TUnit* Unit : FSheet->UnitsAt(At, Tolerance())) {
    // Units the user may not move are passed over, so a movable one at the same place can still be
    // picked.
    if (Unit->UserMovable()) {
      Hit = Unit;
      break;
    }
  }
  if (Hit != nullptr) {
    if (Toggle) {
      if (Hit->FSelected) {
        Selection.RemoveUnit(*Hit);
      } else {
        Selection.AddUnit(*Hit);
      }
      return;
    }
    // Pressing a unit that is already selected keeps the whole selection, so that a group can be
    // dragged by one of its members.
    if (!Hit->FSelected) {
      Selection.Clear();
      Selection.AddUnit(*Hit);
    }
    FDrag = TDrag::Move;
    return;
  }
  if (!Toggle) {
    Selection.Clear();
  }
  FBandAdds = Toggle;
  FDrag = TDrag::Band;
}

void TDrawingView::mouseMoveEvent(QMouseEvent* Event) {
  const QPointF Pixel = Event->position();
  const QPointF At = PixelToSheet(Pixel);
  FSheet->SetPointer(At, Tolerance());
  if (OnMouseMove) {
    OnMouseMove(At.x(), At.y());
  }
  if (FDrag == TDrag::None) {
    return;
  }
  if (!FDragStarted) {
    const QPointF Moved = Pixel - FPressPixel;
    // An offset of (2, 2) pixels is still a click, (3, 0) starts the drag. Once started, it stays
    // a drag even if the pointer returns to the press.
    if (std::max(std::fabs(Moved.x()), std::fabs(Moved.y())) < kDragThreshold) {
      return;
    }
    FDragStarted = true;
    if (FDrag == TDrag::Move) {
      for (TUnit* Unit : FSheet->SelectionSet().Units()) {
        if (Unit->UserMovable()) {
          FMoving.push_back(FSheet->Owner(*Unit));
        }
      }
      FSheet->BeginMovePreview(FMoving);
    }
    // Comes after FMoving is filled, because BeginEdit lists those units, and before the first
    // change, so OnEditBegin still finds the old geometry.
    BeginEdit();
  }
  // Measured from the press, not from the last event, so rounding does not add up over a long
  // drag.
  const QPointF Delta = At - FPressSheet;
  switch (FDrag) {
    case TDrag::Pen:
    case TDrag::Band:
      // The band is a widget on the viewport and is placed in pixels. A drag to the left or
      // upwards gives negative sizes, which normalized() turns round.
      FBand->setGeometry(QRectF(FPressPixel, Pixel).normalized().toRect());
      FBand->show();
      break;
    case TDrag::Move:
      // The preview follows the pointer; the units take the move on release.
      FSheet->MovePreview(Delta);
      break;
    case TDrag::Vertex: {
      auto* Line = static_cast<TLineUnit*>(FVertexLine.get());
      // Adding the offset to the vertex's starting place keeps it from jumping when the handle was
      // grabbed off its centre.
      const double X = FVertexStart.X + Delta.x(), Y = FVertexStart.Y + Delta.y();
      Line->MovePoint(FVertex, X, Y);
      if (FVertexPartner >= 0) {
        Line->MovePoint(FVertexPartner, X, Y);
      }
      viewport()->update();
      break;
    }
    case TDrag::None:
      break;
  }
}

void TDrawingView::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || FDrag == TDrag::None) {
    return;
  }
  const QPointF At = PixelToSheet(Event->position());
  FSheet->SetPointer(At, Tolerance());
  // Copied because StopDrag resets both, and the pen and band are finished after it.
  const TDrag Drag = FDrag;
  const bool Started = FDragStarted;
  // A move must be applied before StopDrag, which empties FMoving and raises OnEditEnd; that
  // listener then sees the units in their final places.
  if (Drag == TDrag::Move && Started) {
    FinishMove(At);
  }
  StopDrag();
  // The drag state is already idle here, so an OnAddUnit listener does not meet a drag in
  // progress. A click without a drag draws nothing.
  if (Drag == TDrag::Pen && Started) {
    FinishPen(At);
  } else if (Drag == TDrag::Band && Started) {
    FinishBand(At, FBandAdds);
  }
}

void TDrawingView::mouseDoubleClickEvent(QMouseEvent* Event) {
  // A double click is two clicks here; Qt sends the second press as this.
  mousePressEvent(Event);
}

// The corners are sorted so the drag may run in any direction: from (50, 40) to (20, 60) gives
// left 20, top 40, width 30 and height 20.
void TDrawingView::FinishPen(const QPointF& At) {
  const double Left = std::min(FPressSheet.x(), At.x());
  const double Top = std::min(FPressSheet.y(), At.y());
  const double Width = std::max(FPressSheet.x(), At.x()) - Left;
  const double Height = std::max(FPressSheet.y(), At.y()) - Top;
  if (FPenKind == kCircleKind) {
    FSheet->AddUnit(FPenKind, Left, Top, Width, Height);
    return;
  }
  // A pen line runs from the press to the release. As for every line the
  // program draws, OnAddUnit comes before its points are set.
  const auto Line = std::dynamic_pointer_cast<ILine>(FSheet->AddUnit(FPenKind, 0, 0, 0, 0));
  Line->SetPointCount(2);
  Line->SetProperty("Points[0].x", FPressSheet.x());
  Line->SetProperty("Points[0].Y", FPressSheet.y());
  Line->SetProperty("Points[1].x", At.x());
  Line->SetProperty("Points[1].Y", At.y());
  Line->Update();
}

// With Add the units join the selection and those already in it stay selected; a band does not
// toggle as a click does. The repaint and the handle check follow once, after the loop.
void TDrawingView::FinishBand(const QPointF& At, bool Add) {
  TSelection& Selection = FSheet->SelectionSet();
  if (!Add) {
    Selection.Clear();
  }
  for (TUnit* Unit : FSheet->UnitsInside(QRectF(FPressSheet, At))) {
    if (Unit->UserMovable()) {
      Selection.AddUnit(*Unit, false);
    }
  }
  FSheet->update();
  SelectionChanged();
}

void TDrawingView::FinishMove(const QPointF& At) {
  // Uses the release point, which may lie beyond the last move event, so the final offset can
  // differ from the last preview.
  const QPointF Delta = At - FPressSheet;
  FSheet->EndMovePreview();
  for (const auto& Unit : FMoving) {
    Unit->MoveBy(Delta.x(), Delta.y());
  }
  viewport()->update();
}

void TDrawingView::BeginEdit() {
  std::vector<IUnitPtr> Units;
  if (FDrag == TDrag::Move) {
    for (const auto& Unit : FMoving) {
      // This form of shared pointer shares ownership with the unit while pointing at its IUnit
      // interface, so the listener can keep the unit alive.
      Units.push_back(IUnitPtr(Unit, &Unit->Interface()));
    }
  } else if (FDrag == TDrag::Vertex && FVertexLine) {
    Units.push_back(IUnitPtr(FVertexLine, &FVertexLine->Interface()));
  }
  // Pen and band drags change no existing unit, so their list is empty and no edit is announced.
  // FEditing then stays false and StopDrag raises no OnEditEnd.
  if (Units.empty() || !OnEditBegin) {
    return;
  }
  FEditing = true;
  OnEditBegin(Units, FDrag == TDrag::Vertex);
}

// Returns to the idle state from whichever drag is running, and does no harm when there is none.
// It completes nothing itself: FinishMove has to run before it.
void TDrawingView::StopDrag() {
  FSheet->EndMovePreview();
  FMoving.clear();
  FVertexLine.reset();
  FBand->hide();
  FDrag = TDrag::None;
  FDragStarted = false;
  if (FEditing) {
    // Cleared before the callback, so a listener that leads back into StopDrag does not raise
    // OnEditEnd twice.
    FEditing = false;
    if (OnEditEnd) {
      OnEditEnd();
    }
  }
}

void TDrawingView::drawBackground(QPainter* Painter, const QRectF& Rect) {
  Painter->fillRect(Rect, FBackground);
  if (!FShowGrid) {
    return;
  }
  const double Scale = FZoom / 100.0;
  double Spacing = kDotSpacing;
  // Doubles until the dots are far enough apart on screen. At zoom 50, 10 mm would be 5 pixels, so
  // the spacing becomes 20 mm, or 10 pixels; at zoom 1 it ends at 1280 mm.
  while (Spacing * Scale < kMinDotPixels) {
    Spacing *= 2;
  }
  QVector<QPointF> Dots;
  // Starts at a multiple of the spacing at or before the exposed edge, 20 for a left edge of 23
  // and -30 for -23, so strips painted separately line up.
  for (double X = std::floor(Rect.left() / Spacing) * Spacing; X <= Rect.right(); X += Spacing) {
    for (double Y = std::floor(Rect.top() / Spacing) * Spacing; Y <= Rect.bottom(); Y += Spacing) {
      Dots.append(QPointF(X, Y));
    }
  }
  QPen Pen(QColor(150, 150, 150), 0);
  Pen.setCosmetic(true);
  Painter->setPen(Pen);
  Painter->drawPoints(Dots.constData(), static_cast<int>(Dots.size()));
}

// Remembers the name, not the unit, so a mark does not keep a deleted unit alive. A null unit, one
// off the sheet or one already marked is ignored.
void TDrawingView::MarkStray(const IUnitPtr& Unit) {
  auto* Drawn = dynamic_cast<TUnit*>(Unit.get());
  if (Drawn == nullptr || !Drawn->OnSheet() || IsStray(Unit)) {
    return;
  }
  FStrayNames.push_back(Unit->Name());
  viewport()->update();
}

bool TDrawingView::IsStray(const IUnitPtr& Unit) const {
  return Unit &&
         std::find(FStrayNames.begin(), FStrayNames.end(), Unit->Name()) != FStrayNames.end();
}

void TDrawingView::drawForeground(QPainter* Painter, const QRectF& Rect) {
  if (OnPaintOverlay) {
    // m11 is the painter's horizontal scale, which is the pixels per millimetre the overlay
    // expects.
    OnPaintOverlay(*Painter, Rect, std::abs(Painter->worldTransform().m11()));
  }
  // The view can move its contents without a scroll (the sheet grew
  // upwards or leftwards, the viewport was resized): the rulers follow
  // whatever the view paints.
  if (viewportTransform() != FRulerTransform) {
    FRulerTransform = viewportTransform();
    FTopRuler->update();
    FLeftRuler->update();
  }
  // Stray circles over everything, forgotten once they left the sheet.
  std::erase_if(FStrayNames,
                [this](const std::string& Name) { return FSheet->FindUnit(Name) == nullptr; });
  if (!FStrayNames.empty()) {
    QPen Grey(QColor(128, 128, 128), 1.5, Qt::DashLine);
    Grey.setCosmetic(true);
    QPen Selected = Grey;
    Selected.setColor(QColor(0, 102, 230));
    // A face of the background covers the lamp look the sheet gave it.
    Painter->setBrush(FBackground);
    for (const std::string& Name : FStrayNames) {
      // Names without a unit were erased above, so the lookup succeeds here and Unit can be used
      // without a null test.
      const IUnitPtr Unit = FSheet->FindUnit(Name);
      auto* Drawn = dynamic_cast<TUnit*>(Unit.get());
      Painter->setPen(Drawn != nullptr && Drawn->FSelected ? Selected : Grey);
      Painter->drawEllipse(QRectF(Unit->Left(), Unit->Top(), Unit->Width(), Unit->Height()));
    }
  }
  const TLineUnit* Line = HandleUnit();
  if (Line == nullptr) {
    return;
  }
  const QTransform ToPixel = viewportTransform();
  Painter->save();
  // Handles are drawn in viewport pixels, so they keep their size at any zoom; the save and
  // restore around them give the painter its sheet transform back.
  Painter->resetTransform();
  Painter->setPen(QPen(QColor(0, 102, 230), 1));
  Painter->setBrush(Qt::white);
  // The 8 pixels of slack exceed half a handle, so one whose centre is just outside still shows
  // its visible part, while points farther away are skipped.
  const QRect Visible = viewport()->rect().adjusted(-8, -8, 8, 8);
  for (const TFloatPoint& Point : Line->Points()) {
    const QPointF P = ToPixel.map(QPointF(Point.X, Point.Y));
    if (Visible.contains(P.toPoint())) {
      Painter->drawRect(QRectF(P.x() - kHandlePixels / 2, P.y() - kHandlePixels / 2, kHandlePixels,
                               kHandlePixels));
    }
  }
  Painter->restore();
}

}  // namespace lumidot
