// The details a file dialog lists beside each file, its size, its kind and the date of its last
// change, in French whatever the machine's locale: Qt's file model writes them in the locale of
// the system, which the program's French locale does not reach.
#pragma once

#include <QFileDialog>

namespace oxl::ui::qt {

void ShowDetailsInFrench(QFileDialog& dialog);

}  // namespace oxl::ui::qt
