// window_list_bench [N]: how long the real window takes to show a found list of N entries
// (default 1,000,000): the refill as "Chercher" does it, the first paint of the list, a toggle,
// a jump to the last entry, and selecting every entry.
// window_list_bench ROOT FILTER: "Chercher" clicked in the window, walk and events included
// (compare with walk_bench, the walk alone).
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/qt/form_icones_window.h"
#include "ui/qt/qt_dialogs.h"

namespace {

void Report(const char* step, const QElapsedTimer& timer) {
  std::fprintf(stderr, "%-28s %8.1f ms\n", step, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  oxl::ui::qt::QtDialogs dialogs;
  oxl::ui::qt::FormIcones window(dialogs);
  window.Handlers().FormCreate();
  window.show();
  QApplication::processEvents();
  auto* list = window.findChild<QTreeView*>(QStringLiteral("ListView1"));

  QElapsedTimer timer;
  if (argc > 2) {
    window.SetSearchRoot(argv[1]);
    window.findChild<QLineEdit*>(QStringLiteral("EditFiltre"))->setText(QString::fromUtf8(argv[2]));
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("BitBtnSearch"))->click();
    list->viewport()->repaint();
    Report("search and first paint", timer);
    std::fprintf(stderr, "%d entries shown\n", list->model()->rowCount());
    return 0;
  }
  const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 1000000;

  oxl::search::FoundPaths paths;
  for (std::size_t i = 0; i < count; ++i)
    paths.Append({"/srv/partage/ecole-", std::to_string(i % 997), "/classe-", std::to_string(i),
                  "/documents/"});

  oxl::search::FoundList& found = window.Handlers().FoundList();
  found.SetFoundImageIndex(oxl::search::kFolderImage);
  timer.start();
  found.Refill(std::move(paths));
  Report("refill and model reset", timer);
  timer.restart();
  list->viewport()->repaint();  // lays the rows out and paints the visible ones
  Report("first paint", timer);

  timer.restart();
  list->setCurrentIndex(list->model()->index(0, 0));
  window.Handlers().ListView1DblClick();
  list->viewport()->repaint();
  Report("toggle and repaint", timer);

  timer.restart();
  list->scrollToBottom();
  list->viewport()->repaint();
  Report("jump to the last entry", timer);

  timer.restart();
  list->selectAll();
  const bool first_found = window.FirstSelectedEntry().has_value();
  list->viewport()->repaint();
  Report("select all, first selected", timer);

  std::fprintf(stderr, "%zu entries shown (%d rows in the list)%s\n", count,
               list->model()->rowCount(), first_found ? "" : ", no selection");
  return 0;
}
