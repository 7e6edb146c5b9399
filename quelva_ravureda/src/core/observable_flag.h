#pragma once
// A yes-or-no value that several views follow: it announces each change, so
// a view that draws it changes without being rebuilt. Set only where its
// owner says; the views that follow it only read it (or flip it, when that is
// their job).

#include <QObject>

namespace ravureda {

class ObservableFlag final : public QObject {
  Q_OBJECT

 public:
  explicit ObservableFlag(bool value = false, QObject* parent = nullptr) : QObject(parent), value_(value) {}

  [[nodiscard]] bool value() const { return value_; }
  // Announces only a change.
  void set(bool value) {
    if (value == value_) return;
    value_ = value;
    emit changed(value_);
  }
  void toggle() { set(!value_); }

 signals:
  void changed(bool value);

 private:
  bool value_;
};

}  // namespace ravureda
