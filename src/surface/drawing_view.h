// TDrawingView, the drawing control: a Qt graphics view on one sheet (TSheet)
// with the interaction of a drawing program: click, Shift/Ctrl+click and
// rubber-band selection, moving selected units by dragging, dragging a
// vertex of a single selected polyline, the pen that draws units, scroll
// bars and wheel scrolling, zoom, a dot grid and millimetre rulers. It works
// the same without being shown, which is how the command line uses it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QGraphicsView>

#include "drawing/drawing_interface.h"

class QRubberBand;

namespace lumidot {

class TLineUnit;
class TRuler;
class TSheet;
class TUnit;

class TDrawingView final : public QGraphicsView, public IDrawingView {
 public:
  // At zoom 100 one millimetre of the sheet is one pixel. At 1 % a sign of a
  // hundred characters a metre wide still fits a large screen.
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 1000;

  explicit TDrawingView(QWidget* Parent = nullptr);
  ~TDrawingView() override;

  ISheet& ActiveSheet() override;
  int Zoom() const override { return FZoom; }
  // Clamps to kMinZoom .. kMaxZoom; the sheet point in the middle of the
  // view stays there as far as the sheet allows.
  void SetZoom(int Percent) override;
  // The same, keeping the sheet point under the viewport pixel Pixel where it
  // is (the Ctrl+wheel zoom).
  void ZoomAt(int Percent, const QPointF& Pixel);
  // The largest zoom that shows every unit of the sheet with a small
  // margin, centred; zoom 100 at the sheet's origin when the sheet is empty.
  void FitToWindow();
  // A circle the user drew that is no lamp: drawn grey and dashed, above
  // every other unit, so a lamp laid out later cannot hide it. It stays so
  // until it leaves the sheet.
  void MarkStray(const IUnitPtr& Unit);
  bool IsStray(const IUnitPtr& Unit) const;
  bool HasStrays() const { return !FStrayNames.empty(); }
  // The window's colours: the background, the grid lines and the outlines
  // (see TSheet::SetLineColors); white, silver and black until set.
  void SetColors(TColor Background, TColor Grid, TColor Outline);
  // Raised after every change of the zoom, with the zoom in force.
  std::function<void(int Percent)> OnZoomChanged;
  // Paints over the units (the route the window shows): the painter is in
  // sheet millimetres, Exposed the part to paint, PixelsPerMm the zoom.
  // Repaint with viewport()->update() after a change.
  std::function<void(QPainter& Painter, const QRectF& Exposed, double PixelsPerMm)> OnPaintOverlay;
  // Centres the view on the sheet point (X, Y) as far as the sheet allows.
  void ScrollTo(double X, double Y) override;
  int ViewWidth() const override;
  int ViewHeight() const override;
  // Kinds "圆" (a circle in the dragged box) and "line" (a line from the
  // press to the release); Flags are not used. Any other kind throws.
  void BeginDrawUnit(const std::string& Kind, int Flags) override;
  void CancelTool() override;
  // Zoom 100 with the sheet's top-left corner in view; the mode is not used.
  void InitView(int Mode) override;
  // "SystemParams.ShowGrid=True|False" shows or hides the dot grid,
  // "SystemParams.ScrollBarMode=0|1|2" hides the scroll bars, shows them as
  // needed, or always; "ElementEmbed", "ElementLink" and "CenterLink" are
  // accepted and change nothing. Anything else throws.
  void Execute(const std::string& Command) override;
  bool ShowRuler() const override { return FShowRuler; }
  void SetShowRuler(bool Value) override;

  TSheet& Sheet() const { return *FSheet; }
  bool ShowGrid() const { return FShowGrid; }
  // The pen's kind while it is armed, empty otherwise.
  const std::string& PenKind() const { return FPenKind; }
  // The window that receives the pointer and wheel events; key events go to
  // the control itself. InstallWindowFilter puts a filter on both.
  QWidget* WindowHandle() const { return viewport(); }
  void InstallWindowFilter(QObject* Filter);
  void RemoveWindowFilter(QObject* Filter);
  // A point of the viewport in pixels to sheet millimetres.
  QPointF PixelToSheet(const QPointF& Pixel) const;

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void drawBackground(QPainter* Painter, const QRectF& Rect) override;
  void drawForeground(QPainter* Painter, const QRectF& Rect) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int DX, int DY) override;

 private:
  enum class TDrag { None, Pen, Band, Move, Vertex };

  // The polyline whose vertex handles show: the only selected unit, when it
  // is a polyline the user may move.
  TLineUnit* HandleUnit() const;
  int VertexAt(const TLineUnit& Line, const QPointF& Pixel) const;
  // Pointer tolerance in sheet millimetres.
  double Tolerance() const;
  void FinishPen(const QPointF& At);
  void FinishBand(const QPointF& At, bool Add);
  void FinishMove(const QPointF& At);
  // Tells OnEditBegin what the drag that just started will change.
  void BeginEdit();
  void StopDrag();
  void SelectionChanged();
  void LayoutRulers();

  TSheet* FSheet;
  QColor FBackground = Qt::white;
  int FZoom = 100;
  bool FShowGrid = false;
  bool FShowRuler = false;
  std::string FPenKind;
  TRuler* FTopRuler;
  TRuler* FLeftRuler;
  QTransform FRulerTransform;  // the view's transform the rulers last showed
  QRubberBand* FBand;

  TDrag FDrag = TDrag::None;
  QPointF FPressPixel;
  QPointF FPressSheet;
  bool FDragStarted = false;
  bool FBandAdds = false;
  std::vector<std::shared_ptr<TUnit>> FMoving;
  std::shared_ptr<TUnit> FVertexLine;
  int FVertex = -1;
  int FVertexPartner = -1;  // the repeated first or last vertex of a closed polyline
  TFloatPoint FVertexStart;
  bool FHandlesShown = false;
  std::vector<std::string> FStrayNames;
  bool FEditing = false;  // OnEditBegin was raised, OnEditEnd is due
};

}  // namespace lumidot
