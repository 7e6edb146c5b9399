#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& zrSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

std::optional<QString> zrSettingsKeyCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), minLengthCheck(20)}, text);
}

// Unlike the wizard: the text as typed, any UUID version and variant.
std::optional<QString> zrSettingsTenantCheck(const QString& text) {
  if (auto empty = runFieldChecks({requiredCheck()}, text)) return empty;
  static const QRegularExpression uuid(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  if (uuid.match(text).hasMatch()) return std::nullopt;
  return zrSettingsTexts().g().fieldChecks().uuid();
}

class ZrexpressSettingsPanelContent final : public QWidget {
 public:
  ZrexpressSettingsPanelContent(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route, QWidget* opener)
      : holder_(&holder), store_(std::move(store)), route_(&route), opener_(opener) {
    setObjectName(QStringLiteral("zrexpressSettingsPanel"));
    const auto& t = zrSettingsTexts().zrexpress();
    const auto& entry = store_.integrations.zrexpress;
    const UiScale& scale = UiScale::instance();
    // The fields scroll; the footer keeps its room on a short sheet.
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setSpacing(scale.px(10));
    auto* title = carrierTextLine(t.settings().title());
    QFont big = title->font();
    big.setPixelSize(scale.px(18));
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    column->addWidget(carrierTextLine(t.settings().description()));
    active_ = new QCheckBox(t.dialog().enableService());
    active_->setObjectName(QStringLiteral("zrexpressActive"));
    active_->setChecked(!entry || entry->active);
    column->addWidget(active_);
    column->addWidget(carrierTextLine(t.dialog().enableServiceDescription()));
    autoSend_ = new QCheckBox(t.dialog().autoSend());
    autoSend_->setObjectName(QStringLiteral("zrexpressAutoSend"));
    autoSend_->setChecked(entry && entry->autoSend);
    column->addWidget(autoSend_);
    column->addWidget(carrierTextLine(t.dialog().autoSendDescription()));
    key_ = field(t.dialog().apiKey(), QStringLiteral("zrexpressApiKey"), &zrSettingsKeyCheck, true,
                 entry ? entry->apiKey : QString(), t.dialog().apiKeyHint());
    column->addWidget(key_);
    column->addWidget(carrierTextLine(t.dialog().apiKeyHelp()));
    tenant_ = field(t.dialog().tenantId(), QStringLiteral("zrexpressTenantId"), &zrSettingsTenantCheck, false,
                    entry ? entry->tenantId : QString(), t.dialog().tenantHint());
    column->addWidget(tenant_);
    column->addWidget(carrierTextLine(t.dialog().tenantHelp()));
    secret_ = field(t.settings().signingSecret(), QStringLiteral("zrexpressSecret"), {}, true,
                    entry ? entry->webhookSecret.value_or(QString()) : QString(), t.settings().signingSecretHint());
    column->addWidget(secret_);
    column->addWidget(carrierTextLine(t.settings().signingSecretHelp()));
    column->addStretch();

    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    auto* wizard = new QPushButton(QStringLiteral("✨ ") + t.settings().runSetupWizard());
    wizard->setObjectName(QStringLiteral("zrexpressRunWizard"));
    connect(wizard, &QPushButton::clicked, this, [this] { openSetupWizard(); });
    foot->addWidget(wizard);
    auto* caption = carrierTextLine(t.settings().setupWizardDescription());
    caption->setAlignment(Qt::AlignCenter);
    foot->addWidget(caption);
    save_ = new QPushButton(QStringLiteral("✓ ") + zrSettingsTexts().g().save());
    save_->setObjectName(QStringLiteral("zrexpressSettingsSave"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    foot->addWidget(save_);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);
    outer->addWidget(new QuelvaCard(footer));
  }

 private:
  FormTextField* field(const QString& label, const QString& name, FormTextField::Validator check, bool hidden,
                       const QString& value, const QString& hint) {
    auto* field = new FormTextField(form_, label, name, std::move(check));
    field->setObjectName(name);
    field->edit()->setText(value);
    field->edit()->setPlaceholderText(hint);
    if (hidden) field->edit()->setEchoMode(QLineEdit::Password);
    return field;
  }

  void save() {
    if (!form_.validate() || busy_) return;
    const auto& entry = store_.integrations.zrexpress;
    if (!entry) return;
    busy_ = true;
    save_->setEnabled(false);
    quelva::ZrexpressDeliveryIntegration next = *entry;
    next.apiKey = key_->text().trimmed();
    next.tenantId = tenant_->text().trimmed();
    const QString secret = secret_->text().trimmed();
    next.webhookSecret = secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
    next.active = active_->isChecked();
    next.autoSend = autoSend_->isChecked();
    run(QPointer<ZrexpressSettingsPanelContent>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)),
        store_.id, next, opener_, route_);
  }

  static QCoro::Task<void> run(QPointer<ZrexpressSettingsPanelContent> self, QPointer<IntegrationSaver> saver,
                               QString storeId, quelva::ZrexpressDeliveryIntegration entry, QPointer<QWidget> opener,
                               QPointer<PanelRoute> route) {
    IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.zrexpress = entry; };
    auto save = saveCarrierEntry(QPointer<QWidget>(self.data()), saver, storeId, std::move(change), QStringLiteral("ZR Express settings: save failed:"));
    const bool saved = co_await std::move(save);
    if (!self) co_return;
    // The panel goes, and says so, only while the view that opened it is shown.
    if (saved && opener) {
      if (route) route->dismiss();
      SnackbarContextX::showSuccessSnackBar(opener, zrSettingsTexts().zrexpress().settings().saved());
      co_return;
    }
    self->busy_ = false;
    self->save_->setEnabled(true);
  }

  // The wizard starts from the store as the holder has it now, not from the
  // record this panel opened with.
  void openSetupWizard() {
    reopenOnStoredStore(route_, opener_, *holder_, [](QWidget* opener, ReravuzaStoresBloc& holder) {
      showZrexpressSetupWizard(opener, holder, *holder.state().store);
    });
  }

  ReravuzaStoresBloc* holder_;
  quelva::Store store_;
  QPointer<PanelRoute> route_;
  QPointer<QWidget> opener_;
  FormKey form_;
  QCheckBox* active_;
  QCheckBox* autoSend_;
  FormTextField* key_;
  FormTextField* tenant_;
  FormTextField* secret_;
  QPushButton* save_;
  bool busy_ = false;
};

}  // namespace

void showZrexpressSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  QPointer<QWidget> opener(context);
  showCarrierPanel(context, [holderPtr, opened, opener](PanelRoute& route) -> QWidget* {
    return new ZrexpressSettingsPanelContent(*holderPtr, opened, route, opener);
  });
}

}  // namespace ravureda
