// The leaderboard against the test double: the period travels as asked,
// overlapping periods show the newest reply, bad replies show the error with
// Retry, and the podium and badges follow the list.

#include "quelva_ravureda/src/stores/views/leaderboard_view.h"

#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/leaderboard/leaderboard.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_leaderboard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/stores/bloc/leaderboard_bloc.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>

#include <memory>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;

// The pattern with `:storeId` is what overrideRoute takes, while the concrete path picks this
// store's requests out of the server's records. Both have to name the same endpoint, or a test
// would override one route and count another.
const QString kLeaderboardRoute = QStringLiteral("/v1/stores/:storeId/leaderboard");
const QString kLeaderboardPath = QStringLiteral("/v1/stores/sto_atlas01/leaderboard");

// Builds one entry of the reply. The tests vary only id, name, rank and xp; the four order counts
// are the same for each item, so no expectation may depend on them to tell items apart.
quelva::Json::Raw leaderboardTestItem(const char* id, const char* name, std::optional<int> rank, int xp) {
  quelva::Json::Raw item = {{"id", id}, {"name", name}, {"success", 3}, {"failed", 1}, {"inReview", 2}, {"inDelivery", 4},
                    {"xp", xp}};
  // Without a rank the key is left out altogether, not sent as null or 0, so the view has to cope
  // with an absent field.
  if (rank) item["rank"] = *rank;
  return item;
}

// Gives each test a client that speaks to the fake platform and, once open() is called, one view
// with its own holder. Nothing is requested before open(), so a test sets its route overrides,
// clock and language first.
class LeaderboardViewTest : public test_support::FakePlatformTest {
 protected:
  // The base fixture comes up first, because the client is built on the address it serves.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
  }
  // The view goes while the server and the client still exist: it owns the holder, which was given
  // the client. `holder` is not to be used after this.
  void TearDown() override {
    view.reset();
    FakePlatformTest::TearDown();
  }

  // Creates holder and view as a pair. The holder has to exist before the view, which takes it by
  // reference, and so it can only be handed over to the view afterwards.
  void open(QSize size = {420, 900}) {
    holder = new LeaderboardBloc(*http_, QStringLiteral("sto_atlas01"));
    view = std::make_unique<LeaderboardView>(*holder);
    // From here the view owns the holder, so `view.reset()` deletes both and `holder` is valid
    // only as long as the view lives.
    holder->setParent(view.get());
    view->resize(size);
    view->show();
  }
  // True once the holder is neither busy nor in a loading state; false if waitUntil gives up
  // first. It says nothing about success: a reply that ends in the error view settles too.
  [[nodiscard]] bool settled() const {
    return test_support::waitUntil([&] { return !holder->isBusy() && !holder->state().loading; });
  }
  // Reads the periods back from the server's recorded requests, in the order they arrived and with
  // repeats kept, so comparing the list checks both the values and the number of requests. A
  // request without a period appears as an empty string instead of being dropped.
  [[nodiscard]] QStringList periodsAsked() {
    QStringList periods;
    for (const auto& request : server().requests("GET", kLeaderboardPath)) periods.append(request.queryValue(QStringLiteral("period")).value_or(QString()));
    return periods;
  }
  // Finds a chip by object name, such as "leaderboardChip_today". The result is null for a name no
  // chip carries, and the callers use it without checking.
  QPushButton* chip(const char* period) {
    return view->findChild<QPushButton*>(QStringLiteral("leaderboardChip_") + QString::fromLatin1(period));
  }

  // Declared before `view`, so that even without TearDown the client would be destroyed after the
  // view and its holder.
  std::unique_ptr<quelva::HttpClient> http_;
  LeaderboardBloc* holder = nullptr;
  std::unique_ptr<LeaderboardView> view;
};

// Opening asks for "all"; the first press on "today" adds one request and the second press adds
// none, which leaves exactly {"all", "today"}.
TEST_F(LeaderboardViewTest, AsksForThePeriodChosenAndNotAgainForTheSameChip) {
  open();
  ASSERT_TRUE(settled());
  EXPECT_EQ(periodsAsked(), QStringList{"all"});
  ASSERT_FALSE(holder->state().items.isEmpty());
  EXPECT_EQ(holder->state().items.front().id, QStringLiteral("usr_merchant01"));
  EXPECT_TRUE(chip("all")->isChecked());
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("leaderboard_one_en"));

  pressOnScreen(chip("today"));
  ASSERT_TRUE(settled());
  // No request is expected here, so there is no reply to wait for. Draining the events gives a
  // wrongly sent request the chance to reach the records before they are compared.
  pressOnScreen(chip("today"));
  test_support::drainEvents();
  EXPECT_EQ(periodsAsked(), (QStringList{"all", "today"}));
  EXPECT_TRUE(chip("today")->isChecked());
  EXPECT_FALSE(chip("all")->isChecked());
}

// The "all" reply comes late, after "Today" was chosen: it is not shown.
TEST_F(LeaderboardViewTest, OnlyTheNewestPeriodsReplyIsShown) {
  // The server measures reply delays on this clock, so the slow reply stays held until the test
  // advances it, however long the other steps take in real time.
  timing::TestClock clock;
  server().setClock(clock);
  // The last argument limits the override to one request, so this reply can only go to the opening
  // request for "all".
  fake_platform::Override slow = fake_platform::Override::reply(200, quelva::Json::Raw::array({leaderboardTestItem("u_all", "All", 1, 9)}), 1);
  slow.delay = 800ms;
  server().overrideRoute("GET", kLeaderboardRoute, slow);
  open();
  // The first request must have reached the server before the override is replaced. Otherwise it
  // could be given the quick "u_today" reply and there would be no late one to ignore.
  ASSERT_TRUE(test_support::waitUntil([&] { return server().requests("GET", kLeaderboardPath).size() == 1; }));
  server().overrideRoute("GET", kLeaderboardRoute, fake_platform::Override::reply(
                                                       200, quelva::Json::Raw::array({leaderboardTestItem("u_today", "Today", 1, 3)})));
  pressOnScreen(chip("today"));
  // The "all" reply is still held by the clock, so the first items to appear can only come from
  // the request for "today".
  ASSERT_TRUE(test_support::waitUntil([&] { return !holder->state().items.isEmpty(); }));
  EXPECT_EQ(holder->state().items.front().id, QStringLiteral("u_today"));
  // Exactly the delay set above, which lets the outdated reply go.
  clock.advance(800ms);
  test_support::drainEvents();
  // Success here is a timeout: waitUntil watches for 300 ms of real time for the first item to
  // change and must return false. A single look right after the advance could come before the late
  // reply had been handled.
  EXPECT_FALSE(test_support::waitUntil([&] { return holder->state().items.front().id != u"u_today"; }, 300ms));
  EXPECT_EQ(holder->state().period, quelva::LeaderboardPeriod::today);
  EXPECT_TRUE(chip("today")->isChecked());
}

// The bodies fail at three depths: the whole reply has the wrong shape, an item lacks a field, and
// a field has the wrong type. All come with status 200, so it is the reading of the body that has
// to reject them, not the HTTP status.
TEST_F(LeaderboardViewTest, BadRepliesShowTheErrorWithRetry) {
  const std::pair<const char*, quelva::Json::Raw> cases[] = {
      {"object body", quelva::Json::Raw::object()},
      {"item without id", quelva::Json::Raw::array({quelva::Json::Raw{{"name", "No id"}}})},
      {"xp as text", quelva::Json::Raw::array({quelva::Json::Raw{{"id", "u1"}, {"name", "A"}, {"xp", "5"}}})},
  };
  for (const auto& [name, body] : cases) {
    // The override answers one request only. The opening uses it up, and Retry then reaches the
    // double's normal reply.
    server().overrideRoute("GET", kLeaderboardRoute, fake_platform::Override::reply(200, body, 1));
    open();
    ASSERT_TRUE(settled()) << name;
    auto* error = view->findChild<QLabel*>(QStringLiteral("leaderboardError"));
    ASSERT_NE(error, nullptr) << name;
    // "Error: {error}" in the screen's language.
    const QString lead = QString(LocaleSettings::instance().currentTranslations().leaderboard().error()).section(u'{', 0, 0);
    // Only the words before the placeholder are compared: "Error: {error}" gives the lead "Error:
    // ". The details that follow may differ from case to case.
    EXPECT_TRUE(error->text().startsWith(lead)) << name << error->text().toStdString();
    auto* retry = view->findChild<QPushButton*>(QStringLiteral("leaderboardRetry"));
    ASSERT_NE(retry, nullptr) << name;
    EXPECT_EQ(retry->text(), LocaleSettings::instance().currentTranslations().app().general().retry());
    // Retry asks again for the same period; the double's own list comes.
    pressOnScreen(retry);
    ASSERT_TRUE(settled()) << name;
    // findChild also finds hidden widgets, so the label has to be gone from the view and not
    // merely hidden.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("leaderboardError")), nullptr) << name;
    // The next case starts with a new view and holder. The server's records are kept, which is why
    // the periods are counted over all cases at the end.
    view.reset();
  }
  // Three cases with two requests each, the opening and the Retry, make six.
  EXPECT_EQ(periodsAsked(), (QStringList{"all", "all", "all", "all", "all", "all"}));
}

// The third item comes without a rank, which separates place from rank: its podium spot and its
// medal colour follow its position in the list, while its badge shows the rank.
TEST_F(LeaderboardViewTest, ThePodiumStandsSecondFirstThirdAndBadgesFollowTheRank) {
  server().overrideRoute("GET", kLeaderboardRoute,
                         fake_platform::Override::reply(200, quelva::Json::Raw::array({leaderboardTestItem("u1", "Amina", 1, 90),
                                                                               leaderboardTestItem("u2", "Yacine", 2, 60),
                                                                               leaderboardTestItem("u3", "Sara", std::nullopt, 30)})));
  open({420, 900});
  ASSERT_TRUE(settled());
  QWidget* podium = view->findChild<QWidget*>(QStringLiteral("leaderboardPodium"));
  ASSERT_NE(podium, nullptr);
  QWidget* second = podium->findChild<QWidget*>(QStringLiteral("podiumSpot_2"));
  QWidget* first = podium->findChild<QWidget*>(QStringLiteral("podiumSpot_1"));
  QWidget* third = podium->findChild<QWidget*>(QStringLiteral("podiumSpot_3"));
  ASSERT_TRUE(second && first && third);
  EXPECT_EQ(second->property("itemId").toString(), QStringLiteral("u2"));
  EXPECT_EQ(first->property("itemId").toString(), QStringLiteral("u1"));
  EXPECT_EQ(third->property("itemId").toString(), QStringLiteral("u3"));
  // Read from left to right, the spots stand 2, 1, 3, although the list runs 1, 2, 3.
  EXPECT_LT(second->x(), first->x());
  EXPECT_LT(first->x(), third->x());
  // A missing rank reads 0: a grey "#0" badge and a bronze border.
  QWidget* card = view->findChild<QWidget*>(QStringLiteral("leaderboardCard_u3"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->property("rankText").toString(), QStringLiteral("#0"));
  EXPECT_TRUE(card->property("medalBorder").toBool());
  // Bronze belongs to the third position in the list; the rank shown as "#0" does not take it
  // away.
  EXPECT_EQ(card->property("medalColor").toString(), QStringLiteral("#cd7f32"));
  // The items on the podium keep their cards in the list as well, so three items give three cards.
  EXPECT_EQ(view->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^leaderboardCard_"))).size(), 3);
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("leaderboard_podium_en"));
}

// How far `pixel` lies from the colours of a medal's gradient, `light` to `dark`
// (the sum of the channels' distances to the nearest point between them).
int leaderboardOffGradient(QRgb pixel, QRgb light, QRgb dark) {
  // One row per channel, holding the pixel's value, the light end and the dark end. Alpha is not
  // compared.
  const int channels[3][3] = {{qRed(pixel), qRed(light), qRed(dark)},
                              {qGreen(pixel), qGreen(light), qGreen(dark)},
                              {qBlue(pixel), qBlue(light), qBlue(dark)}};
  // The largest sum possible over three channels, so the first step can only lower it or leave it
  // equal.
  int best = 3 * 255;
  // Tries 65 points, with step 0 the light end and step 64 the dark end. For gold, green runs from
  // 215 to 165, so step 32 gives 190 and a pixel of (255, 190, 0) is 0 off. White is nearest to
  // the light end, at 40 for green plus 255 for blue, or 295.
  for (int step = 0; step <= 64; ++step) {
    int off = 0;
    // The product is taken before the division. Divided first, gold's -50 / 64 would be 0 in
    // integers and the gradient would never leave its light end.
    for (const auto& c : channels) off += std::abs(c[0] - (c[1] + (c[2] - c[1]) * step / 64));
    best = std::min(best, off);
  }
  return best;
}

// Each pedestal is painted in its medal's colours down to its foot, square
// below its rounded top, and the medals' line under the podium is drawn.
TEST_F(LeaderboardViewTest, ThePedestalsReachTheirFootAndTheMedalsLineIsDrawn) {
  server().overrideRoute("GET", kLeaderboardRoute,
                         fake_platform::Override::reply(200, quelva::Json::Raw::array({leaderboardTestItem("u1", "Amina", 1, 90),
                                                                               leaderboardTestItem("u2", "Yacine", 2, 60),
                                                                               leaderboardTestItem("u3", "Sara", 3, 30)})));
  open({420, 900});
  ASSERT_TRUE(settled());
  QWidget* podium = view->findChild<QWidget*>(QStringLiteral("leaderboardPodium"));
  ASSERT_NE(podium, nullptr);
  // Ordered by place, gold, silver and bronze, each from light to dark, so place 1 reads row 0.
  const QRgb gradients[3][2] = {{0xFFFFD700, 0xFFFFA500}, {0xFFC0C0C0, 0xFF8C8C8C}, {0xFFCD7F32, 0xFF8B4513}};
  for (int place = 1; place <= 3; ++place) {
    QWidget* spot = podium->findChild<QWidget*>(QStringLiteral("podiumSpot_%1").arg(place));
    ASSERT_NE(spot, nullptr) << place;
    // The pedestals share one object name, so each is looked up inside its own spot; a search from
    // the podium could return another place's pedestal.
    QWidget* pedestal = spot->findChild<QWidget*>(QStringLiteral("podiumPedestal"));
    ASSERT_NE(pedestal, nullptr) << place;
    const QImage image = pedestal->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int foot = image.height() - 1;
    // Both bottom corners and the left edge at half height, each one pixel in from the side. A
    // rounded corner at the foot, or a pedestal that ends too early, would show another colour
    // there. The limit of 40 is the sum over the three channels and leaves room for slight
    // blending.
    for (const QPoint point : {QPoint(1, foot), QPoint(image.width() - 2, foot), QPoint(1, image.height() / 2)})
      EXPECT_LT(leaderboardOffGradient(image.pixel(point), gradients[place - 1][0], gradients[place - 1][1]), 40)
          << place << " at " << point.x() << "," << point.y();
  }
  // The line is recognised by its size, 3 pixels high and wider than half the podium, so a change
  // to its height has to be made here too. If several children match, the last one is taken.
  QWidget* line = nullptr;
  for (QWidget* child : podium->findChildren<QWidget*>())
    if (child->height() == 3 && child->width() > podium->width() / 2) line = child;
  ASSERT_NE(line, nullptr);
  // Row 1 is the middle of the three rows. With gold given as both ends, the helper measures the
  // distance to that single colour.
  const QImage stripe = line->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  // Its middle is the gold of the first place.
  EXPECT_LT(leaderboardOffGradient(stripe.pixel(stripe.width() / 2, 1), 0xFFFFD700, 0xFFFFD700), 40);
}

// The first three carry their medal over the gradient disc: the disc's middle
// holds ink of other colours than the gradient's (the medal was never drawn).
TEST_F(LeaderboardViewTest, TheFirstThreeDrawTheirMedalOverTheDisc) {
  server().overrideRoute("GET", kLeaderboardRoute,
                         fake_platform::Override::reply(200, quelva::Json::Raw::array({leaderboardTestItem("u1", "Amina", 1, 90),
                                                                               leaderboardTestItem("u2", "Yacine", 2, 60),
                                                                               leaderboardTestItem("u3", "Sara", 3, 30)})));
  open({420, 900});
  ASSERT_TRUE(settled());
  // The same colours as the pedestals', again indexed by place - 1.
  const QRgb gradients[3][2] = {{0xFFFFD700, 0xFFFFA500}, {0xFFC0C0C0, 0xFF8C8C8C}, {0xFFCD7F32, 0xFF8B4513}};
  for (int place = 1; place <= 3; ++place) {
    QWidget* card = view->findChild<QWidget*>(QStringLiteral("leaderboardCard_u%1").arg(place));
    ASSERT_NE(card, nullptr) << place;
    const QImage image = card->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb light = gradients[place - 1][0];
    const QRgb dark = gradients[place - 1][1];
    // The disc: every pixel of the gradient's own colours.
    QRect disc;
    // Only the left third of the card is searched, where the disc stands in a left-to-right
    // layout. Each match widens `disc`, which starts empty and ends as the box around all matches;
    // the narrow limit of 6 keeps blended edge pixels out.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width() / 3; ++x)
        if (leaderboardOffGradient(image.pixel(x, y), light, dark) < 6) disc |= QRect(x, y, 1, 1);
    // An empty box has width 0, so this also stops the test when no gradient was found, before an
    // area is worked out from it.
    ASSERT_GT(disc.width(), 20) << place;
    // Cuts a quarter from each side to stay clear of the disc's rim: a disc 40 wide keeps its
    // middle 20.
    const QRect middle = disc.adjusted(disc.width() / 4, disc.height() / 4, -disc.width() / 4, -disc.height() / 4);
    // Counts pixels clearly off the gradient. Those between the two limits, 6 and 60, count
    // neither as disc nor as ink, so soft edges do not decide the result.
    int ink = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
      for (int x = middle.left(); x <= middle.right(); ++x)
        if (leaderboardOffGradient(image.pixel(x, y), light, dark) > 60) ++ink;
    // More than a twentieth of the middle must be ink: for 20 by 20 pixels that is over 20 of 400,
    // which a few stray pixels do not reach.
    EXPECT_GT(ink, middle.width() * middle.height() / 20) << place;
  }
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("leaderboard_medals_en"));
}

// The chips lay their label out by advance and clip it to their contents:
// the tail of the final "ع" of "هذا الأسبوع" reaches past its advance and
// was cut at 420 wide. Each label's ink stays inside its chip, chosen or not.
TEST_F(LeaderboardViewTest, ChipLabelsKeepTheirWholeInkInArabic) {
  // The language is set before open(), so that the view is built with Arabic texts and direction
  // from the start.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  applyLocaleToApplication(AppLocale::ar);
  open({420, 900});
  ASSERT_TRUE(settled());
  const QFontMetrics weekMetrics(chip("week")->font());
  // Checks the premise first: the ink of the "week" label must be wider than its advance. With a
  // font whose tail does not reach out, the checks below would pass without proving anything.
  ASSERT_GT(weekMetrics.tightBoundingRect(chip("week")->text()).width(),
            weekMetrics.horizontalAdvance(chip("week")->text()))
      << "the font no longer shows the fault";
  // The order matters. The view opens with "all" chosen, so "all" comes last: by then "today" has
  // been pressed and each chip is met unchosen before its own press.
  for (const char* period : {"today", "week", "month", "all"}) {
    for (const bool chosen : {false, true}) {
      if (chosen) {
        pressOnScreen(chip(period));
        ASSERT_TRUE(settled()) << period;
      }
      QPushButton* button = chip(period);
      ASSERT_EQ(button->isChecked(), chosen) << period;
      // The button's own initStyleOption is protected, so the option is filled by hand: initFrom
      // copies the widget's general state, and the text and icon follow.
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      option.icon = button->icon();
      option.iconSize = button->iconSize();
      const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const QFontMetrics metrics(button->font());
      const QRect ink = metrics.tightBoundingRect(button->text());
      // The advance decides where the style places the label, while the ink may reach beyond it on
      // either side. Contents 100 wide, an icon of 16 and an advance of 60 leave (100 - 80) / 2 =
      // 10 free on each side.
      const int advance = metrics.horizontalAdvance(button->text());
      // The style centres icon, 4 pixels and text in the contents.
      const int slack = (contents.width() - (option.iconSize.width() + 4 + advance)) / 2;
      // Ink that starts left of the text's origin has a negative left(): at -2, at least 2 pixels
      // must be free.
      EXPECT_GE(slack, -ink.left()) << period << " chosen " << chosen;
      // QRect::right() is the last column inside, hence the + 1. Ink over columns 0 to 62 with an
      // advance of 60 reaches 3 pixels out and needs that much slack.
      EXPECT_GE(slack, ink.right() + 1 - advance) << period << " chosen " << chosen;
    }
  }
  test_support::keepScreenshot(view->grab().toImage(), QStringLiteral("leaderboard_chips_ar"));
  // The locale settings are shared by the whole process, so English is put back for the tests that
  // run after this one.
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::en));
  applyLocaleToApplication(AppLocale::en);
}

// The page stays open through a change of language: its title and chips
// read in the new one.
TEST_F(LeaderboardViewTest, TheFixedTextsFollowAChangeOfLanguage) {
  // Kept so that the end of the test restores whatever language was in force, not a fixed one.
  const AppLocale original = LocaleSettings::instance().currentLocale();
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  applyLocaleToApplication(AppLocale::ar);
  open({420, 900});
  ASSERT_TRUE(settled());
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  applyLocaleToApplication(AppLocale::fr);
  // Delivers the posted LanguageChange events to every receiver at once, so the labels read below
  // do not depend on when the event loop next runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  // Fetched after the switch, so the expected texts are the French ones.
  const auto& texts = LocaleSettings::instance().currentTranslations().leaderboard();
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("leaderboardTitle"))->text(), texts.title());
  EXPECT_EQ(chip("today")->text(), texts.period().today());
  EXPECT_EQ(chip("all")->text(), texts.period().all());
  test_support::runTask(LocaleSettings::instance().setLocale(original));
  applyLocaleToApplication(original);
}

}  // namespace
}  // namespace ravureda
