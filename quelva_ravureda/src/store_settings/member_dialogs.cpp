/*
 * Opens the dialogs that invite, edit and remove store members or let one leave, and holds the
 * rules for who may manage them and how an invitation reads. The add and edit forms share a
 * MemberDialogInputs: the builder fills it with widgets, the access picker writes its choices back
 * into it, and the submit handler reads it. Submission starts a coroutine that awaits the
 * repository. After an edit or a removal, the coroutine sends a changed copy of the open store to
 * the stores holder. The store id is fixed when a dialog opens, so a request concerns that store
 * even if another one has been opened since.
 */
#include "quelva_ravureda/src/store_settings/member_dialogs.h"

#include "quelva/core/enum.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/store_roles.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace ravureda {

namespace {

const Translations& memberDialogTexts() { return LocaleSettings::instance().currentTranslations(); }

// What the add and edit dialogs keep while they are open.
struct MemberDialogInputs {
  FormTextField* text = nullptr;  // the e-mail or the name
  SettingsChoiceField* role = nullptr;
  MemberScopeAreaPicker* picker = nullptr;
  MemberAreaScopeState areas;
  // The dialog, once it exists; gone when it closed.
  QPointer<FormDialog> dialog;

  // The menu position is the role's enum value, because memberRoleAndAreas adds one entry per role
  // in enum order. No selection, index -1, counts as confermer.
  [[nodiscard]] quelva::StoreMemberRole chosenRole() const {
    const int index = role->combo()->currentIndex();
    return index < 0 ? quelva::StoreMemberRole::confermer : static_cast<quelva::StoreMemberRole>(index);
  }
};

// The role menu and, while the role is editor, the access picker below it.
QWidget* memberRoleAndAreas(FormKey& key, const std::shared_ptr<MemberDialogInputs>& inputs,
                            quelva::StoreMemberRole start, QVBoxLayout& column) {
  const auto& texts = memberDialogTexts().settingsView().members();
  inputs->role = settingsChoiceField(key, texts.role(), QStringLiteral("role"), true);
  inputs->role->setObjectName(QStringLiteral("memberRole"));
  // Sorting this menu or leaving a role out would shift the positions that chosenRole and the next
  // line cast to and from.
  for (const QString& name : quelva::enumTexts<quelva::StoreMemberRole>()) inputs->role->combo()->addItem(name, name);
  inputs->role->combo()->setCurrentIndex(static_cast<int>(start));
  column.addWidget(inputs->role);
  // The callbacks below hold the inputs weakly, so they do not prolong their life and do nothing
  // once the form has let go of them.
  std::weak_ptr<MemberDialogInputs> weak = inputs;
  inputs->picker = new MemberScopeAreaPicker(
      inputs->areas,
      [weak](const MemberAreaSelection& selected) {
        if (auto held = weak.lock()) held->areas.selectedAreas = selected;
      },
      [weak](const MemberAreaFlags& flags) {
        if (auto held = weak.lock()) {
          held->areas.readOnlyAreas = flags;
          // The picker is given the stored state again after a change of the read-only flags, so
          // that what it draws and what will be submitted agree. A change of the selection is just
          // recorded.
          held->picker->setAreaState(held->areas);
        }
      });
  column.addWidget(inputs->picker);
  // Another role hides the picker and keeps its selection.
  const auto showPicker = [weak] {
    // Hiding does not clear `areas`; going from editor to viewer and back finds the same areas
    // ticked. The scope functions leave them out for the other roles.
    if (auto held = weak.lock()) held->picker->setVisible(held->chosenRole() == quelva::StoreMemberRole::editor);
  };
  QObject::connect(inputs->role->combo(), &QComboBox::currentIndexChanged, inputs->picker, showPicker);
  // The starting role was set before the connection existed, so this call gives the picker its
  // first visibility.
  showPicker();
  return inputs->picker;
}

// Hands back two things: the layout as its result and the widget that owns it through `box`. The
// widget has no parent yet; the form builder returns it to the form.
QVBoxLayout* memberDialogColumn(QWidget*& box) {
  box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  return column;
}

QLabel* memberDialogQuestion(const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("memberDialogQuestion"));
  // A label left to detect its format could take a member's name containing tags for rich text; as
  // plain text it shows as written.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// The open store with the members map `change` gives; none when another
// store is open.
std::optional<quelva::Store> storeWithMembers(ReravuzaStoresBloc* stores, const QString& storeId,
                                              const std::function<void(QMap<QString, quelva::StoreMember>&)>& change) {
  // The merchant may have switched stores while the request ran, and the members of one store must
  // not be written into another.
  if (!stores || !stores->state().store || stores->state().store->id != storeId) return std::nullopt;
  // The change is made on a copy. The holder's state stays untouched until the caller sends the
  // copy in a Set event.
  quelva::Store store = *stores->state().store;
  change(store.members);
  return store;
}

QCoro::Task<QVariant> inviteMember(MemberDialogServices services, QString storeId, QString email,
                                   quelva::StoreMemberRole role, std::optional<QStringList> scopes,
                                   std::shared_ptr<MemberDialogInputs> inputs, std::function<void()> onInvited) {
  // The invites repository is a local of the coroutine, so it lives on in its frame until the
  // request has finished.
  quelva::StoreInvitesRepository invites = services.repository->invites();
  auto request = invites.create(storeId, email, role, scopes);
  co_await std::move(request);
  // The dialog pointer turns null when the dialog is destroyed, so a late reply does not call into
  // the page behind it. If the request fails, the exception leaves at the co_await and `onInvited`
  // is not called.
  if (inputs->dialog && onInvited) onInvited();
  QVariant done(true);
  co_return done;
}

QCoro::Task<QVariant> editStoreMember(MemberDialogServices services, QString storeId, QString userId,
                                      std::optional<QString> name, quelva::StoreMemberRole role,
                                      std::optional<QStringList> scopes, std::shared_ptr<MemberDialogInputs> inputs) {
  // The parameters are taken by value because the coroutine goes on after the submit handler has
  // returned; references into that handler could dangle.
  auto request = services.repository->editMember(userId, name, role, {}, scopes, storeId);
  const quelva::StoreMember saved = co_await std::move(request);
  if (inputs->dialog) {
    // The member as the platform returned it replaces the old entry, rather than the values typed.
    // A store in the result also proves that `services.stores` is not null.
    if (auto store = storeWithMembers(services.stores, storeId,
                                      [&](auto& members) { members.insert(saved.userId, saved); }))
      services.stores->add(stores_event::Set{*store});
  }
  QVariant done(true);
  co_return done;
}

QCoro::Task<QVariant> removeStoreMember(MemberDialogServices services, QString storeId, QString userId,
                                        bool leaving) {
  auto request = services.repository->removeMember(userId, storeId);
  co_await std::move(request);
  // Unlike an edit, this does not ask whether the dialog is still open: the member is gone from
  // the platform either way, and the open store should show it.
  if (auto store = storeWithMembers(services.stores, storeId, [&](auto& members) { members.remove(userId); }))
    services.stores->add(stores_event::Set{*store});
  // Someone who has left may no longer have access to the store, so the stores are read again.
  // This happens even if another store is open by now and the Set above was skipped, which is why
  // the pointer is tested once more.
  if (leaving && services.stores) services.stores->add(stores_event::Reload{});
  QVariant done(true);
  co_return done;
}

FormDialog* openMemberDialog(QWidget* context, FormShell::Options form, bool fullscreenOnMobile,
                             const QString& objectName) {
  // The form's options are moved in, so callers must have set the title, builder and submit
  // handler before they call this.
  FormDialog::Options options;
  options.form = std::move(form);
  options.fullscreenOnMobile = fullscreenOnMobile;
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(objectName);
  dialog->show();
  return dialog;
}

FormDialog* showMemberRemovalDialog(QWidget* context, const MemberDialogServices& services, const QString& title,
                                    const QString& question, const QString& userId, const QString& storeId,
                                    bool leaving, const QString& objectName) {
  FormShell::Options form;
  form.title = title;
  // The form holds just the question and registers no field with its key, so there is no input to
  // check before the submission.
  form.builder = [question](FormKey&) { return memberDialogQuestion(question); };
  form.onSubmit = [services, storeId, userId, leaving] {
    return removeStoreMember(services, storeId, userId, leaving);
  };
  return openMemberDialog(context, std::move(form), false, objectName);
}

// Draws a person or an envelope with the painter instead of loading an image. The shapes are laid
// out on a grid of 24 by 24 units and scaled to the fixed size given at construction.
class MemberMarkView final : public QWidget {
 public:
  MemberMarkView(MemberMark mark, int size) : mark_(mark) { setFixedSize(size, size); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen scales with the shapes: at a size of 48 the factor is 2, and the line of 2 units
    // becomes 4 pixels wide.
    painter.scale(width() / 24.0, height() / 24.0);
    // The colour is read at every paint, so a change of theme shows with the next repaint.
    painter.setPen(QPen(currentTheme().colorScheme.onSurface, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (mark_ == MemberMark::person) {
      painter.drawEllipse(QPointF(12, 8), 3.8, 3.8);
      QPainterPath shoulders;
      shoulders.moveTo(4.5, 20.5);
      // Two mirrored curves meet at (12, 14), the middle of the grid, and form one arc open at the
      // bottom.
      shoulders.cubicTo(4.5, 15.5, 8, 14, 12, 14);
      shoulders.cubicTo(16, 14, 19.5, 15.5, 19.5, 20.5);
      painter.drawPath(shoulders);
    } else {
      painter.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
      // The flap runs from the upper left edge down to (12, 13) and up to the upper right edge, as
      // an open line.
      painter.drawPolyline(QPolygonF({{3.8, 7}, {12, 13}, {20.2, 7}}));
    }
  }

 private:
  MemberMark mark_;
};

}  // namespace

// The widget is returned without a parent; the caller has to place it in a layout or give it one.
QWidget* memberMarkWidget(MemberMark mark, int size) { return new MemberMarkView(mark, size); }

bool canManageStoreMembers(const quelva::Store& store, const std::optional<QString>& userId) {
  // An absent or empty user id is turned down before any comparison, so it cannot match an owner
  // or a member entry.
  if (!userId || userId->isEmpty()) return false;
  return isStoreOwner(store, *userId) ||
         quelva::memberHasScope(storeMembership(store, *userId), QStringLiteral("store.members"));
}

std::optional<QStringList> invitedMemberScopes(quelva::StoreMemberRole role, const MemberAreaScopeState& areas) {
  // An invited editor with no area ticked is sent without a scope list, the same as the other
  // roles.
  if (role != quelva::StoreMemberRole::editor || areas.selectedAreas.isEmpty()) return std::nullopt;
  return memberScopesFromAreaSelection(areas.selectedAreas, areas.readOnlyAreas);
}

std::optional<QStringList> editedMemberScopes(quelva::StoreMemberRole role, const MemberAreaScopeState& areas) {
  // Here an editor's empty selection is not turned into "no list", unlike for an invitation.
  // Unticking the last area of a member therefore still sends a list, and the edit is not lost.
  if (role != quelva::StoreMemberRole::editor) return std::nullopt;
  return memberScopesFromAreaSelection(areas.selectedAreas, areas.readOnlyAreas);
}

// Roles read by their own names in every language, as the platform spells
// them ("editor", "viewer", "confermer").
QString memberRoleName(quelva::StoreMemberRole role) { return quelva::enumText(role); }

QString inviteStatusLabel(const quelva::StoreInvite& invite, const quelva::DateTime& now) {
  const auto& general = memberDialogTexts().app().general();
  switch (invite.status) {
    case quelva::StoreInviteStatus::pending:
      // An invitation can run out while its stored status still says pending, so the time decides
      // the wording. With an expiry at 12:00 it reads as pending at 12:00 exactly and as expired
      // from the next moment on.
      return now > invite.expiresAt ? general.expired() : memberDialogTexts().settingsView().members().pending();
    case quelva::StoreInviteStatus::accepted: return memberDialogTexts().settingsView().members().accepted();
    case quelva::StoreInviteStatus::revoked: return memberDialogTexts().settingsView().members().revoked();
    case quelva::StoreInviteStatus::expired: return general.expired();
  }
  // Reached just by a status value outside the four cases, which then gets an empty label.
  return {};
}

bool canRevokeInvite(const quelva::StoreInvite& invite, const quelva::DateTime& now) {
  // Uses the same comparison as inviteStatusLabel, so an invitation can be revoked exactly while
  // its label reads as pending. Change the two together.
  return invite.status == quelva::StoreInviteStatus::pending && !(now > invite.expiresAt);
}

FormDialog* showAddMemberDialog(QWidget* context, const MemberDialogServices& services, const QString& storeId,
                                std::function<void()> onInvited) {
  const auto& texts = memberDialogTexts().settingsView().members();
  auto inputs = std::make_shared<MemberDialogInputs>();
  FormShell::Options form;
  form.title = texts.addMember();
  form.builder = [inputs](FormKey& key) {
    // The texts are fetched again inside the builder instead of capturing the outer reference, so
    // the builder does not depend on a local of a function that may have returned.
    const auto& labels = memberDialogTexts().settingsView().members();
    QWidget* box = nullptr;
    QVBoxLayout* column = memberDialogColumn(box);
    inputs->text = settingsTextField(key, labels.email(), QStringLiteral("email"), {requiredCheck(), emailCheck()},
                                     QString());
    inputs->text->setObjectName(QStringLiteral("memberEmail"));
    column->addWidget(inputs->text);
    memberRoleAndAreas(key, inputs, quelva::StoreMemberRole::confermer, *column);
    return box;
  };
  form.onSubmit = [services, storeId, inputs, onInvited = std::move(onInvited)] {
    // The role is read once and used for both the request and the scopes, so the two cannot
    // disagree.
    const quelva::StoreMemberRole role = inputs->chosenRole();
    return inviteMember(services, storeId, inputs->text->text().trimmed(), role,
                        invitedMemberScopes(role, inputs->areas), inputs, onInvited);
  };
  FormDialog* dialog = openMemberDialog(context, std::move(form), true, QStringLiteral("addMemberDialog"));
  // Can be set just now, as the form's handlers had to exist before the dialog. The inputs keep a
  // QPointer and do not own it.
  inputs->dialog = dialog;
  return dialog;
}

FormDialog* showEditMemberDialog(QWidget* context, const MemberDialogServices& services, const QString& storeId,
                                 const quelva::StoreMember& member) {
  const auto& texts = memberDialogTexts().settingsView().members();
  auto inputs = std::make_shared<MemberDialogInputs>();
  // Has to come before the form is built, because the picker takes its starting ticks from these
  // areas.
  inputs->areas = memberAreaStateFromScopes(member.scopes);
  FormShell::Options form;
  form.title = texts.editMember();
  form.builder = [inputs, name = member.name, role = member.role](FormKey& key) {
    const auto& labels = memberDialogTexts().settingsView().members();
    QWidget* box = nullptr;
    QVBoxLayout* column = memberDialogColumn(box);
    // The name is optional: an empty field passes the check, and a filled one may have up to 50
    // characters.
    inputs->text = settingsTextField(key, labels.name(), QStringLiteral("name"),
                                     {maxLengthCheck(50, EmptyValues::pass)}, name);
    inputs->text->setObjectName(QStringLiteral("memberName"));
    column->addWidget(inputs->text);
    memberRoleAndAreas(key, inputs, role, *column);
    return box;
  };
  form.onSubmit = [services, storeId, inputs, userId = member.userId] {
    const quelva::StoreMemberRole role = inputs->chosenRole();
    const QString typed = inputs->text->text().trimmed();
    // A name of blanks becomes empty through the trim and is sent as no name, not as an empty
    // text.
    const std::optional<QString> name = typed.isEmpty() ? std::nullopt : std::optional<QString>(typed);
    return editStoreMember(services, storeId, userId, name, role, editedMemberScopes(role, inputs->areas), inputs);
  };
  FormDialog* dialog = openMemberDialog(context, std::move(form), true, QStringLiteral("editMemberDialog"));
  inputs->dialog = dialog;
  return dialog;
}

FormDialog* showDeleteMemberDialog(QWidget* context, const MemberDialogServices& services,
                                   const quelva::StoreMember& member, const QString& storeId) {
  const auto& texts = memberDialogTexts().settingsView().members();
  // The false marks a removal by someone else: the member disappears from the open store, and no
  // reload of the stores follows.
  return showMemberRemovalDialog(context, services, texts.deleteMember(), texts.wantRemoveMembers(member.name),
                                 member.userId, storeId, false, QStringLiteral("deleteMemberDialog"));
}

FormDialog* showLeaveStoreDialog(QWidget* context, const MemberDialogServices& services,
                                 const quelva::StoreMember& member, const QString& storeId) {
  const auto& texts = memberDialogTexts().settingsView().members();
  // The same removal request as for deleting a member, with the true adding the reload of the
  // stores afterwards.
  return showMemberRemovalDialog(context, services, texts.leaveStore(), texts.leaveStoreLoseAccess(), member.userId,
                                 storeId, true, QStringLiteral("leaveStoreDialog"));
}

}  // namespace ravureda
