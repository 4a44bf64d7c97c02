// The program's dialogs in French on a machine whose locale is not (run under LANG=C.UTF-8):
// Qt's file dialog with its French buttons and labels, sizes and dates written the French way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <string>

#include "qt_strings.h"
#include "support/temp_tree.h"
#include "ui/qt/french_qt_texts.h"
#include "ui/qt/qt_dialogs.h"

namespace oxl::test {
namespace {

// The start-up of the program, once for every test here.
class FrenchProgram : public ::testing::Environment {
 public:
  void SetUp() override { ui::qt::SpeakFrench(translator_); }

 private:
  QTranslator translator_;
};

[[maybe_unused]] ::testing::Environment* const kFrench =
    ::testing::AddGlobalTestEnvironment(new FrenchProgram);

QStringList ButtonTexts(const QFileDialog& dialog) {
  QStringList texts;
  for (const QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
    texts << button->text().remove(QLatin1Char('&'));
  texts.sort();
  return texts;
}

TEST(FrenchDialogsTest, TheMachinesLocaleIsNotFrench) {
  EXPECT_NE(QLocale::system().language(), QLocale::French) << "run under LANG=C.UTF-8";
}

TEST(FrenchDialogsTest, FileDialogsShowQtsFrenchButtonsAndLabels) {
  TempTree tree;
  tree.File("modeles/circulaire.odt", "x");
  const auto file_dialog =
      ui::qt::MakeSourceFileDialog(nullptr, Q(tree.Path("modeles/circulaire.odt")));
  EXPECT_EQ(ButtonTexts(*file_dialog), (QStringList{"Annuler", "Ouvrir"}));
  EXPECT_EQ(file_dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(),
            QString::fromUtf8("&Nom de fichier :"));

  const auto folder_dialog = ui::qt::MakeFolderDialog(
      nullptr, QString::fromUtf8("Sélectionner un répertoire"), Q(tree.Root()));
  EXPECT_TRUE(folder_dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(ButtonTexts(*folder_dialog), (QStringList{"Annuler", "Choisir"}));
}

TEST(FrenchDialogsTest, FileDialogsWriteSizesAndDatesTheFrenchWay) {
  TempTree tree;
  tree.File("modeles/circulaire.odt", std::string(1536, 'x'));
  tree.Folder("modeles/anciens");
  const QString file = Q(tree.Path("modeles/circulaire.odt"));
  {
    QFile changed(file);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                    QFileDevice::FileModificationTime));
  }
  const auto dialog = ui::qt::MakeSourceFileDialog(nullptr, file);
  const QAbstractItemModel* shown = dialog->proxyModel();
  ASSERT_NE(shown, nullptr);
  auto* files = qobject_cast<QFileSystemModel*>(dialog->proxyModel()->sourceModel());
  ASSERT_NE(files, nullptr);
  // The model reads the folder in the background.
  const QModelIndex entry = files->index(file);
  ASSERT_TRUE(QTest::qWaitFor([&] { return files->size(entry) == 1536; }));
  const QModelIndex row = dialog->proxyModel()->mapFromSource(entry);

  EXPECT_EQ(shown->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Taille"));
  EXPECT_EQ(row.siblingAtColumn(1).data().toString(), QString::fromUtf8("1,50 Kio"));
  EXPECT_EQ(row.siblingAtColumn(3).data().toString(), QStringLiteral("05/03/2024 14:07"));
  // A folder has no size, whatever the language.
  const QModelIndex folder =
      dialog->proxyModel()->mapFromSource(files->index(Q(tree.Path("modeles/anciens"))));
  EXPECT_EQ(folder.siblingAtColumn(1).data().toString(), QString());
  // The kind of each entry, in French too, as the Windows dialog names a kind it does not know.
  EXPECT_EQ(shown->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Type"));
  EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), QStringLiteral("Dossier"));
  EXPECT_EQ(row.siblingAtColumn(2).data().toString(), QStringLiteral("Fichier ODT"));
  // Numbers that Qt's widgets write for the program are French too.
  EXPECT_EQ(QLocale().toString(2.5), QStringLiteral("2,5"));
}

}  // namespace
}  // namespace oxl::test
