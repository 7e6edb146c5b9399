/*
 * Draws the invitations card above the member rows and opens the dialogs that act on both. The
 * invitations list is a child object whose changed signal draws the page again, while the members
 * are read from the open store at each drawing. Who may manage the team is worked out anew from
 * that store and the signed-in user, both when drawing and when a dialog is opened. Row presses
 * arrive as a row number and are turned into a user id, from which the member is looked up afresh.
 * The first load of the invitations is started from the drawing itself, guarded by a flag so that
 * the redraws it causes do not start it again.
 */
#include "quelva_ravureda/src/store_settings/sections/members_settings_view.h"

#include "quelva/core/date_time.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/member_dialogs.h"
#include "quelva_ravureda/src/store_settings/pending_invites_list.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& membersPageTexts() { return LocaleSettings::instance().currentTranslations(); }

// Plain text keeps names and addresses from being read as markup. A scale of 1.0 leaves the
// label's own font alone.
QLabel* membersPlainLabel(const QString& text, double scale = 1.0, bool muted = false) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (scale != 1.0) {
    QFont font = label->font();
    font = scaledFont(font, scale);
    label->setFont(font);
  }
  // HexArgb keeps the colour's alpha, which the plain #RRGGBB form would drop.
  if (muted)
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  return label;
}

QPushButton* membersTextButton(const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  button->setFlat(true);
  return button;
}

// The status label as a small outlined chip.
QLabel* membersStatusChip(const QString& text) {
  QLabel* chip = membersPlainLabel(text, 0.85);
  chip->setObjectName(QStringLiteral("inviteStatus"));
  // Undoes the wrapping set by membersPlainLabel, so the status stays on one line inside its
  // border.
  chip->setWordWrap(false);
  chip->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 1px 6px;")
                          .arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  return chip;
}

}  // namespace

// The `services` parameter has been moved from by the time invites_ is made, and it hides the
// method of that name; `this->services()` reads the copy the base now holds. The list is a child
// of the page and is deleted with it. The bar action is set before the first render(), which
// decides whether it shows.
MembersSettingsView::MembersSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return membersPageTexts().settingsView().members().membersRoles(); }, parent),
      invites_(new PendingInvitesList(*this->services().repository, this)) {
  setObjectName(QStringLiteral("MembersSettingsView"));
  setBarAction(LineIcon::add, [] { return membersPageTexts().app().general().add(); }, [this] { openAddDialog(); });
  connect(invites_, &PendingInvitesList::changed, this, [this] { render(); });
  render();
}

// The lookup function may be unset; that counts as nobody signed in.
std::optional<QString> MembersSettingsView::userId() const {
  return services().signedInUserId ? services().signedInUserId() : std::nullopt;
}

// False while no store is open. The dialogs ask this again when opened, since rights can have
// changed after the rows were drawn.
bool MembersSettingsView::canManage() const {
  const std::optional<quelva::Store> store = openStore();
  return store && canManageStoreMembers(*store, userId());
}

MemberDialogServices MembersSettingsView::dialogServices() const {
  return MemberDialogServices{services().stores, services().repository};
}

// Returns a copy, because the store it is found in is a local that ends with this call. An unknown
// id or no open store gives none.
std::optional<quelva::StoreMember> MembersSettingsView::member(const QString& userId) const {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return std::nullopt;
  const auto it = store->members.constFind(userId);
  if (it == store->members.constEnd()) return std::nullopt;
  return *it;
}

void MembersSettingsView::renderCardsAbove(const quelva::Store& store, QVBoxLayout& column) {
  const bool manage = canManageStoreMembers(store, userId());
  // The add button follows the user's rights at each drawing, so it is hidden or shown again when
  // the store or the user's role changes.
  if (barAction()) barAction()->setVisible(manage);
  if (!manage) return;
  // The first load, once per page, when the user may see the invitations.
  if (!invitesRequested_ && !invites_->isLoading()) {
    // Set before the call is queued, not when it runs: another drawing in between would otherwise
    // queue a second load. The store id is captured now, and the list is the call's context, so
    // the call is dropped if the list is destroyed first.
    invitesRequested_ = true;
    // After this drawing: the list's news draws the page again.
    QMetaObject::invokeMethod(
        invites_, [invites = invites_, id = storeId()] { invites->load(id); }, Qt::QueuedConnection);
  }
  const auto& texts = membersPageTexts().settingsView().members();
  auto* card = new QuelvaCard(nullptr);
  card->setObjectName(QStringLiteral("membersInvitesCard"));
  QVBoxLayout* rows = card->contentLayout();
  rows->setSpacing(4);
  auto* header = new QHBoxLayout;
  // The rows carry their own margins; the header and the notice line up with them.
  header->setContentsMargins(16, 12, 16, 4);
  QLabel* title = membersPlainLabel(texts.pendingInvites(), 1.1);
  QFont font = title->font();
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  header->addWidget(title, 1);
  const bool loading = invites_->isLoading();
  if (loading) header->addWidget(new ProgressSpinner(16));
  rows->addLayout(header);
  const QList<quelva::StoreInvite>& invites = invites_->invites();
  // An empty list means two things: still loading gives the large spinner, loaded gives the
  // notice. When rows are already there, a reload leaves them in place with just the small spinner
  // in the header.
  if (loading && invites.isEmpty()) {
    rows->addWidget(new ProgressSpinner(24), 0, Qt::AlignCenter);
  } else if (invites.isEmpty()) {
    QLabel* none = membersPlainLabel(texts.noInvites(), 1.0, true);
    none->setObjectName(QStringLiteral("membersNoInvites"));
    none->setContentsMargins(16, 4, 16, 12);
    rows->addWidget(none);
  }
  // One moment serves the whole list, so a row's revoke button and its status label are judged at
  // the same time.
  const quelva::DateTime now = quelva::DateTime::now();
  for (qsizetype i = 0; i < invites.size(); ++i) {
    const quelva::StoreInvite& invite = invites.at(i);
    QList<QWidget*> trailing;
    if (canRevokeInvite(invite, now)) {
      QPushButton* revoke = membersTextButton(texts.revokeInvite(), QStringLiteral("inviteRevoke_") + QString::number(i));
      // The invitation is captured by value, since the list it comes from can change while this
      // row is still on screen. The index is used for object names, not to find the invitation
      // again.
      connect(revoke, &QPushButton::clicked, this, [this, invite] { invites_->revoke(window(), invite); });
      trailing.append(revoke);
    }
    auto* titleBox = new QWidget;
    auto* titleLine = new QVBoxLayout(titleBox);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(2);
    titleLine->addWidget(membersPlainLabel(isolatedText(invite.email)));
    auto* sub = new QHBoxLayout;
    sub->setSpacing(8);
    sub->addWidget(membersPlainLabel(memberRoleName(invite.role), 0.9, true));
    sub->addWidget(membersStatusChip(inviteStatusLabel(invite, now)));
    sub->addStretch(1);
    titleLine->addLayout(sub);
    QWidget* row = settingsRow(memberMarkWidget(MemberMark::mail), titleBox, QString(), trailing);
    row->setObjectName(QStringLiteral("inviteRow_") + QString::number(i));
    rows->addWidget(row);
  }
  column.addWidget(card);
}

// Unreadable members are kept apart from the readable ones, so `members` can be empty while there
// are still records to show.
void MembersSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  const auto& texts = membersPageTexts();
  // The members that could not be read come first, one row each.
  if (!store.members.unreadable.isEmpty()) {
    auto* unreadable = new UnreadableRecordsView;
    unreadable->setObjectName(QStringLiteral("membersUnreadable"));
    unreadable->setRecords(quelva::unreadableRecords(store.members));
    card.addWidget(unreadable);
  }
  if (store.members.isEmpty()) {
    if (store.members.unreadable.isEmpty())
      card.addWidget(settingsEmptyCard(LineIcon::lock, texts.settingsView().members().noMembersAddedYet()));
    // With no readable member but, say, two unreadable ones, the card above already holds those
    // records, and the message that no members were added is left out.
    return;
  }
  const std::optional<QString> self = userId();
  const bool manage = canManageStoreMembers(store, self);
  const auto& members = texts.settingsView().members();
  // Stays empty for a user who may not manage the team; the same actions are given to each row
  // otherwise.
  QList<SettingsRowAction> managing;
  if (manage)
    managing = {SettingsRowAction{QStringLiteral("delete"), LineIcon::trash, members.deleteMember(), {}},
                SettingsRowAction{QStringLiteral("edit"), LineIcon::edit, members.editMember(), {}}};
  // The rows are painted: a store may have hundreds of members.
  QList<SettingsListRow> rows;
  rows.reserve(store.members.size());
  int position = 0;
  // Rows are added in the container's order and `position` counts along, so row number 2 is the
  // third key. The press handler below depends on that match.
  for (auto it = store.members.constBegin(); it != store.members.constEnd(); ++it, ++position) {
    const quelva::StoreMember& member = *it;
    SettingsListRow row{QString::number(position), LineIcon::person, member.name,
                        memberRoleName(member.role) + QStringLiteral(" #") + member.userId, managing};
    // A user who may not manage the team gets the leave action, on their own row alone. A manager
    // keeps delete and edit on each row, their own included.
    if (!manage && self && *self == member.userId)
      row.actions = {SettingsRowAction{QStringLiteral("leave"), LineIcon::close, members.leaveStore(), members.leaveStore()}};
    rows.append(std::move(row));
  }
  auto* list = new SettingsRowList;
  list->setObjectName(QStringLiteral("memberRows"));
  list->setRows(std::move(rows));
  // A snapshot of the ids as drawn: a press on row 1 means the member shown there, even if the
  // open store has since gained or lost one. It must be in the same order as the rows.
  QStringList ids = store.members.keys();
  connect(list, &SettingsRowList::actionPressed, this, [this, ids](int row, const QString& action) {
    // A row number outside the snapshot is ignored. An id that has left the store since is caught
    // later, where member() finds nothing.
    if (row < 0 || row >= ids.size()) return;
    if (action == u"edit") openEditDialog(ids.at(row));
    else if (action == u"delete") openDeleteDialog(ids.at(row));
    else if (action == u"leave") openLeaveDialog();
  });
  card.addWidget(list);
}

// Gives nullptr, and no dialog, when the user may not manage the team. The callback asks for the
// invitations again; it holds the page through a QPointer because the dialog belongs to the window
// and the page can go first.
FormDialog* MembersSettingsView::openAddDialog() {
  if (!canManage()) return nullptr;
  return showAddMemberDialog(window(), dialogServices(), storeId(), [page = QPointer<MembersSettingsView>(this)] {
    if (page) page->invites_->load(page->storeId());
  });
}

// The parameter hides the method userId(), but canManage() still asks for the signed-in user. The
// member is read afresh, so the dialog starts from current values and not from those in the drawn
// row.
FormDialog* MembersSettingsView::openEditDialog(const QString& userId) {
  const std::optional<quelva::StoreMember> shown = member(userId);
  if (!shown || !canManage()) return nullptr;
  return showEditMemberDialog(window(), dialogServices(), storeId(), *shown);
}

// Same checks as for editing. Note the argument order: the member comes before the store id here
// and in the leave dialog, but after it in the edit dialog.
FormDialog* MembersSettingsView::openDeleteDialog(const QString& userId) {
  const std::optional<quelva::StoreMember> shown = member(userId);
  if (!shown || !canManage()) return nullptr;
  return showDeleteMemberDialog(window(), dialogServices(), *shown, storeId());
}

// Asks for no right to manage the team, just that the signed-in user is among the open store's
// members.
FormDialog* MembersSettingsView::openLeaveDialog() {
  const std::optional<QString> self = userId();
  const std::optional<quelva::StoreMember> own = self ? member(*self) : std::nullopt;
  if (!own) return nullptr;
  return showLeaveStoreDialog(window(), dialogServices(), *own, storeId());
}

}  // namespace ravureda

#include "moc_members_settings_view.cpp"
