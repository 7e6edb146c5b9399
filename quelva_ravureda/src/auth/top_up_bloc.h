#pragma once
// The holder behind the wallet top-up dialog: the choices and steps of its
// model, the amount, the proof of a manual transfer, and the payment flows
// that end each road (the platform's gateways, SATIM, the CCP gateway's
// invoice, the manual request).
//
// Events are handled in order. A flow or the proof picker holds its flag
// from start to end; while either runs, Next, Send and Upload are refused as
// they arrive. Closing the dialog closes the holder: a flow still running
// then changes nothing more and opens nothing.

#include "quelva/configs/app_config.h"
#include "quelva/files/file_object.h"
#include "quelva_ravureda/src/auth/payment_method_dialog_model.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class DepositRepository;
class HttpClient;
class UserRepository;
}  // namespace quelva

namespace ravureda {

class UrlLauncher;

// The deployment's settings of the top-up flows.
struct TopUpGatewaySettings {
  // The CCP gateway's API, its "/api/v2" included.
  QUrl slickpayApiUrl;
  // The platform's token at the CCP gateway: never shown, never logged.
  QString slickpayToken;
  // The support chat opened after a manual request.
  QUrl supportChatUrl;
};

[[nodiscard]] const TopUpGatewaySettings& topUpGatewaySettings();
void setTopUpGatewaySettings(TopUpGatewaySettings settings);

// Why a top-up step failed, worded when the dialog shows it.
struct TopUpFailure {
  enum class Kind { notAvailableHere, manual, gateway, upload };
  Kind kind = Kind::gateway;
  PaymentMethod method = PaymentMethod::ccp;  // the gateway's, for `gateway`
  friend bool operator==(const TopUpFailure&, const TopUpFailure&) = default;
};

struct TopUpState {
  PaymentMethodDialogModel model;
  // The amount field; frozen after step 2.
  QString amountText;
  // The amount a Next refused, while the field tells why.
  std::optional<QString> refusedAmount;
  bool isProcessing = false;
  bool isUploading = false;
  std::optional<TopUpFailure> failure;
  // The public address of the uploaded proof.
  std::optional<QString> proofImageUrl;
  // Set once a flow succeeded: the deposit request's number. The dialog closes.
  std::optional<QString> requestNumber;

  [[nodiscard]] bool isBusy() const { return isProcessing || isUploading; }
  // The failures worded in the language of the moment.
  [[nodiscard]] std::optional<QString> amountError() const;
  [[nodiscard]] std::optional<QString> errorMessage() const;

  friend bool operator==(const TopUpState&, const TopUpState&) = default;
};

namespace top_up_event {
struct ChooseType {
  PaymentType type;
};
// Another gateway empties the amount.
struct ChooseGateway {
  PaymentMethod method;
};
struct ChooseManual {
  QString key;
};
struct AmountEdited {
  QString text;
};
// Next, or on the last step the final action.
struct Proceed {};
struct Back {};
struct UploadProof {};
struct ClearProof {};
}  // namespace top_up_event

using TopUpEvent = std::variant<top_up_event::ChooseType, top_up_event::ChooseGateway, top_up_event::ChooseManual,
                                top_up_event::AmountEdited, top_up_event::Proceed, top_up_event::Back,
                                top_up_event::UploadProof, top_up_event::ClearProof>;

struct TopUpServices {
  // The platform client, its deposits and its session; all outlive the holder.
  quelva::HttpClient* client = nullptr;
  quelva::DepositRepository* deposits = nullptr;
  quelva::UserRepository* users = nullptr;
  // The client of the CCP gateway's API (a plain client: absolute addresses).
  quelva::HttpClient* gatewayClient = nullptr;
  // Null where this machine cannot open a page: the gateways then refuse
  // with the not-available text before any request, and the manual flow
  // files its request without the support chat.
  UrlLauncher* launcher = nullptr;
  TopUpGatewaySettings settings;
  // The media picker over the dialog: the chosen files, or none.
  std::function<QCoro::Task<std::optional<QList<quelva::FileObject>>>()> pickProof;
  // The remote configuration's payment methods as loaded when the dialog
  // opens; none: no configuration.
  std::function<std::optional<quelva::PaymentConfig>()> payments;

  // Over the process's platform client, the host's launcher and the
  // deployment's settings; `pickProof` is left to the dialog.
  [[nodiscard]] static TopUpServices overPlatformClient();
};

class TopUpBloc final : public Bloc<TopUpState, TopUpEvent> {
  Q_OBJECT

 public:
  TopUpBloc(std::optional<quelva::PaymentConfig> payments, TopUpServices services, QObject* parent = nullptr);
  ~TopUpBloc() override;

  [[nodiscard]] TopUpServices& services() { return services_; }

 protected:
  QCoro::Task<void> handle(TopUpEvent event, Run run) override;
  bool admit(const TopUpEvent& event) override;

 private:
  QCoro::Task<void> finalAction(Run run);
  QCoro::Task<void> uploadProof(Run run);
  // One flow: the request number on success, none on failure (its text
  // then goes to the error box).
  QCoro::Task<std::optional<QString>> gatewayFlow(Run run, PaymentMethod method);
  QCoro::Task<std::optional<QString>> satimFlow(Run run);
  QCoro::Task<std::optional<QString>> ccpFlow(Run run);
  QCoro::Task<std::optional<QString>> manualFlow(Run run);
  // Opens a web address from a reply; false for anything else.
  bool openWebAddress(const QString& address);

  TopUpServices services_;
  // The CCP deposit made for an invoice that then failed, and the amount it
  // was made for: a retry of the same amount asks for the invoice again
  // instead of filing a second deposit.
  std::optional<QString> ccpDepositId_;
  QString ccpDepositAmount_;
  // A Proceed or Upload was taken and has not ended.
  bool workTaken_ = false;
};

}  // namespace ravureda
