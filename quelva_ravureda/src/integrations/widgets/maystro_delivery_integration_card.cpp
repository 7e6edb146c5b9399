#include "quelva_ravureda/src/integrations/widgets/maystro_delivery_integration_card.h"

#include "quelva/core/http_client.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace ravureda {

namespace {

const QColor kMaystroTint(brand::maystro);

const Translations& maystroTexts() { return LocaleSettings::instance().currentTranslations(); }

std::optional<QString> maystroTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed().isEmpty() ? QString() : text);
}

std::optional<QString> maystroOptional(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QCoro::Task<QVariant> saveMaystroEntry(QPointer<IntegrationSaver> saver, QString storeId,
                                       quelva::MaystroDeliveryIntegration entry, QPointer<QWidget> context) {
  if (!saver) throw std::runtime_error("The store saver closed");
  IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.maystroDelivery = entry; };
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    qWarning().noquote() << "Maystro settings: save failed:" << errorLogText(std::current_exception());
    throw;
  }
  // Only once the platform holds it.
  if (context) SnackbarContextX::showSuccessSnackBar(context, maystroTexts().app().general().save());
  co_return QVariant(true);
}

// The webhook dialog's body, as the platform's answers arrive.
class MaystroWebhookBody final : public QWidget {
 public:
  explicit MaystroWebhookBody(QString storeId) : storeId_(std::move(storeId)) {
    setObjectName(QStringLiteral("maystroWebhookBody"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    column_->addWidget(busy);
  }

  void start() { load(QPointer<MaystroWebhookBody>(this), storeId_); }

 private:
  static QCoro::Task<void> load(QPointer<MaystroWebhookBody> self, QString storeId) {
    const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("maystroDelivery/webhookUrl"));
    std::optional<QString> address;
    std::exception_ptr failure;
    try {
      auto request = quelva::qv().client().get(path);
      const quelva::HttpResponse reply = co_await std::move(request);
      const quelva::Json data = reply.data();
      if (!data.isNull() && !data.isObject()) throw quelva::FormatException(QStringLiteral("webhookUrl: expected an object"));
      const quelva::Json url = data.isObject() ? data.value(QStringLiteral("webhookUrl")) : quelva::Json();
      address = url.isString() ? url.toString() : QString();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
      self->showFailure(failure);
    } else {
      self->showAddress(*address);
    }
  }

  void closeDialog() {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
      if (auto* overlay = qobject_cast<ModalOverlay*>(up)) return overlay->dismiss();
  }

  void clear() {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
  }

  QPushButton* closeButton() {
    auto* close = new QPushButton(maystroTexts().app().general().close());
    close->setObjectName(QStringLiteral("maystroWebhookClose"));
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(); });
    return close;
  }

  void showFailure(std::exception_ptr failure) {
    clear();
    qWarning().noquote() << "Maystro webhook: address failed:" << errorLogText(failure);
    auto* message = carrierTextLine(maystroTexts().app().general().error() + QLatin1Char(' ') + errorText(failure));
    message->setObjectName(QStringLiteral("maystroWebhookError"));
    column_->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton());
    column_->addLayout(row);
  }

  void showAddress(const QString& address) {
    clear();
    const auto& t = maystroTexts().app().integrations().maystro();
    column_->addWidget(carrierTextLine(t.copyLinkBelowSet()));
    column_->addWidget(carrierTextLine(t.webhookUrl()));
    auto* url = carrierTextLine(address);
    url->setObjectName(QStringLiteral("maystroWebhookAddress"));
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    url->setFont(QFont(QStringLiteral("monospace")));
    column_->addWidget(url);
    auto* copy = new QPushButton(t.copyLink());
    copy->setObjectName(QStringLiteral("maystroWebhookCopy"));
    QPointer<MaystroWebhookBody> self(this);
    connect(copy, &QPushButton::clicked, this, [self, address, text = t.webhookUrlCopied()] {
      QGuiApplication::clipboard()->setText(address);
      if (self) SnackbarContextX::showSuccessSnackBar(self, text);
    });
    setup_ = new QPushButton(t.setupAutomatically());
    setup_->setObjectName(QStringLiteral("maystroWebhookSetup"));
    connect(setup_, &QPushButton::clicked, this, [self] {
      if (self) self->setUp(self);
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton());
    row->addWidget(copy);
    row->addWidget(setup_);
    column_->addLayout(row);
  }

  // One registration at a time: the button waits for the answer.
  void setUp(QPointer<MaystroWebhookBody> self) {
    if (busy_) return;
    busy_ = true;
    setup_->setEnabled(false);
    register_(self, storeId_);
  }

  static QCoro::Task<void> register_(QPointer<MaystroWebhookBody> self, QString storeId) {
    const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("maystroDelivery/setupWebhook"));
    std::optional<QString> message;
    std::exception_ptr failure;
    try {
      auto request = quelva::qv().client().post(path);
      const quelva::HttpResponse reply = co_await std::move(request);
      const quelva::Json data = reply.data();
      const quelva::Json text = data.isObject() ? data.value(QStringLiteral("message")) : quelva::Json();
      message = text.isString() ? text.toString() : QString();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    self->busy_ = false;
    if (self->setup_) self->setup_->setEnabled(true);
    if (failure) {
      qWarning().noquote() << "Maystro webhook: set-up failed:" << errorLogText(failure);
      QString text = errorText(failure);
      if (!text.contains(QLatin1String("detail")) && !text.contains(QLatin1String("message")))
        text = maystroTexts().app().general().error() + QLatin1Char(' ') + text;
      SnackbarContextX::showErrorSnackBar(self, text);
      co_return;
    }
    const QString shown =
        message->isEmpty() ? maystroTexts().app().integrations().maystro().webhookRegisteredMaystroSuccessfully() : *message;
    SnackbarContextX::showSuccessSnackBar(self, shown);
    self->closeDialog();
  }

  QString storeId_;
  QVBoxLayout* column_;
  QPointer<QPushButton> setup_;
  bool busy_ = false;
};

}  // namespace

void showMaystroWebhookDialog(QWidget* context, const QString& storeId) {
  auto* body = new MaystroWebhookBody(storeId);
  auto* title = carrierTextLine(maystroTexts().app().integrations().maystro().setupWebhook());
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, body);
  dialog->setObjectName(QStringLiteral("maystroWebhookDialog"));
  body->start();
}

void showMaystroDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const auto& t = maystroTexts().app().integrations().maystro().dialog();
  const std::optional<quelva::MaystroDeliveryIntegration> entry = store.integrations.maystroDelivery;
  struct Fields {
    QPointer<FormTextField> token, baseUrl, secret;
    QPointer<QCheckBox> active, autoSend;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  QPointer<QWidget> contextGuard(context);
  const QString storeId = store.id;
  FormDialog::Options options;
  options.form.title = t.maystroDelivery();
  options.form.submitLabel = entry ? maystroTexts().app().general().save() : maystroTexts().app().general().link();
  options.form.builder = [entry, fields](FormKey& key) {
    const auto& t = maystroTexts().app().integrations().maystro().dialog();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(carrierTextLine(t.enterMaystroUserStore()));
    fields->token = new FormTextField(key, t.apiToken(), QStringLiteral("token"), &maystroTokenCheck);
    fields->token->setObjectName(QStringLiteral("maystroToken"));
    fields->token->edit()->setPlaceholderText(t.maystroToken());
    fields->token->edit()->setEchoMode(QLineEdit::Password);
    fields->baseUrl = new FormTextField(key, t.baseUrlOptional(), QStringLiteral("baseUrl"));
    fields->baseUrl->setObjectName(QStringLiteral("maystroBaseUrl"));
    fields->baseUrl->edit()->setPlaceholderText(t.baseUrlHint());
    fields->secret = new FormTextField(key, t.webhookSecretOptional(), QStringLiteral("webhookSecret"));
    fields->secret->setObjectName(QStringLiteral("maystroSecret"));
    fields->secret->edit()->setEchoMode(QLineEdit::Password);
    fields->active = new QCheckBox(t.enableService());
    fields->active->setObjectName(QStringLiteral("maystroActive"));
    fields->active->setChecked(!entry || entry->active);
    fields->active->setToolTip(t.allowSendingOrdersMaystro());
    fields->autoSend = new QCheckBox(t.autoSendOrders());
    fields->autoSend->setObjectName(QStringLiteral("maystroAutoSend"));
    fields->autoSend->setChecked(entry && entry->autoSend);
    fields->autoSend->setToolTip(t.automaticallySendOrdersMaystro());
    if (entry) {
      fields->token->edit()->setText(entry->token);
      fields->baseUrl->edit()->setText(entry->baseUrl.value_or(QString()));
      fields->secret->edit()->setText(entry->webhookSecret.value_or(QString()));
    }
    column->addWidget(fields->token);
    column->addWidget(fields->baseUrl);
    column->addWidget(fields->secret);
    column->addWidget(fields->active);
    column->addWidget(carrierTextLine(t.allowSendingOrdersMaystro()));
    column->addWidget(fields->autoSend);
    column->addWidget(carrierTextLine(t.automaticallySendOrdersMaystro()));
    return body;
  };
  options.form.onSubmit = [fields, saver, storeId, contextGuard]() -> QCoro::Task<QVariant> {
    if (!fields->token || !fields->active) throw std::runtime_error("closed");
    quelva::MaystroDeliveryIntegration next;
    next.token = fields->token->text().trimmed();
    next.baseUrl = maystroOptional(fields->baseUrl->text());
    next.webhookSecret = maystroOptional(fields->secret->text());
    next.active = fields->active->isChecked();
    next.autoSend = fields->autoSend->isChecked();
    return saveMaystroEntry(saver, storeId, next, contextGuard);
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("maystroDialog"));
}

QWidget* maystroDeliveryIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const auto& t = maystroTexts().app().integrations().maystro();
  const std::optional<quelva::MaystroDeliveryIntegration> entry = store.integrations.maystroDelivery;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("maystroIntegrationCard");
  spec.title = t.maystro();
  spec.description = t.connectStoreMaystroFast();
  spec.connected = entry.has_value();
  spec.active = entry && entry->active;
  spec.tint = spec.active ? kMaystroTint : currentTheme().roles.neutral;
  spec.connectLabel = t.connectMyStore();
  // The card's host is the context of what it opens.
  auto host = std::make_shared<QPointer<QWidget>>();
  spec.connect = [host, holderPtr, opened] { showMaystroDialog(*host, *holderPtr, opened); };
  auto copyRates = [host, storeId] { showMaystroCopyRatesDialog(*host, storeId); };
  auto webhook = [host, storeId] { showMaystroWebhookDialog(*host, storeId); };
  auto disconnect = [host, holderPtr, storeId] {
    confirmCarrierDisconnect(*host, *holderPtr, storeId,
                             maystroTexts().app().integrations().maystro().wantDisconnectMaystroService(),
                             [](quelva::StoreIntegrations& all) { all.maystroDelivery.reset(); },
                             QStringLiteral("Maystro settings: disconnect failed:"));
  };
  spec.actions = {{QStringLiteral("maystroCopyRates"), QStringLiteral("⇩"), t.copyRates(), t.copyRates(), copyRates},
                  {QStringLiteral("maystroWebhook"), QString(), QString(), t.setupWebhook(), webhook},
                  {QStringLiteral("maystroSettings"), QStringLiteral("⚙"), t.settings(), t.settings(), spec.connect},
                  {QStringLiteral("maystroDisconnect"), QStringLiteral("⏻"), t.disconnect(), t.disconnect(), disconnect,
                   true}};
  QWidget* card = carrierCard(std::move(spec));
  *host = card;
  return card;
}

}  // namespace ravureda
