/*
 * Runs the ZR Express connection wizard and holds the rules for the credentials it takes in. The
 * panel moves through three steps, and showStep() rebuilds the whole body from the panel's fields
 * at each change, so typed text must be copied out of the editors with keepTyped() before a
 * rebuild. Typed credentials and a pasted JSON block end up in the same two fields, apiKey_ and
 * tenantId_. The last step builds one entry from them and hands it to a coroutine that saves first
 * and then runs the chosen actions.
 */
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "timing/clock.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtDebug>

namespace ravureda {

namespace {

// Asked anew at each call rather than kept, so a step rebuilt after a language change gets the new
// words.
const Translations& zrWizardTexts() { return LocaleSettings::instance().currentTranslations(); }

// A value that is neither a string nor a number comes back empty, so the caller reports an object
// or a boolean in that place as a missing field.
QString zrWizardJsonText(const quelva::Json& value) {
  if (value.isString()) return value.toString();
  if (value.isNumber()) return value.dumpString();
  return {};
}

}  // namespace

// Returns the message to show, or nothing when the key passes. Only the length is tested: 19
// characters after trimming get the help text, 20 pass.
std::optional<QString> zrexpressWizardKeyError(const QString& text) {
  const auto& t = zrWizardTexts().zrexpress();
  const QString key = text.trimmed();
  if (key.isEmpty()) return t.connectionWizard().apiKeyRequired();
  if (key.size() < 20) return t.dialog().apiKeyHelp();
  return std::nullopt;
}

std::optional<QString> zrexpressWizardTenantError(const QString& text) {
  const auto& t = zrWizardTexts().zrexpress().connectionWizard();
  // The anchored pattern makes the whole text match, so a UUID with extra characters around it
  // fails. 123e4567-e89b-12d3-a456-426614174000 passes, its third group starting with 1 and its
  // fourth with a; the same id with 72d3 as its third group is refused.
  static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
      QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-5][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}")));
  const QString tenant = text.trimmed();
  if (tenant.isEmpty()) return t.tenantIdRequired();
  if (!uuid.match(tenant).hasMatch()) return t.tenantIdInvalid();
  return std::nullopt;
}

QString zrexpressPasteProblemText(ZrexpressPasteProblem problem) {
  const auto& t = zrWizardTexts().zrexpress().connectionWizard();
  switch (problem) {
    case ZrexpressPasteProblem::empty: return t.pasteJson();
    case ZrexpressPasteProblem::invalidJson: return t.jsonInvalid();
    case ZrexpressPasteProblem::secretKeyMissing: return t.secretKeyMissing();
    case ZrexpressPasteProblem::tenantIdMissing: return t.tenantIdMissing();
    // Leaves the switch for the return below it, which also gives the function a result after the
    // last case.
    case ZrexpressPasteProblem::tenantIdInvalid: break;
  }
  return t.tenantIdInvalid();
}

// Reports only the first problem found, in the order empty, not JSON, not an object, no key, no
// tenant, bad tenant. The two texts can be filled in even when a problem is set, so a caller must
// look at `problem` before using them, as extractJson() does.
ZrexpressPastedCredentials zrexpressCredentialsFromJson(const QString& text) {
  ZrexpressPastedCredentials out;
  if (text.trimmed().isEmpty()) {
    out.problem = ZrexpressPasteProblem::empty;
    return out;
  }
  quelva::Json parsed;
  try {
    // A parse error is caught here and turned into a problem value, so bad input does not throw at
    // the caller.
    parsed = quelva::Json::parse(text.trimmed());
  } catch (...) {
    qWarning().noquote() << "ZR Express JSON parse error:" << errorLogText(std::current_exception());
    out.problem = ZrexpressPasteProblem::invalidJson;
    return out;
  }
  // Well-formed but not an object: nothing to log, the paste is simply wrong.
  if (!parsed.isObject()) {
    out.problem = ZrexpressPasteProblem::invalidJson;
    return out;
  }
  out.apiKey = zrWizardJsonText(parsed.value(QStringLiteral("secretKey"))).trimmed();
  out.tenantId = zrWizardJsonText(parsed.value(QStringLiteral("tenantId"))).trimmed();
  if (out.apiKey.isEmpty()) {
    out.problem = ZrexpressPasteProblem::secretKeyMissing;
  } else if (out.tenantId.isEmpty()) {
    out.problem = ZrexpressPasteProblem::tenantIdMissing;
  } else if (zrexpressWizardTenantError(out.tenantId)) {
    out.problem = ZrexpressPasteProblem::tenantIdInvalid;
  }
  return out;
}

// A key of 10 characters or fewer is returned whole. For example, abcdefghijklmnop becomes
// abcdef...mnop.
QString zrexpressShortKey(const QString& key) {
  if (key.size() <= 10) return key;
  return key.left(6) + QStringLiteral("...") + key.right(4);
}

// Starts from a copy of the existing entry, so its webhook secret, switches and metadata survive a
// second run of the wizard; only the id and the two credentials are replaced. Both credentials are
// trimmed here because the panel keeps them as typed.
quelva::ZrexpressDeliveryIntegration zrexpressWizardEntry(
    const std::optional<quelva::ZrexpressDeliveryIntegration>& existing, const QString& id, const QString& apiKey,
    const QString& tenantId) {
  quelva::ZrexpressDeliveryIntegration entry;
  if (existing) entry = *existing;
  entry.id = id;
  entry.apiKey = apiKey.trimmed();
  entry.tenantId = tenantId.trimmed();
  // These defaults belong to a new entry only. Applied to an existing one, they would erase its
  // webhook secret and reset its switches.
  if (!existing) {
    entry.webhookSecret.reset();
    entry.active = true;
    entry.silentMode = false;
    entry.autoSend = false;
    entry.metadata = {};
  }
  return entry;
}

namespace {

// The numeric values matter: showStep() joins step and mode into the body's key, so the JSON form
// of the credentials step is 1_1 and the typed form is 1_0.
enum class ZrWizardStep { method, credentials, actions };
enum class ZrAuthMode { credentials, json };

// Keeps the wizard's state in plain fields and treats the widgets of a step as throwaway views of
// it. goForward() and goBack() change step_, showStep() draws it, and finish() starts the save.
class ZrexpressConnectionPanel final : public CarrierWizardPanel {
 public:
  ZrexpressConnectionPanel(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route)
      : CarrierWizardPanel(QStringLiteral("zrexpressConnectionPanel"), holder, route), store_(std::move(store)) {
    const auto& entry = store_.integrations.zrexpress;
    // A store that is already connected opens with its credentials filled in, so the wizard also
    // serves to change them.
    apiKey_ = entry ? entry->apiKey : QString();
    tenantId_ = entry ? entry->tenantId : QString();
    showStep();
    // The step is built again in the new words; what was typed stays.
    onLanguageChange(this, [this] {
      keepTyped();
      showStep();
    });
  }

 private:
  // Copies the text of whichever editors the current step has; the pointers of the others are
  // null. It has to run before showStep(), which clears these pointers and fills the new editors
  // from the fields.
  void keepTyped() {
    if (keyEdit_) apiKey_ = keyEdit_->text();
    if (tenantEdit_) tenantId_ = tenantEdit_->text();
    if (jsonEdit_) json_ = jsonEdit_->toPlainText();
  }

  void showStep() {
    const auto& t = zrWizardTexts().zrexpress().connectionWizard();
    const auto& g = zrWizardTexts().g();
    const ColorScheme& scheme = currentTheme().colorScheme;
    // Cleared first because the editors belong to the body being replaced. A step without them
    // must leave null here, or keepTyped() would read widgets of an earlier step.
    keyEdit_ = nullptr;
    tenantEdit_ = nullptr;
    jsonEdit_ = nullptr;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(12));
    switch (step_) {
      case ZrWizardStep::method: {
        frame_->setHeader(QStringLiteral("⚙"), scheme.primary, t.chooseMethodTitle(), t.chooseMethodDescription(), 0);
        auto* manual = carrierWizardTile(QStringLiteral("zrexpressManualChoice"),
                                         t.manualCredentials() + QLatin1Char('\n') + t.manualCredentialsDescription(),
                                         mode_ == ZrAuthMode::credentials, 64);
        auto* json = carrierWizardTile(QStringLiteral("zrexpressJsonChoice"),
                                       t.jsonPayload() + QLatin1Char('\n') + t.jsonPayloadDescription(),
                                       mode_ == ZrAuthMode::json, 64);
        // Choosing a tile only marks it and redraws this step; the forward button does the moving.
        connect(manual, &QPushButton::clicked, this, [this] { chooseMode(ZrAuthMode::credentials); });
        connect(json, &QPushButton::clicked, this, [this] { chooseMode(ZrAuthMode::json); });
        column->addWidget(manual);
        column->addWidget(json);
        break;
      }
      case ZrWizardStep::credentials:
        if (mode_ == ZrAuthMode::credentials) {
          frame_->setHeader(QStringLiteral("🔑"), scheme.secondary, t.enterCredentialsTitle(),
                            t.enterCredentialsDescription(), 1);
          column->addWidget(credentialField(t.apiKey(), &keyEdit_, apiKey_, &zrexpressWizardKeyError, true,
                                            QStringLiteral("zrexpressWizardKey")));
          column->addWidget(credentialField(t.tenantId(), &tenantEdit_, tenantId_, &zrexpressWizardTenantError, false,
                                            QStringLiteral("zrexpressWizardTenant")));
        } else {
          frame_->setHeader(QStringLiteral("{ }"), scheme.secondary, t.pasteJsonTitle(), t.pasteJsonDescription(), 1);
          column->addWidget(carrierTextLine(t.jsonPayloadTitle()));
          // Filled with the last paste, so the text is still there to correct after a failed
          // extraction redraws the step.
          jsonEdit_ = new QPlainTextEdit(json_);
          jsonEdit_->setObjectName(QStringLiteral("zrexpressJson"));
          jsonEdit_->setFont(QFont(QStringLiteral("monospace")));
          jsonEdit_->setMinimumHeight(UiScale::instance().px(120));
          column->addWidget(jsonEdit_);
          auto* note = carrierTextLine(t.jsonFieldsUsed());
          column->addWidget(note);
          jsonError_ = carrierTextLine(jsonProblem_ ? zrexpressPasteProblemText(*jsonProblem_) : QString());
          jsonError_->setObjectName(QStringLiteral("zrexpressJsonError"));
          jsonError_->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name(QColor::HexArgb)));
          jsonError_->setVisible(jsonProblem_.has_value());
          column->addWidget(jsonError_);
          auto* extract = new QPushButton(t.extractCredentials());
          extract->setObjectName(QStringLiteral("zrexpressExtract"));
          connect(extract, &QPushButton::clicked, this, [this] { extractJson(); });
          column->addWidget(extract, 0, Qt::AlignLeading);
          if (!apiKey_.trimmed().isEmpty() && !tenantId_.trimmed().isEmpty()) {
            auto* card = new QWidget;
            card->setObjectName(QStringLiteral("zrexpressExtracted"));
            auto* lines = new QVBoxLayout(card);
            lines->addWidget(carrierTextLine(QStringLiteral("✓ ") + t.credentialsExtracted()));
            auto* key = carrierTextLine(t.apiKey() + QStringLiteral(": ") + zrexpressShortKey(apiKey_.trimmed()));
            key->setObjectName(QStringLiteral("zrexpressExtractedKey"));
            lines->addWidget(key);
            lines->addWidget(carrierTextLine(t.tenantId() + QStringLiteral(": ") + tenantId_.trimmed()));
            column->addWidget(new QuelvaCard(card));
          }
        }
        break;
      case ZrWizardStep::actions: {
        frame_->setHeader(QStringLiteral("✓"), scheme.tertiary, t.afterConnectTitle(), t.afterConnectDescription(), 2);
        // Ties a check box straight to a panel field, so keepTyped() has nothing to do for this
        // step. The toggled handler takes the pointer by value because it runs long after this
        // lambda and its references are gone.
        auto addSwitch = [&](const QString& name, const QString& title, const QString& subtitle, bool* value) {
          auto* box = new QCheckBox(title);
          box->setObjectName(name);
          box->setChecked(*value);
          connect(box, &QCheckBox::toggled, this, [value](bool on) { *value = on; });
          column->addWidget(box);
          column->addWidget(carrierTextLine(subtitle));
        };
        addSwitch(QStringLiteral("zrexpressSetupWebhookAfter"), t.setupWebhookAfterConnect(),
                  t.setupWebhookAfterConnectDescription(), &setupWebhook_);
        addSwitch(QStringLiteral("zrexpressCopyRatesAfter"), t.copyRatesAfterConnect(),
                  t.copyRatesAfterConnectDescription(), &copyRates_);
        break;
      }
    }
    column->addStretch();
    // A change of step or of method is a move.
    frame_->setBody(body, QStringLiteral("%1_%2").arg(int(step_)).arg(int(mode_)));
    frame_->backButton()->setText(step_ == ZrWizardStep::method ? g.close() : g.back());
    frame_->forwardButton()->setText(step_ == ZrWizardStep::actions ? t.saveAndConnect() : g.next());
    // A language change during a save also comes through here, and the button must stay off until
    // that save ends.
    frame_->forwardButton()->setEnabled(!busy_);
  }

  // Hands the inner line edit back through `edit`, which is how keyEdit_ and tenantEdit_ come to
  // point at the step now being built.
  QWidget* credentialField(const QString& label, QLineEdit** edit, const QString& value,
                           std::optional<QString> (*check)(const QString&), bool hidden, const QString& objectName) {
    auto* field = new FormTextField(key_, label, objectName, check);
    field->setObjectName(objectName);
    field->edit()->setText(value);
    if (hidden) field->makeSecret();
    *edit = field->edit();
    return field;
  }

  // Needs no keepTyped(), since the method step, where the tiles are, has no editors.
  void chooseMode(ZrAuthMode mode) {
    mode_ = mode;
    showStep();
  }

  // Serves both the extract button and the forward button. The redraw at the end shows either the
  // problem or the extracted credentials.
  void extractJson() {
    keepTyped();
    const ZrexpressPastedCredentials found = zrexpressCredentialsFromJson(json_);
    jsonProblem_ = found.problem;
    // Credentials are replaced only by a paste without problems; a bad one leaves the earlier pair
    // as it was.
    if (!found.problem) {
      apiKey_ = found.apiKey;
      tenantId_ = found.tenantId;
    }
    showStep();
  }

  void goBack() override {
    keepTyped();
    // There is nothing before the first step, so going back from it closes the panel.
    if (step_ == ZrWizardStep::method) {
      if (route_) route_->dismiss();
      return;
    }
    step_ = step_ == ZrWizardStep::actions ? ZrWizardStep::credentials : ZrWizardStep::method;
    showStep();
  }

  void goForward() override {
    keepTyped();
    switch (step_) {
      case ZrWizardStep::method:
        step_ = ZrWizardStep::credentials;
        break;
      case ZrWizardStep::credentials:
        if (mode_ == ZrAuthMode::json) {
          // The block is read again on the way forward, so edits made after an extraction count
          // and pressing the extract button first is not required. On a problem, extractJson() has
          // already redrawn the step with its message.
          extractJson();
          if (jsonProblem_) return;
        } else {
          std::optional<QString> failure = zrexpressWizardKeyError(apiKey_);
          // The tenant is checked only once the key passes, so one message shows at a time.
          if (!failure) failure = zrexpressWizardTenantError(tenantId_);
          if (failure) {
            SnackbarContextX::showErrorSnackBar(this, *failure);
            return;
          }
        }
        step_ = ZrWizardStep::actions;
        break;
      case ZrWizardStep::actions:
        finish();
        // Returns without the redraw below, since the step stays in place while the save runs.
        return;
    }
    showStep();
  }

  // Picks the entry's id in this order: the one saved earlier by this panel, the one the store had
  // when the wizard opened, or the present wall-clock time in milliseconds as text. Without the
  // first choice, a new connection retried after a failed webhook would get a second id.
  void finish() {
    if (busy_) return;
    busy_ = true;
    frame_->forwardButton()->setEnabled(false);
    // A save repeated after a failed action keeps the id that was stored.
    const QString id = savedId_ ? *savedId_
                       : store_.integrations.zrexpress
                           ? store_.integrations.zrexpress->id
                           : QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 timing::clock().wallNow().time_since_epoch()).count());
    quelva::ZrexpressDeliveryIntegration entry = zrexpressWizardEntry(store_.integrations.zrexpress, id, apiKey_, tenantId_);
    // Both objects go in as guarded pointers because the panel or the saver can be destroyed while
    // the coroutine waits.
    run(QPointer<ZrexpressConnectionPanel>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)),
        holder_, store_.id, entry, setupWebhook_, copyRates_);
  }

  // Static and with its arguments by value, so the coroutine owns what it needs and reaches the
  // panel only through `self`. That pointer must be tested again after each wait before it is
  // used.
  static QCoro::Task<void> run(QPointer<ZrexpressConnectionPanel> self, QPointer<IntegrationSaver> saver,
                               ReravuzaStoresBloc* holder, QString storeId, quelva::ZrexpressDeliveryIntegration entry,
                               bool webhook, bool rates) {
    try {
      // Thrown so that a closed saver takes the same path as a failed save.
      if (!saver) throw std::runtime_error("The store saver closed");
      // Replaces the ZR Express entry as a whole and touches no other integration. The lambda
      // carries its own copy of the entry.
      IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.zrexpress = entry; };
      auto save = saver->saveIntegrations(storeId, std::move(change));
      co_await std::move(save);
      // A panel closed during the save ends the work here: the entry is stored, but the chosen
      // actions do not run.
      if (!self) co_return;
      // Noted before the actions start, because they can fail after the entry is already stored.
      self->savedId_ = entry.id;
      if (webhook) {
        // The false keeps the set-up quiet, since this coroutine shows its own messages once
        // everything is done.
        auto setUp = setupZrexpressWebhook(QPointer<QWidget>(self.data()), storeId, false);
        co_await std::move(setUp);
        if (!self) co_return;
      }
      if (rates) {
        auto copy = copyCarrierRates(RateCarrier::zrexpress, holder);
        co_await std::move(copy);
        if (!self) co_return;
        SnackbarContextX::showSuccessSnackBar(self, zrWizardTexts().zrexpress().integration().ratesCopied());
      }
      const auto& t = zrWizardTexts().zrexpress();
      SnackbarContextX::showSuccessSnackBar(self, t.dialog().connected());
      if (self->setupWebhook_) SnackbarContextX::showSuccessSnackBar(self, t.integration().webhookSetUp());
      if (self->copyRates_) SnackbarContextX::showSuccessSnackBar(self, t.integration().ratesCopied());
      self->busy_ = false;
      if (self->route_) self->route_->dismiss();
      co_return;
    } catch (...) {
      // Reached by a failed save and by a failed action alike. In the second case the entry stays
      // stored, and pressing the button again saves it once more under the same id.
      reportCarrierFailure(self, QStringLiteral("ZR Express save failed:"), std::current_exception());
    }
    if (!self) co_return;
    self->busy_ = false;
    // The panel stays on its last step with the fields untouched, ready for another try.
    self->frame_->forwardButton()->setEnabled(true);
  }

  // The store as it was when the wizard opened; a save does not refresh it, which is why savedId_
  // is kept apart.
  quelva::Store store_;
  FormKey key_;
  ZrWizardStep step_ = ZrWizardStep::method;
  ZrAuthMode mode_ = ZrAuthMode::credentials;
  // Held as typed, untrimmed; the checks and zrexpressWizardEntry() trim for themselves.
  QString apiKey_, tenantId_, json_;
  // Kept as a value rather than as text, so a redraw after a language change words the message
  // anew.
  std::optional<ZrexpressPasteProblem> jsonProblem_;
  std::optional<QString> savedId_;
  bool setupWebhook_ = false;
  bool copyRates_ = false;
  // True from the start of a save until it succeeds or fails; it stops a second save from
  // starting.
  bool busy_ = false;
  QLineEdit* keyEdit_ = nullptr;
  QLineEdit* tenantEdit_ = nullptr;
  QPlainTextEdit* jsonEdit_ = nullptr;
  QLabel* jsonError_ = nullptr;
};

}  // namespace

void showZrexpressSetupWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  showCarrierWizard(context, holder, store, [](ReravuzaStoresBloc& holder, const quelva::Store& opened, PanelRoute& route) {
    return new ZrexpressConnectionPanel(holder, opened, route);
  });
}

}  // namespace ravureda
