#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const QColor kZrexpressTint(brand::zrexpress);

const Translations& zrCardTexts() { return LocaleSettings::instance().currentTranslations(); }

// The webhook dialog's body, as the platform's answers arrive.
class ZrexpressWebhookBody final : public QWidget {
 public:
  explicit ZrexpressWebhookBody(QString storeId) : storeId_(std::move(storeId)) {
    setObjectName(QStringLiteral("zrexpressWebhookBody"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    column_->addWidget(busy);
  }

  void start() { load(QPointer<ZrexpressWebhookBody>(this), storeId_); }

 private:
  static QCoro::Task<void> load(QPointer<ZrexpressWebhookBody> self, QString storeId) {
    const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("zrexpress/webhookUrl"));
    QString address;
    std::exception_ptr failure;
    try {
      auto request = quelva::qv().client().get(path);
      const quelva::HttpResponse reply = co_await std::move(request);
      const quelva::Json data = reply.data();
      // No body is an empty object; anything else that is not one is wrong.
      if (!data.isNull() && !data.isObject())
        throw quelva::FormatException(QStringLiteral("webhookUrl: expected an object"));
      const quelva::Json url = data.isObject() ? data.value(QStringLiteral("webhookUrl")) : quelva::Json();
      address = url.isString() ? url.toString() : QString();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure)
      self->showFailure(failure);
    else
      self->showAddress(address);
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
    auto* close = new QPushButton(zrCardTexts().app().general().close());
    close->setObjectName(QStringLiteral("zrexpressWebhookClose"));
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(); });
    return close;
  }

  void showFailure(std::exception_ptr failure) {
    clear();
    auto* message = carrierTextLine(zrCardTexts().app().general().error() + QLatin1Char(' ') + errorText(failure));
    message->setObjectName(QStringLiteral("zrexpressWebhookError"));
    column_->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton());
    column_->addLayout(row);
  }

  void showAddress(const QString& address) {
    clear();
    const auto& t = zrCardTexts().zrexpress().integration();
    column_->addWidget(carrierTextLine(t.setupWebhookDescription()));
    column_->addWidget(carrierTextLine(t.webhookUrl()));
    auto* url = carrierTextLine(address);
    url->setObjectName(QStringLiteral("zrexpressWebhookAddress"));
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    url->setFont(QFont(QStringLiteral("monospace")));
    column_->addWidget(url);
    auto* copy = new QPushButton(t.copyUrl());
    copy->setObjectName(QStringLiteral("zrexpressWebhookCopy"));
    QPointer<ZrexpressWebhookBody> self(this);
    connect(copy, &QPushButton::clicked, this, [self, address, text = t.webhookUrlCopied()] {
      QGuiApplication::clipboard()->setText(address);
      if (self) SnackbarContextX::showSuccessSnackBar(self, text);
    });
    setup_ = new QPushButton(t.setupAutomatically());
    setup_->setObjectName(QStringLiteral("zrexpressWebhookSetup"));
    connect(setup_, &QPushButton::clicked, this, [self] {
      if (self) self->setUp();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton());
    row->addWidget(copy);
    row->addWidget(setup_);
    column_->addLayout(row);
  }

  // One registration at a time: a second press while one runs would ask the
  // carrier to register the same address twice.
  void setUp() {
    if (busy_) return;
    busy_ = true;
    setup_->setEnabled(false);
    register_(QPointer<ZrexpressWebhookBody>(this), storeId_);
  }

  static QCoro::Task<void> register_(QPointer<ZrexpressWebhookBody> self, QString storeId) {
    std::exception_ptr failure;
    try {
      auto request = setupZrexpressWebhook(QPointer<QWidget>(self.data()), storeId, true);
      co_await std::move(request);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    self->busy_ = false;
    if (self->setup_) self->setup_->setEnabled(true);
    if (failure) {
      reportCarrierFailure(self, QStringLiteral("ZR Express webhook: set-up failed:"), failure);
      co_return;
    }
    self->closeDialog();
  }

  QString storeId_;
  QVBoxLayout* column_;
  QPointer<QPushButton> setup_;
  bool busy_ = false;
};

}  // namespace

QCoro::Task<void> setupZrexpressWebhook(QPointer<QWidget> context, QString storeId, bool showSuccessSnackbar) {
  const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("zrexpress/setupWebhook"));
  auto request = quelva::qv().client().post(path);
  co_await std::move(request);
  if (context && showSuccessSnackbar)
    SnackbarContextX::showSuccessSnackBar(context, zrCardTexts().zrexpress().integration().webhookSetUp());
}

void showZrexpressWebhookDialog(QWidget* context, const QString& storeId) {
  auto* body = new ZrexpressWebhookBody(storeId);
  auto* title = carrierTextLine(zrCardTexts().zrexpress().integration().setupWebhook());
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, body);
  dialog->setObjectName(QStringLiteral("zrexpressWebhookDialog"));
  body->start();
}

QWidget* zrexpressIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  const auto& t = zrCardTexts().zrexpress().integration();
  const auto& entry = store.integrations.zrexpress;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("zrexpressIntegrationCard");
  spec.title = t.zrExpress();
  spec.description = t.description();
  spec.connected = entry.has_value();
  // The badge tells that an entry exists; its own switch plays no part.
  spec.active = entry.has_value();
  spec.tint = entry ? kZrexpressTint : currentTheme().roles.neutral;
  spec.connectLabel = t.connect();
  // The card's host is the context of what it opens.
  auto host = std::make_shared<QPointer<QWidget>>();
  spec.connect = [host, holderPtr, opened] { showZrexpressSetupWizard(*host, *holderPtr, opened); };
  auto copyRates = [host, holderPtr, go] { showCopyRatesDialog(*host, *holderPtr, RateCarrier::zrexpress, go); };
  auto settings = [host, holderPtr, opened] { showZrexpressSettingsPanel(*host, *holderPtr, opened); };
  auto webhook = [host, storeId] { showZrexpressWebhookDialog(*host, storeId); };
  auto disconnect = [host, holderPtr, storeId] {
    confirmCarrierDisconnect(*host, *holderPtr, storeId, zrCardTexts().zrexpress().integration().disconnectConfirm(),
                             [](quelva::StoreIntegrations& all) { all.zrexpress.reset(); },
                             QStringLiteral("ZR Express settings: disconnect failed:"));
  };
  spec.actions = {{QStringLiteral("zrexpressCopyRates"), QStringLiteral("⇩"), t.copyRates(), t.copyRates(), copyRates},
                  {QStringLiteral("zrexpressWebhook"), QString(), QString(), t.setupWebhook(), webhook},
                  {QStringLiteral("zrexpressSettings"), QStringLiteral("⚙"), t.settings(), t.settings(), settings},
                  {QStringLiteral("zrexpressDisconnect"), QStringLiteral("⏻"), t.disconnect(), t.disconnect(),
                   disconnect, true}};
  QWidget* card = carrierCard(std::move(spec));
  *host = card;
  return card;
}

}  // namespace ravureda
