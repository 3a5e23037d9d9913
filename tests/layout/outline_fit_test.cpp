// Glyph outlines laid out and pushed out over many common characters, fonts
// and lamp sizes, with and without thin-part lamps: the push-out never
// throws a vertex far from the outline,
// and every lamp sits centred in a cell of the one lattice, also when a
// stroke is laid out again.
#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "document/new_text_parameters.h"
#include "document/progress.h"
#include "document/stroke.h"
#include "layout/grid_layout.h"
#include "layout/outline_checks.h"
#include "outline/glyph_outlines.h"

namespace lumidot {
namespace {

// Common characters and some dense or rare ones; each is laid out once (a
// repeat is skipped), with the font and the lamp size its position picks, so
// every pair of the two turns up often.
const char kCommon[] =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可"
    "她"
    "里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已"
    "老"
    "从动两长知民样现分将外但身些与高意进把法此实回二理美点月明社己全物关气把体向情定被女机真内部长"
    "等"
    "做爱学很常儿再间几利把正新门电报力重书白候立教色记条东西南北永您欢迎光临鹰龍飞鸟馬羅藏馨鬱齉"
    "品森鑫晶淼焱垚犇骉麤靐爨饕餮囊龘嚷曦蠢鼻戴黛颤翼鑿纛馥鹭麟麒鳞魏巍蘑菇瀑瀚灏骤霸露霞雾霖震霆"
    "乙乂乃丸凡丫乞川亡尸弓己巳也干于亏士土工才下寸丈大与万上小口巾山千乞川亿个勺久凡及夕丸么广亡门"
    "义之尸弓己已子卫也女飞刃习叉马乡丰王井开夫天无元专云扎艺木五支厅不太犬区历尤友匹车巨牙屯比互切"
    "瓦止少日中冈贝内水见午牛手毛气升长仁什片仆化仇币仍仅斤爪反介父从今凶分乏公仓月氏勿欠风丹匀乌"
    "凤";

struct TParams {
  const char* Name;
  double Diameter;
  double Gap;
};

// The new-text dialog's first-use lamps, and two small odd-pitch ones.
const TParams kParams[] = {{"26/12", 26, 12}, {"5/5", 5, 5}, {"4/5", 4, 5}};
// The first-use font (宋体, bold) and two other installed families.
const struct {
  const char* Family;
  bool Bold;
} kFonts[] = {{"宋体", true}, {"黑体", false}, {"楷体", false}};

struct TOutlineCopy {
  std::vector<TFloatPoint> Main;
  std::vector<std::vector<TFloatPoint>> Holes;
};

TOutlineCopy CopyOutlines(const TStroke& Stroke) {
  TOutlineCopy copy{Stroke.FMainOutline.FPoints, {}};
  for (const auto& hole : Stroke.FHoles)
    copy.Holes.push_back(hole->FPoints);
  return copy;
}

// Lays the stroke out (with the push-out) and checks the moved outlines
// against those before and every lamp against the lattice.
void LayOutAndCheck(TStroke& Stroke, const TLayoutParameters& Parameters, double Reach) {
  const TOutlineCopy before = CopyOutlines(Stroke);
  QImage raster;
  TNullProgress progress;
  // No New came before: edges count as background.
  LayoutGrid(Stroke, Parameters, TEdgePen::Outside, raster, progress);
  EXPECT_LE(FarthestVertex(Stroke.FMainOutline.FPoints, before.Main), Reach);
  for (std::size_t i = 0; i < before.Holes.size(); ++i)
    EXPECT_LE(FarthestVertex(Stroke.FHoles.Items(static_cast<int>(i))->FPoints, before.Holes[i]),
              Reach)
        << "hole " << i;
  const double W = Parameters.FRealWidth;
  const double H = Parameters.FRealHeight;
  const double r = Parameters.FRealDiameter / 2;
  for (const auto& lamp : Stroke.FLamps) {
    const double kx = (lamp->FX + r - W / 2) / W;
    const double ky = (lamp->FY + r - H / 2) / H;
    ASSERT_NEAR(kx * W, std::round(kx) * W, 1e-9) << lamp->FX;
    ASSERT_NEAR(ky * H, std::round(ky) * H, 1e-9) << lamp->FY;
  }
}

TEST(OutlineFit, PushedOutOutlinesStayNearAndLampsOnTheLattice) {
  InstallFontSubstitutions();
  const QString text = QString::fromUtf8(kCommon);
  QString seen;
  int index = 0;
  int lamps = 0;
  for (const QChar c : text) {
    if (seen.contains(c))
      continue;
    seen.append(c);
    const TParams& params = kParams[index % 3];
    const auto& [family, bold] = kFonts[(index / 3) % 3];
    ++index;
    SCOPED_TRACE(testing::Message()
                 << QString(c).toStdString() << " in " << family << ", " << params.Name);
    TLayoutParameters Parameters;
    Parameters.SetRealDiameter(params.Diameter);
    Parameters.SetRealInterH(params.Gap);
    Parameters.SetRealInterV(params.Gap);
    Parameters.FAutoExpand = true;
    Parameters.FWordHeight = 1000;
    TFont font = FirstUseFont();
    font.SetName(QString::fromUtf8(family));
    font.SetBold(bold);
    Parameters.SetFont(font);
    // Thin-part lamps on every other character: beside a thin part the
    // outline may move half a cell's diagonal plus a radius to take one in.
    Parameters.FFillThinParts = index % 2 == 0;
    const double margin = Parameters.FUseMargin ? Parameters.FMargin : 0;
    const double reach = std::max(
        2 * (params.Diameter / 2 + margin),
        Parameters.FFillThinParts ? std::hypot(Parameters.FRealWidth, Parameters.FRealHeight) / 2 +
                                        params.Diameter / 2 + margin
                                  : 0.0);

    TCharacter word{QString(c)};
    ExtractGlyphOutlines(word, Parameters);
    word.FStrokes.ShiftX(20);
    for (const auto& stroke : word.FStrokes) {
      LayOutAndCheck(*stroke, Parameters, reach);
      lamps += stroke->LampCount();
      // Laid out again from the pushed-out outlines, as a redraw does.
      stroke->FLamps.Clear();
      LayOutAndCheck(*stroke, Parameters, reach);
    }
  }
  EXPECT_GT(lamps, 0);
}

}  // namespace
}  // namespace lumidot
