#pragma once
// The signed-in merchant's own membership of stores: the invitation of a
// link loaded, invitations accepted or declined (from the stores list or the
// link's screen), and a store left. The screens draw its state and tell the
// merchant each outcome once, from its notice.
//
// Events are handled in order. An answer while another answer runs (or
// waits), and a leave while another leave does, are refused when they
// arrive: a second press does not send the request twice.

#include "quelva/stores/store_invite.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace quelva {
class StoreRepository;
}

namespace ravureda {

// The invitation of a link, for its screen.
struct MembershipInvitation {
  enum class Status { idle, loading, loaded, failed };
  Status status = Status::idle;
  std::optional<quelva::StoreInvite> invite;
  std::exception_ptr failure;  // while failed
  friend bool operator==(const MembershipInvitation&, const MembershipInvitation&) = default;
};

// One outcome the screens tell the merchant about once.
struct MembershipNotice {
  enum class Kind { joined, declined, answerFailed, left, leaveFailed };
  Kind kind = Kind::joined;
  QString storeId;
  QString inviteId;  // for the answers
  std::exception_ptr failure;  // for the failures; the screen words it
  quint64 serial = 0;
  friend bool operator==(const MembershipNotice&, const MembershipNotice&) = default;
};

struct StoreMembershipState {
  MembershipInvitation invitation;
  // The invitation being answered, the store being left.
  std::optional<QString> answering;
  std::optional<QString> leaving;
  std::optional<MembershipNotice> notice;
  friend bool operator==(const StoreMembershipState&, const StoreMembershipState&) = default;
};

namespace membership_event {
struct LoadInvitation {
  QString storeId;
  QString inviteId;
};
// Accepts with `acceptToken` when there is one, else declines.
struct Answer {
  QString storeId;
  QString inviteId;
  std::optional<QString> acceptToken;
};
// Removes the member `userId` (the signed-in user) from the store.
struct Leave {
  QString storeId;
  QString userId;
};
}  // namespace membership_event

using StoreMembershipEvent =
    std::variant<membership_event::LoadInvitation, membership_event::Answer, membership_event::Leave>;

class StoreMembershipBloc final : public Bloc<StoreMembershipState, StoreMembershipEvent> {
  Q_OBJECT

 public:
  // `stores` outlives the holder.
  explicit StoreMembershipBloc(quelva::StoreRepository& stores, QObject* parent = nullptr);
  ~StoreMembershipBloc() override;

 protected:
  QCoro::Task<void> handle(StoreMembershipEvent event, Run run) override;
  bool admit(const StoreMembershipEvent& event) override;

 private:
  QCoro::Task<void> loadInvitation(Run run, membership_event::LoadInvitation wanted);
  QCoro::Task<void> answer(Run run, membership_event::Answer wanted);
  QCoro::Task<void> leave(Run run, membership_event::Leave wanted);
  [[nodiscard]] MembershipNotice notice(MembershipNotice::Kind kind, QString storeId, QString inviteId,
                                        std::exception_ptr failure);

  quelva::StoreRepository& stores_;
  // Admitted and not yet ended, so that a second press is refused at once.
  bool answerTaken_ = false;
  bool leaveTaken_ = false;
  quint64 notices_ = 0;
};

}  // namespace ravureda
