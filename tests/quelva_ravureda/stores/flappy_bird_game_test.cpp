/*
 * Tests the flying game in two layers: the world, whose rules run without a window, and the widget
 * that feeds it clicks, keys and clock time. World tests use a fixed random draw and a hand-moved
 * time, then either call tick() and checkCollisions() directly or go through frame(), which turns
 * elapsed time into fixed ticks. The first jump() starts play, and frames before it run nothing;
 * tests that skip it set isPlaying themselves. A last test covers the order of figure and unit in
 * the speed text.
 */
#include "quelva_ravureda/src/stores/views/widgets/flappy_bird_game.h"

#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/laid_line.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// The world with a fixed sequence of draws; `draw` repeats forever.
struct GameWorld {
  // The callback captures `this`, so a GameWorld must not be copied or moved. It also writes to
  // `speeds`, which is built after `world`, so it may run only once construction is over.
  explicit GameWorld(double draw = 0.99)
      : world([draw] { return draw; }, [this](double kmh) { speeds.push_back(kmh); }) {}
  FlappyBirdWorld world;
  std::vector<double> speeds;
  timing::SteadyTime at{std::chrono::hours(1)};
  void start() { world.jump(at); }
  // Moves the time on by `gap` and returns how many ticks the world ran for it.
  int frameAfter(std::chrono::milliseconds gap) {
    at += gap;
    return world.frame(at);
  }
};

struct PenaltyCase {
  const char* name;
  int coins;
  double fraction;
  int left;
};

class GamePenalty : public ::testing::TestWithParam<PenaltyCase> {};

// The loss is a share of the coins, rounded to whole coins: 25 at 0.1 is 2.5 and costs 3, leaving
// 22, while 1 at 0.1 still costs 1. With no coins the count stays at 0, but the shake happens all
// the same.
TEST_P(GamePenalty, CostsAtLeastOneCoinAndShakes) {
  GameWorld game;
  game.world.coinCount = GetParam().coins;
  game.world.penalty(GetParam().fraction);
  EXPECT_EQ(game.world.coinCount, GetParam().left);
  EXPECT_EQ(game.world.shakeFrames, 30);
  EXPECT_EQ(game.world.shakeIntensity, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Hits, GamePenalty,
                         ::testing::Values(PenaltyCase{"BombOneCoin", 1, 0.1, 0}, PenaltyCase{"BombFive", 5, 0.1, 4},
                                           PenaltyCase{"BombTwentyFive", 25, 0.1, 22},
                                           PenaltyCase{"RocketTen", 10, 0.15, 8}, PenaltyCase{"NoCoins", 0, 0.1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlappyBirdWorld, ABombHitThroughTheCollisionRules) {
  GameWorld game;
  FlappyBirdWorld& w = game.world;
  w.isPlaying = true;
  w.coinCount = 25;
  w.bombs.push_back({w.birdX, w.birdY, 0, 0.15});
  w.checkCollisions();
  EXPECT_EQ(w.coinCount, 22);
  EXPECT_TRUE(w.bombs.front().exploded);
  // Centres that coincide: a hit at distance 0 gives 50 debris and 15 flash particles and no push.
  EXPECT_EQ(w.particles.size(), 65u);
  EXPECT_EQ(w.birdVelocityX, 0.0);
  // With the centres at distance 0, a push direction found by dividing by the distance would be
  // NaN and would spoil every later position.
  EXPECT_FALSE(std::isnan(w.birdVelocityY));
}

TEST(FlappyBirdWorld, SpeedStartsAtTenPointEightAndGrowsPerCoin) {
  GameWorld game;
  FlappyBirdWorld& w = game.world;
  EXPECT_DOUBLE_EQ(FlappyBirdWorld::kmh(w.gameSpeed), 10.8);
  w.isPlaying = true;
  for (int coin = 0; coin < 30; ++coin) {
    // Each coin is put right on the bird, so every checkCollisions() call collects one.
    w.coins.push_back({w.birdX, w.birdY});
    w.checkCollisions();
  }
  EXPECT_EQ(w.coinCount, 30);
  // The growth is linear: each coin adds 6% of the starting speed, 0.648, so 30 coins give 10.8 +
  // 19.44 = 30.24. Compounding would give about 62.
  EXPECT_NEAR(game.speeds.back(), 30.24, 1e-9);
  EXPECT_NEAR(game.speeds.front(), 10.8 + 0.648, 1e-9);
}

TEST(FlappyBirdWorld, NothingRunsBeforeTheFirstPressWhichOnlyStarts) {
  GameWorld game;
  EXPECT_EQ(game.frameAfter(100ms), 0);
  EXPECT_TRUE(game.speeds.empty());
  game.start();
  EXPECT_TRUE(game.world.isPlaying);
  EXPECT_EQ(game.world.birdVelocityY, 0.0);
  // A tick lasts 1/60 s, about 16.7 ms, so 17 ms is just enough for one.
  EXPECT_EQ(game.frameAfter(17ms), 1);
  EXPECT_EQ(game.speeds.size(), 1u);
}

TEST(FlappyBirdWorld, ALongStallRunsTenTicksAndKeepsTheRest) {
  GameWorld game;
  game.start();
  // The one second counts as 0.25 s at most, which is 15 ticks, and one frame runs no more than 10
  // of them. The other 5 stay in the accumulator and run in the next frame even though no time has
  // passed.
  EXPECT_EQ(game.frameAfter(1000ms), 10);
  EXPECT_NEAR(game.world.accumulator, 0.25 - 10.0 / 60, 1e-9);
  EXPECT_EQ(game.frameAfter(0ms), 5);
  EXPECT_LT(game.world.accumulator, FlappyBirdWorld::kTick);
}

TEST(FlappyBirdWorld, PressesFlapOrHoldTheUpwardPull) {
  GameWorld game;
  FlappyBirdWorld& w = game.world;
  game.start();
  // Before the second tick the press reverses the pull instead of flapping.
  w.jump(game.at);
  EXPECT_EQ(w.gravityDirection, 1);
  EXPECT_EQ(w.birdVelocityY, 0.0);
  for (int tick = 0; tick < 120; ++tick) w.tick();
  EXPECT_EQ(w.gravityAngle, 90);
  EXPECT_GE(w.birdY, 0.05);
  w.jump(game.at);
  w.tick();
  w.tick();
  w.birdVelocityY = 0.004;
  w.jump(game.at);
  // A flap replaces the velocity instead of adding to it; adding would give -0.014. Negative is
  // upwards, as y grows downwards.
  EXPECT_EQ(w.birdVelocityY, -0.018);
}

TEST(FlappyBirdWorld, BoundsAndTrailStayWithinTheirLimits) {
  GameWorld game;
  FlappyBirdWorld& w = game.world;
  game.start();
  // Both speeds would carry the bird out of the field within a tick, so the limits are really put
  // to work.
  w.birdVelocityY = 0.5;
  w.birdVelocityX = 5;
  for (int tick = 0; tick < 400; ++tick) {
    w.tick();
    ASSERT_GE(w.birdY, 0.05);
    ASSERT_LE(w.birdY, 0.95);
    ASSERT_GE(w.birdX, 0.05);
    ASSERT_LE(w.birdX, 0.95);
    ASSERT_LE(w.trail.size(), 50u);
  }
}

TEST(FlappyBirdWorld, ATurretFiresOnlyAtALowBird) {
  GameWorld game;
  FlappyBirdWorld& w = game.world;
  w.isPlaying = true;
  // The turret's cooldown starts at 0, so it is ready in both ticks and only the bird's height
  // decides whether it fires.
  w.airDefenses.push_back({0.9, 0.9, 0, 0});
  w.birdY = 0.5;
  w.birdVelocityY = 0;
  w.gravityAngle = 45;
  w.gravityDirection = 1;
  w.tick();
  EXPECT_TRUE(w.rockets.empty());
  EXPECT_EQ(w.airDefenses.front().cooldown, 0);
  w.birdY = 0.8;
  w.tick();
  ASSERT_EQ(w.rockets.size(), 1u);
  // The tick that fires leaves the full 120, so counting down begins with a later tick.
  EXPECT_EQ(w.airDefenses.front().cooldown, 120);
  EXPECT_NEAR(std::hypot(w.rockets.front().vx, w.rockets.front().vy - 0.0005), 0.02625, 1e-3);
}

TEST(FlappyBirdGameView, StartsOnAClickAndPublishesItsSpeed) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {600, 400});
  timing::TestClock clock;
  auto* game = new FlappyBirdGame(&screen.window, [] { return 0.4; });
  game->resize(600, 400);
  game->show();
  QSignalSpy speed(&FlappyBirdGame::speedNotifier(), &GameSpeedNotifier::valueChanged);
  clock.advance(100ms);
  EXPECT_FALSE(game->world().isPlaying);
  QTest::mouseClick(game, Qt::LeftButton);
  ASSERT_TRUE(game->world().isPlaying);
  // 240 frames of 16 ms are 3.84 s of game time, enough for the first coins to appear.
  for (int frame = 0; frame < 240; ++frame) clock.advance(16ms);
  EXPECT_GT(game->world().distance, 0);
  EXPECT_FALSE(game->world().coins.empty());
  QTest::keyClick(game, Qt::Key_Space);
  for (int frame = 0; frame < 60; ++frame) clock.advance(16ms);
  test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("flappy_bird_game"));
  EXPECT_DOUBLE_EQ(FlappyBirdGame::speedNotifier().value(), FlappyBirdWorld::kmh(game->world().gameSpeed));
  // Deleted by hand while the test clock still exists. Locals go in reverse order, so the window
  // would otherwise delete the game after the clock was gone.
  delete game;
}

// In a right-to-left window the figure still comes before its unit: the
// score read "km/h 11" in Arabic.
TEST(FlappyBirdSpeedText, TheFigureStaysBeforeItsUnitInARightToLeftLine) {
  const QString shown = flappyBirdSpeedText(10.8);
  ASSERT_TRUE(shown.contains(QStringLiteral("11 km/h")));
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    const QList<qreal> xs = test_support::cursorXs(shown, QGuiApplication::font(), direction, 400);
    // Between the two digits, and between "k" and "m": inside each run.
    const auto digit = shown.indexOf(u'1') + 1;
    const auto unit = shown.indexOf(u'k') + 1;
    EXPECT_LT(xs[digit], xs[unit]) << (direction == Qt::RightToLeft ? "rtl" : "ltr");
  }
}

}  // namespace
}  // namespace ravureda
