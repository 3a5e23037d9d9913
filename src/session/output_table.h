// The one table of what the program writes, chosen by a path's extension:
// the project (with its AutoLISP script), the dot-matrix workbook, the DXF
// drawing, the PDF pattern, pictures of the sheet, and the route's lamp
// list and pixel controller model. The window's export
// and the command line's outputs both choose by it.
#pragma once

#include <QString>

namespace lumidot {

enum class TOutputKind {
  Project,     // the project file and the script beside it, as the save command writes them
  Workbook,    // the dot-matrix workbook
  Drawing,     // a DXF drawing
  Pattern,     // a full-size PDF pattern
  Picture,     // a picture of the sheet
  LampList,    // the lamps in route order, a CSV file
  PixelModel,  // the route as an xLights custom model
};

struct TOutputFormat {
  const char* Suffix;  // lower case, without the dot
  TOutputKind Kind;
  const char* Caption;  // how a file chooser names it
  bool Exported;        // offered by the window's export command
};

inline constexpr TOutputFormat kOutputFormats[] = {
    {"lmd", TOutputKind::Project, "lmd files", false},
    {"xlsx", TOutputKind::Workbook, "Excel文件", true},
    {"dxf", TOutputKind::Drawing, "DXF图纸", true},
    {"pdf", TOutputKind::Pattern, "PDF图样", true},
    {"svg", TOutputKind::Picture, "SVG图片，实际尺寸", true},
    {"png", TOutputKind::Picture, "PNG图片", false},
    {"csv", TOutputKind::LampList, "灯管走线清单", true},
    {"xmodel", TOutputKind::PixelModel, "xLights像素模型", true},
};

// The row of Path's extension (in any case); nullptr when none has it.
const TOutputFormat* OutputFormatOf(const QString& Path);

// A DXF drawing, a PDF pattern or a picture: one file, written as it is
// named, with no naming rule of its own.
bool IsDrawingOutput(const QString& Path);
// A drawing or one of the route's files: one file, written as it is named.
bool IsSingleFileOutput(const QString& Path);

// The file chooser filter of the window's export: "Caption(*.suffix)" of
// every exported row, in the table's order, joined by ";;".
QString ExportFilter();

}  // namespace lumidot
