/*
 * Builds the two pixel cards as patterns of small functions and opens what they lead to: a
 * settings panel, a test event dialog and a catalogue dialog. A pattern holds no store; each
 * function is handed the store when it is called, while the holder and the services are captured
 * when the pattern is made. Settings edits and removals are expressed as changes to a
 * StoreIntegrations, so they touch one pixel entry and leave the others as they are. The test
 * dialog is one template for both pixel types, fed by a sender and a set of words. The following
 * card listens to the holder and redraws itself when its entry differs from the one it last drew.
 */
#include "quelva_ravureda/src/integrations/widgets/pixel_integration_cards.h"

#include "quelva/integrations/pixel_integrations.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/facebook_connection_card.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/integrations/dialogs/pixel_dialog_content.h"
#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

// The logo colours are fixed here, outside the theme, so they are the same in every theme.
const QColor kMetaPixelBlue(0x00, 0x81, 0xFB);
const QColor kTiktokPixelInk(0x11, 0x11, 0x11);
const QColor kPixelLogoGrey(0x9E, 0x9E, 0x9E);

// Looked up afresh on each call. Callers ask inside their text functions and do not keep the
// result, which is what lets a title change with the language.
const auto& pixelCardTexts() { return LocaleSettings::instance().currentTranslations().app().integrations(); }

// The logo in its colours while the integration is on, grey otherwise.
QWidget* pixelLogo(const QString& mark, const QColor& colour, bool on) {
  // A store with an entry that is switched off counts as connected yet gets the grey logo, because
  // callers pass the entry's active flag and not merely its presence.
  return carrierMark(mark, on ? colour : kPixelLogoGrey);
}

// The words in which the two test dialogs differ. They are filled by position, so the order of the
// fields must match the braces in both callers: title, question, field label, then the message
// after a success.
struct PixelTestWords {
  QString title;
  QString question;
  QString label;
  QString sent;
};

// Sends the test event, then says so over `context` (where the dialog was
// opened from, which outlives it); a failure reaches the dialog.
template <typename Pixel>
using PixelTestSender = std::function<QCoro::Task<void>(Pixel, QString)>;

// The parameters are taken by value because they must live in the coroutine's frame while the
// request is under way; references to the submit handler's locals would dangle after the first
// suspension.
template <typename Pixel>
QCoro::Task<QVariant> sendPixelTestEvent(PixelTestSender<Pixel> send, QPointer<QWidget> context, Pixel pixel,
                                         QString code, QString sent) {
  // The task is kept in a named local, so it lives in the frame for the whole wait. If it throws,
  // the two steps after the wait are skipped and the exception goes on to whoever awaits this
  // coroutine.
  auto request = send(std::move(pixel), std::move(code));
  co_await std::move(request);
  // The widget may have been destroyed during the wait, in which case the pointer is null and the
  // message is dropped; the submit still counts as a success.
  if (context) SnackbarContextX::showSuccessSnackBar(context, sent);
  co_return QVariant(true);
}

// The dialog behind both public functions. The words come as a plain function pointer, so callers
// must pass a lambda without captures; it can then be copied into several callbacks with nothing
// to keep alive. The pixel is copied into the submit handler, so the caller's reference need not
// outlast this call.
template <typename Pixel>
FormDialog* showPixelTestEventDialog(QWidget* context, const Pixel& pixel, PixelTestSender<Pixel> send,
                                     PixelTestWords (*words)(), const QString& objectName) {
  // The builder creates the field and the submit handler reads it, and neither can reach the other
  // directly. This shared slot joins them, and its inner guarded pointer turns null when the field
  // is destroyed.
  auto field = std::make_shared<QPointer<FormTextField>>();
  FormDialog::Options options;
  options.form.title = FormText([words] { return words().title; });
  options.form.builder = [field, words](FormKey& key) -> QWidget* {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(8));
    auto* question = integrationFormNote(QString());
    column->addWidget(question);
    // The label starts empty and is filled by the text binding below. The check refuses an empty
    // code, so clearing the prefilled text blocks the submit until something is typed.
    auto* code = new FormTextField(key, QString(), QStringLiteral("code"),
                                   [](const QString& text) { return runFieldChecks({requiredCheck()}, text); });
    code->setObjectName(QStringLiteral("pixelTestCode"));
    code->edit()->setPlaceholderText(QString::fromLatin1(kPixelTestEventCode));
    // The same code is both the placeholder and the initial text: it can be sent without typing,
    // and it shows again as a hint once the field is cleared.
    code->edit()->setText(QString::fromLatin1(kPixelTestEventCode));
    code->edit()->addAction(lineIcon(LineIcon::code, currentTheme().colorScheme.onSurfaceVariant, 18),
                            QLineEdit::LeadingPosition);
    *field = code;
    column->addWidget(code);
    // The texts follow a change of language; the code keeps what was typed.
    bindTexts(body, [words, question, code] {
      // Fetched once for both labels, so the question and the field label come from the same
      // language.
      const PixelTestWords now = words();
      question->setText(now.question);
      code->setLabel(now.label);
    });
    return body;
  };
  // A guarded copy, since the handler below may run long after this function has returned.
  const QPointer<QWidget> from(context);
  // The code as typed, blanks and all.
  options.form.onSubmit = [field, from, pixel, words, send = std::move(send)]() -> QCoro::Task<QVariant> {
    // The empty string stands in for a field that is already gone, which avoids following a null
    // pointer.
    const QString code = *field ? (*field)->text() : QString();
    // The sent message is picked at the moment of the submit, so it is in the language current
    // then, not the one the dialog was opened in.
    return sendPixelTestEvent(send, from, pixel, code, words().sent);
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(objectName);
  // Does not block: the caller gets the pointer back while the dialog is still open, and the
  // outcome arrives through the submit handler.
  dialog->show();
  return dialog;
}

}  // namespace

FormDialog* showSendMetaPixelTestEventDialog(QWidget* context, const quelva::MetaPixel& pixel,
                                             std::function<QCoro::Task<void>(quelva::MetaPixel, QString)> send) {
  // The template argument is spelled out because the sender arrives as a std::function and the
  // words as a lambda, which would not convert during deduction.
  return showPixelTestEventDialog<quelva::MetaPixel>(
      context, pixel, std::move(send),
      [] {
        const auto& texts = pixelCardTexts().metaPixel();
        return PixelTestWords{texts.sendTestEvent(), texts.sendTestEventPixel(), texts.testCode(),
                              texts.testEventSentSuccessfully()};
      },
      QStringLiteral("metaPixelTestEventDialog"));
}

FormDialog* showSendTiktokPixelTestEventDialog(QWidget* context, const quelva::TiktokPixel& pixel,
                                               std::function<QCoro::Task<void>(quelva::TiktokPixel, QString)> send) {
  return showPixelTestEventDialog<quelva::TiktokPixel>(
      context, pixel, std::move(send),
      [] {
        const auto& texts = pixelCardTexts().tiktokPixel();
        return PixelTestWords{texts.sendTestEvent(), texts.sendTestEventTiktok(), texts.testCode(),
                              texts.testEventSentSuccessfully()};
      },
      QStringLiteral("tiktokPixelTestEventDialog"));
}

// The texts are functions rather than strings, so they can be asked again after a change of
// language. Only the holder's address is kept, hence its need to outlive the card.
IntegrationCardPattern metaPixelCardPattern(ReravuzaStoresBloc& holder, PixelCardServices services) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("metaPixelCard");
  pattern.title = [] { return pixelCardTexts().metaPixel().metaPixel(); };
  pattern.description = [] { return pixelCardTexts().metaPixel().connectStoreMetaPixel(); };
  // Presence of the entry decides this, whatever its active flag says. A connected entry with
  // active false therefore keeps its settings and disconnect choices.
  pattern.connected = [](const quelva::Store& store) { return store.integrations.metaPixel.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const auto& meta = store.integrations.metaPixel;
    return pixelLogo(QStringLiteral("∞"), kMetaPixelBlue, meta && meta->active);
  };
  pattern.connectLabel = [] { return pixelCardTexts().metaPixel().connectMyStore(); };
  pattern.settingsLabel = [] { return pixelCardTexts().metaPixel().settings().metaPixelSettings(); };
  pattern.disconnectLabel = [] { return pixelCardTexts().metaPixel().disconnect(); };
  pattern.tileTitle = [] { return pixelCardTexts().metaPixel().settings().metaPixelSettings(); };
  pattern.tileSubtitle = [] { return pixelCardTexts().metaPixel().settings().enableDisableIntegrationAcross(); };
  pattern.disconnectQuestion = [] { return pixelCardTexts().metaPixel().wantDisconnectMetaPixel(); };
  // Clears this entry alone; the TikTok entry and the carriers in the same record stay.
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.metaPixel.reset(); };
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showMetaPixelSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("Meta Pixel settings:");
  IntegrationPatternAction test;
  test.part = QStringLiteral("Test");
  test.glyph = QStringLiteral("➤");
  test.icon = LineIcon::send;
  test.title = [] { return pixelCardTexts().metaPixel().sendTestEvent(); };
  test.subtitle = [] { return pixelCardTexts().metaPixel().sendTestEventPixel(); };
  test.beforeSettings = true;
  // Copied out because the parameter ends with this function, while both lambdas below live on in
  // the pattern.
  const auto sendMeta = services.sendMetaTestEvent;
  // Three conditions, tested in an order that matters: a sender, then an entry, and only then its
  // list, since reading the list of a missing entry is undefined. An entry with no pixels offers
  // no test.
  test.shown = [sendMeta](const quelva::Store& store) {
    return sendMeta && store.integrations.metaPixel && !store.integrations.metaPixel->pixels.isEmpty();
  };
  test.run = [sendMeta](QWidget* context, const quelva::Store& store) {
    // Tested again because the action can be run with a store other than the one it was shown for,
    // and first() needs a list that is not empty.
    if (sendMeta && store.integrations.metaPixel && !store.integrations.metaPixel->pixels.isEmpty())
      showSendMetaPixelTestEventDialog(context, store.integrations.metaPixel->pixels.first(), sendMeta);
  };
  IntegrationPatternAction catalog;
  catalog.part = QStringLiteral("Catalog");
  catalog.icon = LineIcon::table;
  catalog.title = [] { return pixelCardTexts().metaPixel().productCatalog(); };
  // The third argument tells the shared catalogue dialog which of the two pixels it was opened
  // for; the TikTok pattern passes its own word.
  catalog.run = [catalogServices = services.catalog](QWidget* context, const quelva::Store& store) {
    showCatalogCsvDialog(context, store, QStringLiteral("facebook"), catalogServices);
  };
  pattern.actions = {test, catalog};
  return pattern;
}

// Mirrors the Meta pattern step by step on the tiktokPixel entry, so a change of behaviour in one
// usually belongs in the other too.
IntegrationCardPattern tiktokPixelCardPattern(ReravuzaStoresBloc& holder, PixelCardServices services) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("tiktokPixelCard");
  pattern.title = [] { return pixelCardTexts().tiktokPixel().tiktokPixel(); };
  pattern.description = [] { return pixelCardTexts().tiktokPixel().connectStoreTiktokPixel(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.tiktokPixel.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const auto& tiktok = store.integrations.tiktokPixel;
    return pixelLogo(QStringLiteral("♪"), kTiktokPixelInk, tiktok && tiktok->active);
  };
  pattern.connectLabel = [] { return pixelCardTexts().tiktokPixel().connectMyStore(); };
  pattern.settingsLabel = [] { return pixelCardTexts().tiktokPixel().settings().tiktokPixelSettings(); };
  pattern.disconnectLabel = [] { return pixelCardTexts().tiktokPixel().disconnect(); };
  pattern.tileTitle = [] { return pixelCardTexts().tiktokPixel().settings().tiktokPixelSettings(); };
  pattern.tileSubtitle = [] { return pixelCardTexts().tiktokPixel().settings().enableDisableIntegrationAcross(); };
  pattern.disconnectQuestion = [] { return pixelCardTexts().tiktokPixel().wantDisconnectTiktokPixel(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.tiktokPixel.reset(); };
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showTiktokPixelSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("TikTok Pixel settings:");
  IntegrationPatternAction test;
  test.part = QStringLiteral("Test");
  test.glyph = QStringLiteral("➤");
  test.icon = LineIcon::send;
  test.title = [] { return pixelCardTexts().tiktokPixel().sendTestEvent(); };
  test.subtitle = [] { return pixelCardTexts().tiktokPixel().sendTestEventTiktok(); };
  test.beforeSettings = true;
  const auto sendTiktok = services.sendTiktokTestEvent;
  // The same order of conditions as for Meta: the list is read only once the entry is known to
  // exist.
  test.shown = [sendTiktok](const quelva::Store& store) {
    return sendTiktok && store.integrations.tiktokPixel && !store.integrations.tiktokPixel->pixels.isEmpty();
  };
  test.run = [sendTiktok](QWidget* context, const quelva::Store& store) {
    if (sendTiktok && store.integrations.tiktokPixel && !store.integrations.tiktokPixel->pixels.isEmpty())
      showSendTiktokPixelTestEventDialog(context, store.integrations.tiktokPixel->pixels.first(), sendTiktok);
  };
  IntegrationPatternAction catalog;
  catalog.part = QStringLiteral("Catalog");
  catalog.icon = LineIcon::table;
  catalog.title = [] { return pixelCardTexts().tiktokPixel().productCatalog(); };
  catalog.run = [catalogServices = services.catalog](QWidget* context, const quelva::Store& store) {
    showCatalogCsvDialog(context, store, QStringLiteral("tiktok"), catalogServices);
  };
  pattern.actions = {test, catalog};
  return pattern;
}

QWidget* metaPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                  const PixelCardServices& services) {
  return integrationPatternCard(holder, store, metaPixelCardPattern(holder, services));
}

QWidget* tiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                    const PixelCardServices& services) {
  return integrationPatternCard(holder, store, tiktokPixelCardPattern(holder, services));
}

// Returns an empty host whose single child is replaced on a change, so the overview can keep one
// widget in its layout for good.
QWidget* followingTiktokPixelIntegrationCard(ReravuzaStoresBloc& holder, const QString& storeId,
                                             PixelCardServices services) {
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("tiktokPixelCardHost"));
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  // Two levels of optional tell two cases apart: the outer one empty means nothing has been drawn
  // yet, the inner one empty means the card was drawn for a store without a TikTok entry. With a
  // single level, the first draw of an unconnected store would look like no change and leave the
  // host blank.
  auto shown = std::make_shared<std::optional<std::optional<quelva::TiktokPixelIntegration>>>();
  const QPointer<QWidget> self(host);
  ReravuzaStoresBloc* holderPtr = &holder;
  const auto render = [self, holderPtr, storeId, shown, layout, services] {
    const std::optional<quelva::Store>& store = holderPtr->state().store;
    // While the holder has no store or another one, the host keeps the card it last drew.
    if (!self || !store || store->id != storeId) return;
    // The holder signals every state change, and most may not concern this entry. Comparing it
    // avoids a rebuild, but also means that a change elsewhere in the store, such as its name,
    // does not refresh the card.
    if (*shown && **shown == store->integrations.tiktokPixel) return;
    *shown = store->integrations.tiktokPixel;
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        // Hidden at once: until it is deleted the old card, with the store
        // it was built from, would still take clicks.
        widget->hide();
        // Deleted later rather than now, because the state change may have been set off from
        // within the old card, whose code would still be running.
        widget->deleteLater();
      }
      // takeAt hands over the layout item but not the widget, so the two are released separately.
      delete item;
    }
    layout->addWidget(tiktokPixelIntegrationCard(*holderPtr, *store, services));
  };
  // The host is the connection's context, so Qt drops the connection when the host is destroyed. A
  // signal reports later changes only, which is why the first draw is called by hand.
  QObject::connect(&holder, &ReravuzaStoresBloc::stateChanged, host, render);
  render();
  return host;
}

PanelRoute* showMetaPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  // Copied because the form's builder may run after the caller's store is gone.
  const std::optional<quelva::MetaPixelIntegration> current = store.integrations.metaPixel;
  IntegrationSettingsForm form;
  form.title = FormText([] { return pixelCardTexts().metaPixel().settings().metaPixelSettings(); });
  const QString storeId = store.id;
  // The ad account's connection card heads the form.
  form.build = [current, storeId](FormKey&) -> QWidget* {
    auto* content = new PixelDialogContent(current);
    content->setConnectionCard(new FacebookConnectionCard(*content, storeId, facebookMarketingConnection()));
    return content;
  };
  // The cast relies on the builder above having returned a PixelDialogContent made from a Meta
  // entry. The fields are read here, once, and the returned change carries that record by value,
  // so it can run after the panel has closed.
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    const quelva::MetaPixelIntegration record = static_cast<PixelDialogContent&>(content).metaIntegration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.metaPixel = record; };
  };
  form.logPrefix = QStringLiteral("Meta Pixel settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

PanelRoute* showTiktokPixelSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::TiktokPixelIntegration> current = store.integrations.tiktokPixel;
  IntegrationSettingsForm form;
  form.title = FormText([] { return pixelCardTexts().tiktokPixel().settings().tiktokPixelSettings(); });
  // The type of the optional, even when empty, selects the TikTok form of the content. changeOf
  // must then read tiktokIntegration to match.
  form.build = [current](FormKey&) -> QWidget* { return new PixelDialogContent(current); };
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    const quelva::TiktokPixelIntegration record = static_cast<PixelDialogContent&>(content).tiktokIntegration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.tiktokPixel = record; };
  };
  form.logPrefix = QStringLiteral("TikTok Pixel settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

}  // namespace ravureda
