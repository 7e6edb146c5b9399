#pragma once
// The store's team: the pending invitations (for those who may manage the
// team) over the members of the open store, with the invite, edit, remove
// and leave dialogs. The members come with the open store; only the
// invitations are asked for here.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace quelva {
struct StoreMember;
}

namespace ravureda {

class FormDialog;
class PendingInvitesList;
struct MemberDialogServices;

class MembersSettingsView final : public SettingsPageFrame {
  Q_OBJECT

 public:
  MembersSettingsView(SettingsPageServices services, QString storeId, QWidget* parent = nullptr);

  [[nodiscard]] PendingInvitesList& invites() const { return *invites_; }
  [[nodiscard]] bool canManage() const;

  FormDialog* openAddDialog();
  FormDialog* openEditDialog(const QString& userId);
  FormDialog* openDeleteDialog(const QString& userId);
  FormDialog* openLeaveDialog();

 protected:
  void renderStore(const quelva::Store& store, QVBoxLayout& card) override;
  void renderCardsAbove(const quelva::Store& store, QVBoxLayout& column) override;

 private:
  [[nodiscard]] MemberDialogServices dialogServices() const;
  [[nodiscard]] std::optional<QString> userId() const;
  [[nodiscard]] std::optional<quelva::StoreMember> member(const QString& userId) const;

  PendingInvitesList* invites_;
  bool invitesRequested_ = false;
};

}  // namespace ravureda
