/*
 * Fits text to a pixel width by measuring it with the caller's font metrics. ElidedPath and
 * ElidedWords return text that fits untouched and otherwise drop part of it for an ellipsis, while
 * WrappedPath drops nothing and only adds line breaks.
 */
#include "ui/qt/elided_text.h"

#include <QStringList>

namespace oxl::ui::qt {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

}  // namespace

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width)
    return path;
  // Without a slash lastIndexOf gives -1, so name_start is 0 and the whole text is the name;
  // "a/b.ico" gives 2.
  const qsizetype name_start = path.lastIndexOf(QLatin1Char('/')) + 1;
  const QString name = path.mid(name_start);
  // Negative when the name alone is wider than width; the test below then fails.
  const int room = width - metrics.horizontalAdvance(name);
  // At least the ellipsis and a letter of the folders beside the name.
  if (name_start > 0 && room >= metrics.horizontalAdvance(kEllipsis + QStringLiteral("/W")))
    return metrics.elidedText(path.left(name_start), Qt::ElideMiddle, room) + name;
  return metrics.elidedText(name, Qt::ElideMiddle, width);
}

QString ElidedWords(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width)
    return text;
  QString fitting;
  // Prefixes grow, so the first too wide ends the search. A leading space ends it at once, with
  // fitting still empty.
  for (qsizetype space = text.indexOf(QLatin1Char(' ')); space > 0;
       space = text.indexOf(QLatin1Char(' '), space + 1)) {
    const QString words = text.left(space) + kEllipsis;
    if (metrics.horizontalAdvance(words) > width)
      break;
    fitting = words;
  }
  return fitting.isEmpty() ? metrics.elidedText(text, Qt::ElideRight, width) : fitting;
}

QString WrappedPath(const QString& path, const QFontMetrics& metrics, int width) {
  QStringList lines;
  QString line;
  qsizetype start = 0;
  while (start < path.size()) {
    const qsizetype delimiter = path.indexOf(QLatin1Char('/'), start);
    const qsizetype end = delimiter < 0 ? path.size() : delimiter + 1;
    QString piece = path.mid(start, end - start);
    start = end;
    if (metrics.horizontalAdvance(line + piece) <= width) {
      line += piece;
      continue;
    }
    if (!line.isEmpty())
      lines << line;
    line = piece;
    // A name wider than the whole line: cut where the line is full.
    while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
      // One character is taken even if wider than width, so line shrinks on each pass and the loop
      // ends.
      qsizetype fits = 1;
      while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width)
        ++fits;
      lines << line.left(fits);
      // The rest stays in line, where the next piece may still join it.
      line = line.mid(fits);
    }
  }
  if (!line.isEmpty() || lines.isEmpty())
    lines << line;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace oxl::ui::qt
