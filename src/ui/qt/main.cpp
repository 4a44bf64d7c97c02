// OXL-Util for Linux: the application, its single window, the message loop.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/qt/form_icones_window.h"
#include "ui/qt/qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("oxl-util"));

  // The program speaks French, so Qt's own dialogs (file dialogs) do too, when Debian's
  // translations are installed.
  QTranslator qt_texts;
  if (qt_texts.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_texts);

  oxl::ui::qt::QtDialogs dialogs;
  oxl::ui::qt::FormIcones window(dialogs);
  window.Handlers().FormCreate();
  window.show();
  return QApplication::exec();
}
