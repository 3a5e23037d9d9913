// The help window.
#include "window/help_window.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lumidot {

THelpWindow::THelpWindow(QWidget* Parent) : QWidget(Parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Lumidot 帮助"));
  Browser = new QTextBrowser(this);
  Browser->setOpenExternalLinks(true);
  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Browser);
  resize(820, 640);
}

void THelpWindow::ShowFile(const QString& Path) {
  Browser->setSearchPaths({QFileInfo(Path).absolutePath()});
  Browser->setSource(QUrl::fromLocalFile(Path));
  show();
  raise();
  activateWindow();
}

}  // namespace lumidot
