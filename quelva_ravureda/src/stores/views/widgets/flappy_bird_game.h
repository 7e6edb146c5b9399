#pragma once
// The mini game on the stores list's background panel: a bird that collects
// coins and is hit by bombs and rockets, in a world that scrolls faster with
// every coin. Nothing shows until the first click or space press; there is
// no end and no pause. The world steps in fixed ticks of 1/60 s of wall
// time, at most 10 per frame, so a stall is caught up over later frames.

#include "timing/clock.h"

#include <QObject>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace ravureda {

// The game's speed in km/h for the whole process, 0 at start. It notifies
// only when its value changes, and keeps the last value after the game goes.
class GameSpeedNotifier final : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  [[nodiscard]] double value() const { return value_; }
  void setValue(double value);

 signals:
  void valueChanged(double value);

 private:
  double value_ = 0.0;
};

// The simulation, apart from any view. Positions of the bird and the world
// objects are fractions of the area (x of its width, y of its height, y
// downwards), their speeds fractions per tick; particles and trail heights
// are pixels.
class FlappyBirdWorld {
 public:
  struct Coin {
    double x, y, vx = 0, vy = 0;
    bool collected = false;
    int collectTimer = 0;
  };
  struct Bomb {
    double x, y, rotation = 0, rotationSpeed, pulsePhase = 0;
    bool exploded = false;
    int explodeTimer = 0;
  };
  struct AirDefense {
    double x, y, drift;
    int cooldown;
    double aimAngle = 0;
  };
  struct Rocket {
    double x, y, vx, vy, rotation;
    bool exploded = false;
    int explodeTimer = 0;
  };
  struct Particle {
    double x, y, vx, vy, size, life, maxLife;
    QRgb color;
  };
  struct TrailPoint {
    double distance, birdX, y, alpha;
  };

  static constexpr double kTick = 1.0 / 60.0;
  static constexpr int kMaxTicksPerFrame = 10;

  // `random` gives uniform reals in [0, 1); `speed` receives every new km/h value.
  FlappyBirdWorld(std::function<double()> random, std::function<void(double)> speed);

  // A click or space press at `now`.
  void jump(timing::SteadyTime now);
  // A display frame at `now`: runs the ticks owed; the number run.
  int frame(timing::SteadyTime now);
  void tick();
  void setArea(double width, double height);

  [[nodiscard]] static double kmh(double gameSpeed) { return gameSpeed * 60 * 10 * 3.6; }

  bool isPlaying = false;
  double screenWidth = 400, screenHeight = 300;
  double birdX = 0.2, birdY = 0.5, birdVelocityX = 0, birdVelocityY = 0;
  double gravityAngle = 90;
  int gravityDirection = -1;
  int counter = 0;
  int coinCount = 0;
  double gameSpeed = 0.005;
  double distance = 0;
  double shakeIntensity = 0;
  int shakeFrames = 0;
  double accumulator = 0;
  std::optional<timing::SteadyTime> lastFrameTime;
  std::vector<Coin> coins;
  std::vector<Bomb> bombs;
  std::vector<AirDefense> airDefenses;
  std::vector<Rocket> rockets;
  std::vector<Particle> particles;
  std::vector<TrailPoint> trail;

  // Exposed for tests: the hit rules.
  void penalty(double fraction);
  void checkCollisions();

 private:
  [[nodiscard]] double u() { return random_(); }
  [[nodiscard]] int k(int n) { return std::min(n - 1, static_cast<int>(u() * n)); }
  void updateEarthPhysics();
  void updateTrail();
  void updateObjects();
  void spawn();
  void fireRocket(AirDefense& turret);
  void applyShockwave(double bx, double by);
  void spawnBombParticles(double cx, double cy, double d);
  void spawnCoinParticles(double cx, double cy);

  std::function<double()> random_;
  std::function<void(double)> speed_;
};

// The sideways blur that the store shell and the stores list give their
// background pictures at a game speed in km/h: none below 30, then a tenth of
// what lies above 30, at most 15.
[[nodiscard]] double backgroundBlurForSpeed(double speed);

// The speed line of the score, "11 km/h": the figure and its unit held in one
// left-to-right run, so a right-to-left window does not put the unit first.
[[nodiscard]] QString flappyBirdSpeedText(double kmh);

class FlappyBirdGame final : public QWidget {
  Q_OBJECT

 public:
  // Without `random`, a generator seeded afresh.
  explicit FlappyBirdGame(QWidget* parent = nullptr, std::function<double()> random = {});
  ~FlappyBirdGame() override;

  [[nodiscard]] static GameSpeedNotifier& speedNotifier();
  [[nodiscard]] const FlappyBirdWorld& world() const { return world_; }
  // One display frame, as the frame timer delivers it.
  void frame();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void jump();

  FlappyBirdWorld world_;
  timing::Timer ticker_;
};

}  // namespace ravureda
