// Texts made to fit a width: shortened with « … » where the reader loses least (a path in its
// middle keeping the file's name, a sentence after a whole word), or a path in several lines.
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

// `path` in lines no wider than `width`, broken after a folder's delimiter where it can be, and
// within a name only when the name alone is wider: joined again, the lines are `path`.
QString WrappedPath(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace oxl::ui::qt
