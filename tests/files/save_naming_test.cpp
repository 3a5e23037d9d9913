// The save command's and the export's naming rules.
#include "files/save_naming.h"

#include <gtest/gtest.h>

namespace lumidot {
namespace {

// The name runs from the last slash to the first dot after it, and the stem is the directory plus
// that name. So "/signs/shop.front.lmd" gives "shop", while the dot in "/my.signs/shop" cuts
// nothing.
TEST(SplitSavePath, ProjectNameAndStem) {
  const struct {
    const char* Path;
    const char* Name;
    const char* Stem;
  } Cases[] = {
      {"/signs/shop.lmd", "shop", "/signs/shop"},
      {"/signs/shop", "shop", "/signs/shop"},
      {"/signs/shop.front.lmd", "shop", "/signs/shop"},
      {"/my.signs/shop", "shop", "/my.signs/shop"},
      {"/signs/.lmd", "", "/signs/"},
      {"/signs/shop.", "shop", "/signs/shop"},
      {"shop.lmd", "shop", "shop"},
      {"/signs/招牌.lmd", "招牌", "/signs/招牌"},
      {"", "", ""},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Path);
    const TSaveNaming Naming = SplitSavePath(QString::fromUtf8(Case.Path));
    EXPECT_EQ(Naming.ProjectName, QString::fromUtf8(Case.Name));
    EXPECT_EQ(Naming.Stem, QString::fromUtf8(Case.Stem));
  }
  // Both paths are the stem plus their own extension, so ".front" is lost here too and script and
  // project land side by side.
  EXPECT_EQ(SplitSavePath("/signs/shop.front.lmd").ScriptPath(), "/signs/shop.lsp");
  EXPECT_EQ(SplitSavePath("/signs/shop.front.lmd").ProjectPath(), "/signs/shop.lmd");
}

TEST(WorkbookPath, ExtensionReplacedByXlsx) {
  EXPECT_EQ(WorkbookPath("/signs/shop.xls"), "/signs/shop.xlsx");
  EXPECT_EQ(WorkbookPath("/signs/shop"), "/signs/shop.xlsx");
  // Only the file name is cut, at its first dot: ".old.xls" goes, "plan.2" stays.
  EXPECT_EQ(WorkbookPath("/plan.2/shop.old.xls"), "/plan.2/shop.xlsx");
  EXPECT_EQ(WorkbookPath("/signs/shop.xlsx"), "/signs/shop.xlsx");
}

}  // namespace
}  // namespace lumidot
