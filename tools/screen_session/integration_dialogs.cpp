/*
 * Turns a --dialog name into an open panel or form, or into changed cards, on the integrations
 * route. openIntegrationDialog first walks the carrier table, which also yields the carriers'
 * names, then a chain of fixed names; both find their card under the context widget by object name
 * and throw when it is missing. Panels get a local copy of the holder's store, so sample values
 * put into it stay out of the holder unless an event adds them. Names that reach a dialog inside a
 * form open the form first and then work on its child widgets.
 */
#include "tools/screen_session/integration_dialogs.h"

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"
#include "quelva_ravureda/src/integrations/dialogs/facebook_connection_card.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/integrations/widgets/ai_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"
#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/dispatcher_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/google_analytics_card.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QCoro/QCoroTask>

#include <memory>
#include <stdexcept>

namespace capture_dialogs {

// Lists 24 fixed names and the 14 that carrierDialogNames builds, 38 in all. The fixed names are
// compared as plain text in openIntegrationDialog, so a name added here also needs its branch
// there, while a carrier comes in through its table row alone.
QStringList integrationDialogNames() {
  return QStringList{QStringLiteral("meta-settings"),   QStringLiteral("tiktok-settings"),   QStringLiteral("ai-settings"),
          QStringLiteral("meta-panel"),      QStringLiteral("tiktok-panel"),      QStringLiteral("ai-panel"),
          QStringLiteral("meta-test-event"), QStringLiteral("tiktok-test-event"), QStringLiteral("meta-picker"),
          QStringLiteral("catalog-result"),  QStringLiteral("pixels-inactive"),   QStringLiteral("ai-settings-on"),
          QStringLiteral("ai-settings-bare"), QStringLiteral("security-panel"),
          QStringLiteral("custom-fields-settings"), QStringLiteral("orderdz-settings"),
          QStringLiteral("import-tools-panel"), QStringLiteral("google-analytics-settings"),
          QStringLiteral("payment-settings"), QStringLiteral("payment-method-add"),
          QStringLiteral("payment-method-edit"), QStringLiteral("dispatcher-panel"),
          QStringLiteral("meta-pixel-form"), QStringLiteral("custom-field-form")} +
         carrierDialogNames();
}

namespace {

// The carriers' cards on the integrations route, by the name of their
// overview panel ("<carrier>-panel") and settings dialog
// ("<carrier>-settings").
struct CarrierCapture {
  // Prefix of the dialog names: yalidine gives yalidine-panel and yalidine-settings.
  const char* carrier;
  const char* card;
  const char* settingsButton;  // none: its settings open from the panel
};
// One row serves both the name list and the opening code, so the two cannot drift apart. The
// strings are read with fromLatin1 and must stay within Latin-1.
constexpr CarrierCapture kCarrierCaptures[] = {
    {"yalidine", "yalidineIntegrationCard", "yalidineSettings"},
    {"ecotrack", "ecotrackIntegrationCard", nullptr},
    {"zrexpress", "zrexpressIntegrationCard", nullptr},
    {"maystro", "maystroIntegrationCard", "maystroSettings"},
    {"zimou", "zimouIntegrationCard", "zimouSettings"},
    {"procolis", "procolisIntegrationCard", "procolisIntegrationCardSettings"},
    {"noest", "noestIntegrationCard", "noestIntegrationCardSettings"},
    {"ecomanager", "ecomanagerIntegrationCard", "ecomanagerSettings"},
};

}  // namespace

// Each row gives a panel name, and a settings name when it has a button: eight rows, six with
// buttons, make 14 names. ecotrack and zrexpress hold nullptr there and give only their panel
// name.
QStringList carrierDialogNames() {
  QStringList names;
  for (const CarrierCapture& capture : kCarrierCaptures) {
    names << QString::fromLatin1(capture.carrier) + QStringLiteral("-panel");
    if (capture.settingsButton) names << QString::fromLatin1(capture.carrier) + QStringLiteral("-settings");
  }
  return names;
}

namespace {

// Searches all descendants of the context for the object name and never returns null, so callers
// use the result unchecked. A missing card is taken to mean that another route is shown, and the
// error names the card looked for.
QWidget* captureCard(QWidget* context, const char* name) {
  auto* card = context->findChild<QWidget*>(QString::fromLatin1(name));
  if (!card) throw std::runtime_error(std::string("--dialog needs the integrations route (no ") + name + ")");
  return card;
}

}  // namespace

void openIntegrationDialog(QWidget* context, ravureda::ReravuzaStoresBloc& holder, const QString& name) {
  using namespace ravureda;
  // Checked before anything is opened, since the store is dereferenced below; the carrier names
  // need it too, although their branches do not read it.
  if (!holder.state().store) throw std::runtime_error("--dialog needs a store route");
  for (const CarrierCapture& capture : kCarrierCaptures) {
    const QString carrier = QString::fromLatin1(capture.carrier);
    if (name == carrier + QStringLiteral("-panel")) {
      // The card opens its panel on a tap, as the merchant's click gives it.
      auto* card = captureCard(context, capture.card)->findChild<IntegrationCard*>();
      if (!card) throw std::runtime_error(std::string("the card ") + capture.card + " has no card");
      const QPointF at = QRectF(card->rect()).center();
      // A release names the left button as its cause but no button as still held. The position is
      // given both in the card's own coordinates and on the screen; the centre keeps it inside the
      // card at any size.
      QMouseEvent release(QEvent::MouseButtonRelease, at, card->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      // sendEvent handles the event before it returns and takes no ownership, so an event on the
      // stack will do.
      QApplication::sendEvent(card, &release);
      return;
    }
    if (capture.settingsButton && name == carrier + QStringLiteral("-settings")) {
      auto* button = captureCard(context, capture.card)->findChild<QPushButton*>(QString::fromLatin1(capture.settingsButton));
      if (!button) throw std::runtime_error(std::string("the card ") + capture.card + " has no settings button");
      button->click();
      return;
    }
  }
  // A copy, so that the branches below can change the integrations without touching the holder's
  // state.
  quelva::Store store = *holder.state().store;
  if (name == u"pixels-inactive") {
    quelva::MetaPixelIntegration meta;
    meta.active = false;
    quelva::TiktokPixelIntegration tiktok;
    tiktok.active = false;
    store.integrations.metaPixel = meta;
    store.integrations.tiktokPixel = tiktok;
    // The changed copy goes back as an event, because here the cards themselves are to be shown
    // and no panel is opened. Both integrations are replaced whole, so the pixels the store had do
    // not carry over.
    holder.add(stores_event::Set{store});
    return;
  }
  if (name == u"meta-settings" || name == u"meta-picker" || name == u"meta-pixel-form") {
    // All three names need this form. meta-settings ends with it open; the other two look it up by
    // object name straight after the call, so it must exist by the time the call returns.
    showMetaPixelSettingsPanel(captureCard(context, "metaPixelCard"), holder, store);
    if (name == u"meta-pixel-form") {
      // The form's pixel dialog, as its add button opens it.
      auto* form = context->window()->findChild<PixelDialogContent*>(QStringLiteral("metaPixelDialogContent"));
      if (!form) throw std::runtime_error("the Meta form did not open");
      form->showPixelDialog();
      return;
    }
    if (name == u"meta-picker") {
      // The sample account's pixels, as a connection gives them.
      auto* form = context->window()->findChild<PixelDialogContent*>(QStringLiteral("metaPixelDialogContent"));
      auto* card = form ? form->findChild<FacebookConnectionCard*>() : nullptr;
      if (!card) throw std::runtime_error("the Meta form did not open");
      FacebookMarketingResult result;
      quelva::FacebookMarketingOAuth grant;
      grant.accessToken = QStringLiteral("sample");
      result.oauth2 = grant;
      // The third pixel leaves out its second and last values, so the picker also gets an entry
      // with those optional fields empty.
      result.pixels = QList<FacebookMarketingPixel>{
          {QStringLiteral("1203344556677889"), QStringLiteral("Main site"), QStringLiteral("Atlas Ads"), QStringLiteral("k1")},
          {QStringLiteral("1209988776655443"), QStringLiteral("Summer sale"), QStringLiteral("Atlas Ads"), QStringLiteral("k2")},
          {QStringLiteral("1205550001112223"), std::nullopt, QStringLiteral("Atlas Ads"), std::nullopt}};
      // The result goes straight to the card's success handler, so no sign-in takes place.
      card->handleOAuthSuccess(result);
    }
  } else if (name == u"tiktok-settings") {
    showTiktokPixelSettingsPanel(captureCard(context, "tiktokPixelCard"), holder, store);
  } else if (name == u"ai-settings" || name == u"ai-settings-on" || name == u"ai-settings-bare") {
    if (name == u"ai-settings-bare") {
      // A configuration without AI models: the pickers show the held ids.
      ConfigProvider* provider = ConfigProvider::of(context);
      if (!provider) throw std::runtime_error("the window has no configuration provider");
      // The default-built configuration has to be in place before the panel is opened below. It
      // replaces the provider's configuration for everything that reads that provider, not just
      // for this panel.
      provider->setConfig(std::make_shared<const quelva::AppConfig>());
    }
    if (name == u"ai-settings-on") {
      // Switched on with a key: the model pickers take input.
      quelva::AiIntegration ai;
      ai.apiKey = QStringLiteral("AIza-sample-key");
      ai.textModel = QStringLiteral("text-fast");
      ai.imageModel = QStringLiteral("image-standard");
      // Only the copy gets these values and no event is added: the panel opens with them while the
      // holder keeps the store as it was.
      store.integrations.ai = ai;
    }
    showAiSettingsPanel(captureCard(context, "aiIntegrationCard"), holder, store);
  } else if (name == u"meta-panel") {
    showIntegrationPatternPanel(captureCard(context, "metaPixelCard"), holder, store, metaPixelCardPattern(holder));
  } else if (name == u"tiktok-panel") {
    showIntegrationPatternPanel(captureCard(context, "tiktokPixelCard"), holder, store, tiktokPixelCardPattern(holder));
  } else if (name == u"ai-panel") {
    showIntegrationPatternPanel(captureCard(context, "aiIntegrationCard"), holder, store, aiIntegrationCardPattern(holder));
  } else if (name == u"meta-test-event" || name == u"tiktok-test-event") {
    const bool meta = name == u"meta-test-event";
    if (meta) {
      quelva::MetaPixel pixel;
      pixel.id = QStringLiteral("1203344556677889");
      // The sample pixel has only its id set. The sender is passed on for the dialog to use and is
      // not called here.
      showSendMetaPixelTestEventDialog(captureCard(context, "metaPixelCard"), pixel,
                                       platformPixelCardServices(quelva::qv().actions()).sendMetaTestEvent);
    } else {
      quelva::TiktokPixel pixel;
      pixel.id = QStringLiteral("CQ7TK2JC77U8D1A0B9EG");
      showSendTiktokPixelTestEventDialog(captureCard(context, "tiktokPixelCard"), pixel,
                                         platformPixelCardServices(quelva::qv().actions()).sendTiktokTestEvent);
    }
  } else if (name == u"security-panel") {
    showIntegrationPatternPanel(captureCard(context, "securityCard"), holder, store, securityCardPattern({}));
  } else if (name == u"custom-fields-settings" || name == u"custom-field-form") {
    showCustomFieldsSettingsPanel(captureCard(context, "customFieldsCard"), holder, store);
    if (name == u"custom-field-form") {
      // The form's field dialog, as its add button opens it.
      auto* form =
          context->window()->findChild<CustomFieldsDialogContent*>(QStringLiteral("customFieldsDialogContent"));
      if (!form) throw std::runtime_error("the custom fields form did not open");
      form->showFieldDialog();
    }
  } else if (name == u"orderdz-settings") {
    showOrderdzSettingsPanel(captureCard(context, "orderdzCard"), holder, store);
  } else if (name == u"import-tools-panel") {
    // The card opens its panel on a tap, as the merchant's click gives it.
    auto* card = captureCard(context, "importToolsCard")->findChild<IntegrationCard*>();
    if (!card) throw std::runtime_error("the import tools card has no card");
    const QPointF at = QRectF(card->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, card->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(card, &release);
  } else if (name == u"google-analytics-settings") {
    showGoogleAnalyticsSettingsPanel(captureCard(context, "googleAnalyticsCard"), holder, store);
  } else if (name == u"dispatcher-panel") {
    showDispatcherPanel(captureCard(context, "dispatcherIntegrationCard"), holder, store);
  } else if (name == u"payment-settings" || name == u"payment-method-add" || name == u"payment-method-edit") {
    showPaymentSettingsPanel(captureCard(context, "paymentIntegrationCard"), holder, store,
                             platformPaymentCardServices(quelva::qv()));
    if (name == u"payment-settings") return;
    // The method dialog over the form, as its add button or the first
    // method's edit button opens it.
    auto* form = context->window()->findChild<QWidget*>(QStringLiteral("paymentMethodsDialogContent"));
    // payment-method-add looks for paymentAddMethod, payment-method-edit for paymentMethodEdit. A
    // missing form and a missing button both leave the pointer null, so the one test below covers
    // both.
    auto* button = form ? form->findChild<QPushButton*>(
                              name == u"payment-method-add" ? QStringLiteral("paymentAddMethod")
                                                            : QStringLiteral("paymentMethodEdit"))
                        : nullptr;
    if (!button) throw std::runtime_error("the payment form did not open with its method buttons");
    button->click();
  } else if (name == u"catalog-result") {
    CatalogCsvServices services;
    // Answers with a fixed reply, so the dialog has a link to show without a request. Called with
    // facebook, it names the file sto_atlas01-facebook.csv. The lambda captures nothing and takes
    // its arguments by value, so the coroutine depends on nothing outside its own frame.
    services.generate = [](QString platform, QString) -> QCoro::Task<quelva::JsonObject> {
      quelva::JsonObject reply;
      reply.set(QStringLiteral("downloadUrl"), QStringLiteral("https://files.quelva.dz/catalog/sto_atlas01-") + platform +
                                                   QStringLiteral(".csv"));
      reply.set(QStringLiteral("description"), QStringLiteral("Upload this file to your catalogue manager."));
      co_return reply;
    };
    auto* dialog = showCatalogCsvDialog(captureCard(context, "metaPixelCard"), store, QStringLiteral("facebook"), services);
    if (auto* body = dialog ? dialog->findChild<CatalogCsvDialog*>() : nullptr) body->generate();
  }
}

}  // namespace capture_dialogs
