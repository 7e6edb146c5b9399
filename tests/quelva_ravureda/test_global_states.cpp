// What the program holds for all its windows, beside the toolkit's own
// (tests/support/global_state_guard.h): the interface language and the
// current theme.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace ravureda {
namespace {

QString themeText() {
  const Theme& theme = currentTheme();
  return QStringLiteral("%1 %2")
      .arg(theme.brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"),
           theme.seed.name(QColor::HexArgb));
}

[[maybe_unused]] const bool registered = [] {
  test_support::registerGlobalState({QStringLiteral("interface language"),
                                     [] { return languageCode(LocaleSettings::instance().currentLocale()); },
                                     [](const QString& code) {
                                       for (AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
                                         if (languageCode(locale) != code) continue;
                                         // As a switch does, so that the views hear of it; the
                                         // toolkit's locale and direction are put back after.
                                         applyLocaleToApplication(locale);
                                         test_support::runTask(LocaleSettings::instance().setLocale(locale));
                                       }
                                     }});
  // A theme is current while its controller lives: one left behind is a
  // controller the test did not delete, which the guard cannot take back.
  test_support::registerGlobalState({QStringLiteral("theme"), themeText, [](const QString&) {}});
  return true;
}();

// Each state the guard checks, changed as a test might leave it; what the
// change needs undone besides (the theme's controller) is returned.
std::map<QString, std::function<std::function<void()>()>> changes() {
  return {
      {QStringLiteral("layout direction"),
       [] {
         QGuiApplication::setLayoutDirection(QGuiApplication::isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
         return std::function<void()>();
       }},
      {QStringLiteral("default locale"),
       [] {
         QLocale::setDefault(QLocale().language() == QLocale::Japanese ? QLocale(QLocale::Korean)
                                                                      : QLocale(QLocale::Japanese));
         return std::function<void()>();
       }},
      {QStringLiteral("font"),
       [] {
         QApplication::setFont(QFont(QStringLiteral("Serif"), 23));
         return std::function<void()>();
       }},
      {QStringLiteral("palette"),
       [] {
         QPalette odd = QGuiApplication::palette();
         odd.setColor(QPalette::Window, QColor(1, 2, 3));
         QApplication::setPalette(odd);
         return std::function<void()>();
       }},
      {QStringLiteral("style"),
       [] {
         QApplication::setStyle(QApplication::style()->name() == u"windows" ? QStringLiteral("Fusion")
                                                                             : QStringLiteral("Windows"));
         return std::function<void()>();
       }},
      {QStringLiteral("style sheet"),
       [] {
         qApp->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
         return std::function<void()>();
       }},
      {QStringLiteral("popup open"),
       [] {
         auto* menu = new QMenu;
         menu->setAttribute(Qt::WA_DeleteOnClose);
         menu->addAction(QStringLiteral("Left open"));
         menu->popup(QPoint(20, 20));
         return std::function<void()>();
       }},
      {QStringLiteral("windows on screen"),
       [] {
         auto* window = new QWidget;
         window->setAttribute(Qt::WA_DeleteOnClose);
         window->resize(200, 100);
         window->show();
         return std::function<void()>();
       }},
      {QStringLiteral("interface language"),
       [] {
         const AppLocale other = LocaleSettings::instance().currentLocale() == AppLocale::fr ? AppLocale::en : AppLocale::fr;
         test_support::runTask(LocaleSettings::instance().setLocale(other));
         return std::function<void()>();
       }},
      {QStringLiteral("theme"),
       [] {
         auto controller = std::make_shared<ThemeController>(UiScale::instance());
         controller->apply(getTheme(currentTheme().brightness == Brightness::dark ? Brightness::light : Brightness::dark,
                                    QColor::fromRgba(kBrandSeedColor)));
         // Its controller gone, the brand's light theme is current again.
         return std::function<void()>([controller]() mutable { controller.reset(); });
       }},
  };
}

// Every state the guard checks is seen changed when a test changes it, is
// among those a fixture's KeptGlobalStates puts back unless a test shows it,
// and is as it was once put back: a state added without its way back, or
// that reads the same whatever was changed, fails here.
TEST(GlobalStateGuard, SeesEachStateChangedAndPutsItBack) {
  const auto known = changes();
  const std::vector<test_support::GlobalState>& states = test_support::globalStates();
  for (size_t i = 0; i < states.size(); ++i) {
    const QString& name = states[i].name;
    SCOPED_TRACE(name.toStdString());
    const auto change = known.find(name);
    ASSERT_NE(change, known.end()) << "no case changes this state";
    const QStringList before = test_support::readGlobalStates();
    const std::function<void()> undo = change->second();
    const std::vector<size_t> changed = test_support::changedGlobalStates(before);
    EXPECT_NE(std::find(changed.begin(), changed.end(), i), changed.end());
    // A fixture's KeptGlobalStates puts back every setting; what a test shows
    // it deletes itself, and the guard tells it.
    const std::vector<size_t> settings = test_support::changedSettings(before);
    const bool shown = name == u"windows on screen" || name == u"popup open";
    EXPECT_EQ(std::find(settings.begin(), settings.end(), i) != settings.end(), !shown);
    test_support::restoreGlobalStates(before, changed);
    if (undo) undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(test_support::readGlobalStates(), before);
  }
  EXPECT_EQ(known.size(), states.size()) << "a case for a state the guard no longer checks";
}

// A keeper that goes while a newer one lives (a window replaced by the next
// one, made before the old one goes) leaves what the newer one's owner set,
// and the newer one puts back what was there before both.
TEST(GlobalStateGuard, AKeeperReplacedByANewerOneLeavesItsSettingsAndHandsOnWhatItRead) {
  const QStringList before = test_support::readGlobalStates();
  const QString locale = QLocale().name();
  const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
  const Qt::LayoutDirection other = direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
  auto first = std::make_unique<test_support::KeptGlobalStates>();
  QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));  // what the first window's test set
  auto second = std::make_unique<test_support::KeptGlobalStates>();
  QLocale::setDefault(QLocale(QStringLiteral("ar_DZ")));  // and the second's
  QGuiApplication::setLayoutDirection(other);
  const QStringList set = test_support::readGlobalStates();
  first.reset();
  EXPECT_EQ(test_support::readGlobalStates(), set) << "the newer one's settings stay";
  second.reset();
  EXPECT_EQ(test_support::readGlobalStates(), before);
  EXPECT_EQ(QLocale().name(), locale);
  EXPECT_EQ(QGuiApplication::layoutDirection(), direction);
}

}  // namespace
}  // namespace ravureda
