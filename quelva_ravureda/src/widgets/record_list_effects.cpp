/*
 * Keeps, per row key, the start times of the growth, entrance and removal effects, and works out a
 * row's look from the clock whenever it is asked, so nothing is stored per frame. Starting an
 * effect subscribes to the frame clock; each tick drops what has run its time, reports finished
 * removals and announces the frame. An entry leaves rows_ once none of its effects runs, which
 * isRunning() relies on, and a tick that finds no entry left ends the subscription.
 */
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <algorithm>

namespace ravureda {

namespace {


const QEasingCurve& rowEaseOutCubic() {
  static const QEasingCurve curve = easeOutCubicCurve();
  return curve;
}

const QEasingCurve& rowEaseInCubic() {
  static const QEasingCurve curve = cubicBezierCurve(0.55, 0.055, 0.675, 0.19);
  return curve;
}

// The share of `length` that has passed since `from`, within 0 and 1;
// below 0 while `from` is still ahead.
double effectProgress(timing::SteadyTime from, std::chrono::milliseconds length) {
  const auto passed = std::chrono::duration<double>(timing::clock().steadyNow() - from);
  return std::min(1.0, passed / std::chrono::duration<double>(length));
}

}  // namespace

RecordListEffects::RecordListEffects(QObject* parent) : QObject(parent) {}

RecordListEffects::~RecordListEffects() = default;

bool RecordListEffects::hasLeaving() const {
  return std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return row.leavingFrom.has_value(); });
}

bool RecordListEffects::isLeaving(const QString& key) const {
  const auto it = rows_.constFind(key);
  return it != rows_.cend() && it->leavingFrom;
}

void RecordListEffects::rowLeaving(const QString& key) {
  Row& row = rows_[key];
  // A row that goes while it still comes leaves from where it stands.
  row.grownFrom.reset();
  row.entranceFrom.reset();
  row.leavingFrom = timing::clock().steadyNow();
  ensureTicking();
}

void RecordListEffects::rowBack(const QString& key) {
  const auto it = rows_.find(key);
  if (it == rows_.end()) return;
  it->leavingFrom.reset();
  // An entry with nothing running would keep isRunning() true, so it goes at once; it stays only
  // for a growth or entrance still under way.
  if (!it->grownFrom && !it->entranceFrom) rows_.erase(it);
}

void RecordListEffects::rowInserted(const QString& key) {
  rows_[key].grownFrom = timing::clock().steadyNow();
  ensureTicking();
}

void RecordListEffects::playEntrances(const QStringList& keys) {
  const timing::SteadyTime now = timing::clock().steadyNow();
  const int count = std::min<int>(kEntranceRows, static_cast<int>(keys.size()));
  for (int position = 0; position < count; ++position) {
    const QString& key = keys[position];
    // Sorts out entrances that are over; one still running or waiting is caught by entranceFrom
    // below, so a call after each sync restarts nothing.
    if (insertedIds_.contains(key)) continue;
    Row& row = rows_[key];
    if (row.entranceFrom || row.leavingFrom) continue;
    // The start may lie ahead of now: position 3 waits 120 ms, positions 10 to 14 all wait 400 ms.
    // Skipped rows still count towards the position.
    row.entranceFrom = now + std::min(kEntranceStep * position, kEntranceMaxDelay);
  }
  ensureTicking();
}

void RecordListEffects::reset() {
  // Rows still leaving are gone with the replaced rows.
  rows_.clear();
  insertedIds_.clear();
  ticker_.reset();
}

RecordListEffects::Look RecordListEffects::lookOf(const QString& key) const {
  const auto it = rows_.constFind(key);
  if (it == rows_.cend()) return {};
  Look look;
  // Removal overrides the other two effects. At its start the row is opaque and of full height but
  // already 12% of that height lower; at its end all three values are 0.
  if (it->leavingFrom) {
    // Runs from 1 down to 0: shrinking and fading, shifted down at first.
    const double a = 1 - std::max(0.0, effectProgress(*it->leavingFrom, kResizeDuration));
    const double eased = rowEaseInCubic().valueForProgress(a);
    look.height = eased;
    look.opacity = a;
    look.dropShare = 0.12 * eased;
    return look;
  }
  if (it->grownFrom) look.height = rowEaseOutCubic().valueForProgress(std::max(0.0, effectProgress(*it->grownFrom, kResizeDuration)));
  if (it->entranceFrom) {
    // With 120 ms still to wait, t is about -0.46, so v is 0 and the row sits 12 px low, unseen.
    const double t = effectProgress(*it->entranceFrom, kEntranceDuration);
    // Waiting for its turn, the row keeps its room but is not seen.
    const double v = t < 0 ? 0 : rowEaseOutCubic().valueForProgress(t);
    look.opacity = v;
    look.dropPx = (1 - v) * kEntranceRise;
  }
  return look;
}

bool RecordListEffects::resizesRows() const {
  return std::any_of(rows_.cbegin(), rows_.cend(), [](const Row& row) { return row.grownFrom || row.leavingFrom; });
}

void RecordListEffects::ensureTicking() {
  if (rows_.isEmpty() || ticker_.isActive()) return;
  ticker_ = FrameClock::instance().subscribe(nullptr, [this] { onTick(); });
}

void RecordListEffects::onTick() {
  const timing::SteadyTime now = timing::clock().steadyNow();
  QStringList left;
  for (auto it = rows_.begin(); it != rows_.end();) {
    Row& row = it.value();
    if (row.grownFrom && now - *row.grownFrom >= kResizeDuration) row.grownFrom.reset();
    if (row.entranceFrom && now - *row.entranceFrom >= kEntranceDuration) {
      row.entranceFrom.reset();
      // Only a finished entrance is recorded, so one cut short by a removal may play again if the
      // row returns.
      insertedIds_.insert(it.key());
    }
    const bool gone = row.leavingFrom && now - *row.leavingFrom >= kResizeDuration;
    // Gathered here and emitted after the loop, since a listener that changed rows_ now would
    // break the iteration.
    if (gone) left.append(it.key());
    if (gone || (!row.grownFrom && !row.entranceFrom && !row.leavingFrom))
      it = rows_.erase(it);
    else
      ++it;
  }
  if (rows_.isEmpty()) ticker_.reset();
  // Last: a listener may start new effects.
  for (const QString& key : left) emit rowLeft(key);
  emit frame();
}

}  // namespace ravureda

#include "moc_record_list_effects.cpp"
