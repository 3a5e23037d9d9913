// The table of outputs: a path's extension in any case picks its row, the
// last extension counts, and the window's export offers its rows in order.
#include "session/output_table.h"

#include <gtest/gtest.h>

namespace lumidot {
namespace {

TEST(OutputTable, TheLastExtensionInAnyCasePicksTheOutput) {
  struct TCase {
    const char* Path;
    const char* Suffix;  // nullptr: no row
    bool Drawing;
    bool SingleFile;
  };
  const TCase Cases[] = {
      {"/signs/shop.lmd", "lmd", false, false},
      {"shop.XLSX", "xlsx", false, false},
      {"shop.Dxf", "dxf", true, true},
      {"/a.b/shop.pdf", "pdf", true, true},
      {"shop.lmd.svg", "svg", true, true},
      {"shop.PNG", "png", true, true},
      {"shop.CSV", "csv", false, true},
      {"shop.lmd.xmodel", "xmodel", false, true},
      {"shop", nullptr, false, false},
      {"shop.xls", nullptr, false, false},
      {"/signs.svg/shop", nullptr, false, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    const TOutputFormat* Format = OutputFormatOf(QString::fromUtf8(Case.Path));
    if (Case.Suffix == nullptr) {
      EXPECT_EQ(Format, nullptr);
    } else {
      ASSERT_NE(Format, nullptr);
      EXPECT_STREQ(Format->Suffix, Case.Suffix);
    }
    EXPECT_EQ(IsDrawingOutput(QString::fromUtf8(Case.Path)), Case.Drawing);
    EXPECT_EQ(IsSingleFileOutput(QString::fromUtf8(Case.Path)), Case.SingleFile);
  }
}

TEST(OutputTable, TheExportOffersTheWorkbookFirstAndNoProjectOrPng) {
  EXPECT_EQ(ExportFilter(), QStringLiteral("Excel文件(*.xlsx);;DXF图纸(*.dxf);;PDF图样(*.pdf);;"
                                           "SVG图片，实际尺寸(*.svg);;灯管走线清单(*.csv);;"
                                           "xLights像素模型(*.xmodel)"));
}

}  // namespace
}  // namespace lumidot
