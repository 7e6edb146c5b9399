#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva/core/http_client.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/maystro_delivery_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zimou_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/yalidine_integration_card.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>



namespace ravureda {

namespace {

const Translations& carrierTexts() { return LocaleSettings::instance().currentTranslations(); }

// What differs between the carriers that connect with two secrets.
struct KeyTokenCarrier {
  QString name;         // the card's title
  QString description;
  QColor tint;          // the mark's colour while active
  QString dialogTitle;
  // In the dialog's order: label, hint, hidden, whether it is the token.
  struct Field {
    QString label;
    QString help;
    QString hint;
    bool hidden = false;
  };
  Field first;
  Field second;
  QString switchTitle;
  QString switchSubtitle;
  QString disconnectQuestion;
  QString logPrefix;
  RateCarrier rates = RateCarrier::procolis;
  QString copyRatesLabel;
  // Reads the entry's two secrets and active flag, in the dialog's order.
  std::function<std::optional<std::tuple<QString, QString, bool>>(const quelva::StoreIntegrations&)> read;
  // Puts the entry (none: removes it).
  std::function<void(quelva::StoreIntegrations&, std::optional<std::tuple<QString, QString, bool>>)> write;
  // The carrier worded in the language of the moment: its dialog's texts
  // follow a change of language through it.
  KeyTokenCarrier (*worded)() = nullptr;
};

KeyTokenCarrier procolisCarrier() {
  const auto& t = carrierTexts().app().integrations().procolis();
  KeyTokenCarrier c;
  c.name = t.procolis();
  c.description = t.connectStoreProcolisShipping();
  c.tint = QColor(brand::procolis);
  c.dialogTitle = t.dialog().title();
  c.first = {t.dialog().key(), QString(), QStringLiteral("a1b2c3d4..."), true};
  c.second = {t.dialog().token(), t.dialog().tokenHelp(), QStringLiteral("e5f6a7b8c9d0..."), true};
  c.switchTitle = t.dialog().enableService();
  c.switchSubtitle = t.dialog().enableServiceHint();
  c.disconnectQuestion = t.wantDisconnectProcolisService();
  c.logPrefix = QStringLiteral("Procolis settings: save failed:");
  c.rates = RateCarrier::procolis;
  c.worded = &procolisCarrier;
  c.copyRatesLabel = t.copyRates();
  c.read = [](const quelva::StoreIntegrations& all) -> std::optional<std::tuple<QString, QString, bool>> {
    if (!all.procolis) return std::nullopt;
    return std::tuple{all.procolis->key, all.procolis->token, all.procolis->active};
  };
  c.write = [](quelva::StoreIntegrations& all, std::optional<std::tuple<QString, QString, bool>> v) {
    if (!v) {
      all.procolis.reset();
      return;
    }
    quelva::ProcolisDeliveryIntegration entry;
    entry.key = std::get<0>(*v);
    entry.token = std::get<1>(*v);
    entry.active = std::get<2>(*v);
    all.procolis = entry;  // metadata starts empty
  };
  return c;
}

KeyTokenCarrier noestCarrier() {
  const auto& t = carrierTexts().app().integrations().noest();
  KeyTokenCarrier c;
  c.name = t.noest();
  c.description = t.connectStoreNoestFast();
  c.tint = QColor(brand::noest);
  c.dialogTitle = t.dialog().title();
  c.first = {t.dialog().token(), QString(), QStringLiteral("f3a9c1d07b2e..."), true};
  c.second = {t.dialog().guid(), QString(), QStringLiteral("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"), false};
  c.switchTitle = t.dialog().enableService();
  c.switchSubtitle = t.dialog().enableServiceHint();
  c.disconnectQuestion = t.wantDisconnectNoestService();
  c.logPrefix = QStringLiteral("Noest settings: save failed:");
  c.rates = RateCarrier::noest;
  c.worded = &noestCarrier;
  c.copyRatesLabel = t.copyRates();
  c.read = [](const quelva::StoreIntegrations& all) -> std::optional<std::tuple<QString, QString, bool>> {
    if (!all.noest) return std::nullopt;
    return std::tuple{all.noest->token, all.noest->guid, all.noest->active};
  };
  c.write = [](quelva::StoreIntegrations& all, std::optional<std::tuple<QString, QString, bool>> v) {
    if (!v) {
      all.noest.reset();
      return;
    }
    quelva::NoestDeliveryIntegration entry;
    entry.token = std::get<0>(*v);
    entry.guid = std::get<1>(*v);
    entry.active = std::get<2>(*v);
    all.noest = entry;
  };
  return c;
}

std::optional<QString> carrierRequired(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed().isEmpty() ? QString() : text);
}

FormTextField* carrierSecretField(FormKey& key, const KeyTokenCarrier::Field& field, const QString& value,
                                  const QString& name) {
  auto* input = new FormTextField(key, field.label, name, &carrierRequired);
  input->setObjectName(name);
  input->edit()->setText(value);
  input->edit()->setPlaceholderText(field.hint);
  if (field.hidden) input->makeSecret();
  if (!field.help.isEmpty()) input->edit()->setToolTip(field.help);
  return input;
}

// Words the field as carrierSecretField does, keeping what was typed.
void wordCarrierSecretField(FormTextField& input, const KeyTokenCarrier::Field& field) {
  input.setLabel(field.label);
  input.edit()->setPlaceholderText(field.hint);
  if (!field.help.isEmpty()) input.edit()->setToolTip(field.help);
}

// The credentials dialog: the save waits for the platform's answer, closes on
// success and keeps the dialog open with the error on failure.
void showKeyTokenDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                        const KeyTokenCarrier& carrier) {
  const auto current = carrier.read(store.integrations);
  struct Fields {
    QPointer<FormTextField> first;
    QPointer<FormTextField> second;
    QPointer<QCheckBox> active;
  };
  auto fields = std::make_shared<Fields>();
  const QString storeId = store.id;
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  FormDialog::Options options;
  const auto worded = [carrier] { return carrier.worded ? carrier.worded() : carrier; };
  options.form.title = FormText([worded] { return worded().dialogTitle; });
  const bool connected = current.has_value();
  options.form.submitLabel = FormText([connected] {
    return connected ? carrierTexts().app().general().save() : carrierTexts().app().general().link();
  });
  options.form.builder = [carrier, worded, current, fields](FormKey& key) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    fields->first = carrierSecretField(key, carrier.first, current ? std::get<0>(*current) : QString(),
                                       QStringLiteral("carrierFirstField"));
    fields->second = carrierSecretField(key, carrier.second, current ? std::get<1>(*current) : QString(),
                                        QStringLiteral("carrierSecondField"));
    column->addWidget(fields->first);
    column->addWidget(fields->second);
    QLabel* help = nullptr;
    if (!carrier.second.help.isEmpty()) {
      help = new QLabel;
      help->setTextFormat(Qt::PlainText);
      column->addWidget(help);
    }
    fields->active = new QCheckBox;
    fields->active->setObjectName(QStringLiteral("carrierActive"));
    // A new connection stays off until the merchant turns it on.
    fields->active->setChecked(current && std::get<2>(*current));
    column->addWidget(fields->active);
    auto* subtitle = new QLabel;
    subtitle->setTextFormat(Qt::PlainText);
    column->addWidget(subtitle);
    // The texts follow a change of language; the fields keep what was typed.
    bindTexts(body, [worded, first = fields->first.data(), second = fields->second.data(), help,
                     active = fields->active.data(), subtitle] {
      const KeyTokenCarrier now = worded();
      wordCarrierSecretField(*first, now.first);
      wordCarrierSecretField(*second, now.second);
      if (help) help->setText(now.second.help);
      active->setText(now.switchTitle);
      active->setToolTip(now.switchSubtitle);
      subtitle->setText(now.switchSubtitle);
    });
    return body;
  };
  options.form.onSubmit = [carrier, fields, storeId, saver]() -> QCoro::Task<QVariant> {
    if (!saver || !fields->first || !fields->second || !fields->active) throw std::runtime_error("closed");
    // As typed: the carrier's secrets are not trimmed.
    std::tuple<QString, QString, bool> value{fields->first->text(), fields->second->text(),
                                             fields->active->isChecked()};
    auto write = carrier.write;
    IntegrationSaver::IntegrationsChange change = [write, value](quelva::StoreIntegrations& all) { write(all, value); };
    try {
      auto request = saver->saveIntegrations(storeId, std::move(change));
      co_await std::move(request);
    } catch (...) {
      qWarning().noquote() << carrier.logPrefix << errorText(std::current_exception());
      throw;
    }
    co_return QVariant(true);
  };
  new FormDialog(context, std::move(options));
}

// One of the carrier's texts, worded in the language of the moment.
FormText keyTokenText(const KeyTokenCarrier& carrier, QString KeyTokenCarrier::*text) {
  if (!carrier.worded) return carrier.*text;
  return [worded = carrier.worded, text] { return worded().*text; };
}

void confirmKeyTokenDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                               const KeyTokenCarrier& carrier) {
  auto write = carrier.write;
  confirmCarrierDisconnect(context, holder, storeId, keyTokenText(carrier, &KeyTokenCarrier::disconnectQuestion),
                           [write](quelva::StoreIntegrations& all) { write(all, std::nullopt); }, carrier.logPrefix);
}

QWidget* keyTokenCarrierCard(ReravuzaStoresBloc& holder, const quelva::Store& store, const KeyTokenCarrier& carrier,
                             const QString& objectName, const CarrierPageOpener& go) {
  const auto current = carrier.read(store.integrations);
  ReravuzaStoresBloc* holderPtr = &holder;
  const QString storeId = store.id;
  const quelva::Store opened = store;
  CarrierCardSpec spec;
  spec.objectName = objectName;
  spec.title = keyTokenText(carrier, &KeyTokenCarrier::name);
  spec.description = keyTokenText(carrier, &KeyTokenCarrier::description);
  spec.connected = current.has_value();
  spec.active = current && std::get<2>(*current);
  spec.tint = spec.active ? carrier.tint : currentTheme().roles.neutral;
  spec.connectLabel = [] { return carrierTexts().app().integrations().procolis().connectMyStore(); };
  spec.connect = [holderPtr, opened, carrier](QWidget* card) { showKeyTokenDialog(card, *holderPtr, opened, carrier); };
  auto disconnect = [holderPtr, storeId, carrier](QWidget* card) {
    confirmKeyTokenDisconnect(card, *holderPtr, storeId, carrier);
  };
  auto copyRates = [holderPtr, carrier, go](QWidget* card) { showCopyRatesDialog(card, *holderPtr, carrier.rates, go); };
  const FormText copyRatesLabel = keyTokenText(carrier, &KeyTokenCarrier::copyRatesLabel);
  const FormText settingsTip = [] { return carrierTexts().app().integrations().settings(); };
  const FormText disconnectLabel = [] { return carrierTexts().app().integrations().procolis().disconnect(); };
  spec.actions = {{objectName + QStringLiteral("CopyRates"), QStringLiteral("⇩"), copyRatesLabel, copyRatesLabel,
                   copyRates},
                  {objectName + QStringLiteral("Settings"), QStringLiteral("⚙"), settingsTip, settingsTip, spec.connect},
                  {objectName + QStringLiteral("Disconnect"), QStringLiteral("⏻"), disconnectLabel, disconnectLabel,
                   disconnect, true}};
  return carrierCard(std::move(spec));
}

// Rebuilds its cards from every new state of the holder.
class DeliveryServiceCards final : public QWidget {
 public:
  DeliveryServiceCards(ReravuzaStoresBloc& holder, QString apiBaseUrl, CarrierPageOpener go, QWidget* parent)
      : QWidget(parent), holder_(holder), apiBaseUrl_(std::move(apiBaseUrl)), go_(std::move(go)) {
    setObjectName(QStringLiteral("deliveryServiceCards"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(UiScale::instance().px(12));
    connect(&holder_, &BlocBase::stateChanged, this, [this] { rebuild(); });
    onLanguageChange(this, [this] { rebuild(); });
    rebuild();
  }

 private:
  void rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
      // Hidden at once: until it is deleted an old card would still paint
      // under the new column.
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    const std::optional<quelva::Store>& store = holder_.state().store;
    if (!store) return;
    column_->addWidget(yalidineIntegrationCard(holder_, *store, apiBaseUrl_, go_));
    column_->addWidget(zrexpressIntegrationCard(holder_, *store, go_));
    column_->addWidget(ecotrackIntegrationCard(holder_, *store, go_));
    column_->addWidget(maystroDeliveryIntegrationCard(holder_, *store));
    column_->addWidget(procolisIntegrationCard(holder_, *store, go_));
    column_->addWidget(noestIntegrationCard(holder_, *store, go_));
    column_->addWidget(zimouIntegrationCard(holder_, *store, go_));
    column_->addWidget(ecomanagerIntegrationCard(holder_, *store));
    column_->addStretch();
  }

  ReravuzaStoresBloc& holder_;
  QString apiBaseUrl_;
  CarrierPageOpener go_;
  QVBoxLayout* column_;
};

}  // namespace

QWidget* procolisIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  return keyTokenCarrierCard(holder, store, procolisCarrier(), QStringLiteral("procolisIntegrationCard"), go);
}

QWidget* noestIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  return keyTokenCarrierCard(holder, store, noestCarrier(), QStringLiteral("noestIntegrationCard"), go);
}

QWidget* deliveryServiceCards(ReravuzaStoresBloc& holder, QString apiBaseUrl, CarrierPageOpener go, QWidget* parent) {
  return new DeliveryServiceCards(holder, std::move(apiBaseUrl), std::move(go), parent);
}

}  // namespace ravureda

// The Yalidine card.
namespace ravureda {

namespace {

const Translations& yalidineTexts() { return LocaleSettings::instance().currentTranslations(); }

const QColor kYalidineOrange(brand::yalidine);
constexpr int kYalidineDefaultState = 9;

QString yalidineMetadataText(const quelva::Json& metadata, const char* key) {
  const quelva::Json value = metadata.value(QString::fromLatin1(key));
  return value.isString() ? value.toString() : QString();
}

std::optional<QString> yalidineAppIdCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), numericCheck()}, text);
}
std::optional<QString> yalidineRequired(const QString& text) { return runFieldChecks({requiredCheck()}, text); }

QLabel* yalidinePlainLine(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

void disconnectYalidine(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId) {
  confirmCarrierDisconnect(context, holder, storeId, yalidineTexts().yalidine().integration().disconnectConfirm(),
                           [](quelva::StoreIntegrations& all) { all.yalidine.reset(); },
                           QStringLiteral("Yalidine settings: disconnect failed:"));
}

void showYalidineWebhookDialog(QWidget* context, const QString& apiBaseUrl, const QString& storeId) {
  const auto& t = yalidineTexts().app().integrations().yalidine();
  const QString address = yalidineWebhookUrl(apiBaseUrl, storeId);
  QPointer<QWidget> guard(context);
  auto* copy = new QPushButton(t.copyUrl());
  QObject::connect(copy, &QPushButton::clicked, copy, [guard, address, text = t.webhookUrlCopied()] {
    if (guard) copyAndTell(guard, nativeClipboard(), address, text);
  });
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(yalidinePlainLine(t.useUrlSetUp()));
  column->addWidget(yalidinePlainLine(t.webhookUrl()));
  auto* url = yalidinePlainLine(address);
  url->setObjectName(QStringLiteral("yalidineWebhookAddress"));
  url->setTextInteractionFlags(Qt::TextSelectableByMouse);
  url->setFont(QFont(QStringLiteral("monospace")));
  column->addWidget(url);
  SnackbarContextX::showIconDialog(context, yalidinePlainLine(t.webhookSettings()), content, {copy});
}

}  // namespace

QString yalidineWebhookUrl(const QString& apiBaseUrl, const QString& storeId) {
  QString base = apiBaseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/stores/") + QString::fromLatin1(QUrl::toPercentEncoding(storeId)) +
         QStringLiteral("/integrations/yalidine/webhook");
}

void showYalidinExpressDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::YalidineDeliveryIntegration> entry = store.integrations.yalidine;
  struct Fields {
    QPointer<FormTextField> appId, apiKey, secret;
    QPointer<QComboBox> agent, state;
    QPointer<QCheckBox> active, autoSend, freeShipping;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  const QString storeId = store.id;
  FormDialog::Options options;
  options.form.title = FormText(
      [] { return yalidineTexts().app().integrations().yalidine().settings().connectStoreGuepexYalidine(); });
  options.form.builder = [entry, fields](FormKey& key) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* intro = yalidinePlainLine(QString());
    column->addWidget(intro);
    fields->appId = new FormTextField(key, QString(), QStringLiteral("id"), &yalidineAppIdCheck);
    fields->appId->setObjectName(QStringLiteral("yalidineAppId"));
    fields->appId->edit()->setPlaceholderText(QStringLiteral("123456789012XXXXXXXX"));
    fields->apiKey = new FormTextField(key, QString(), QStringLiteral("token"), &yalidineRequired);
    fields->apiKey->setObjectName(QStringLiteral("yalidineApiKey"));
    fields->apiKey->makeSecret();
    fields->apiKey->edit()->setPlaceholderText(QStringLiteral("Ab12Cd34Ef56..."));
    fields->secret = new FormTextField(key, QString(), QStringLiteral("webhook_secret"));
    fields->secret->setObjectName(QStringLiteral("yalidineSecret"));
    fields->secret->makeSecret();
    column->addWidget(fields->appId);
    column->addWidget(fields->apiKey);
    column->addWidget(fields->secret);
    auto* agentCaption = yalidinePlainLine(QString());
    column->addWidget(agentCaption);
    fields->agent = new QComboBox;
    fields->agent->setObjectName(QStringLiteral("yalidineAgent"));
    // The two networks by their names, in the order of the stored values.
    fields->agent->addItem(QString());
    fields->agent->addItem(QString());
    // A new connection starts on GuepEX; a stored entry keeps its agent.
    const bool guepex = !entry || entry->agent == quelva::YalidineAgent::guepex;
    fields->agent->setCurrentIndex(guepex ? 1 : 0);
    column->addWidget(fields->agent);
    auto* stateCaption = yalidinePlainLine(QString());
    column->addWidget(stateCaption);
    fields->state = new QComboBox;
    fields->state->setObjectName(QStringLiteral("yalidineState"));
    for (int code = 1; code <= 58; ++code) fields->state->addItem(QString(), code);
    bool known = false;
    const QString stored = entry ? yalidineMetadataText(entry->metadata, "state") : QString();
    const int code = entry && !stored.isEmpty() ? stored.toInt(&known) : kYalidineDefaultState;
    if (!entry || stored.isEmpty()) known = true;
    fields->state->setCurrentIndex(known && code >= 1 && code <= 58 ? code - 1 : -1);
    column->addWidget(fields->state);
    auto* stateMessage = yalidinePlainLine(QString());
    stateMessage->setObjectName(QStringLiteral("yalidineStateMessage"));
    stateMessage->setVisible(fields->state->currentIndex() < 0);
    QObject::connect(fields->state, &QComboBox::currentIndexChanged, stateMessage,
                     [stateMessage](int index) { stateMessage->setVisible(index < 0); });
    column->addWidget(stateMessage);
    QPointer<QComboBox> stateBox = fields->state;
    key.addValidator([stateBox] { return stateBox && stateBox->currentIndex() >= 0; });
    fields->active = new QCheckBox;
    fields->active->setObjectName(QStringLiteral("yalidineActive"));
    fields->active->setChecked(entry && entry->active);
    fields->autoSend = new QCheckBox;
    fields->autoSend->setChecked(entry && entry->autoSend);
    fields->freeShipping = new QCheckBox;
    fields->freeShipping->setChecked(entry && entry->forceFreeShipping);
    // The texts follow a change of language; the fields and the choices
    // keep what the merchant typed and chose.
    bindTexts(body, [fields, intro, agentCaption, stateCaption, stateMessage] {
      const auto& t = yalidineTexts().app().integrations().yalidine().settings();
      intro->setText(t.enterAppIdApi());
      fields->appId->setLabel(t.appId());
      fields->appId->edit()->setToolTip(t.consists20DigitsGet());
      fields->apiKey->setLabel(t.apiKey());
      fields->apiKey->edit()->setToolTip(t.getDeveloperPageYalidine());
      fields->secret->setLabel(t.webhookSecretKeyOptional());
      fields->secret->edit()->setToolTip(t.secretKeySecureWebhook());
      agentCaption->setText(t.agent());
      fields->agent->setItemText(0, t.agentYalidine());
      fields->agent->setItemText(1, t.agentGuepex());
      stateCaption->setText(t.departureState());
      const QStringList names = yalidineTexts().state().names();
      for (int code = 1; code <= 58; ++code)
        fields->state->setItemText(code - 1,
                                   QStringLiteral("%1  %2").arg(code, 2, 10, QLatin1Char('0')).arg(names.value(code - 1)));
      stateMessage->setText(runFieldChecks({requiredCheck()}, QString()).value_or(QString()));
      fields->active->setText(t.enableService());
      fields->autoSend->setText(yalidineTexts().yalidine().settings().autoSend());
      fields->autoSend->setToolTip(yalidineTexts().yalidine().settings().autoSendDescription());
      fields->freeShipping->setText(t.forceFreeShipping());
      fields->freeShipping->setToolTip(t.whenEnabledFreeShipping());
    });
    column->addWidget(fields->active);
    column->addWidget(fields->autoSend);
    column->addWidget(fields->freeShipping);
    if (entry) {
      fields->appId->edit()->setText(entry->id);
      fields->apiKey->edit()->setText(entry->token);
      fields->secret->edit()->setText(yalidineMetadataText(entry->metadata, "webhook_secret"));
    }
    return body;
  };
  options.form.onSubmit = [fields, saver, storeId]() -> QCoro::Task<QVariant> {
    if (!saver || !fields->appId || !fields->state) throw std::runtime_error("closed");
    const QString id = fields->appId->text();
    const QString token = fields->apiKey->text();
    const QString secret = fields->secret->text();
    const bool guepex = fields->agent->currentIndex() == 1;
    const int state = fields->state->currentData().toInt();
    const bool active = fields->active->isChecked();
    const bool autoSend = fields->autoSend->isChecked();
    const bool freeShipping = fields->freeShipping->isChecked();
    IntegrationSaver::IntegrationsChange change = [=](quelva::StoreIntegrations& all) {
      // Keys of the stored metadata stay; an emptied secret keeps the stored one.
      quelva::JsonObject metadata = all.yalidine ? all.yalidine->metadata : quelva::JsonObject();
      metadata.set(QStringLiteral("state"), quelva::Json(QString::number(state)));
      if (!secret.isEmpty()) metadata.set(QStringLiteral("webhook_secret"), quelva::Json(secret));
      quelva::YalidineDeliveryIntegration next;
      next.id = id;
      next.token = token;
      next.agent = guepex ? quelva::YalidineAgent::guepex : quelva::YalidineAgent::yalidine;
      next.active = active;
      next.autoSend = autoSend;
      next.forceFreeShipping = freeShipping;
      next.metadata = metadata;
      all.yalidine = next;
    };
    try {
      auto request = saver->saveIntegrations(storeId, std::move(change));
      co_await std::move(request);
    } catch (...) {
      qWarning().noquote() << "Yalidine settings: save failed:" << errorText(std::current_exception());
      throw;
    }
    co_return QVariant(true);
  };
  new FormDialog(context, std::move(options));
}

QWidget* yalidineIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, QString apiBaseUrl,
                                 CarrierPageOpener go) {
  const auto t = []() -> decltype(auto) { return yalidineTexts().yalidine().integration(); };
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("yalidineIntegrationCard");
  spec.title = [t] { return t().yalidine(); };
  spec.description = [t] { return t().description(); };
  spec.connected = store.integrations.yalidine.has_value();
  spec.active = spec.connected && store.integrations.yalidine->active;
  spec.tint = spec.active ? kYalidineOrange : currentTheme().roles.neutral;
  spec.connectLabel = [t] { return t().connect(); };
  spec.panelConnectLabel = spec.connectLabel;
  spec.connect = [holderPtr, opened](QWidget* card) { showYalidinExpressDialog(card, *holderPtr, opened); };
  auto disconnect = [holderPtr, storeId](QWidget* card) { disconnectYalidine(card, *holderPtr, storeId); };
  auto webhook = [apiBaseUrl, storeId](QWidget* card) { showYalidineWebhookDialog(card, apiBaseUrl, storeId); };
  auto copyRates = [holderPtr, go](QWidget* card) { showCopyRatesDialog(card, *holderPtr, RateCarrier::yalidine, go); };
  const FormText copyRatesLabel = [t] { return t().copyRates(); };
  const FormText settingsLabel = [t] { return t().settings(); };
  spec.actions = {
      {QStringLiteral("yalidineCopyRates"), QStringLiteral("⇩"), copyRatesLabel, copyRatesLabel, copyRates},
      {QStringLiteral("yalidineWebhook"), QString(), QString(),
       [] { return yalidineTexts().app().integrations().yalidine().webhook(); }, webhook},
      {QStringLiteral("yalidineSettings"), QStringLiteral("⚙"), settingsLabel, settingsLabel, spec.connect},
      {QStringLiteral("yalidineDisconnect"), QStringLiteral("⏻"), [t] { return t().disconnectShort(); },
       [t] { return t().disconnect(); }, disconnect, true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
