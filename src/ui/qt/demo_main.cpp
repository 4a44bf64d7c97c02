// oxl-util-demo ROOT FILTER [SECONDS]: the real window, shown after a search of FILTER below
// ROOT, as a user would have run it; it stays open for SECONDS (default 10) so that a picture
// of the screen can be taken (tools/screenshot-linux.sh), then closes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "platform/path.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/french_qt_texts.h"
#include "ui/qt/qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: oxl-util-demo ROOT FILTER [SECONDS]\n");
    return 2;
  }
  QTranslator qt_texts;
  oxl::ui::qt::InstallFrenchQtTexts(qt_texts);

  oxl::ui::qt::QtDialogs dialogs;
  oxl::ui::qt::FormIcones window(dialogs);
  window.Handlers().FormCreate();
  window.move(0, 0);
  window.show();
  window.SetSearchRoot(oxl::platform::IncludeTrailingPathDelimiter(args[1].toStdString()));
  window.findChild<QLineEdit*>(QStringLiteral("EditFiltre"))->setText(args[2]);
  window.findChild<QPushButton*>(QStringLiteral("BitBtnSearch"))->click();

  const int seconds = args.size() > 3 ? args[3].toInt() : 10;
  QTimer::singleShot(seconds * 1000, &window, &QWidget::close);
  return QApplication::exec();
}
