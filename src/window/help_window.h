// THelpWindow, the program's own help window: the user guide (an HTML file
// with its pictures) in a text browser, so no web browser is needed. Links
// to other pages of the guide open inside it, links to the web outside.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace lumidot {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit THelpWindow(QWidget* Parent = nullptr);

  // Shows the guide at Path (its pictures are looked up beside it), brings
  // the window to the front.
  void ShowFile(const QString& Path);

  QTextBrowser* Browser = nullptr;
};

}  // namespace lumidot
