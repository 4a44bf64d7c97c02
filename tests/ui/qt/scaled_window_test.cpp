// The window on a screen scaled to 150 % (run with QT_SCALE_FACTOR=1.5): the list's pictures,
// the button glyphs and the header's picture are painted from their 24 pixel drawings, not
// from the 16 pixel ones stretched.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include "support/temp_tree.h"
#include "window_harness.h"

namespace oxl::test {
namespace {

// What Qt paints for `icon` shown `logical` pixels large on `widget`'s screen.
QImage Painted(const QIcon& icon, const QWidget& widget, QSize logical) {
  return icon.pixmap(logical, widget.devicePixelRatioF())
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

// The drawing of picture `name` made for `size` pixels, as a pixmap holds it.
QImage Drawing(const char* name, int size) {
  return QPixmap(QStringLiteral(":/images/%1-%2.png").arg(QLatin1String(name)).arg(size))
      .toImage()
      .convertToFormat(QImage::Format_ARGB32);
}

// The screen, 800 × 600 pixels, leaves 533 × 400 of the window's pixels at 150 %: less than the
// window's designed size.
TEST(ScaledWindowTest, OnAScreenTooSmallForItTheWindowFitsAndIsCentred) {
  WindowHarness ui;
  const QRect work = ui.window.screen()->availableGeometry();
  ASSERT_LT(work.width(), 609);
  EXPECT_TRUE(work.contains(ui.window.frameGeometry()));
  EXPECT_LE(std::abs(ui.window.frameGeometry().center().x() - work.center().x()), 1);
  EXPECT_LE(std::abs(ui.window.frameGeometry().center().y() - work.center().y()), 1);
}

TEST(ScaledWindowTest, AtOneAndAHalfThePicturesArePaintedFromTheirTwentyFourPixelDrawings) {
  TempTree tree;
  tree.Folder("ecole/docs");
  WindowHarness ui;
  ui.window.show();
  ASSERT_EQ(ui.window.devicePixelRatioF(), 1.5) << "run with QT_SCALE_FACTOR=1.5";
  ui.window.SetSearchRoot(tree.Root());
  ui.TypeFilter("docs");
  ui.Click("BitBtnSearch");

  auto* list = ui.Child<QTreeView>("ListView1");
  ASSERT_EQ(list->model()->rowCount(), 1);
  const QImage row =
      Painted(qvariant_cast<QIcon>(list->model()->index(0, 0).data(Qt::DecorationRole)), *list,
              list->iconSize());
  EXPECT_EQ(row.size(), QSize(24, 24));
  EXPECT_EQ(row, Drawing("01-folder", 24));

  const QImage header = Painted(
      qvariant_cast<QIcon>(list->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole)),
      *list->header(), QSize(16, 16));
  EXPECT_EQ(header, Drawing("01-folder", 24));

  struct Glyph {
    const char* button;
    const char* picture;
  };
  for (const Glyph g : {Glyph{"BitBtnSelect", "03-file"}, Glyph{"BitBtnSearch", "02-search"},
                        Glyph{"BitBtnCopy", "04-copy"}, Glyph{"BitBtnDelete", "05-delete"},
                        Glyph{"BitBtnReplace", "06-replace"}}) {
    const QPushButton* button = ui.Button(g.button);
    const QImage glyph = Painted(button->icon(), *button, button->iconSize());
    EXPECT_EQ(glyph.size(), QSize(24, 24)) << g.button;
    EXPECT_EQ(glyph, Drawing(g.picture, 24)) << g.button;
  }
}

}  // namespace
}  // namespace oxl::test
