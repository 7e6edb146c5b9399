#pragma once
// The four dialogs of a store's team: invite a member, edit a member's name,
// role and access areas, remove a member, and leave a store. Each sends its
// request when the merchant presses Save, keeps its inputs and shows the
// platform's messages when it fails, and hands the changed store to the
// stores holder when it succeeds. They return at once.

#include "quelva/stores/store_invite.h"
#include "quelva/stores/store_member.h"
#include "quelva_ravureda/src/store_settings/member_scope_area_picker.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace quelva {
class StoreRepository;
struct Store;
}

namespace ravureda {

class FormDialog;
class ReravuzaStoresBloc;

struct MemberDialogServices {
  ReravuzaStoresBloc* stores = nullptr;
  quelva::StoreRepository* repository = nullptr;
};

// Whether `userId` may invite, edit and remove the store's members: the
// owner, or a member whose scopes grant "store.members". Nobody signed in:
// no.
[[nodiscard]] bool canManageStoreMembers(const quelva::Store& store, const std::optional<QString>& userId);

// The scopes an invitation sends: none unless an editor with areas.
[[nodiscard]] std::optional<QStringList> invitedMemberScopes(quelva::StoreMemberRole role,
                                                             const MemberAreaScopeState& areas);
// The scopes an edit sends: none unless an editor; an editor without areas
// gets an empty list, which lifts every restriction.
[[nodiscard]] std::optional<QStringList> editedMemberScopes(quelva::StoreMemberRole role,
                                                            const MemberAreaScopeState& areas);
// The role's name as the team screens show it in every language.
[[nodiscard]] QString memberRoleName(quelva::StoreMemberRole role);

// An invitation's status label at `now`, and whether it can still be revoked.
[[nodiscard]] QString inviteStatusLabel(const quelva::StoreInvite& invite, const quelva::DateTime& now);
[[nodiscard]] bool canRevokeInvite(const quelva::StoreInvite& invite, const quelva::DateTime& now);

// The leading marks of the team rows, drawn as the line icons are.
enum class MemberMark { person, mail };
[[nodiscard]] QWidget* memberMarkWidget(MemberMark mark, int size = 24);

// `onInvited` runs after the invitation was created, while the dialog shows.
FormDialog* showAddMemberDialog(QWidget* context, const MemberDialogServices& services, const QString& storeId,
                                std::function<void()> onInvited);
FormDialog* showEditMemberDialog(QWidget* context, const MemberDialogServices& services, const QString& storeId,
                                 const quelva::StoreMember& member);
FormDialog* showDeleteMemberDialog(QWidget* context, const MemberDialogServices& services,
                                   const quelva::StoreMember& member, const QString& storeId);
// `member` is the signed-in user's own record; the stores list reloads after.
FormDialog* showLeaveStoreDialog(QWidget* context, const MemberDialogServices& services,
                                 const quelva::StoreMember& member, const QString& storeId);

}  // namespace ravureda
