/*
 * Draws the open store's team from the stores holder's state, throwing the old drawing away each
 * time. A store change, a change in the invitation list or a new language all lead to the same
 * render(). That one pass picks between a spinner (no store), an empty state (no members) and the
 * panel of rows. What a row offers depends on canManageStoreMembers() for the current user. Button
 * handlers outlive the pass that made them, so they hold copies of the member, the invitation and
 * the store id.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_members_widget.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/member_dialogs.h"
#include "quelva_ravureda/src/store_settings/pending_invites_list.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& modularMembersTexts() { return LocaleSettings::instance().currentTranslations(); }

// A `pixelSize` of 0 keeps the label's own font size, as for the member names; 12 sets 12 pixels.
// Plain text is forced because names and addresses are data, and Qt would otherwise render
// anything that looks like markup. The muted colour is fixed here and renewed only by the next
// render().
QLabel* modularMembersLabel(const QString& text, int pixelSize, bool muted, bool medium = false) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  if (medium) font.setWeight(QFont::Medium);
  label->setFont(font);
  if (muted)
    label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  return label;
}

QFrame* modularMembersDivider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: %1;").arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  return line;
}

}  // namespace

ModularMembersWidget::ModularMembersWidget(ReravuzaStoresBloc& stores, quelva::StoreRepository& repository,
                                           UserId userId, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      repository_(repository),
      userId_(std::move(userId)),
      invites_(new PendingInvitesList(repository, this)) {
  setObjectName(QStringLiteral("ModularMembersWidget"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&stores_, &BlocBase::stateChanged, this, [this] { render(); });
  connect(invites_, &PendingInvitesList::changed, this, [this] { render(); });
  onLanguageChange(this, [this] { render(); });
  render();
}

void ModularMembersWidget::render() {
  // takeAt(0) gives null once the column is empty, which ends the loop. It hands over the layout
  // item only; the widget is still a child of this one and has to be deleted as well, or old
  // panels would pile up under the new one.
  while (QLayoutItem* item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::optional<quelva::Store>& store = stores_.state().store;
  if (!store) {
    column_->addWidget(new ProgressSpinner(24), 0, Qt::AlignCenter);
    return;
  }
  // Without a callback, or when it yields nothing, `self` is empty and no row gets the Leave
  // button.
  const std::optional<QString> self = userId_ ? userId_() : std::nullopt;
  const bool manage = canManageStoreMembers(*store, self);
  const QString storeId = store->id;
  // Without this check each render() would ask again, and since `changed` also leads to render(),
  // a finished load could start the next. The id is compared a second time when the timer fires
  // because several drawings may have queued one each. The timer is bound to `this` and dies with
  // the widget.
  if (manage && invites_->storeId() != storeId) {
    // After this drawing, as the invitations follow the open store.
    QTimer::singleShot(0, this, [this, storeId] {
      if (invites_->storeId() != storeId) invites_->load(storeId);
    });
  }
  const MemberDialogServices services{&stores_, &repository_};
  QPointer<ModularMembersWidget> guard(this);
  // The dialog may report back after this widget is gone, hence the guard in its callback. The
  // reload is explicit because the store id is still the same after an invitation, so the check
  // above would not ask again.
  const auto openAdd = [this, services, storeId, guard] {
    showAddMemberDialog(window(), services, storeId, [guard, storeId] {
      if (guard) guard->invites_->load(storeId);
    });
  };
  const auto& texts = modularMembersTexts();
  // Someone who may not manage passes an empty label and an empty action, and SettingsEmptyState
  // then leaves its button out.
  if (store->members.isEmpty()) {
    auto* empty = new SettingsEmptyState(
        LineIcon::lock, [] { return modularMembersTexts().settingsView().onboarding().stepMembers().noTeamMembersAdded(); },
        manage ? SettingsText([] { return modularMembersTexts().app().general().add(); }) : SettingsText(),
        manage ? std::function<void()>(openAdd) : std::function<void()>());
    empty->setObjectName(QStringLiteral("modularMembersEmpty"));
    column_->addWidget(empty);
    return;
  }
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("modularMembersPanel"));
  panel->setStyleSheet(QStringLiteral("#modularMembersPanel { border: 1px solid %1; border-radius: 12px; }")
                           .arg(currentTheme().roles.divider.name(QColor::HexArgb)));
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 4, 0, 4);
  rows->setSpacing(0);
  bool first = true;
  for (const quelva::StoreMember& member : store->members) {
    // The divider goes before a row, not after it, so three members get two lines and none hangs
    // at the end.
    if (!first) rows->addWidget(modularMembersDivider());
    first = false;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("modularMember_") + member.userId);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(12);
    line->addWidget(memberMarkWidget(MemberMark::person));
    auto* memberTexts = new QVBoxLayout;
    memberTexts->setSpacing(2);
    memberTexts->addWidget(modularMembersLabel(isolatedText(member.name), 0, false, true));
    auto* sub = new QHBoxLayout;
    sub->setSpacing(6);
    sub->addWidget(modularMembersLabel(member.userId, 12, true));
    QLabel* chip = modularMembersLabel(memberRoleName(member.role), 11, false);
    chip->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 0 6px;")
                            .arg(currentTheme().roles.divider.name(QColor::HexArgb)));
    sub->addWidget(chip);
    sub->addStretch(1);
    memberTexts->addLayout(sub);
    line->addLayout(memberTexts, 1);
    // Someone who manages gets the menu on each row, their own included. The Leave button is for a
    // user who may not manage, and only on the row with their own id: with members u1 and u2, a
    // non-managing u2 sees Leave on u2 and nothing on u1.
    if (manage) {
      auto* more = new QToolButton;
      more->setObjectName(QStringLiteral("modularMemberMore_") + member.userId);
      more->setAutoRaise(true);
      more->setIcon(lineIcon(LineIcon::moreVertical, currentTheme().colorScheme.onSurface, 20));
      more->setPopupMode(QToolButton::InstantPopup);
      // QToolButton::setMenu() does not take ownership, so the menu is a child of its button and
      // goes with the row.
      auto* menu = new QMenu(more);
      QAction* edit = menu->addAction(lineIcon(LineIcon::edit, currentTheme().colorScheme.onSurface, 18),
                                      texts.settingsView().members().editMember());
      edit->setData(QStringLiteral("edit"));
      QAction* remove = menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18),
                                        texts.settingsView().members().deleteMember());
      remove->setData(QStringLiteral("delete"));
      // `member` is captured by value: the loop variable refers into the holder's state, which may
      // be replaced while the menu or dialog is open.
      connect(edit, &QAction::triggered, this,
              [this, services, storeId, member] { showEditMemberDialog(window(), services, storeId, member); });
      connect(remove, &QAction::triggered, this,
              [this, services, storeId, member] { showDeleteMemberDialog(window(), services, member, storeId); });
      more->setMenu(menu);
      line->addWidget(more);
    } else if (self && *self == member.userId) {
      auto* leave = new QPushButton(texts.settingsView().members().leaveStore());
      leave->setObjectName(QStringLiteral("modularMemberLeave"));
      leave->setFlat(true);
      connect(leave, &QPushButton::clicked, this,
              [this, services, storeId, member] { showLeaveStoreDialog(window(), services, member, storeId); });
      line->addWidget(leave);
    }
    rows->addWidget(row);
  }
  const QList<quelva::StoreInvite>& invites = invites_->invites();
  // With no invitations and no load running the section is left out. A load with no rows yet shows
  // the small spinner in the heading and a larger one below; a reload over two known invitations
  // keeps both rows and shows just the small one.
  if (manage && (!invites.isEmpty() || invites_->isLoading())) {
    rows->addWidget(modularMembersDivider());
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 4);
    header->addWidget(modularMembersLabel(texts.settingsView().members().pendingInvites(), 0, true));
    if (invites_->isLoading()) header->addWidget(new ProgressSpinner(14));
    header->addStretch(1);
    rows->addLayout(header);
    if (invites_->isLoading() && invites.isEmpty()) rows->addWidget(new ProgressSpinner(18), 0, Qt::AlignCenter);
    for (qsizetype i = 0; i < invites.size(); ++i) {
      const quelva::StoreInvite& invite = invites.at(i);
      auto* row = new QWidget;
      row->setObjectName(QStringLiteral("modularInvite_") + QString::number(i));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(12, 6, 8, 6);
      line->setSpacing(12);
      line->addWidget(memberMarkWidget(MemberMark::mail));
      auto* inviteTexts = new QVBoxLayout;
      inviteTexts->setSpacing(0);
      inviteTexts->addWidget(modularMembersLabel(isolatedText(invite.email), 13, false));
      inviteTexts->addWidget(modularMembersLabel(memberRoleName(invite.role), 11, true));
      line->addLayout(inviteTexts, 1);
      auto* revoke = new QPushButton(texts.settingsView().members().removeMember());
      revoke->setObjectName(QStringLiteral("modularInviteRemove_") + QString::number(i));
      revoke->setFlat(true);
      connect(revoke, &QPushButton::clicked, this, [this, invite] { invites_->revoke(window(), invite); });
      line->addWidget(revoke);
      rows->addWidget(row);
    }
    // `manage` holds in this branch, so the add row always follows this line.
    rows->addWidget(modularMembersDivider());
  }
  if (manage) {
    auto* add = new SettingsAddButton([] { return modularMembersTexts().settingsView().members().addMember(); },
                                      openAdd);
    add->setObjectName(QStringLiteral("modularMembersAdd"));
    rows->addWidget(add);
  }
  column_->addWidget(panel);
}

}  // namespace ravureda

#include "moc_modular_members_widget.cpp"
