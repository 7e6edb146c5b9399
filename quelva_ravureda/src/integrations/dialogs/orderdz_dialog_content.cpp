#include "quelva_ravureda/src/integrations/dialogs/orderdz_dialog_content.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace ravureda {
namespace {

const QColor kOrderdzNoteBlue(0x19, 0x76, 0xD2);

QUrl& orderdzServiceHostSetting() {
  static QUrl host(QStringLiteral("https://orderdz.com"));
  return host;
}

}  // namespace

QUrl orderdzServiceHost() { return orderdzServiceHostSetting(); }
void setOrderdzServiceHost(const QUrl& host) { orderdzServiceHostSetting() = host; }

QString orderdzDefaultEndpoint() {
  QString host = orderdzServiceHostSetting().toString();
  while (host.endsWith(u'/')) host.chop(1);
  return host + QStringLiteral("/api/v1/quelva/order");
}

OrderdzDialogContent::OrderdzDialogContent(const std::optional<quelva::OrderdzDeliveryIntegration>& integration,
                                           FormKey& key, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("orderdzDialogContent"));
  // The texts follow a change of language; the fields keep what was typed.
  const auto words = []() -> const auto& {
    return LocaleSettings::instance().currentTranslations().app().integrations().orderdz().content();
  };
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(16));
  column->addWidget(integrationFormNote([words] { return words().intro(); }));

  // Checked as typed: blanks around the address make it invalid, while the
  // token's are dropped when it is saved.
  url_ = new FormTextField(key, QString(), QStringLiteral("url"), fieldValidator({requiredCheck(), webAddressCheck()}));
  url_->setObjectName(QStringLiteral("orderdzUrl"));
  url_->edit()->setPlaceholderText(orderdzDefaultEndpoint());
  url_->edit()->setText(integration && integration->url ? *integration->url : orderdzDefaultEndpoint());
  column->addWidget(url_);
  token_ = new FormTextField(key, QString(), QStringLiteral("token"), fieldValidator({requiredCheck()}));
  token_->setObjectName(QStringLiteral("orderdzToken"));
  token_->makeSecret();
  if (integration) token_->edit()->setText(integration->token);
  column->addWidget(token_);

  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("orderdzActive"));
  active_->setChecked(integration ? integration->active : true);
  column->addWidget(integrationSwitchRow(active_, [words] { return words().active(); }, Wording()));
  autoSend_ = new ToggleSwitch;
  autoSend_->setObjectName(QStringLiteral("orderdzAutoSend"));
  autoSend_->setChecked(integration ? integration->autoSend : true);
  column->addWidget(integrationSwitchRow(
      autoSend_, [words] { return words().autoSend(); }, [words] { return words().autoSendNote(); }));

  // The note in body text, not the card's larger title: it explains, the
  // fields above come first.
  auto* note = new AlertCard(new LineIconWidget(LineIcon::infoOutline, kOrderdzNoteBlue, 20), kOrderdzNoteBlue, QString(),
                             integrationTextLine([words] { return words().note(); }, currentTheme().textTheme.bodyMedium,
                                                 currentTheme().readable(kOrderdzNoteBlue, withOpacity(kOrderdzNoteBlue, 10))));
  note->setObjectName(QStringLiteral("orderdzNote"));
  column->addWidget(note);
  column->addStretch(1);
  bindTexts(this, [this, words] {
    url_->setLabel(words().url());
    token_->setLabel(words().token());
    token_->edit()->setPlaceholderText(words().tokenHint());
  });
}

quelva::OrderdzDeliveryIntegration OrderdzDialogContent::integration() const {
  quelva::OrderdzDeliveryIntegration record;
  record.url = url_->text().trimmed();
  record.token = token_->text().trimmed();
  record.active = active_->isChecked();
  record.autoSend = autoSend_->isChecked();
  return record;
}

}  // namespace ravureda

#include "moc_orderdz_dialog_content.cpp"
