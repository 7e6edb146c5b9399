#pragma once
// The state of the send-money dialog and the events its view sends.

#include "quelva/stores/store.h"
#include "quelva/users/user.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/partner/widgets/qr_code_payload.h"
#include "quelva_ravureda/src/partner/widgets/send_money_rules.h"

#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

// What stopped a search or a send, worded when the dialog shows it.
struct SendMoneyProblem {
  enum class Kind { storeNotFound, invalidAmount, mustKeepMinimum, limitExceeded, transferFailed };
  Kind kind = Kind::transferFailed;
  double available = 0;  // limitExceeded: what may be sent
  // transferFailed: the failure's text form, read for a refusal the dialog
  // words itself, and the failure.
  QString refusalForm;
  FailureReason reason;
  friend bool operator==(const SendMoneyProblem&, const SendMoneyProblem&) = default;
};

struct SendMoneyState {
  // The recipient field as last edited, or as a scanned code filled it.
  QString recipientText;
  // What the last search or store lookup found.
  std::optional<quelva::User> foundUser;
  // The recipient chosen as a user; for a store, its owner.
  std::optional<quelva::User> confirmedUser;
  std::optional<quelva::Store> confirmedStore;
  // The recipient chosen as a typed e-mail address or phone, trimmed.
  std::optional<QString> confirmedInput;
  std::optional<UserInputType> confirmedInputType;
  // The kind of the recipient text, as last typed or searched.
  std::optional<UserInputType> detectedType;
  bool isSearching = false;
  bool isSending = false;
  std::optional<SendMoneyProblem> problem;
  // Set once the transfer went through: the amount sent. The dialog closes.
  std::optional<double> sentAmount;

  // The problem in the language of the moment.
  [[nodiscard]] std::optional<QString> errorMessage() const;
  // The amount step shows once any of the three is set.
  [[nodiscard]] bool isRecipientConfirmed() const {
    return confirmedUser.has_value() || confirmedStore.has_value() || confirmedInput.has_value();
  }
  // A found user, or a typed e-mail address or phone (sent as typed); a user
  // id only once the search found it.
  [[nodiscard]] bool canConfirmRecipient() const;

  friend bool operator==(const SendMoneyState&, const SendMoneyState&) = default;
};

namespace send_money_event {
struct RecipientChanged {
  QString text;
};
// A scanned code, or the code the dialog was opened with.
struct PayloadScanned {
  QRCodePayload payload;
};
struct ConfirmRecipient {};
// Back to the recipient step, keeping what it showed.
struct ChangeRecipient {};
struct Send {
  QString amount;
  QString note;
};
}  // namespace send_money_event

using SendMoneyEvent =
    std::variant<send_money_event::RecipientChanged, send_money_event::PayloadScanned,
                 send_money_event::ConfirmRecipient, send_money_event::ChangeRecipient, send_money_event::Send>;

}  // namespace ravureda
