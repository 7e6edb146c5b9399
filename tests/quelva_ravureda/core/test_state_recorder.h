#pragma once
// Every state a holder emits, in order, read at the moment of its signal.

#include "tests/support/async_helpers.h"

#include <QList>
#include <QObject>

#include <gtest/gtest.h>

namespace ravureda::test_support_bloc {

template <typename Holder>
class StateRecorder {
 public:
  using State = std::decay_t<decltype(std::declval<const Holder&>().state())>;

  explicit StateRecorder(Holder& holder) : holder_(holder) {
    connection_ = QObject::connect(&holder, &Holder::stateChanged, [this] { states_.append(holder_.state()); });
  }
  ~StateRecorder() { QObject::disconnect(connection_); }
  StateRecorder(const StateRecorder&) = delete;
  StateRecorder& operator=(const StateRecorder&) = delete;

  [[nodiscard]] const QList<State>& states() const { return states_; }
  [[nodiscard]] qsizetype count() const { return states_.size(); }
  [[nodiscard]] const State& at(qsizetype index) const { return states_.at(index); }
  void clear() { states_.clear(); }

 private:
  Holder& holder_;
  QList<State> states_;
  QMetaObject::Connection connection_;
};

// Spins the event loop until the holder has handled every event it was given.
template <typename Holder>
void settle(const Holder& holder) {
  ASSERT_TRUE(test_support::waitUntil([&] { return !holder.isBusy(); }));
}

}  // namespace ravureda::test_support_bloc
