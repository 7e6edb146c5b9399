#pragma once
// The panel shown over the blurred window while it is locked: a lock icon,
// the lock message and the button that starts the unlock again.

#include <QWidget>

class QLabel;
class QPushButton;

namespace ravureda {

class Translations;

class LockPanelWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit LockPanelWidget(QWidget* parent = nullptr);

  [[nodiscard]] QLabel* message() const { return message_; }
  [[nodiscard]] QPushButton* confirmButton() const { return confirm_; }

 signals:
  void confirmClicked();

 private:
  // Texts of group app.general in the locale of `texts`; again on every
  // language change.
  void retranslate(const Translations& texts);

  QWidget* icon_;
  QLabel* message_;
  QPushButton* confirm_;
};

}  // namespace ravureda
