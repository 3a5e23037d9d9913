// The font chooser.
#include "window/font_chooser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace lumidot {

namespace {

// The sizes offered in the list, in points; any other can be typed.
constexpr std::array kSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Shared by the size field's validator, the starting size and ChosenSize, so that all three agree
// on the range from 1 to this.
constexpr int kMaxSize = 1638;
// The sample is drawn no larger than this, so a 400-point font still fits.
constexpr int kMaxSamplePixels = 40;

// One line of the style list; its row number there is its index in kStyles.
struct TStyleRow {
  const char* Caption;
  int Bits;
};
// Holds all four combinations of bold and italic, so the constructor finds a row for any font.
// Reordering is harmless as long as the regular style stays first, because Chosen falls back to
// row 0.
constexpr std::array<TStyleRow, 4> kStyles = {
    {{"常规", 0}, {"斜体", kFontItalic}, {"粗体", kFontBold}, {"粗斜体", kFontBold | kFontItalic}}};

QListWidget* MakeList(QWidget* Parent, const QStringList& Items) {
  auto* List = new QListWidget(Parent);
  List->addItems(Items);
  List->setUniformItemSizes(true);
  return List;
}

}  // namespace

// Joins two sources without repeats: first the substitution names that lead to an installed
// family, then the families the font database lists for Simplified Chinese.
QStringList ChineseFontFamilies() {
  const QStringList Installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  const QStringList All = QFontDatabase::families();
  QStringList Named;
  // Qt keeps the substituted names in lower case: the Latin ones (simsun)
  // lost their spelling and are left out; the Chinese ones are as given.
  for (const QString& Name : QFont::substitutions()) {
    // toLatin1 turns characters it cannot hold into question marks, so "simsun" equals its copy
    // and is skipped, while "宋体" differs and goes on. Names installed under their own spelling are
    // left to the second loop.
    if (Name == Name.toLatin1() || All.contains(Name, Qt::CaseInsensitive) || Named.contains(Name))
      continue;
    const QStringList Substitutes = QFont::substitutes(Name);
    // One installed substitute is enough; a name leading to none is not offered.
    if (std::any_of(Substitutes.begin(), Substitutes.end(), [&All](const QString& Substitute) {
          return All.contains(Substitute, Qt::CaseInsensitive);
        }))
      Named.append(Name);
  }
  QStringList Result = Named;
  for (const QString& Family : Installed)
    if (!QFontDatabase::isPrivateFamily(Family) && !Result.contains(Family))
      Result.append(Family);
  return Result;
}

// Fills the widgets first and connects their signals last, so selecting the given font does not
// run the handlers on a half-built dialog. FFont keeps the font as given, the base on which Chosen
// builds.
TFontChooser::TFontChooser(const TFont& Font, QWidget* Parent) : QDialog(Parent), FFont(Font) {
  setWindowTitle(QStringLiteral("字体"));

  // The face: its own name first when no list holds it (a font file's
  // family, a face of another machine), so it is the one selected.
  QStringList Families = ChineseFontFamilies();
  if (!Families.contains(Font.Name(), Qt::CaseInsensitive))
    Families.prepend(Font.Name());
  EdtFamily = new QLineEdit(this);
  LstFamilies = MakeList(this, Families);
  EdtStyle = new QLineEdit(this);
  EdtStyle->setReadOnly(true);
  QStringList Styles;
  for (const TStyleRow& Row : kStyles)
    Styles << QString::fromUtf8(Row.Caption);
  LstStyles = MakeList(this, Styles);
  EdtSize = new QLineEdit(this);
  // The validator limits typing but still lets the field stand empty or at an unfinished value,
  // which ChosenSize deals with.
  EdtSize->setValidator(new QIntValidator(1, kMaxSize, EdtSize));
  QStringList Sizes;
  for (const int Size : kSizes)
    Sizes << QString::number(Size);
  LstSizes = MakeList(this, Sizes);

  auto* Effects = new QGroupBox(QStringLiteral("效果"), this);
  ChkStrikeOut = new QCheckBox(QStringLiteral("删除线(&K)"), Effects);
  ChkUnderline = new QCheckBox(QStringLiteral("下划线(&U)"), Effects);
  auto* EffectsLayout = new QVBoxLayout(Effects);
  EffectsLayout->addWidget(ChkStrikeOut);
  EffectsLayout->addWidget(ChkUnderline);
  auto* SampleBox = new QGroupBox(QStringLiteral("示例"), this);
  LblSample = new QLabel(QStringLiteral("汉字 AaBbYyZz"), SampleBox);
  LblSample->setAlignment(Qt::AlignCenter);
  LblSample->setFixedHeight(kMaxSamplePixels + 16);
  auto* SampleLayout = new QVBoxLayout(SampleBox);
  SampleLayout->addWidget(LblSample);

  auto* Grid = new QGridLayout;
  Grid->addWidget(new QLabel(QStringLiteral("字体(&F):"), this), 0, 0);
  Grid->addWidget(new QLabel(QStringLiteral("字形(&Y):"), this), 0, 1);
  Grid->addWidget(new QLabel(QStringLiteral("大小(&S):"), this), 0, 2);
  Grid->addWidget(EdtFamily, 1, 0);
  Grid->addWidget(EdtStyle, 1, 1);
  Grid->addWidget(EdtSize, 1, 2);
  Grid->addWidget(LstFamilies, 2, 0);
  Grid->addWidget(LstStyles, 2, 1);
  Grid->addWidget(LstSizes, 2, 2);
  Grid->addWidget(Effects, 3, 0);
  Grid->addWidget(SampleBox, 3, 1, 1, 2);
  Grid->setColumnStretch(0, 3);
  Grid->setColumnStretch(1, 2);
  Grid->setColumnStretch(2, 1);
  // Gives each caption's shortcut a target. The style caption leads to the list, as the style
  // field is read-only. The cast relies on row 0 holding nothing but the labels added above.
  for (int Column = 0; Column < 3; ++Column)
    static_cast<QLabel*>(Grid->itemAtPosition(0, Column)->widget())
        ->setBuddy(Column == 0   ? EdtFamily
                   : Column == 1 ? static_cast<QWidget*>(LstStyles)
                                 : EdtSize);

  auto* Buttons = new QDialogButtonBox(this);
  BtnOk = Buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  BtnCancel = Buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  BtnOk->setDefault(true);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addWidget(Buttons);

  // The font given, selected in every list.
  for (int Row = 0; Row < LstFamilies->count(); ++Row)
    if (LstFamilies->item(Row)->text().compare(Font.Name(), Qt::CaseInsensitive) == 0) {
      LstFamilies->setCurrentRow(Row);
      break;
    }
  EdtFamily->setText(Font.Name());
  // Underline and strike-out are masked off, since the style rows know only bold and italic; the
  // check boxes show the other two.
  const int StyleBits = Font.Style() & (kFontBold | kFontItalic);
  for (int Row = 0; Row < static_cast<int>(kStyles.size()); ++Row)
    if (kStyles[static_cast<std::size_t>(Row)].Bits == StyleBits)
      LstStyles->setCurrentRow(Row);
  EdtStyle->setText(LstStyles->currentItem()->text());
  // A font kept by its cell height has no point size of its own: the size
  // it draws at is shown.
  FStartSize = Font.Size() > 0 ? Font.Size() : QFontInfo(Font.ToQFont()).pointSize();
  // Keeps the starting size in the range that the validator and ChosenSize accept, since it is
  // also the fallback for unusable text.
  FStartSize = std::clamp(FStartSize, 1, kMaxSize);
  EdtSize->setText(QString::number(FStartSize));
  // Called directly because setText does not emit textEdited. It selects the matching row, or none
  // for a size such as 13 that the list lacks.
  SizeTyped(EdtSize->text());
  ChkStrikeOut->setChecked(Font.StrikeOut());
  ChkUnderline->setChecked(Font.Underline());

  connect(LstFamilies, &QListWidget::currentTextChanged, this, [this](const QString& Text) {
    // While the user types, FamilyTyped moves the list's selection; writing the row's full name
    // back would overwrite the unfinished word. With the focus elsewhere, as after a click in the
    // list, the field follows.
    if (!EdtFamily->hasFocus())
      EdtFamily->setText(Text);
    ShowSample();
  });
  // textEdited fires only for the user's typing, not for setText, so field and list do not call
  // each other in a circle.
  connect(EdtFamily, &QLineEdit::textEdited, this,
          [this](const QString& Text) { FamilyTyped(Text); });
  connect(LstStyles, &QListWidget::currentTextChanged, this, [this](const QString& Text) {
    EdtStyle->setText(Text);
    ShowSample();
  });
  connect(LstSizes, &QListWidget::currentTextChanged, this, [this](const QString& Text) {
    // The text is empty when SizeTyped clears the selection; the typed size must survive that.
    if (!EdtSize->hasFocus() && !Text.isEmpty())
      EdtSize->setText(Text);
    ShowSample();
  });
  connect(EdtSize, &QLineEdit::textEdited, this, [this](const QString& Text) {
    SizeTyped(Text);
    ShowSample();
  });
  connect(ChkStrikeOut, &QCheckBox::toggled, this, [this] { ShowSample(); });
  connect(ChkUnderline, &QCheckBox::toggled, this, [this] { ShowSample(); });
  ShowSample();
  resize(sizeHint().expandedTo(QSize(520, 400)));
  EdtFamily->setFocus();
  EdtFamily->selectAll();
}

// Selects the first family starting with the text, ignoring case. Without a match the earlier
// selection stays, and since Chosen reads the list and not the field, that family remains the
// answer.
void TFontChooser::FamilyTyped(const QString& Text) {
  if (Text.isEmpty())
    return;
  for (int Row = 0; Row < LstFamilies->count(); ++Row)
    if (LstFamilies->item(Row)->text().startsWith(Text, Qt::CaseInsensitive)) {
      LstFamilies->setCurrentRow(Row);
      LstFamilies->scrollToItem(LstFamilies->currentItem());
      return;
    }
}

// Needs an exact match, unlike the family's prefix search: typing 1 on the way to 13 selects
// nothing.
void TFontChooser::SizeTyped(const QString& Text) {
  const QList<QListWidgetItem*> Found = LstSizes->findItems(Text, Qt::MatchExactly);
  if (Found.isEmpty()) {
    // Dropping the current item lets a later click on that same row count as a change, so the
    // list's handler runs.
    LstSizes->setCurrentItem(nullptr);
    LstSizes->clearSelection();
  } else {
    LstSizes->setCurrentItem(Found.front());
    LstSizes->scrollToItem(Found.front());
  }
}

// Empty text, 0 or a number above kMaxSize gives the starting size, so callers always get a usable
// one.
int TFontChooser::ChosenSize() const {
  bool Ok = false;
  const int Size = EdtSize->text().toInt(&Ok);
  return Ok && Size >= 1 && Size <= kMaxSize ? Size : FStartSize;
}

// Starts from the given font and changes only what the dialog can edit; both the caller's result
// and the sample come from here.
TFont TFontChooser::Chosen() const {
  TFont Result = FFont;
  if (const QListWidgetItem* Family = LstFamilies->currentItem();
      Family != nullptr && Family->text() != FFont.Name())
    Result.SetName(Family->text());
  // Clears the four bits the dialog controls and carries any other style bit over.
  int Style = FFont.Style() & ~(kFontBold | kFontItalic | kFontUnderline | kFontStrikeOut);
  // currentRow is -1 when no row is current; that counts as the regular style.
  const int Row = std::max(LstStyles->currentRow(), 0);
  Style |= kStyles[static_cast<std::size_t>(Row)].Bits;
  if (ChkUnderline->isChecked())
    Style |= kFontUnderline;
  if (ChkStrikeOut->isChecked())
    Style |= kFontStrikeOut;
  Result.SetStyle(Style);
  // An unchanged size is not written, so a font kept by its cell height is not turned into one
  // kept by points just because OK was pressed.
  if (ChosenSize() != FStartSize)
    Result.SetSize(ChosenSize());
  return Result;
}

void TFontChooser::ShowSample() {
  QFont Sample = Chosen().ToQFont();
  // Points become pixels at 72 points to the inch: at 96 pixels per inch, 12 points give 16
  // pixels, while 72 points give 96 and are cut to 40. Only the sample is limited, not the chosen
  // size.
  Sample.setPixelSize(
      std::clamp(MulDiv(ChosenSize(), ScreenPixelsPerInch(), 72), 1, kMaxSamplePixels));
  LblSample->setFont(Sample);
}

}  // namespace lumidot
