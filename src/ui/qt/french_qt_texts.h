// The program speaks French whatever the machine's locale: Qt's own dialogs (file dialogs, their
// buttons) take Debian's French Qt translations, and the numbers, sizes and dates that Qt's
// widgets write follow French usage.
#pragma once

#include <QTranslator>

namespace oxl::ui::qt {

// Loads Qt's French texts into `translator` and installs it for the application, when present
// (the Debian package depends on the one that holds them), and makes French of France the
// locale of every widget the program creates afterwards. Call it once QApplication exists.
void SpeakFrench(QTranslator& translator);

}  // namespace oxl::ui::qt
