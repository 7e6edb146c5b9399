#include "quelva_ravureda/src/integrations/widgets/ecotrack_settings_panel.h"

#include "quelva/core/json_object.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_connection_panel.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& ecoSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

std::optional<QString> ecoSettingsTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), minLengthCheck(20)}, text);
}

class EcotrackSettingsPanelContent final : public QWidget {
 public:
  EcotrackSettingsPanelContent(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route, QWidget* opener)
      : holder_(&holder), store_(std::move(store)), route_(&route), opener_(opener) {
    setObjectName(QStringLiteral("ecotrackSettingsPanel"));
    const auto& t = ecoSettingsTexts().app().integrations().ecotrack();
    const auto& entry = store_.integrations.ecotrack;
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
    auto* title = carrierTextLine(t.parameters().ecotrackSettings());
    QFont big = title->font();
    big.setPixelSize(scale.px(18));
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    column->addWidget(carrierTextLine(t.parameters().baseUrlApiToken()));
    active_ = new QCheckBox(t.settings().active());
    active_->setObjectName(QStringLiteral("ecotrackActive"));
    active_->setChecked(!entry || entry->active);
    column->addWidget(active_);
    autoSync_ = new QCheckBox(t.settings().autoSyncOrders());
    autoSync_->setObjectName(QStringLiteral("ecotrackAutoSync"));
    const quelva::Json stored = entry ? entry->metadata.value(QStringLiteral("autoSync")) : quelva::Json();
    // Only a stored false turns it off.
    autoSync_->setChecked(!(stored.isBool() && !stored.toBool()));
    column->addWidget(autoSync_);
    column->addWidget(carrierTextLine(t.settings().keepOrderDeliveryStatus()));
    host_ = new FormTextField(form_, t.settings().baseUrl(), QStringLiteral("baseUrl"), &ecotrackHostError);
    host_->setObjectName(QStringLiteral("ecotrackSettingsHost"));
    host_->edit()->setText(entry ? entry->baseUrl : QString());
    column->addWidget(host_);
    token_ = new FormTextField(form_, t.settings().apiToken(), QStringLiteral("token"), &ecoSettingsTokenCheck);
    token_->setObjectName(QStringLiteral("ecotrackSettingsToken"));
    token_->edit()->setEchoMode(QLineEdit::Password);
    token_->edit()->setText(entry ? entry->token : QString());
    column->addWidget(token_);
    column->addStretch();
    auto* footer = new QWidget;
    auto* foot = new QVBoxLayout(footer);
    auto* wizard = new QPushButton(QStringLiteral("✨ ") + t.parameters().runSetupWizard());
    wizard->setObjectName(QStringLiteral("ecotrackRunWizard"));
    connect(wizard, &QPushButton::clicked, this, [this] { openSetupWizard(); });
    foot->addWidget(wizard);
    auto* caption = carrierTextLine(t.parameters().guidedFlowChooseCarrier());
    caption->setAlignment(Qt::AlignCenter);
    foot->addWidget(caption);
    save_ = new QPushButton(QStringLiteral("✓ ") + ecoSettingsTexts().g().save());
    save_->setObjectName(QStringLiteral("ecotrackSettingsSave"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    foot->addWidget(save_);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);
    outer->addWidget(new QuelvaCard(footer));
  }

 private:
  void save() {
    if (!form_.validate() || busy_) return;
    const auto& stored = store_.integrations.ecotrack;
    if (!stored) return;
    busy_ = true;
    save_->setEnabled(false);
    quelva::EcotrackDeliveryIntegration entry = *stored;
    entry.baseUrl = ecotrackNormalizeUrl(host_->text());
    entry.token = token_->text().trimmed();
    entry.active = active_->isChecked();
    entry.metadata.set(QStringLiteral("autoSync"), quelva::Json(autoSync_->isChecked()));
    run(QPointer<EcotrackSettingsPanelContent>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)),
        store_.id, entry, opener_, route_);
  }

  static QCoro::Task<void> run(QPointer<EcotrackSettingsPanelContent> self, QPointer<IntegrationSaver> saver,
                               QString storeId, quelva::EcotrackDeliveryIntegration entry, QPointer<QWidget> opener,
                               QPointer<PanelRoute> route) {
    IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.ecotrack = entry; };
    auto save = saveCarrierEntry(QPointer<QWidget>(self.data()), saver, storeId, std::move(change), QStringLiteral("Ecotrack settings save:"));
    const bool saved = co_await std::move(save);
    if (!self) co_return;
    // The panel goes, and says so, only while the view that opened it is shown.
    if (saved && opener) {
      if (route) route->dismiss();
      SnackbarContextX::showSuccessSnackBar(opener, ecoSettingsTexts().app().integrations().ecotrack().parameters().settingsSaved());
      co_return;
    }
    self->busy_ = false;
    self->save_->setEnabled(true);
  }

  // The wizard starts from the holder's store, not from this panel's record.
  void openSetupWizard() {
    reopenOnStoredStore(route_, opener_, *holder_, [](QWidget* opener, ReravuzaStoresBloc& holder) {
      showEcotrackSetupWizard(opener, holder, *holder.state().store);
    });
  }

  ReravuzaStoresBloc* holder_;
  quelva::Store store_;
  QPointer<PanelRoute> route_;
  QPointer<QWidget> opener_;
  FormKey form_;
  QCheckBox* active_;
  QCheckBox* autoSync_;
  FormTextField* host_;
  FormTextField* token_;
  QPushButton* save_;
  bool busy_ = false;
};

}  // namespace

void showEcotrackSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  QPointer<QWidget> opener(context);
  showCarrierPanel(context, [holderPtr, opened, opener](PanelRoute& route) -> QWidget* {
    return new EcotrackSettingsPanelContent(*holderPtr, opened, route, opener);
  });
}

}  // namespace ravureda
