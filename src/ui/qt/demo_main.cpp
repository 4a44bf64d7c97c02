// The real window as a user runs it, kept on screen for the pictures in docs/
// (tools/screenshot-linux.sh):
//   oxl-util-demo ROOT FILTER [SECONDS]
//       after a search of FILTER below ROOT; it stays open for SECONDS (default 10).
//   oxl-util-demo --search-in-progress PICTURE ROOT FILTER
//       during a search of FILTER below ROOT, once its progress has been shown a few times:
//       the walk waits while `import` takes PICTURE of the window, then goes on to its end.
//   oxl-util-demo --copy-in-progress PICTURE ROOT FILTER SOURCE
//       during a Copy of SOURCE into the folders found, once its progress has been shown a few
//       times: the copy waits while `import` takes PICTURE, then Échap stops it.
//   oxl-util-demo --failure-report PICTURE ROOT FILTER SOURCE
//       the report at the end of a Copy of SOURCE into the folders found: PICTURE is taken of
//       the whole screen while the report is shown, then it is closed.
// The pictured modes end with status 1 when what they picture did not happen.
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <functional>

#include "platform/text/path.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/french_qt_texts.h"
#include "ui/qt/qt_dialogs.h"

namespace {

using oxl::ui::qt::FormIcones;

// Lets the window paint what it shows for a moment, then pictures `window_name` (the frame
// included) or, for "root", the whole screen. Nothing the user does meanwhile is handled.
bool TakePicture(const QString& window_name, const QString& picture) {
  QEventLoop settle;
  QTimer::singleShot(500, &settle, &QEventLoop::quit);
  settle.exec(QEventLoop::ExcludeUserInputEvents);
  const QStringList args = window_name == QLatin1String("root")
                               ? QStringList{"-window", "root", picture}
                               : QStringList{"-frame", "-window", window_name, picture};
  return QProcess::execute(QStringLiteral("import"), args) == 0;
}

void StartSearch(FormIcones& window, const QString& root, const QString& filter) {
  window.SetSearchRoot(oxl::platform::IncludeTrailingPathDelimiter(root.toStdString()));
  window.findChild<QLineEdit*>(QStringLiteral("EditFiltre"))->setText(filter);
  window.findChild<QPushButton*>(QStringLiteral("BitBtnSearch"))->click();
}

// Runs `start`, and takes PICTURE of the window once the progress part has changed twice; the
// watch fires whenever the work lets the window run its events. False when the work ended first.
bool PictureOfWorkInProgress(FormIcones& window, const QString& picture,
                             const std::function<void()>& start,
                             const std::function<void()>& after_picture) {
  auto* progress = window.findChild<QLabel*>(QStringLiteral("StatusPanel2"));
  QString last;
  int updates = 0;
  bool taken = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (taken || !progress->isVisible() || progress->text() == last)
      return;
    last = progress->text();
    if (++updates < 2)
      return;
    watch.stop();
    taken = TakePicture(window.windowTitle(), picture);
    after_picture();
  });
  watch.start(0);
  start();
  return taken;
}

int SearchInProgress(FormIcones& window, const QStringList& args) {
  // A first search gives the count that panel 1 keeps during the next one.
  StartSearch(window, args[3], args[4]);
  const bool taken = PictureOfWorkInProgress(
      window, args[2], [&] { StartSearch(window, args[3], args[4]); }, [] {});
  if (!taken)
    std::fprintf(stderr, "oxl-util-demo: the search ended before its picture was taken\n");
  return taken ? 0 : 1;
}

int CopyInProgress(FormIcones& window, const QStringList& args) {
  StartSearch(window, args[3], args[4]);
  window.SetSourceFile(args[5].toStdString());
  const bool taken = PictureOfWorkInProgress(
      window, args[2],
      [&] { window.findChild<QPushButton*>(QStringLiteral("BitBtnCopy"))->click(); },
      [&] { window.Handlers().EscapePressed(); });
  if (!taken)
    std::fprintf(stderr, "oxl-util-demo: the copy ended before its picture was taken\n");
  return taken ? 0 : 1;
}

int FailureReport(FormIcones& window, const QStringList& args) {
  StartSearch(window, args[3], args[4]);
  window.SetSourceFile(args[5].toStdString());
  bool taken = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    if (box->findChild<QWidget*>(QStringLiteral("FailureLines")) == nullptr) {
      box->reject();  // any other box (a question about a copy made before) is not pictured
      return;
    }
    watch.stop();
    taken = TakePicture(QStringLiteral("root"), args[2]);
    box->accept();
  });
  watch.start(50);
  window.findChild<QPushButton*>(QStringLiteral("BitBtnCopy"))->click();
  if (!taken)
    std::fprintf(stderr, "oxl-util-demo: the Copy showed no report\n");
  return taken ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const bool in_progress = args.size() == 5 && args[1] == QLatin1String("--search-in-progress");
  const bool failures = args.size() == 6 && args[1] == QLatin1String("--failure-report");
  const bool copying = args.size() == 6 && args[1] == QLatin1String("--copy-in-progress");
  if (args.size() < 3 ||
      (args[1].startsWith(QLatin1String("--")) && !in_progress && !failures && !copying)) {
    std::fprintf(stderr,
                 "usage: oxl-util-demo ROOT FILTER [SECONDS]\n"
                 "       oxl-util-demo --search-in-progress PICTURE ROOT FILTER\n"
                 "       oxl-util-demo --copy-in-progress PICTURE ROOT FILTER SOURCE\n"
                 "       oxl-util-demo --failure-report PICTURE ROOT FILTER SOURCE\n");
    return 2;
  }
  QTranslator qt_texts;
  oxl::ui::qt::SpeakFrench(qt_texts);

  oxl::ui::qt::QtDialogs dialogs;
  FormIcones window(dialogs);
  window.Handlers().FormCreate();
  window.move(0, 0);
  window.show();
  if (in_progress || failures || copying) {
    QEventLoop shown;  // the window manager frames and places the window
    QTimer::singleShot(500, &shown, &QEventLoop::quit);
    shown.exec();
    if (copying)
      return CopyInProgress(window, args);
    return in_progress ? SearchInProgress(window, args) : FailureReport(window, args);
  }
  StartSearch(window, args[1], args[2]);

  const int seconds = args.size() > 3 ? args[3].toInt() : 10;
  QTimer::singleShot(seconds * 1000, &window, &QWidget::close);
  return QApplication::exec();
}
