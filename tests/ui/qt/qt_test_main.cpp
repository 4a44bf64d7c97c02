// The Qt tests run real widgets: one QApplication for the whole program, on the offscreen
// platform unless the environment names another one. A test program built for a machine of
// another kind sets it up before the application starts, as the machine would: the screen's
// scale (OXL_TEST_SCALE_FACTOR), the locale (OXL_TEST_LOCALE, the only locale variable left),
// a home folder of its own, fresh and empty (OXL_TEST_FRESH_HOME), where the desktop's
// configuration, data and cache folders are.
#include <gtest/gtest.h>

#include <QApplication>
#ifdef OXL_TEST_FRESH_HOME
#include <QDir>
#include <QTemporaryDir>
#endif

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef OXL_TEST_SCALE_FACTOR
  qputenv("QT_SCALE_FACTOR", OXL_TEST_SCALE_FACTOR);
#endif
#ifdef OXL_TEST_LOCALE
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
    qunsetenv(name);
  qputenv("LANG", OXL_TEST_LOCALE);
#endif
#ifdef OXL_TEST_FRESH_HOME
  QTemporaryDir home(QDir::tempPath() + QStringLiteral("/oxl-home-XXXXXX"));
  if (!home.isValid())
    return 1;
  qputenv("HOME", QFile::encodeName(home.path()));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    qunsetenv(name);
#endif
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
