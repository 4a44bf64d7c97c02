#include "ui/qt/french_qt_texts.h"

#include <QApplication>
#include <QLibraryInfo>

namespace oxl::ui::qt {

void InstallFrenchQtTexts(QTranslator& translator) {
  if (translator.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator);
}

}  // namespace oxl::ui::qt
