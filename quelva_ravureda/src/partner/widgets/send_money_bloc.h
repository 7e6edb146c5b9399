#pragma once
// The holder behind the send-money dialog: the recipient search (debounced,
// on the process clock), the store lookup of a scanned store code, the
// checks of the amount against the wallet and the transfer.
//
// Events are handled in order and none waits, except Send for its transfer.
// Searches are the holder's own work and are never cancelled by later
// edits; a reply counts only when it is the newest search started and the
// field still holds the text it searched for, so a slow old reply can never
// choose the recipient. Send is taken once: a second press while one is
// queued or running is dropped.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/partner/widgets/send_money_state.h"
#include "timing/clock.h"

#include <chrono>

namespace quelva {
class HttpClient;
class StoreRepository;
class UserRepository;
}  // namespace quelva

namespace ravureda {

class SendMoneyBloc final : public Bloc<SendMoneyState, SendMoneyEvent> {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kContactSearchDelay{300};
  static constexpr std::chrono::milliseconds kIdSearchDelay{500};

  // `client` is the platform client (the search goes to its "/actions");
  // everything must outlive the holder. The sender is the session of `users`.
  SendMoneyBloc(quelva::HttpClient& client, quelva::UserRepository& users, quelva::StoreRepository& stores,
                QObject* parent = nullptr);
  ~SendMoneyBloc() override;

  // Over the process's platform client.
  [[nodiscard]] static SendMoneyBloc* overPlatformClient(QObject* parent = nullptr);

  // Reads the sender again after a transfer (its new balance). The reading
  // is the user repository's, so it completes even once the holder is gone.
  [[nodiscard]] QCoro::Task<quelva::User> refreshSender();

 protected:
  QCoro::Task<void> handle(SendMoneyEvent event, Run run) override;
  bool admit(const SendMoneyEvent& event) override;

 private:
  void onRecipientChanged(const QString& text);
  // Both bump the search number, so that every older reply is dropped.
  QCoro::Task<void> searchRecipient(Run guard, QString text);
  QCoro::Task<void> searchStore(Run guard, QString storeId);
  QCoro::Task<void> send(QString amountText, QString noteText, Run run);
  struct SendEnd;

  quelva::HttpClient& client_;
  quelva::UserRepository& users_;
  quelva::StoreRepository& stores_;
  timing::Timer debounce_;
  quint64 searchNumber_ = 0;
  // A Send was taken and has not ended.
  bool sendTaken_ = false;
};

}  // namespace ravureda
