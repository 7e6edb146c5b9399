#pragma once
// The wallet top-up dialog, always a bottom sheet: the kind of top-up, then
// the gateway or manual method and the amount, then the confirmation
// (automatic) or the proof of the transfer (manual), and the payment. It
// draws the state of its TopUpBloc and sends it what the user does.
//
// A tap outside does nothing; Escape and the sheet's drag close it, and
// closing ends the holder first, so that a flow still under way changes
// nothing and opens nothing afterwards.

#include "quelva_ravureda/src/auth/top_up_bloc.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace QCoro {
template <typename T>
class Task;
}

namespace ravureda {

class PanelRoute;

class PaymentMethodDialog final : public QWidget {
  Q_OBJECT

 public:
  // Takes `bloc`.
  PaymentMethodDialog(PanelRoute& route, TopUpBloc* bloc, QWidget* parent = nullptr);
  ~PaymentMethodDialog() override;

  [[nodiscard]] TopUpBloc& bloc() const { return *bloc_; }
  [[nodiscard]] PaymentStep step() const;
  // The amount field of step 2; null on other steps.
  [[nodiscard]] QLineEdit* amountField() const { return amount_; }
  // The amount field's message, the error box's text; empty when none.
  [[nodiscard]] QString amountMessage() const;
  [[nodiscard]] QString errorText() const;
  // A button or card of the step on screen by its object name ("topUpNext",
  // "topUpBack", "topUpCancel", "topUpSend", "topUpChooseProof",
  // "topUpClearProof", "topUpType:manual", "topUpGateway:stripe",
  // "topUpManual:binance" ...); null when the step has none.
  [[nodiscard]] QPushButton* button(const QString& name) const;
  // Every text the step on screen shows, in order.
  [[nodiscard]] QStringList shownTexts() const;

  // The request number the dialog closed with after a successful flow.
  [[nodiscard]] static std::optional<QString> requestNumberOf(const PanelRoute& route);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  // The sheet as tall as the step at its width, up to what the window leaves;
  // beyond that the step scrolls.
  void fitHeight();
  QWidget* buildStep1();
  QWidget* buildStep2();
  QWidget* buildStep2_5();
  QWidget* buildStep3();
  QWidget* buildErrorBox();
  QWidget* buttonRow(QPushButton* first, QPushButton* second, bool atEnd);
  QPushButton* actionButton(const QString& name, const QString& text, bool filled, bool busy);
  void closeByBackAction();

  PanelRoute& route_;
  TopUpBloc* bloc_;
  QVBoxLayout* column_ = nullptr;
  QWidget* shown_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QString amountMessage_;
  // What the step on screen was drawn from, the amount text left out: typing
  // keeps the field.
  std::optional<TopUpState> drawn_;
};

// Opens the dialog over `context` and completes once it has closed. After a
// successful flow the sheet closes and the snack bar with the request's
// number shows over `context`; the caller re-reads what it shows.
QCoro::Task<void> showPaymentMethodDialog(QWidget* context, std::optional<TopUpServices> services = std::nullopt);

}  // namespace ravureda
