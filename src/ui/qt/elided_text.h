// Texts shortened to a width with « … », cut where the reader loses least: a path in its middle
// keeping the file's name, a sentence after a whole word.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace oxl::ui::qt {

// `path` whole when it fits `width`; otherwise its folders shortened in their middle and its
// file name kept, or the name itself shortened in its middle when even it does not fit.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);
// `text` whole when it fits `width`; otherwise as many of its first words as fit with « … »
// after them, or the first word cut when even it does not fit.
QString ElidedWords(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace oxl::ui::qt
