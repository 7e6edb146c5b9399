#pragma once
// The holder behind the custom domain page and its setup panel: it sends the
// domain requests (add, status, DNS check, verification, removal) and keeps
// what their replies say. A reply that carries the store hands it to the
// stores holder, so every screen sees the new domain state; the page and the
// panel each make their own holder and draw its state.
//
// Events are handled in order, but a request does not hold back the events
// behind it: choosing another method or step while a check runs applies at
// once. Each request runs at most once at a time (a second one is refused
// while its busy flag is on). Replies that arrive after the holder closed
// change nothing, the store hand-over included.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <set>
#include <variant>

namespace quelva {
class StoreRepository;
}

namespace ravureda {

class ReravuzaStoresBloc;

// What a view tells the merchant once, in a snack bar.
struct CustomDomainNotice {
  enum class Kind {
    domainAdded,       // success: "Domain added. ..."
    verified,          // success: "Verified"
    allRecordsFound,   // success: "All DNS records found. ..."
    recordsMissing,    // error: "Some records are missing ..."
    removed,           // success: "Updated successfully"
    refused,           // error: `detail`, the platform's messages, or "Validation error" when empty
    failed,            // error: `detail`, the platform's or the failure's words
  };
  Kind kind = Kind::failed;
  QString detail;
  quint64 serial = 0;  // a new notice of the same kind still differs
  friend bool operator==(const CustomDomainNotice&, const CustomDomainNotice&) = default;
};

struct CustomDomainState {
  // The server's DNS instructions, an empty object until a reply gives them.
  quelva::Json instructions = quelva::Json::object();
  QStringList methods{QStringLiteral("A"), QStringLiteral("CNAME")};
  QString method = QStringLiteral("A");
  QList<DnsRecordCheck> checks;
  bool resolved = false;
  bool submitting = false;
  bool checking = false;
  bool verifying = false;
  bool removing = false;
  // 0 add domain, 1 DNS records, 2 verify.
  int step = 0;
  // The name the status load found, for the panel's field.
  std::optional<QString> loadedName;
  std::optional<CustomDomainNotice> notice;

  // The records of the selected method.
  [[nodiscard]] QList<DnsRecord> records() const { return recordsForSelectedMethod(instructions, method); }
  friend bool operator==(const CustomDomainState&, const CustomDomainState&) = default;
};

namespace custom_domain_event {
// The attached domain's status, when the panel opens on a name.
struct LoadStatus {
  QString initialName;
  friend bool operator==(const LoadStatus&, const LoadStatus&) = default;
};
// "Save domain" with the field's text, trimmed and checked by the view.
struct Submit {
  QString name;
  friend bool operator==(const Submit&, const Submit&) = default;
};
// A method segment: the checks of the other method are dropped.
struct SelectMethod {
  QString method;
  friend bool operator==(const SelectMethod&, const SelectMethod&) = default;
};
struct ShowStep {
  int step = 0;
  friend bool operator==(const ShowStep&, const ShowStep&) = default;
};
struct CheckDns {
  friend bool operator==(const CheckDns&, const CheckDns&) = default;
};
struct Verify {
  friend bool operator==(const Verify&, const Verify&) = default;
};
// The removal, once the merchant has confirmed it.
struct Remove {
  friend bool operator==(const Remove&, const Remove&) = default;
};
}  // namespace custom_domain_event

using CustomDomainEvent =
    std::variant<custom_domain_event::LoadStatus, custom_domain_event::Submit, custom_domain_event::SelectMethod,
                 custom_domain_event::ShowStep, custom_domain_event::CheckDns, custom_domain_event::Verify,
                 custom_domain_event::Remove>;

class CustomDomainBloc final : public Bloc<CustomDomainState, CustomDomainEvent> {
  Q_OBJECT

 public:
  // The repository and the stores holder outlive this holder.
  CustomDomainBloc(quelva::StoreRepository& repository, ReravuzaStoresBloc& stores, QString storeId,
                   QObject* parent = nullptr);
  ~CustomDomainBloc() override;

 protected:
  QCoro::Task<void> handle(CustomDomainEvent event, Run run) override;
  bool admit(const CustomDomainEvent& event) override;

 private:
  // A request's reply, or none and the notice of its failure.
  struct Answer {
    std::optional<quelva::Json> reply;
    CustomDomainNotice failure;
  };
  enum class StoreHandOver { orRefresh, onlyWithStore };
  using FailureWords = CustomDomainNotice (*)(std::exception_ptr);
  // Awaits `request` and, while the holder lives, hands the reply's store on.
  QCoro::Task<Answer> ask(Run guard, QCoro::Task<quelva::Json> request, StoreHandOver handing, FailureWords explain);
  static void takeInstructions(CustomDomainState& state, const quelva::Json& reply);

  QCoro::Task<void> loadStatus(Run guard, QString initialName);
  QCoro::Task<void> submit(Run guard, QString name);
  QCoro::Task<void> checkDns(Run guard, QString method);
  QCoro::Task<void> verify(Run guard);
  QCoro::Task<void> remove(Run guard);
  // The reply's store to the stores holder; without one, a re-read of the
  // open store unless `onlyWithStore`.
  void handOver(const quelva::Json& reply, bool onlyWithStore = false);
  [[nodiscard]] CustomDomainState noticed(CustomDomainState state, CustomDomainNotice::Kind kind, QString detail = {});

  quelva::StoreRepository& repository_;
  ReravuzaStoresBloc& stores_;
  QString storeId_;
  quint64 notices_ = 0;
  // The kinds of request (event indexes) admitted and not yet answered.
  std::set<std::size_t> running_;
};

}  // namespace ravureda
