// The program speaks French, so Qt's own dialogs (file dialogs, their buttons) do too, when
// Debian's Qt translations are installed.
#pragma once

#include <QTranslator>

namespace oxl::ui::qt {

// Loads Qt's French texts into `translator` and installs it for the application, when present.
void InstallFrenchQtTexts(QTranslator& translator);

}  // namespace oxl::ui::qt
