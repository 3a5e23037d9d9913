// TMemoryView, the drawing control of a sheet in memory: it shows nothing,
// keeps the zoom and ruler settings it is given and raises OnAddUnit for
// every unit added. The command line works on it.
#pragma once

#include <string>

#include "drawing/drawing_interface.h"
#include "drawing/memory_sheet.h"

namespace lumidot {

class TMemoryView final : public IDrawingView {
 public:
  TMemoryView();
  ~TMemoryView() override;
  TMemoryView(const TMemoryView&) = delete;
  TMemoryView& operator=(const TMemoryView&) = delete;

  ISheet& ActiveSheet() override { return FSheet; }
  TMemorySheet& Sheet() { return FSheet; }
  const TMemorySheet& Sheet() const { return FSheet; }
  int Zoom() const override { return FZoom; }
  void SetZoom(int Percent) override;
  void ScrollTo(double /*X*/, double /*Y*/) override {}
  int ViewWidth() const override { return 0; }
  int ViewHeight() const override { return 0; }
  // Nobody draws with the pen here; an unknown kind is still refused.
  void BeginDrawUnit(const std::string& Kind, int Flags) override;
  void CancelTool() override {}
  void InitView(int /*Mode*/) override { FZoom = 100; }
  // Accepts every "SystemParams.Name=Value" command and changes nothing;
  // anything else throws.
  void Execute(const std::string& Command) override;
  bool ShowRuler() const override { return FShowRuler; }
  void SetShowRuler(bool Value) override { FShowRuler = Value; }

 private:
  TMemorySheet FSheet;
  int FZoom = 100;
  bool FShowRuler = false;
};

}  // namespace lumidot
