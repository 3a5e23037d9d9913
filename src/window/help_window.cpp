// The help window.
#include "window/help_window.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lumidot {

namespace {

// A comfortable page: about 60 Chinese characters a line and most of a
// section in view, on a screen large enough for it.
constexpr QSize kReadableSize(960, 760);
// A picture is shown no higher than this share of the window, so a tall
// one leaves text in view beside the gap it fills.
constexpr double kMaxPictureHeightShare = 0.75;

QSize NaturalSize(const QVariant& Resource) {
  switch (Resource.typeId()) {
    case QMetaType::QImage:
      return Resource.value<QImage>().size();
    case QMetaType::QPixmap:
      return Resource.value<QPixmap>().size();
    case QMetaType::QByteArray:
      return QImage::fromData(Resource.toByteArray()).size();
    default:
      return {};
  }
}

}  // namespace

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Lumidot 帮助"));
  Browser = new QTextBrowser(this);
  Browser->setOpenExternalLinks(true);
  Browser->document()->setUndoRedoEnabled(false);
  Browser->installEventFilter(this);
  // A new page (a link to another one) has pictures of its own to fit.
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
    FFitFor = QSize();
    FitPictures();
  });
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Browser);
  resize(kReadableSize);
}

int THelpWindow::PictureRoom() const {
  // Measured from the browser, not its viewport: the scroll bar is counted
  // as always there, so fitting cannot make it come and go for ever.
  const int ScrollBar = Browser->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Browser);
  const int Margin = static_cast<int>(std::ceil(Browser->document()->documentMargin()));
  return std::max(1, Browser->width() - 2 * Browser->frameWidth() - ScrollBar - 2 * Margin - 4);
}

void THelpWindow::ShowFile(const QString& Path, const QString& Anchor) {
  if (!FPlaced) {
    FPlaced = true;
    // Over the middle of the window that asks, within its screen.
    const QWidget* Owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QScreen* Screen = Owner != nullptr ? Owner->screen() : QGuiApplication::primaryScreen();
    if (Screen != nullptr) {
      const QRect Free = Screen->availableGeometry();
      const QSize Size = kReadableSize.boundedTo(Free.size() * 9 / 10);
      QRect Place(QPoint(0, 0), Size);
      Place.moveCenter(Owner != nullptr ? Owner->frameGeometry().center() : Free.center());
      Place.moveLeft(std::clamp(Place.left(), Free.left(), Free.right() - Size.width()));
      Place.moveTop(std::clamp(Place.top(), Free.top(), Free.bottom() - Size.height()));
      resize(Size);
      move(Place.topLeft());
    }
  }
  Browser->setSearchPaths({QFileInfo(Path).absolutePath()});
  QUrl Url = QUrl::fromLocalFile(Path);
  if (Browser->source().adjusted(QUrl::RemoveFragment) != Url)
    Browser->setSource(Url);
  show();
  raise();
  activateWindow();
  FitPictures();
  if (!Anchor.isEmpty())
    Browser->scrollToAnchor(Anchor);
  else
    Browser->verticalScrollBar()->setValue(0);
}

bool THelpWindow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == Browser && Event->type() == QEvent::Resize)
    FitPictures();
  return QWidget::eventFilter(Watched, Event);
}

void THelpWindow::FitPictures() {
  if (FFitFor == Browser->size())
    return;
  FFitFor = Browser->size();
  QTextDocument* Document = Browser->document();
  const int Room = PictureRoom();
  // Of the browser, not its viewport: while the browser is being resized
  // the viewport still has its old size.
  const int MaxHeight = std::max(
      120,
      static_cast<int>((Browser->height() - 2 * Browser->frameWidth()) * kMaxPictureHeightShare));
  // The pictures first, then their new sizes: changing a format while
  // walking the fragments would move them under the walk.
  std::vector<std::pair<int, QTextImageFormat>> Pictures;
  std::vector<int> PictureBlocks;
  for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next())
    for (auto It = Block.begin(); !It.atEnd(); ++It) {
      const QTextFragment Fragment = It.fragment();
      if (Fragment.isValid() && Fragment.charFormat().isImageFormat()) {
        Pictures.emplace_back(Fragment.position(), Fragment.charFormat().toImageFormat());
        if (PictureBlocks.empty() || PictureBlocks.back() != Block.position())
          PictureBlocks.push_back(Block.position());
      }
    }
  QTextCursor Cursor(Document);
  // The page's spaced lines would make a picture's line half as high again
  // as the picture, a wide gap under a tall one: its paragraph is set solid.
  for (const int Position : PictureBlocks) {
    Cursor.setPosition(Position);
    QTextBlockFormat Solid = Cursor.blockFormat();
    if (Solid.lineHeightType() != QTextBlockFormat::SingleHeight) {
      Solid.setLineHeight(0, QTextBlockFormat::SingleHeight);
      Cursor.setBlockFormat(Solid);
    }
  }
  for (auto& [Position, Picture] : Pictures) {
    const QString Name = Picture.name();
    if (!FNatural.contains(Name))
      FNatural.insert(Name,
                      NaturalSize(Document->resource(QTextDocument::ImageResource, QUrl(Name))));
    const QSize Natural = FNatural.value(Name);
    if (Natural.isEmpty())
      continue;
    const double Scale = std::min({1.0, static_cast<double>(Room) / Natural.width(),
                                   static_cast<double>(MaxHeight) / Natural.height()});
    Picture.setWidth(std::floor(Natural.width() * Scale));
    Picture.setHeight(std::floor(Natural.height() * Scale));
    Cursor.setPosition(Position);
    Cursor.setPosition(Position + 1, QTextCursor::KeepAnchor);
    Cursor.setCharFormat(Picture);
  }
}

}  // namespace lumidot
