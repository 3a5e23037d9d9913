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
  };
  const TCase Cases[] = {
      {"/signs/shop.lmd", "lmd", false},
      {"shop.XLSX", "xlsx", false},
      {"shop.Dxf", "dxf", true},
      {"/a.b/shop.pdf", "pdf", true},
      {"shop.lmd.svg", "svg", true},
      {"shop.PNG", "png", true},
      {"shop", nullptr, false},
      {"shop.xls", nullptr, false},
      {"/signs.svg/shop", nullptr, false},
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
  }
}

TEST(OutputTable, TheExportOffersTheWorkbookFirstAndNoProjectOrPng) {
  EXPECT_EQ(ExportFilter(), QStringLiteral("Excel文件(*.xlsx);;DXF图纸(*.dxf);;PDF图样(*.pdf);;"
                                           "SVG图片，实际尺寸(*.svg)"));
}

}  // namespace
}  // namespace lumidot
