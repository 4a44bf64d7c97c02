/*
 * Sets the default locale whether or not the translation loads; the application keeps only a
 * pointer to `translator`, which must stay alive.
 */
#include "ui/qt/french_qt_texts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace oxl::ui::qt {

void SpeakFrench(QTranslator& translator) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  if (translator.load(QStringLiteral("qtbase_fr"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator);
}

}  // namespace oxl::ui::qt
