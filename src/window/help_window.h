// THelpWindow, the program's own help window: the user guide (an HTML file
// with its pictures) in a text browser, so no web browser is needed. Links
// to other pages of the guide open inside it, links to the web outside.
// It opens at a size that reads well on the screen of the window that asks
// for it, and every picture is shown no wider than the page (nor much
// higher than the window), in its own proportions, whatever the window's
// size.
#pragma once

#include <QHash>
#include <QSize>
#include <QWidget>

class QTextBrowser;

namespace lumidot {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* Parent = nullptr);

  // Shows the guide at Path (its pictures are looked up beside it) at the
  // section named Anchor (the top when empty), brings the window to the
  // front.
  void ShowFile(const QString& Path, const QString& Anchor = QString());

  // The widest a picture is shown now, in pixels.
  int PictureRoom() const;

  QTextBrowser* Browser = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Scales every picture of the page to the room there is.
  void FitPictures();

  bool FPlaced = false;
  QSize FFitFor;                   // the browser size the pictures fit
  QHash<QString, QSize> FNatural;  // each picture's own size
};

}  // namespace lumidot
