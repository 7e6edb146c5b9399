/*
 * Puts the AI consent gate in a window over a temporary preferences file and checks what it shows,
 * stores and builds for each kind of answer. A test opens a gate over a pair of read and write
 * steps, lets the read finish by moving a test clock, then presses the buttons of the dialog that
 * the gate put up. The fixture's counters tell how often the tool was built and how often the gate
 * left for home, and the recording launcher keeps the links it was asked to open. A write to the
 * real file ends outside the test clock, so the tests that agree wait for its effect instead of
 * moving the clock.
 */
#include "quelva_ravureda/src/tools/ai/ai_consent.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_third_party_consent.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "timing/test_clock.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Reports success for whatever link it gets, so the gate follows its path for an opened page while
// no browser starts.
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};

// A pending step that ends once the test clock has passed `delay`.
QCoro::Task<bool> aiConsentSlowRead(bool answer, std::chrono::milliseconds delay) {
  co_await timing::clock().sleep(delay);
  co_return answer;
}

// The co_return after the throw is never reached but has to stay: it makes the function a
// coroutine, so the exception is kept in the task and comes out where the task is awaited, not at
// the call.
QCoro::Task<bool> aiConsentFailingRead() {
  throw PreferencesException("Cannot read the preferences file");
  co_return false;
}

// Counts before it throws, so a test can tell a write that was tried and failed from one that
// never began. The counter is held by reference and must outlive the task.
QCoro::Task<void> aiConsentFailingWrite(int& attempts) {
  ++attempts;
  throw PreferencesException("Cannot write the preferences file");
  co_return;
}

class AiConsentGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A snack bar an earlier test left showing would hold back this test's.
    SnackBarQueue::instance().clear();
    // A fatal failure in SetUp makes the framework skip the test body, so no test goes on with a
    // null store.
    ASSERT_TRUE(folder_.isValid());
    store_ = std::make_unique<PreferencesStore>(folder_.filePath(QStringLiteral("preferences.ini")));
    window_.resize(800, 700);
    // A child widget counts as visible only while its window is shown, and the tests ask about
    // visibility.
    window_.show();
  }

  // A gate in the window over `storage`; its tool counts its builds.
  AiConsentGate* open(AiConsentStorage storage) {
    // The window owns the gate as its parent. A test deletes the gate itself only where leaving
    // the screen is part of what it checks.
    auto* gate = new AiConsentGate(
        [this](QWidget* parent) -> QWidget* {
          ++builds_;
          auto* tool = new QLabel(QStringLiteral("the tool"), parent);
          tool->setObjectName(QStringLiteral("aiTool"));
          return tool;
        },
        std::move(storage), launcher_, QStringLiteral("https://quelva.dz/privacy"), [this] { ++homes_; }, &window_);
    // The window has no layout, so the gate takes the size of this moment and does not follow
    // later changes. A test that wants another size resizes the window before it calls open().
    gate->resize(window_.size());
    gate->show();
    return gate;
  }
  AiConsentGate* open() { return open(AiConsentStorage::over(*store_)); }

  // Moves the clock by nothing: steps that are already due get their turn, while a read that
  // sleeps for a second stays pending.
  void settle() { clock_.advance(0ms); }

  static bool showsProgress(const AiConsentGate& gate) {
    // The cast is not checked at run time: it relies on the gate's layout being a QStackedLayout,
    // so a gate with another kind of layout needs this helper changed too.
    return static_cast<QStackedLayout*>(gate.layout())->currentWidget()->objectName() ==
           QStringLiteral("aiConsentProgress");
  }
  QStringList snackTexts() const {
    QStringList texts;
    // Searches the whole tree below the window, so the length of the list also tells how many
    // snack bars are there.
    for (const auto* label : window_.findChildren<QLabel*>(QStringLiteral("snackBarText"))) texts << label->text();
    return texts;
  }

  timing::TestClock clock_;
  QTemporaryDir folder_;
  std::unique_ptr<PreferencesStore> store_;
  // Declared after the clock, the folder and the store, so it is destroyed before them, and a gate
  // still inside it goes while they exist.
  QWidget window_;
  RecordingUrlLauncher launcher_;
  int builds_ = 0;
  int homes_ = 0;
};

TEST_F(AiConsentGateTest, FirstVisitAsksOverTheProgressPageAndBuildsTheToolOnlyAfterAgree) {
  AiConsentGate* gate = open();
  settle();
  // A QPointer turns null when the dialog is deleted. After the agreement the dialog may be gone
  // or merely closed, and the check below accepts both.
  QPointer<IconDialog> dialog = gate->dialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(showsProgress(*gate));
  EXPECT_EQ(builds_, 0);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("aiConsentTitle"))->text(),
            LocaleSettings::instance().currentTranslations().app().aiThirdPartyConsent().title());

  // A tap beside the card and the privacy button leave the question open.
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
  common_views_test::pressOnScreen(gate->privacyButton());
  settle();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->isClosed());
  EXPECT_EQ(launcher_.opened, QList<QUrl>({QUrl(QStringLiteral("https://quelva.dz/privacy"))}));

  common_views_test::pressOnScreen(gate->agreeButton());
  // The file takes the agreement on a worker; the tool follows its answer.
  ASSERT_TRUE(test_support::waitUntil([&] { return builds_ == 1; }));
  EXPECT_FALSE(showsProgress(*gate));
  EXPECT_TRUE(!dialog || dialog->isClosed());
  EXPECT_EQ(store_->get(ai_preferences::kAiThirdPartyConsent), true);
  EXPECT_EQ(homes_, 0);

  // Any later visit shows the tool straight after the read.
  delete gate;
  // The second gate shares nothing with the first but the store, so skipping the question shows
  // that the agreement was read back from there.
  AiConsentGate* again = open();
  settle();
  EXPECT_EQ(again->dialog(), nullptr);
  // The counter runs on across gates: one build after the agreement and one for this visit.
  EXPECT_EQ(builds_, 2);
  EXPECT_EQ(again->child()->objectName(), QStringLiteral("aiTool"));
}

TEST_F(AiConsentGateTest, ShortWindowScrollsTheTextAndKeepsTheAnswersInView) {
  // Must come before open(), which copies the window's size into the gate.
  window_.resize(420, 480);
  AiConsentGate* gate = open();
  settle();
  ASSERT_TRUE(gate->dialog());
  // Layout changes are carried out through posted events; until these have run, the scroll range
  // and the button's place are not final.
  QApplication::processEvents();
  auto* text = gate->dialog()->findChild<QScrollArea*>(QStringLiteral("aiConsentText"));
  ASSERT_NE(text, nullptr);
  EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
  // The button's rectangle in window coordinates, so the check covers its whole area and not just
  // one corner.
  const QRect answer(gate->agreeButton()->mapTo(&window_, QPoint(0, 0)), gate->agreeButton()->size());
  EXPECT_TRUE(window_.rect().contains(answer));
}

TEST_F(AiConsentGateTest, DeclineLeavesForHomeAndStoresNothingAndTheNextVisitAsksAgain) {
  AiConsentGate* gate = open();
  settle();
  ASSERT_TRUE(gate->dialog());
  // Escape is no answer: the question stays.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent straight to the dialog, so the result does not depend on which widget has the keyboard
  // focus.
  QApplication::sendEvent(gate->dialog(), &press);
  settle();
  ASSERT_TRUE(gate->dialog());
  EXPECT_FALSE(gate->dialog()->isClosed());
  EXPECT_EQ(homes_, 0);

  common_views_test::pressOnScreen(gate->declineButton());
  settle();
  EXPECT_EQ(homes_, 1);
  EXPECT_EQ(builds_, 0);
  // Asked with contains() because a refusal leaves no entry at all, not even a stored false. That
  // is why the next visit asks again.
  EXPECT_FALSE(store_->contains(ai_preferences::kAiThirdPartyConsent));
  EXPECT_EQ(gate->bloc().state().phase, AiConsentState::Phase::declined);
  delete gate;

  AiConsentGate* again = open();
  settle();
  EXPECT_TRUE(again->dialog());
  EXPECT_EQ(builds_, 0);
}

TEST_F(AiConsentGateTest, UnreadableStoreAsksAndAFailedWriteKeepsTheQuestionOpen) {
  int attempts = 0;
  bool writeFails = true;
  AiConsentStorage storage;
  storage.read = [] { return aiConsentFailingRead(); };
  // Returns a task without awaiting it, so the lambda is a plain function and its captures are not
  // needed once it has returned. `writeFails` is read at each call, which lets the second press
  // reach the real store.
  storage.write = [this, &attempts, &writeFails]() -> QCoro::Task<void> {
    if (writeFails) return aiConsentFailingWrite(attempts);
    return setAiThirdPartyConsent(*store_);
  };
  AiConsentGate* gate = open(storage);
  settle();
  ASSERT_TRUE(gate->dialog());

  common_views_test::pressOnScreen(gate->agreeButton());
  settle();
  EXPECT_EQ(attempts, 1);
  ASSERT_TRUE(gate->dialog());
  EXPECT_FALSE(gate->dialog()->isClosed());
  // The button has to work again after the failure, since the same dialog takes the second try
  // below.
  EXPECT_TRUE(gate->agreeButton()->isEnabled());
  EXPECT_EQ(builds_, 0);
  EXPECT_TRUE(showsProgress(*gate));
  EXPECT_EQ(snackTexts().size(), 1);
  // Both exception texts contain these words, so their absence shows that the raw text stayed off
  // the screen. value(0) gives an empty string if the list is empty.
  EXPECT_FALSE(snackTexts().value(0).contains(QStringLiteral("preferences file")));
  // What failed, then its cause.
  const QString said = snackTexts().value(0);
  // With an empty cause the message shrinks to its fixed part, which serves as the expected
  // beginning in whichever language is current.
  const QString what = LocaleSettings::instance().currentTranslations().app().aiThirdPartyConsent().notSaved(QString());
  EXPECT_TRUE(said.startsWith(what)) << said.toStdString();
  EXPECT_GT(said.size(), what.size()) << "the cause follows";
  EXPECT_FALSE(store_->contains(ai_preferences::kAiThirdPartyConsent));

  writeFails = false;
  common_views_test::pressOnScreen(gate->agreeButton());
  ASSERT_TRUE(test_support::waitUntil([&] { return builds_ == 1; }));
  EXPECT_EQ(store_->get(ai_preferences::kAiThirdPartyConsent), true);
}

// The preferences file cannot take the agreement: the merchant reads so in
// the window, in the interface's language, and is asked again.
TEST_F(AiConsentGateTest, AnAgreementTheFileCannotKeepIsReportedOnScreen) {
  // A plain file where the store's folder should be.
  const QString blocker = folder_.filePath(QStringLiteral("blocked"));
  {
    // The inner scope closes the file again and leaves it on disk, where it blocks the creation of
    // a folder with that name.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  PreferencesStore blocked(blocker + QStringLiteral("/preferences.ini"));
  AiConsentGate* gate = open(AiConsentStorage::over(blocked));
  settle();
  ASSERT_TRUE(gate->dialog());
  common_views_test::pressOnScreen(gate->agreeButton());
  // The failure comes from a real attempt to write, so the test waits for the snack bar instead of
  // moving the clock.
  ASSERT_TRUE(test_support::waitUntil([&] { return !snackTexts().isEmpty(); }));
  const QString what = LocaleSettings::instance().currentTranslations().app().aiThirdPartyConsent().notSaved(QString());
  EXPECT_TRUE(snackTexts().value(0).startsWith(what)) << snackTexts().value(0).toStdString();
  EXPECT_EQ(gate->bloc().state().phase, AiConsentState::Phase::asking);
  EXPECT_TRUE(gate->agreeButton()->isEnabled());
  EXPECT_EQ(builds_, 0);
  // `blocked` is a local and goes before the window that owns the gate, so the gate is deleted
  // while its store still exists.
  delete gate;
}

TEST_F(AiConsentGateTest, GateThatLeavesWhilePendingChangesNothing) {
  {  // while the read is pending
    AiConsentStorage storage = AiConsentStorage::over(*store_);
    // The late answer is yes: if it still counted after the gate was deleted, the tool would be
    // built and the check on `builds_` would fail. The gate goes at 0 s, the read ends at 1 s and
    // the clock moves to 2 s.
    storage.read = [] { return aiConsentSlowRead(true, 1s); };
    QPointer<AiConsentGate> gate = open(storage);
    settle();
    delete gate.data();
    clock_.advance(2s);
    EXPECT_EQ(builds_, 0);
  }
  {  // while the question is open
    QPointer<AiConsentGate> gate = open();
    settle();
    QPointer<IconDialog> dialog = gate->dialog();
    ASSERT_TRUE(dialog);
    delete gate.data();
    settle();
    // A deletion asked for with deleteLater() waits as a posted event; this runs those that are
    // due, so a dialog on its way out is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog && dialog->isVisible());
  }
  EXPECT_EQ(homes_, 0);
  EXPECT_EQ(builds_, 0);
  EXPECT_FALSE(store_->contains(ai_preferences::kAiThirdPartyConsent));
}

}  // namespace
}  // namespace ravureda
