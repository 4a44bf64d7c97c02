// The Linux window writes no file of its own: with HOME a fresh folder (set up by this program's
// main before the application starts), the folder picker and « Ouvrir » are opened and answered
// through real clicks and keys, the window is closed, and HOME holds what it held before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/text/path.h"
#include "qt_strings.h"
#include "support/temp_tree.h"
#include "ui/qt/form_icones_window.h"
#include "ui/qt/qt_dialogs.h"

namespace oxl::test {
namespace {

namespace fs = std::filesystem;

// Every name below `folder`, recursively, with its size for files.
std::set<std::string> Contents(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    names.insert(entry.is_regular_file() ? name + ':' + std::to_string(entry.file_size()) : name);
  }
  return names;
}

// When the next file dialog opens, writes `text` into its file name field and presses Enter, or
// presses Échap when `text` is empty.
void AnswerNextFileDialog(const QString& text) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return;
    poll->stop();
    poll->deleteLater();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (text.isEmpty() || name == nullptr) {
      // The dialog may be shown before the window manager gives it the focus: the key goes to
      // the dialog's own focus widget, or to the dialog, never to a focus that is not there yet.
      QWidget* focus = dialog->focusWidget();
      QTest::keyClick(focus != nullptr ? focus : dialog, Qt::Key_Escape);
      return;
    }
    name->setFocus();
    // The name is put in whole: typed a key at a time, the field's completion would take over.
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
  });
  poll->start(10);
}

TEST(OwnFilesTest, OpeningTheFolderPickerAndTheFileDialogLeavesHomeAsItWas) {
  const fs::path home = FromUtf8(qEnvironmentVariable("HOME").toStdString());
  ASSERT_TRUE(home.string().find("oxl-home-") != std::string::npos) << home;
  TempTree tree;
  tree.Folder("racine/ecole");
  tree.File("modeles/modele.txt", "neuf");
  const std::set<std::string> before = Contents(home);
  {
    ui::qt::QtDialogs dialogs;
    ui::qt::FormIcones window(dialogs);
    window.Handlers().FormCreate();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView* header = window.findChild<QTreeView*>(QStringLiteral("ListView1"))->header();
    QPushButton* select = window.findChild<QPushButton*>(QStringLiteral("BitBtnSelect"));
    const auto click_header = [&] {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    };
    // Each dialog once confirmed, once cancelled with Échap.
    AnswerNextFileDialog(Q(tree.Path("racine/ecole")));
    click_header();
    EXPECT_EQ(window.SearchRoot(), tree.Path("racine/ecole") + platform::PathDelim());
    AnswerNextFileDialog(QString());
    click_header();
    AnswerNextFileDialog(Q(tree.Path("modeles/modele.txt")));
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(window.SourceFile(), tree.Path("modeles/modele.txt"));
    AnswerNextFileDialog(QString());
    QTest::mouseClick(select, Qt::LeftButton);
    window.close();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(Contents(home), before);
  EXPECT_FALSE(fs::exists(home / ".config" / "QtProject.conf"));
}

}  // namespace
}  // namespace oxl::test
