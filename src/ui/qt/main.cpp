// OXL-Util for Linux: the application, its single window, the message loop.
#include <QApplication>
#include <QTranslator>

#include "ui/qt/form_icones_window.h"
#include "ui/qt/french_qt_texts.h"
#include "ui/qt/qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("oxl-util"));
  // The desktop entry the desktop matches the window with (its Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("fr.oxl_util.oxlutil"));

  QTranslator qt_texts;
  oxl::ui::qt::SpeakFrench(qt_texts);

  oxl::ui::qt::QtDialogs dialogs;
  oxl::ui::qt::FormIcones window(dialogs);
  window.Handlers().FormCreate();
  window.show();
  return QApplication::exec();
}
