/*
 * Runs a small side-scrolling game and paints it in a widget. The world holds all game state and
 * advances in fixed ticks; the widget feeds it size, jumps and clock time, and draws what it
 * holds. The first jump starts both play and the repeating timer, whose frames turn elapsed time
 * into ticks and ask for a repaint if there were any. Objects live in fractions of the area, while
 * particles and the height of trail points are in pixels, so the area must be set before ticks
 * run. The speed also goes out through one notifier shared by all game widgets.
 */
#include "quelva_ravureda/src/stores/views/widgets/flappy_bird_game.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravureda {
namespace {

constexpr QRgb kGameGold = 0xFFFFD700;
constexpr QRgb kGameRed = 0xFFF44336;
constexpr QRgb kGameOrange = 0xFFFF9800;
constexpr QRgb kGameYellow = 0xFFFFEB3B;
constexpr double kPi = std::numbers::pi;

// Halves away from zero.
long gameRound(double value) { return std::lround(value); }

// Removes, in one pass and in place, the entries `drop` says go.
template <typename T, typename Step>
void stepAll(std::vector<T>& list, Step step) {
  // The step both advances an item and tells whether it goes. The survivors keep their order, so
  // back() stays the newest item, which spawn relies on.
  list.erase(std::remove_if(list.begin(), list.end(), [&](T& item) { return step(item); }), list.end());
}

}  // namespace

void GameSpeedNotifier::setValue(double value) {
  // An unchanged speed emits nothing; the world reports it every frame, so listeners hear only
  // real changes.
  if (value == value_) return;
  value_ = value;
  emit valueChanged(value);
}

FlappyBirdWorld::FlappyBirdWorld(std::function<double()> random, std::function<void(double)> speed)
    : random_(std::move(random)), speed_(std::move(speed)) {}

void FlappyBirdWorld::setArea(double width, double height) {
  // Positions kept as fractions follow a resize by themselves; pixel positions already stored do
  // not.
  screenWidth = width;
  screenHeight = height;
}

void FlappyBirdWorld::jump(timing::SteadyTime now) {
  // The first jump only starts play and gives no push. Resetting the time and the accumulator
  // keeps the wait before it from being played as ticks.
  if (!isPlaying) {
    isPlaying = true;
    lastFrameTime = now;
    accumulator = 0;
    return;
  }
  // With gravity turned to within half a degree of 90, a jump reverses the turning and leaves the
  // bird's velocity alone. At smaller angles it sets the velocity upwards, replacing the old one,
  // so quick jumps do not add up.
  if (gravityAngle >= 89.5) {
    gravityDirection = -gravityDirection;
    gravityAngle = 90;
  } else {
    birdVelocityY = -0.018;
  }
}

int FlappyBirdWorld::frame(timing::SteadyTime now) {
  if (!isPlaying) return 0;
  // Without an earlier frame to measure from, one tick's worth of time is assumed.
  double dt = kTick;
  if (lastFrameTime) {
    dt = std::chrono::duration_cast<std::chrono::microseconds>(now - *lastFrameTime).count() / 1'000'000.0;
    // A stalled or suspended program adds at most a quarter of a second, and a clock step
    // backwards adds nothing.
    dt = std::clamp(dt, 0.0, 0.25);
  }
  lastFrameTime = now;
  accumulator += dt;
  int ticks = 0;
  // Time short of a whole tick stays in the accumulator, so the game's pace does not depend on the
  // timer's. The cap bounds the work of one frame; what it leaves over is carried to the next.
  while (accumulator >= kTick && ticks < kMaxTicksPerFrame) {
    tick();
    accumulator -= kTick;
    ++ticks;
  }
  if (speed_) speed_(kmh(gameSpeed));
  return ticks;
}

void FlappyBirdWorld::tick() {
  // Everything moves first, then new objects appear, and collisions are tested last against the
  // final positions of this tick. A hit therefore sets the shake at the end of a tick, and it
  // starts to fade in the next.
  updateEarthPhysics();
  updateTrail();
  updateObjects();
  if (shakeFrames < 1) {
    shakeIntensity = 0;
  } else {
    shakeFrames -= 1;
    // After a hit sets 30 frames, the intensity runs 29/30, 28/30 and so on down to 0 over 30
    // ticks.
    shakeIntensity = shakeFrames / 30.0;
  }
  spawn();
  checkCollisions();
}

void FlappyBirdWorld::updateEarthPhysics() {
  if (isPlaying) {
    gravityAngle += gravityDirection * 0.5;
    if (gravityAngle >= 90) {
      gravityAngle = 90;
    } else if (gravityAngle <= 0) {
      gravityAngle = 0;
      gravityDirection = -1;
    }
  }
  // Positive pulls down, as y grows downwards: 0 degrees gives +0.0008 per tick, 45 gives none and
  // 90 gives -0.0008, which lifts the bird.
  const double pull = ((90 - gravityAngle) / 90 - gravityAngle / 90) * 0.0008;
  birdVelocityY += pull;
  birdY += birdVelocityY;
  // At either limit the bird is put back on it and rebounds with 90% of its speed: -0.02 at the
  // top becomes +0.018.
  if (birdY < 0.05) {
    birdY = 0.05;
    birdVelocityY = -birdVelocityY * 0.9;
  } else if (birdY > 0.95) {
    birdY = 0.95;
    birdVelocityY = -birdVelocityY * 0.9;
  }
}

void FlappyBirdWorld::updateTrail() {
  distance += gameSpeed;
  birdX = std::clamp(birdX + birdVelocityX, 0.05, 0.95);
  // Sideways pushes from explosions die away by 5% a tick; nothing pulls the bird back to its old
  // x.
  birdVelocityX *= 0.95;
  // The cap matches the fade: losing 0.02 of opacity a tick, a point lasts about 50 ticks.
  if (trail.size() >= 50) trail.erase(trail.begin());
  // Stores the distance travelled so far. How far the point has slid left is later the difference
  // from the current distance, so the points need no moving.
  trail.push_back(TrailPoint{distance, birdX, birdY * screenHeight, 1.0});
  stepAll(trail, [&](TrailPoint& point) {
    point.alpha -= 0.02;
    return point.alpha <= 0 || (birdX - (distance - point.distance)) * screenWidth < -50;
  });
}

void FlappyBirdWorld::updateObjects() {
  stepAll(coins, [&](Coin& coin) {
    // A coin's own velocity comes from shockwaves and fades by 3% a tick; the scrolling is taken
    // off separately and does not fade.
    coin.x += coin.vx;
    coin.y += coin.vy;
    coin.vx *= 0.97;
    coin.vy *= 0.97;
    coin.x -= gameSpeed;
    // A collected coin stays for ten more ticks to show its fading, which paintEvent scales by the
    // same ten, and goes on the eleventh.
    if (coin.collected) return ++coin.collectTimer > 10;
    return coin.x < -0.1 || coin.y < -0.1 || coin.y > 1.1;
  });
  stepAll(bombs, [&](Bomb& bomb) {
    bomb.x -= gameSpeed;
    bomb.rotation += bomb.rotationSpeed;
    bomb.pulsePhase += 0.1;
    if (bomb.exploded) return ++bomb.explodeTimer > 15;
    return bomb.x < -0.1;
  });
  // Firing appends rockets, which are stepped after the turrets.
  stepAll(airDefenses, [&](AirDefense& turret) {
    turret.x = turret.x - gameSpeed + turret.drift;
    if (turret.cooldown > 0) turret.cooldown -= 1;
    // A turret fires only while the bird is in the lower 30% of the area, then waits 120 ticks.
    // The wait starts even if fireRocket found the bird too close to aim at.
    if (turret.cooldown == 0 && isPlaying && birdY >= 0.7) {
      fireRocket(turret);
      turret.cooldown = 120;
    }
    return turret.x < -0.1;
  });
  stepAll(rockets, [&](Rocket& rocket) {
    if (rocket.exploded) return ++rocket.explodeTimer > 10;
    // Rockets fall slightly as they fly, so the heading is worked out anew each tick. The quarter
    // turn is there because the rocket is drawn nose up, while an angle of 0 points right.
    rocket.vy += 0.0005;
    rocket.x += rocket.vx;
    rocket.y += rocket.vy;
    rocket.rotation = std::atan2(rocket.vy, rocket.vx) + kPi / 2;
    return rocket.x < -0.1 || rocket.x > 1.1 || rocket.y < -0.1 || rocket.y > 1.1;
  });
  stepAll(particles, [&](Particle& particle) {
    // Particles move in pixels, unlike the lists above, and are not carried along by the
    // scrolling.
    particle.x += particle.vx;
    particle.y += particle.vy;
    particle.vy += 0.024;
    particle.life -= 1;
    particle.size *= 0.98;
    return particle.life <= 0 || particle.size <= 0;
  });
}

void FlappyBirdWorld::spawn() {
  // New objects start at 1.1, just beyond the right edge, and slide in. Only the last of each list
  // is looked at: objects are appended as they appear, so it is the newest and sets the spacing.
  if (coins.empty() || coins.back().x < 0.5) coins.push_back(Coin{1.1, 0.2 + 0.6 * u()});
  if ((bombs.empty() || bombs.back().x < 0.3) && u() < 0.3) {
    const double y = 0.2 + 0.6 * u();
    bombs.push_back(Bomb{1.1, y, 0, 0.15 + 0.05 * u()});
  }
  if ((airDefenses.empty() || airDefenses.back().x < 0.5) && u() < 0.2) {
    const double y = 0.85 + 0.1 * u();
    const double drift = (u() - 0.5) * 0.003;
    airDefenses.push_back(AirDefense{1.1, y, drift, k(120)});
  }
}

void FlappyBirdWorld::fireRocket(AirDefense& turret) {
  if (!isPlaying) return;
  const double dx = birdX - turret.x;
  const double dy = birdY - turret.y;
  // Almost on top of the turret the direction means nothing, so no rocket is fired.
  if (std::hypot(dx, dy) < 0.01) return;
  const double a = std::atan2(dy, dx);
  turret.aimAngle = a;
  // Rockets get faster along with the game: a gameSpeed of 0.01 gives 0.0275 of the area per tick.
  const double s = (gameSpeed * 10 + 1) * 0.025;
  rockets.push_back(Rocket{turret.x, turret.y, std::cos(a) * s, std::sin(a) * s, a + kPi / 2});
}

void FlappyBirdWorld::penalty(double fraction) {
  // A hit costs at least one coin but never takes the count below zero. At a fraction of 0.1, 24
  // coins lose 2, 3 coins lose 1 and 0 coins stay at 0.
  coinCount = std::max(0, coinCount - static_cast<int>(std::max(1L, gameRound(coinCount * fraction))));
  shakeFrames = 30;
  shakeIntensity = 1.0;
}

void FlappyBirdWorld::checkCollisions() {
  // Distances are measured in pixels, since a fraction of the width and one of the height differ
  // in length. The bird's radius is 5% of the height, as it is drawn: at 600 pixels it is 30, so a
  // coin of radius 20 is taken from under 50 pixels away.
  const double px = birdX * screenWidth;
  const double py = birdY * screenHeight;
  const double r = 0.1 * screenHeight / 2;
  for (Coin& coin : coins) {
    if (coin.collected) continue;
    const double cx = coin.x * screenWidth, cy = coin.y * screenHeight;
    if (std::hypot(cx - px, cy - py) < 20 + r) {
      // The flag makes a coin count once, although it stays in the list while it fades.
      coin.collected = true;
      coinCount += 1;
      gameSpeed += 0.0003;
      if (speed_) speed_(kmh(gameSpeed));
      spawnCoinParticles(cx, cy);
    }
  }
  for (std::size_t index = 0; index < bombs.size(); ++index) {
    if (bombs[index].exploded) continue;
    const double bx = bombs[index].x * screenWidth, by = bombs[index].y * screenHeight;
    const double d = std::hypot(bx - px, by - py);
    if (d < 22 + r) {
      // Marked before its effects, so that a bomb goes off in one tick only, while it stays listed
      // for some ticks more.
      bombs[index].exploded = true;
      penalty(0.1);
      applyShockwave(bx, by);
      spawnBombParticles(bx, by, d);
    }
  }
  for (Rocket& rocket : rockets) {
    if (rocket.exploded) continue;
    const double rx = rocket.x * screenWidth, ry = rocket.y * screenHeight;
    const double d = std::hypot(rx - px, ry - py);
    if (d < 15 + r) {
      rocket.exploded = true;
      penalty(0.15);
      // Centres that coincide give no direction: no push then.
      if (d > 0) {
        // The push is 0.3 of a pixel per tick; dividing by the width and height turns it into the
        // fractions that velocities use.
        birdVelocityX += (rx - px) / d * 0.3 / screenWidth;
        birdVelocityY += (ry - py) / d * 0.3 / screenHeight;
      }
      spawnBombParticles(rx, ry, d);
    }
  }
}

void FlappyBirdWorld::applyShockwave(double bx, double by) {
  auto strength = [](double d) {
    // Falls from nearly 1 at the centre towards the 250-pixel rim but never below 0.2: at 125
    // pixels it is 1 - 0.5^1.2, about 0.56.
    return std::max(0.2, std::clamp(1 - std::pow(std::clamp(d, 1.0, 250.0) / 250, 1.2), 0.0, 1.0));
  };
  const double dxBird = birdX * screenWidth - bx, dyBird = birdY * screenHeight - by;
  const double dBird = std::hypot(dxBird, dyBird);
  // At the very centre there is no way "away": the bird is not pushed.
  if (dBird < 250 && dBird > 0) {
    const double nx = dxBird / dBird, ny = dyBird / dBird;
    const double t = strength(dBird) * 0.5 * 1.5;
    // Besides the outward push there is a sideways one at right angles, 0.12 as strong, which
    // makes the bird swerve.
    birdVelocityX += (t * nx + 0.4 * t * 0.3 * (-ny)) / screenWidth;
    birdVelocityY += (t * ny + 0.4 * t * 0.3 * nx) / screenHeight;
  }
  for (Coin& coin : coins) {
    if (coin.collected) continue;
    const double dx = coin.x * screenWidth - bx, dy = coin.y * screenHeight - by;
    const double d = std::hypot(dx, dy);
    if (d >= 250 || d <= 0) continue;
    // Worked in pixels per tick: a strength of 0.6 gives 2. Only the velocity changes here;
    // updateObjects moves the coin from the next tick on.
    const double p = strength(d) * 0.5 * 2 / 0.3;
    coin.vx += dx / d * p / screenWidth;
    coin.vy += dy / d * p / screenHeight;
  }
}

void FlappyBirdWorld::spawnBombParticles(double cx, double cy, double d) {
  // A bomb hit at 37 pixels throws 4 + 50 = 54 pieces.
  const long debris = (d > 0 ? gameRound(d / 10) : 0) + 50;
  for (long index = 0; index < debris; ++index) {
    const double theta = 2 * kPi * u();
    const double v = 4 + 8 * u();
    const double size = 6 + 8 * u();
    const double life = 40 + k(40);
    QRgb color = kGameRed;
    if (!(u() > 0.6)) color = u() > 0.3 ? kGameOrange : kGameYellow;
    // The 80 is the life that opacity is measured against: a piece with 40 left is drawn half
    // opaque.
    particles.push_back(Particle{cx, cy, std::cos(theta) * v, std::sin(theta) * v, size, life, 80, color});
  }
  // Fifteen larger, slower red pieces go on top of the debris.
  for (int index = 0; index < 15; ++index) {
    const double theta = 2 * kPi * u();
    const double v = 3 + 5 * u();
    const double size = 12 + 10 * u();
    const double life = 50 + k(50);
    particles.push_back(Particle{cx, cy, std::cos(theta) * v, std::sin(theta) * v, size, life, 100, kGameRed});
  }
}

void FlappyBirdWorld::spawnCoinParticles(double cx, double cy) {
  for (int index = 0; index < 15; ++index) {
    const double theta = 2 * kPi * u();
    const double size = 3 + 3 * u();
    const double life = 25 + k(20);
    // All start at the same speed of 3 pixels per tick, so they spread as a ring.
    particles.push_back(Particle{cx, cy, 3 * std::cos(theta), 3 * std::sin(theta), size, life, 45, kGameGold});
  }
}

// ---- view -------------------------------------------------------------------

double backgroundBlurForSpeed(double speed) {
  // No blur below 30, then one unit for every 10 above it: 55 gives 2.5, and from 180 on it stays
  // at 15.
  if (speed < 30) return 0;
  return std::clamp((speed - 30) / 10, 0.0, 15.0);
}

GameSpeedNotifier& FlappyBirdGame::speedNotifier() {
  // Made on first use and never deleted, so listeners can hold on to it until the program ends,
  // whichever games come and go.
  static GameSpeedNotifier* notifier = new GameSpeedNotifier;
  return *notifier;
}

FlappyBirdGame::FlappyBirdGame(QWidget* parent, std::function<double()> random)
    : QWidget(parent),
      world_(random ? std::move(random)
                    : std::function<double()>([generator = QRandomGenerator(QRandomGenerator::global()->generate())]() mutable {
                        return generator.generateDouble();
                      }),
             [](double kmh) { speedNotifier().setValue(kmh); }) {
  setObjectName(QStringLiteral("flappyBirdGame"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_TranslucentBackground);
}

FlappyBirdGame::~FlappyBirdGame() = default;

void FlappyBirdGame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Takes the keyboard on showing, so Space works before any click.
  setFocus(Qt::OtherFocusReason);
}

void FlappyBirdGame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  world_.setArea(width(), height());
}

void FlappyBirdGame::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  jump();
  event->accept();
}

void FlappyBirdGame::keyPressEvent(QKeyEvent* event) {
  // Holding Space counts as one jump. Other keys are passed on to the parent widget.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    jump();
    event->accept();
    return;
  }
  event->ignore();
}

void FlappyBirdGame::jump() {
  // Must be read before the world's jump, which sets isPlaying; read after it, the timer would
  // never start.
  const bool starting = !world_.isPlaying;
  world_.jump(timing::clock().steadyNow());
  // The interval only sets how often frames are asked for; the world measures the real time that
  // has passed.
  if (starting) ticker_ = timing::clock().repeating(std::chrono::milliseconds(16), this, [this] { frame(); });
  update();
}

void FlappyBirdGame::frame() {
  // A frame too short for a tick changed nothing, so it is not painted again.
  if (world_.frame(timing::clock().steadyNow()) > 0) update();
}

void FlappyBirdGame::paintEvent(QPaintEvent*) {
  if (!world_.isPlaying) return;
  const FlappyBirdWorld& w = world_;
  const double W = w.screenWidth, H = w.screenHeight, I = w.shakeIntensity;
  const double birdSize = 0.1 * H;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  auto color = [](QRgb rgb, int alpha = 255) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
  };
  auto disc = [&](double x, double y, double radius, const QColor& c) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawEllipse(QPointF(x, y), radius, radius);
  };
  auto ring = [&](double x, double y, double radius, const QColor& c, double width) {
    painter.setPen(QPen(c, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(x, y), radius, radius);
  };
  auto polygon = [&](std::initializer_list<QPointF> points, const QColor& c) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawPolygon(QPolygonF(QList<QPointF>(points)));
  };
  if (I > 0) {
    painter.save();
    // The shake moves the scene by 0 to 8 pixels each way, less as it fades. It follows the
    // distance travelled, so painting the same state twice gives the same picture.
    painter.translate((std::sin(50 * w.distance) * 0.5 + 0.5) * 8 * I, 8 * I * (std::cos(50 * w.distance) * 0.5 + 0.5));
  }
  // Trail.
  std::vector<QPointF> drawn;
  std::vector<double> alphas;
  if (w.trail.size() >= 2) {
    for (const auto& point : w.trail) {
      const double sx = (point.birdX - (w.distance - point.distance)) * W;
      if (sx < -100 || sx > W + 100 || point.alpha <= 0) continue;
      drawn.emplace_back(sx, point.y);
      alphas.push_back(point.alpha);
    }
  }
  const std::size_t n = drawn.size();
  for (std::size_t i = 0; n >= 2 && i + 1 < n; ++i) {
    const double a = (alphas[i] + alphas[i + 1]) / 2;
    if (a <= 0.01) continue;
    const double t = double(i + 1) / double(n);
    // The tail grows from about 1.5 pixels at its oldest end to nearly 85% of the bird's size. For
    // a 60-pixel bird, t = 0.5 gives 51 * 0.25 + 1.5 * 0.75 = 13.875 pixels, then thinned by the
    // opacity.
    const double width = (birdSize * 0.85 * t * t + (1 - t * t) * 1.5) * a;
    if (width <= 0.3) continue;
    painter.setPen(QPen(color(kGameGold, int(gameRound(a * 255))), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(drawn[i], drawn[i + 1]);
  }
  // Coins.
  const double v = FlappyBirdWorld::kmh(w.gameSpeed);
  // Above 30 km/h coins are drawn wider: twice at 80, at most three times from 130 on. Collisions
  // keep using the plain radius.
  const double stretch = v < 30 ? 1 : 1 + std::clamp((v - 30) / 50, 0.0, 2.0);
  for (const auto& coin : w.coins) {
    painter.save();
    painter.translate(coin.x * W, coin.y * H);
    if (coin.collected) {
      // Grows as it fades: at timer 5 it is 1.5 times as large and half opaque.
      const double scale = 1 + 0.1 * coin.collectTimer;
      painter.scale(scale, scale);
      disc(0, 0, 20, color(kGameGold, int(gameRound((1 - coin.collectTimer / 10.0) * 255))));
    } else {
      painter.scale(stretch, 1);
      disc(0, 0, 20, color(kGameGold));
      ring(0, 0, 20, color(0xFFFFA000), 2);
      disc(-4, -4, 4, color(0xFFFFFFFF, 153));
    }
    painter.restore();
  }
  // Bombs.
  for (const auto& bomb : w.bombs) {
    if (bomb.exploded) continue;
    painter.save();
    painter.translate(bomb.x * W, bomb.y * H);
    // The world keeps angles in radians, while QPainter turns in degrees.
    painter.rotate(bomb.rotation * 180 / kPi);
    // The drawn radius pulses between 18.7 and 25.3 pixels around the fixed 22 used for
    // collisions.
    const double R = (std::sin(bomb.pulsePhase) * 0.15 + 1) * 22;
    disc(0, 0, 1.2 * R, color(kGameRed, 77));
    disc(0, 0, R, color(0xFF8B0000));
    disc(-0.3 * R, -0.3 * R, 0.4 * R, color(kGameRed, 128));
    painter.setPen(QPen(color(kGameOrange), 3));
    painter.drawPolyline(QPolygonF({QPointF(0, -R), QPointF(0, -1.5 * R), QPointF(-0.3 * R, -1.7 * R)}));
    if (std::sin(3 * bomb.pulsePhase) > 0) disc(-0.3 * R, -1.7 * R, 2, color(kGameYellow));
    ring(0, 0, R, color(0xFF000000), 2);
    painter.setPen(QPen(color(0xFFFFFFFF), 3));
    painter.drawLine(QPointF(0, -0.4 * R), QPointF(0, 0.2 * R));
    painter.drawLine(QPointF(0, 0.5 * R), QPointF(0, 0.6 * R));
    painter.restore();
  }
  // Air defences.
  for (const auto& turret : w.airDefenses) {
    painter.save();
    painter.translate(turret.x * W, turret.y * H);
    const QRectF base(-30, -20, 60, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(0xFF333333));
    painter.drawRoundedRect(base, 4, 4);
    // The inner save limits the turn to the barrel; the outline drawn after it stays level and
    // covers the barrel's edge.
    painter.save();
    painter.rotate(turret.aimAngle * 180 / kPi);
    painter.fillRect(QRectF(-24, -6, 48, 12), color(0xFF555555));
    disc(24, 0, 8, color(kGameOrange, 179));
    painter.restore();
    painter.setPen(QPen(color(0xFF000000), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(base, 4, 4);
    painter.restore();
  }
  // Rockets.
  for (const auto& rocket : w.rockets) {
    if (rocket.exploded) continue;
    painter.save();
    painter.translate(rocket.x * W, rocket.y * H);
    painter.rotate(rocket.rotation * 180 / kPi);
    // Drawn with the nose at the top, which the rocket's stored rotation allows for.
    polygon({{0, -40}, {-6, -24}, {6, -24}}, color(kGameOrange));
    painter.fillRect(QRectF(-6, -32, 12, 48), color(kGameRed));
    polygon({{-6, 16}, {-9.6, 32}, {-6, 28}}, color(0xFF8B0000));
    polygon({{6, 16}, {9.6, 32}, {6, 28}}, color(0xFF8B0000));
    polygon({{-3.6, 20}, {0, 40}, {3.6, 20}}, color(kGameOrange, 204));
    polygon({{-1.8, 24}, {0, 36}, {1.8, 24}}, color(kGameYellow, 179));
    painter.setPen(QPen(color(0xFF000000), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF({QPointF(0, -40), QPointF(-6, -24), QPointF(6, -24)}));
    painter.drawRect(QRectF(-6, -32, 12, 48));
    painter.drawPolygon(QPolygonF({QPointF(-6, 16), QPointF(-9.6, 32), QPointF(-6, 28)}));
    painter.drawPolygon(QPolygonF({QPointF(6, 16), QPointF(9.6, 32), QPointF(6, 28)}));
    painter.restore();
  }
  // Particles.
  for (const auto& particle : w.particles)
    disc(particle.x, particle.y, particle.size, color(particle.color, int(gameRound(particle.life / particle.maxLife * 255))));
  // Bird.
  painter.save();
  painter.translate(w.birdX * W, w.birdY * H);
  // The tilt follows the vertical speed and stops at 45 degrees: a jump's -0.018 gives 0.27
  // radians, about 15 degrees.
  painter.rotate(std::clamp(w.birdVelocityY * -15, -kPi / 4, kPi / 4) * 180 / kPi);
  const double r = birdSize / 2;
  disc(0, 0, r, color(kGameGold));
  ring(0, 0, r, color(0xFF000000), 2);
  disc(0.3 * r, -0.2 * r, 0.15 * r, color(0xFF000000));
  polygon({{0.8 * r, 0}, {1.2 * r, -0.2 * r}, {1.2 * r, 0.2 * r}}, color(kGameOrange));
  painter.restore();
  if (I > 0) {
    QColor tint = color(kGameRed);
    tint.setAlphaF(0.3 * I);
    painter.fillRect(QRectF(0, 0, W, H), tint);
    // The white flash marks just the first moments after a hit, until the shake has 24 frames
    // left.
    if (I > 0.8) {
      QColor flash(Qt::white);
      flash.setAlphaF((I - 0.8) * 0.5);
      painter.fillRect(QRectF(0, 0, W, H), flash);
    }
    // Pairs with the save at the shake above, under the same condition. The score comes after it
    // and so stays still.
    painter.restore();
  }
  // Score display: counter, coins, speed.
  const double x = 0.02 * W;
  double y = 0.02 * H;
  // Each call moves y down by one row, so the order of the calls is the order on screen. Text is
  // placed by its baseline, hence the ascent before drawing and the descent after.
  auto line = [&](const QString& text, QRgb rgb, double size) {
    QFont font = painter.font();
    // Qt rejects a pixel size of 0, which a very low widget would otherwise ask for.
    font.setPixelSize(std::max(1, int(size)));
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    y += metrics.ascent();
    painter.setPen(QColor(0, 0, 0, 230));
    painter.drawText(QPointF(x + 1.5, y + 1.5), text);
    painter.setPen(QColor::fromRgba(rgb));
    painter.drawText(QPointF(x, y), text);
    y += metrics.descent() + 0.008 * H;
  };
  line(QString::number(w.counter), 0xFFFFFFFF, 0.035 * H);
  line(QString::number(w.coinCount), kGameGold, 0.035 * H);
  line(flappyBirdSpeedText(v), 0xFF00FF00, 0.032 * H);
}

// Rounds to whole numbers, halves up: 42.5 reads "43 km/h". The isolate keeps the number before
// its unit inside right-to-left text.
QString flappyBirdSpeedText(double kmh) {
  // Left-to-right isolate .. pop directional isolate.
  return QChar(0x2066) + QString::number(gameRound(kmh)) + QStringLiteral(" km/h") + QChar(0x2069);
}

}  // namespace ravureda

#include "moc_flappy_bird_game.cpp"
