// The drawing surface as the model sees it: a sheet of units (polylines and
// lamp circles) in millimetres, y downwards, a selection, and a control that
// shows the sheet. Plain C++, so the geometry can hold and read units; the
// Qt implementation lives in surface/drawing_view.h.
//
// Units are shared: the sheet owns them, the model keeps counted references.
// A unit deleted from the sheet stays a valid object: reading it gives its
// last geometry, writing it changes nothing on the sheet.
//
// Texts are UTF-8. Colours are 0x00BBGGRR values (red is 0x0000FF).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"

namespace lumidot {

using TColor = std::uint32_t;

inline constexpr TColor kSilver = 12632256;  // RGB 192, 192, 192
inline constexpr int kLineUnitType = 6;      // UnitType of a polyline
inline constexpr int kCircleUnitType = 3;    // UnitType of a circle
inline constexpr const char* kLineKind = "line";
inline constexpr const char* kCircleKind = "圆";

// A unit's geometry as a whole, to put it back exactly: the box as the unit
// reports it and, for a polyline, its points (none for a circle).
struct TUnitGeometry {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  std::vector<TFloatPoint> Points;
  friend bool operator==(const TUnitGeometry&, const TUnitGeometry&) = default;
};

class IUnit {
 public:
  virtual ~IUnit() = default;

  // Unique on its sheet and never reused while the sheet lives.
  virtual std::string Name() const = 0;

  // The exact box of the geometry, never padded by the pen. Writing Left or
  // Top moves the unit; writing Width or Height of a polyline scales its
  // points about its top-left corner.
  virtual double Left() const = 0;
  virtual double Top() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void SetLeft(double Value) = 0;
  virtual void SetTop(double Value) = 0;
  virtual void SetWidth(double Value) = 0;
  virtual void SetHeight(double Value) = 0;

  // Locked or fixed units (grid lines) can be neither selected nor moved by
  // the user.
  virtual bool Locked() const = 0;
  virtual void SetLocked(bool Value) = 0;
  virtual bool Fixed() const = 0;
  virtual void SetFixed(bool Value) = 0;

  virtual int UnitType() const = 0;

  // "Points[i].x" and "Points[i].Y" (write), "Points[i].x" and "Points[i].y"
  // (read) address point i of a polyline. An unknown property or an index
  // outside the point list throws std::runtime_error.
  virtual void SetProperty(const std::string& Name, double Value) = 0;
  virtual double GetProperty(const std::string& Name) const = 0;

  // Shows the changes made since the last update.
  virtual void Update() = 0;

  // The geometry now, and a geometry read before put back: afterwards the
  // unit reads back exactly what Geometry gave. Nothing off the sheet.
  virtual TUnitGeometry Geometry() const = 0;
  virtual void SetGeometry(const TUnitGeometry& Geometry) = 0;

  // A number the model keeps on the unit to find its owner quickly (0 when
  // none was set). Only a hint: the sheet never reads it, and whoever reads
  // it checks the owner before relying on it. A unit that cannot keep one
  // reads 0.
  virtual void SetOwnerTag(std::uint64_t /*Tag*/) {}
  virtual std::uint64_t OwnerTag() const { return 0; }
};

class ILine : public IUnit {
 public:
  virtual int PointCount() const = 0;
  // Resizes the point list; new points are (0, 0).
  virtual void SetPointCount(int Value) = 0;
  virtual TColor LineColor() const = 0;
  virtual void SetLineColor(TColor Value) = 0;
  virtual int LineKind() const = 0;
  virtual void SetLineKind(int Value) = 0;
  // The points, read or written in one call. SetPoints checks every point
  // first (as SetProperty would) and throws, changing nothing, for one
  // outside the coordinate limits; afterwards the box is the points' exact
  // box.
  virtual const std::vector<TFloatPoint>& Points() const = 0;
  virtual void SetPoints(std::vector<TFloatPoint> Points) = 0;
};

using IUnitPtr = std::shared_ptr<IUnit>;
using ILinePtr = std::shared_ptr<ILine>;

// The sheet's selection. Adding a unit already in it does nothing.
class IGroup {
 public:
  virtual ~IGroup() = default;
  virtual void Add(const IUnitPtr& Unit) = 0;
  virtual void Clear() = 0;
  virtual int Count() const = 0;
  virtual IUnitPtr Items(int Index) const = 0;
  // The union box of the selected units (all 0 when empty).
  virtual double Left() const = 0;
  virtual double Top() const = 0;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
};

class ISheet {
 public:
  virtual ~ISheet() = default;
  // Kinds "line" (a polyline whose points are set afterwards) and "圆" (a
  // circle filling its box); any other kind throws std::runtime_error.
  virtual IUnitPtr AddUnit(const std::string& Kind, double Left, double Top, double Width,
                           double Height) = 0;
  virtual void DeleteUnit(const IUnitPtr& Unit) = 0;
  // Deletes the units of the list that are on this sheet, all at once: the
  // cost grows with the list, never with the rest of the sheet. None,
  // repeats, units already deleted and units of another sheet are passed
  // over.
  virtual void DeleteUnits(std::span<const IUnitPtr> Units) = 0;
  virtual void SelectAll() = 0;
  virtual void DeleteSelected() = 0;
  virtual IGroup& Selection() = 0;
  // The unit with that name, or none; constant time.
  virtual IUnitPtr FindUnit(const std::string& Name) const = 0;
  // Index 0: the topmost unit under the pointer's last position, or none.
  virtual IUnitPtr UnitAt(int Index) const = 0;
  // Puts units deleted from this sheet back on it, in order and on top,
  // under their own names and with their last geometry; OnAddUnit is not
  // raised (they are not new). Units on a sheet or made by another sheet are
  // left alone.
  virtual void RestoreUnits(const std::vector<IUnitPtr>& Units) = 0;
  // A point in window pixels to sheet millimetres.
  virtual TFloatPoint ClientToSheet(const TFloatPoint& Client) const = 0;
  // Calls Visit for every unit on the sheet, in the order they were added.
  virtual void ForEachUnit(const std::function<void(const IUnit&)>& Visit) const = 0;
};

class IDrawingView {
 public:
  virtual ~IDrawingView() = default;

  virtual ISheet& ActiveSheet() = 0;
  // Percent; clamped to 1 .. 1000.
  virtual int Zoom() const = 0;
  virtual void SetZoom(int Percent) = 0;
  virtual void ScrollTo(double X, double Y) = 0;
  virtual int ViewWidth() const = 0;
  virtual int ViewHeight() const = 0;
  // The pen: the user drags a box and a unit of that kind is added (and
  // OnAddUnit raised), until CancelTool.
  virtual void BeginDrawUnit(const std::string& Kind, int Flags) = 0;
  virtual void CancelTool() = 0;
  virtual void InitView(int Mode) = 0;
  // "SystemParams.Name=Value" commands; blanks around "=" are allowed.
  virtual void Execute(const std::string& Command) = 0;
  virtual bool ShowRuler() const = 0;
  virtual void SetShowRuler(bool Value) = 0;

  // Events. OnAddUnit is raised for every unit added, by the program too.
  std::function<void(const IUnitPtr&)> OnAddUnit;
  std::function<void(double X, double Y)> OnRButtonDown;
  std::function<void(double X, double Y)> OnMouseMove;
  // The user is about to move Units by dragging them (Vertex false) or to
  // drag a vertex of the polyline Units[0] (Vertex true); OnEditEnd follows
  // when the drag is over, whether or not anything changed.
  std::function<void(const std::vector<IUnitPtr>& Units, bool Vertex)> OnEditBegin;
  std::function<void()> OnEditEnd;
};

}  // namespace lumidot
