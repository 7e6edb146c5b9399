/*
 * Builds the open part of a webhook's card: its switch, the masked secret, a notice when
 * deliveries are off, and the test, edit and delete buttons. The constructor and setWebhook store
 * what to show, and build() then makes all the widgets anew from it. A press changes nothing here:
 * it calls one of the Actions with a copy of the webhook. The new state comes back through
 * setWebhook.
 */
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_view_pieces.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

// ---- the open part of a webhook's card ----

struct WebhookCardBody::Data {
  quelva::WebhookConfig webhook;
};

// Copies the webhook, so the caller's record may change or go. The actions given here stay for the
// body's whole life, as setWebhook replaces only the webhook and the look.
WebhookCardBody::WebhookCardBody(const quelva::WebhookConfig& webhook, Look look, Actions actions, QWidget* parent)
    : QWidget(parent), data_(std::make_unique<Data>(Data{webhook})), look_(look), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("webhookCardBody"));
  // The painted card shows through.
  setAttribute(Qt::WA_NoSystemBackground);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  build();
}

// Defaulted here, where Data is complete: the unique_ptr needs the whole type to delete it.
WebhookCardBody::~WebhookCardBody() = default;

// The reference lasts as long as the body, but the next setWebhook changes what it refers to.
const quelva::WebhookConfig& WebhookCardBody::webhook() const { return data_->webhook; }

void WebhookCardBody::setWebhook(const quelva::WebhookConfig& webhook, Look look) {
  // The list calls this for the open card whenever rows come or go, so equal values are common.
  // Returning early keeps the widgets, and with them the keyboard focus.
  if (webhook == data_->webhook && look == look_) return;
  data_->webhook = webhook;
  look_ = look;
  build();
}

// Reads data_ and look_, so both have to be set before the call.
void WebhookCardBody::build() {
  // The content goes at once; a press in it may be what rebuilds it, so the
  // old one is deleted later. Out of the layout and hidden, it stays a child
  // until it goes: handing it to no parent walks the focus chain of the
  // whole window.
  if (content_) {
    column_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget;
  column_->addWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  const auto& t = webhookTexts();
  const quelva::WebhookConfig& webhook = data_->webhook;
  const UiScale& scale = UiScale::instance();

  // The switch of this webhook.
  auto* switchRow = new QHBoxLayout;
  switchRow->setSpacing(scale.px(10));
  // Follows this webhook's own switch alone: with the integration off it can still be green, while
  // the dot in the card's head, which needs both, is grey.
  switchRow->addWidget(new LineIconWidget(LineIcon::feedback, webhook.active ? kWebhookGreen : kWebhookGrey, 20));
  auto* switchTexts = new QVBoxLayout;
  switchTexts->addWidget(webhookLabel(t.switchTitle(), 0, true));
  QLabel* switchSubtitle = webhookLabel(webhook.active ? t.switchOnSubtitle() : t.switchOffSubtitle(), 10);
  switchSubtitle->setObjectName(QStringLiteral("webhookSwitchSubtitle"));
  switchTexts->addWidget(switchSubtitle);
  switchRow->addLayout(switchTexts, 1);
  auto* toggle = new ToggleSwitch;
  toggle->setObjectName(QStringLiteral("webhookSwitch"));
  // Set before the connection below, so that filling in the stored state cannot reach setActive as
  // if the user had pressed the switch.
  toggle->setChecked(webhook.active);
  toggle->setEnabled(!look_.busy);
  // The handlers below keep copies: an action may lead to setWebhook, which overwrites
  // data_->webhook while the action is still reading its argument.
  const Actions actions = actions_;
  const quelva::WebhookConfig shown = webhook;
  // The wanted state is `on`; shown.active still has the old one. Turning an active webhook off
  // calls setActive with shown.active true and `on` false.
  connect(toggle, &ToggleSwitch::toggled, this, [actions, shown](bool on) {
    if (actions.setActive) actions.setActive(shown, on);
  });
  switchRow->addWidget(toggle);
  column->addLayout(switchRow);

  if (webhook.secret) {
    auto* secretRow = new QHBoxLayout;
    secretRow->addWidget(new LineIconWidget(LineIcon::shield, currentTheme().colorScheme.onSurfaceVariant, 18));
    // The mask has a fixed length, so the row tells that a secret is set but not how long it is.
    QLabel* secret = webhookLabel(t.secretKey() + QStringLiteral("••••••••••••"), 10);
    secret->setObjectName(QStringLiteral("webhookSecret"));
    secretRow->addWidget(secret, 1);
    column->addLayout(secretRow);
  }
  // One notice at most, the integration's first: with both switches off only integrationOffNotice
  // appears, since turning on the webhook alone would not be enough.
  if (!look_.integrationOn)
    column->addWidget(
        webhookNotice(LineIcon::infoOutline, t.integrationOffNotice(), kWebhookOrange, QStringLiteral("webhookNotice")));
  else if (!webhook.active)
    column->addWidget(webhookNotice(LineIcon::pause, t.webhookOffNotice(), kWebhookRed, QStringLiteral("webhookNotice")));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scale.px(8));
  QPushButton* test = nullptr;
  if (look_.testingThis) {
    // The button's own text stays empty because the logo and label are laid out inside it.
    test = webhookButton(QStringLiteral("webhookTest"), QString(), ThemeRole::outlinedButton);
    auto* inner = new QHBoxLayout(test);
    inner->setContentsMargins(scale.margins(8, 0, 8, 0));
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(scale.px(18), scale.px(18));
    inner->addStretch(1);
    inner->addWidget(logo);
    inner->addWidget(webhookLabel(t.testing(), 10));
    inner->addStretch(1);
    // A QPushButton takes its size from its text and icon, not from a layout inside it, so the
    // height is set by hand.
    test->setMinimumHeight(scale.px(36));
    test->setEnabled(false);
  } else {
    test = webhookButton(QStringLiteral("webhookTest"), t.test(), ThemeRole::outlinedButton);
    // A test needs the integration on but not the webhook itself, so a webhook that is switched
    // off can still be tested. Edit and delete wait only for busy to end.
    test->setEnabled(!look_.busy && look_.integrationOn);
    connect(test, &QPushButton::clicked, this, [actions, shown] {
      if (actions.test) actions.test(shown);
    });
  }
  QPushButton* edit = webhookButton(QStringLiteral("webhookEdit"), t.edit(), ThemeRole::outlinedButton);
  edit->setEnabled(!look_.busy);
  connect(edit, &QPushButton::clicked, this, [actions, shown] {
    if (actions.edit) actions.edit(shown);
  });
  QPushButton* remove = webhookButton(QStringLiteral("webhookDelete"), t.delete_(), ThemeRole::outlinedButton, kWebhookRed);
  remove->setEnabled(!look_.busy);
  connect(remove, &QPushButton::clicked, this, [actions, shown] {
    if (actions.remove) actions.remove(shown);
  });
  // Equal stretch shares the row's width among the three, in the test button's both forms.
  for (QPushButton* button : {test, edit, remove}) buttons->addWidget(button, 1);
  column->addLayout(buttons);
}

}  // namespace ravureda
