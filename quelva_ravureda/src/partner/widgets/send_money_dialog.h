#pragma once
// The send-money dialog: first the recipient (a user id, e-mail or phone
// typed into one field, or a scanned receive code), then the amount and a
// note. It draws the state of its SendMoneyBloc and sends it what the user
// does; the holder searches, checks and sends. Another user's name, e-mail
// and phone are only ever shown masked.

#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/partner/widgets/send_money_state.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace QCoro {
template <typename T>
class Task;
}

namespace ravureda {

class DataLabel;
class LineIconWidget;
class LoadingBox;
class ProgressSpinner;
class SendMoneyBloc;

struct SendMoneyServices {
  // Reads a receive code; showQRScanner when unset.
  std::function<QCoro::Task<std::optional<QRCodePayload>>(QWidget* context)> scan;
};

class SendMoneyDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  static constexpr int kContentWidth = 480;

  // Takes `bloc`; a present `initialPayload` is handled as a scanned code.
  SendMoneyDialog(QWidget* context, SendMoneyBloc* bloc, std::optional<QRCodePayload> initialPayload,
                  SendMoneyServices services);
  ~SendMoneyDialog() override;

  [[nodiscard]] SendMoneyBloc& bloc() const { return *bloc_; }
  [[nodiscard]] bool isAmountStep() const;
  [[nodiscard]] QLineEdit* recipientField() const { return recipient_; }
  [[nodiscard]] QPushButton* confirmButton() const { return confirm_; }
  [[nodiscard]] QPushButton* scanButton() const { return scan_; }
  [[nodiscard]] QLineEdit* amountField() const { return amount_; }
  [[nodiscard]] QPlainTextEdit* noteField() const { return note_; }
  [[nodiscard]] QPushButton* sendButton() const { return send_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] QToolButton* changeRecipientButton() const { return change_; }
  [[nodiscard]] LoadingBox* loadingBox() const { return loading_; }
  // What the step on screen shows: the error banner, the found or preview
  // card, the confirmed recipient's card; empty when hidden.
  [[nodiscard]] QString errorBannerText() const;
  [[nodiscard]] QStringList foundCardTexts() const;
  [[nodiscard]] QStringList previewCardTexts() const;
  [[nodiscard]] QStringList recipientCardTexts() const;
  [[nodiscard]] bool isSearchingShown() const;

  // The amount the dialog closed with after a transfer, if any.
  [[nodiscard]] static std::optional<double> sentAmountOf(const ModalOverlay& dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Card;

  void render(const SendMoneyState& state);
  QWidget* buildRecipientStep();
  QWidget* buildAmountStep();
  void onAmountEdited(const QString& text);
  void updateSendEnabled();
  void placeIndicators();
  void fitCard();
  QCoro::Task<void> scanCode();

  SendMoneyBloc* bloc_;
  SendMoneyServices services_;
  bool amountShown_ = false;
  LoadingBox* loading_ = nullptr;
  QStackedWidget* steps_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  // recipient step
  QLineEdit* recipient_ = nullptr;
  LineIconWidget* kindIcon_ = nullptr;
  ProgressSpinner* fieldSpinner_ = nullptr;
  QWidget* searching_ = nullptr;
  std::unique_ptr<Card> found_;
  std::unique_ptr<Card> preview_;
  QWidget* recipientError_ = nullptr;
  QLabel* recipientErrorText_ = nullptr;
  QPushButton* scan_ = nullptr;
  QPushButton* confirm_ = nullptr;
  ProgressSpinner* confirmSpinner_ = nullptr;
  // amount step
  std::unique_ptr<Card> confirmed_;
  QToolButton* change_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QWidget* amountError_ = nullptr;
  QLabel* amountErrorText_ = nullptr;
  QPushButton* send_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Shows the dialog over `context` and completes once it has closed: true
// after a transfer (the success snack bar shows over `context`, then the
// signed-in user is fetched again so the balance follows; a failure of that
// refresh reaches the caller), false when closed any other way.
QCoro::Task<bool> showSendMoneyDialog(QWidget* context, std::optional<QRCodePayload> initialPayload = std::nullopt,
                                      SendMoneyServices services = {});

}  // namespace ravureda
