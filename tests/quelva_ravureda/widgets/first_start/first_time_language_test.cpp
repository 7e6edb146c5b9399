#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"
#include "tests/quelva_ravureda/settings/test_locale_target.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "tests/support/text_recording_device.h"
#include "timing/test_clock.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Runs the greeting up to its first keystroke.
void runToTyping(timing::TestClock& clock, TypingGreetingWidget& greeting) {
  for (int step = 0; step < 100 && greeting.phase() != GreetingPhase::typing; ++step) clock.advance(10ms);
  ASSERT_EQ(greeting.phase(), GreetingPhase::typing);
}

TEST(TypingGreeting, TypesOneCodeUnitPer120msThenHoldsFadesAndMovesOn) {
  timing::TestClock clock;
  TypingGreetingWidget greeting({QStringLiteral("السلامُ عَليكم"), QStringLiteral("Hi")});
  EXPECT_EQ(greeting.phase(), GreetingPhase::fadeIn);
  EXPECT_EQ(greeting.shownText(), QStringLiteral("السلامُ عَليكم"));
  runToTyping(clock, greeting);
  EXPECT_EQ(greeting.shownText(), QString());
  // 14 code units, the two vowel marks counted: the last shows at tick 14,
  // the hold starts at tick 15.
  for (int tick = 1; tick <= 14; ++tick) {
    clock.advance(120ms);
    EXPECT_EQ(greeting.shownText().size(), tick);
  }
  EXPECT_EQ(greeting.phase(), GreetingPhase::typing);
  clock.advance(120ms);
  EXPECT_EQ(greeting.phase(), GreetingPhase::hold);
  EXPECT_DOUBLE_EQ(greeting.opacity(), 1.0);
  clock.advance(800ms);
  EXPECT_EQ(greeting.phase(), GreetingPhase::fadeOut);
  clock.advance(400ms);
  EXPECT_EQ(greeting.phase(), GreetingPhase::fadeIn);
  EXPECT_EQ(greeting.index(), 1);
}

// A Latin greeting reads the same in an Arabic window: its question mark at
// the end, its cursor after it; so the two directions draw the same picture.
TEST(TypingGreeting, EachGreetingIsWrittenInItsOwnDirection) {
  timing::TestClock clock;
  TypingGreetingWidget greeting({QStringLiteral("Comment ça va?")});
  greeting.resize(320, 48);
  runToTyping(clock, greeting);
  for (int tick = 0; tick < 5; ++tick) clock.advance(120ms);
  greeting.setLayoutDirection(Qt::LeftToRight);
  const QImage leftToRight = greeting.grab().toImage();
  greeting.setLayoutDirection(Qt::RightToLeft);
  const QImage rightToLeft = greeting.grab().toImage();
  EXPECT_EQ(leftToRight, rightToLeft);
}

// Every frame of an Arabic greeting, the partial ones of its typing
// included, reaches the painter as one right-to-left run of the text shown,
// which the text engine shapes as a whole: its letters joined, never drawn
// one by one.
TEST(TypingGreeting, EachTypedFrameOfAnArabicGreetingIsDrawnAsOneShapedRun) {
  QStringList arabic;
  for (const QString& greeting : firstTimeGreetings())
    if (greeting.isRightToLeft()) arabic << greeting;
  ASSERT_GE(arabic.size(), 2);
  for (const QString& text : arabic) {
    SCOPED_TRACE(text.toStdString());
    timing::TestClock clock;
    TypingGreetingWidget greeting({text});
    QFont font = greeting.font();
    font.setPixelSize(24);
    greeting.setFont(font);
    greeting.resize(360, 48);
    test_support::TextRecordingDevice recorder(greeting.size());
    runToTyping(clock, greeting);
    for (qsizetype typed = 1; typed <= text.size(); ++typed) {
      clock.advance(120ms);
      ASSERT_EQ(greeting.shownText(), text.left(typed));
      recorder.engine.clear();
      renderAsShown(greeting, recorder);
      ASSERT_EQ(recorder.engine.texts.size(), 1) << "frame " << typed;
      EXPECT_EQ(recorder.engine.texts.front(), text.left(typed)) << "frame " << typed;
      EXPECT_TRUE(recorder.engine.rightToLeft.front()) << "frame " << typed;
    }
  }
}

// The greeting is placed by its measured width: a greeting whose font
// changes while it types draws, keystroke after keystroke, what one made
// with that font draws.
TEST(TypingGreeting, AFontChangedWhileTypingPlacesTheTextAsAFreshGreetingDoes) {
  timing::TestClock clock;
  TypingGreetingWidget changed({QStringLiteral("Bonjour")});
  TypingGreetingWidget fresh({QStringLiteral("Bonjour")});
  QFont large = fresh.font();
  large.setPixelSize(30);
  fresh.setFont(large);
  for (TypingGreetingWidget* greeting : {&changed, &fresh}) greeting->resize(320, 48);
  runToTyping(clock, changed);
  for (int tick = 0; tick < 2; ++tick) clock.advance(120ms);
  ASSERT_EQ(changed.shownText(), fresh.shownText());
  changed.grab();
  changed.setFont(large);
  // The cursor after the text is what its width places.
  ASSERT_TRUE(changed.isCursorShown());
  EXPECT_EQ(changed.grab().toImage(), fresh.grab().toImage());
  clock.advance(120ms);
  ASSERT_EQ(changed.shownText(), QStringLiteral("Bon"));
  ASSERT_TRUE(changed.isCursorShown());
  EXPECT_EQ(changed.grab().toImage(), fresh.grab().toImage());
}

// The greeting keeps its laid-out text from frame to frame; what it draws must
// stay what drawing the text centred in its box draws, in either direction,
// also for a text wider than the greeting.
TEST(TypingGreeting, KeptTextDrawsWhatDrawingTheTextAnewDraws) {
  struct Case {
    QString text;
    int width;
  };
  const std::vector<Case> cases{{QStringLiteral("السلامُ عَليكم"), 320},
                                {QStringLiteral("How's it going?"), 320},
                                {QStringLiteral("Qu'est-ce que c'est?"), 320},
                                {QStringLiteral("Qu'est-ce que c'est?"), 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
    timing::TestClock clock;
    TypingGreetingWidget greeting({c.text});
    greeting.resize(c.width, 48);
    runToTyping(clock, greeting);
    for (qsizetype typed = 0; typed <= c.text.size(); ++typed) clock.advance(120ms);
    ASSERT_EQ(greeting.phase(), GreetingPhase::hold);
    // The fade-out's first frame: the whole text at full opacity, no cursor.
    clock.advance(800ms);
    ASSERT_EQ(greeting.phase(), GreetingPhase::fadeOut);
    ASSERT_DOUBLE_EQ(greeting.opacity(), 1.0);

    QImage drawn(greeting.size(), QImage::Format_ARGB32_Premultiplied);
    // Twice: the second frame draws from what the first laid out.
    for (int frame = 0; frame < 2; ++frame) {
      drawn.fill(Qt::transparent);
      renderAsShown(greeting, drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    QImage expected(greeting.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setFont(greeting.font());
      painter.setPen(greeting.palette().color(QPalette::WindowText));
      painter.setLayoutDirection(c.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
      const double textWidth = greeting.fontMetrics().horizontalAdvance(c.text);
      painter.drawText(QRectF((c.width - textWidth) / 2, 0, textWidth, 48), Qt::AlignCenter, c.text);
    }
    EXPECT_EQ(drawn, expected);
  }
}

// The cursor's run only blinks it: a frame of the run draws the greeting
// again only when the cursor shows or hides.
TEST(TypingGreeting, TheCursorDrawsAFrameOnlyWhenItShowsOrHides) {
  struct PaintCount final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  };
  timing::TestClock clock;
  TypingGreetingWidget greeting({QStringLiteral("Hi")});
  greeting.resize(320, 48);
  greeting.show();
  runToTyping(clock, greeting);
  for (int typed = 0; typed <= 2; ++typed) clock.advance(120ms);
  ASSERT_EQ(greeting.phase(), GreetingPhase::hold);
  test_support::drainEvents();
  PaintCount count;
  greeting.installEventFilter(&count);
  int flips = 0;
  bool shown = greeting.isCursorShown();
  // 640 ms of the 800 ms hold: the cursor flips every 530 ms.
  for (int frame = 0; frame < 40; ++frame) {
    clock.advance(16ms);
    test_support::drainEvents();
    if (greeting.isCursorShown() != shown) {
      ++flips;
      shown = !shown;
    }
    ASSERT_EQ(count.paints, flips) << "after frame " << frame;
  }
  EXPECT_EQ(greeting.phase(), GreetingPhase::hold);
  EXPECT_GE(flips, 1);
}

TEST(TypingGreeting, AfterTheLastGreetingTheFirstComesAgain) {
  timing::TestClock clock;
  TypingGreetingWidget greeting(firstTimeGreetings());
  ASSERT_EQ(firstTimeGreetings().size(), 15);
  for (int step = 0; step < 20000 && greeting.index() != 14; ++step) clock.advance(50ms);
  ASSERT_EQ(greeting.index(), 14);
  for (int step = 0; step < 2000 && greeting.index() != 0; ++step) clock.advance(50ms);
  EXPECT_EQ(greeting.index(), 0);
  EXPECT_EQ(greeting.shownText(), QStringLiteral("مرحباً"));
}

TEST(TypingGreeting, GoingWhileTypingLeavesNoTimerBehind) {
  timing::TestClock clock;
  auto greeting = std::make_unique<TypingGreetingWidget>(firstTimeGreetings());
  runToTyping(clock, *greeting);
  clock.advance(240ms);
  greeting.reset();
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(5s);
}

struct MenuFixture {
  QTemporaryDir dir;
  PreferencesStore store{dir.filePath(QStringLiteral("prefs.ini"))};
  settings_testing::NoLocaleSwitch locales;
  SettingsBloc settings{QStringLiteral("ar"), store, locales};

  void setLocale(const QString& code) {
    settings.add(settings_event::SetLocale{code});
    ASSERT_TRUE(test_support::waitUntil([&] { return settings.state().localeCode() == code; }));
  }
};

QStringList menuRows(const LangugeMenuButton& button) {
  QStringList rows;
  for (QAction* action : button.languageMenu()->actions()) {
    rows << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
  }
  return rows;
}

TEST(LangugeMenuButton, LabelsFollowTheInterfaceLanguageAndMarkTheCurrentOne) {
  const test_support::KeptGlobalStates kept;
  MenuFixture f;
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  f.setLocale(QStringLiteral("fr"));
  LangugeMenuButton button(f.settings);
  EXPECT_EQ(button.text(), QStringLiteral("🇫🇷"));
  EXPECT_EQ(button.toolTip(), u"Langue");
  EXPECT_EQ(menuRows(button), (QStringList{QStringLiteral("عربي"), QStringLiteral("Anglais"), QStringLiteral("Français *")}));
  test_support::keepScreenshot(button.grab().toImage(), QStringLiteral("language_button_fr"));
  test_support::keepScreenshot(button.languageMenu()->grab().toImage(), QStringLiteral("language_menu_fr"));

  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // A language none of the three: the Arabic flag, no row marked.
  f.setLocale(QStringLiteral("de"));
  EXPECT_EQ(button.text(), QStringLiteral("🇵🇸"));
  EXPECT_EQ(button.toolTip(), u"اللغة");
  EXPECT_EQ(menuRows(button), (QStringList{QStringLiteral("العربية"), QStringLiteral("English"), QStringLiteral("Français")}));

  // Choosing a row sends the language after the menu closed.
  button.show();
  bool sentWhileOpen = false;
  const QMetaObject::Connection watch = QObject::connect(button.languageMenu()->actions().at(1), &QAction::triggered, [&] {
    sentWhileOpen = f.settings.state().localeCode() != u"de";
  });
  ASSERT_NO_FATAL_FAILURE(common_views_test::chooseInMenuOf(&button, common_views_test::entryAt(1)));
  QObject::disconnect(watch);
  EXPECT_FALSE(sentWhileOpen);
  ASSERT_TRUE(test_support::waitUntil([&] { return f.settings.state().localeCode() == u"en"; }));
  EXPECT_EQ(button.text(), QStringLiteral("🇺🇸"));
  EXPECT_EQ(menuRows(button).at(1), QStringLiteral("English *"));
}

TEST(FirstTimeLanguageDialog, ChoosingSwitchesTheLanguageThenRemembersAndCompletes) {
  MenuFixture f;
  int completed = 0;
  FirstTimeLanguageDialog page(f.settings, f.store, [&] { ++completed; });
  page.resize(900, 700);
  page.show();
  test_support::drainEvents();
  test_support::keepScreenshot(page.grab().toImage(), QStringLiteral("first_time_language_unit"));
  common_views_test::pressOnScreen(page.languageCard(QStringLiteral("fr")));
  EXPECT_EQ(f.store.get(PreferenceKey<bool>{QStringLiteral("has_seen_language_selection")}), true);
  ASSERT_TRUE(test_support::waitUntil([&] { return completed == 1; }));
  ASSERT_TRUE(test_support::waitUntil([&] { return f.settings.state().localeCode() == u"fr"; }));
}

}  // namespace
}  // namespace ravureda
