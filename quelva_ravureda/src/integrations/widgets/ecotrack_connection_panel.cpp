#include "quelva_ravureda/src/integrations/widgets/ecotrack_connection_panel.h"

#include "quelva/actions/actions.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_object.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDebug>

namespace ravureda {

namespace {

const Translations& ecoWizardTexts() { return LocaleSettings::instance().currentTranslations(); }

QList<EcotrackCarrier>& ecotrackCarrierSetting() {
  // Stand-ins until the deployment names the carriers' own hosts.
  static QList<EcotrackCarrier> carriers{
      {QStringLiteral("48hr"), QStringLiteral("https://48hr.ecotrack.example")},
      {QStringLiteral("Chronorex"), QStringLiteral("https://chronorex.ecotrack.example")},
      {QStringLiteral("DHD"), QStringLiteral("https://dhd.ecotrack.example")},
      {QStringLiteral("MSMgo"), QStringLiteral("https://msmgo.ecotrack.example")},
      {QStringLiteral("GoLIVRI"), QStringLiteral("https://golivri.ecotrack.example")},
      {QStringLiteral("Yalivin"), QStringLiteral("https://yalivin.ecotrack.example")},
      {QStringLiteral("Fosha"), QStringLiteral("https://fosha.ecotrack.example")},
      {QStringLiteral("Wasilaty"), QStringLiteral("https://wasilaty.ecotrack.example")},
      {QStringLiteral("Easy Ship"), QStringLiteral("https://api.easyship.example")}};
  return carriers;
}

}  // namespace

const QList<EcotrackCarrier>& ecotrackCarriers() { return ecotrackCarrierSetting(); }

void setEcotrackCarriers(QList<EcotrackCarrier> carriers) { ecotrackCarrierSetting() = std::move(carriers); }

QString ecotrackNormalizeUrl(const QString& text) {
  const QString trimmed = text.trimmed();
  const QUrl parsed(trimmed, QUrl::StrictMode);
  if (!parsed.isValid()) {
    // Unparsable: strip a leading "http(s):" with its slashes, keep the host part.
    QString rest = trimmed;
    static const QRegularExpression lead(QStringLiteral("^(https?:)?/+"));
    rest.remove(lead);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash > 0) rest = rest.left(slash);
    return QStringLiteral("https://") + rest;
  }
  const QString scheme = parsed.scheme().isEmpty() ? QStringLiteral("https") : parsed.scheme();
  QString host = parsed.host();
  if (host.isEmpty() && trimmed.contains(QLatin1Char('.'))) {
    QString rest = trimmed;
    while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    host = slash >= 0 ? rest.left(slash) : rest;
  }
  return scheme + QStringLiteral("://") + host;
}

std::optional<QString> ecotrackHostError(const QString& text) {
  const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
  if (text.trimmed().isEmpty()) return t.enterValidServerUrl();
  const QUrl normalized(ecotrackNormalizeUrl(text), QUrl::StrictMode);
  if (normalized.isValid() && !normalized.scheme().isEmpty() && !normalized.host().isEmpty()) return std::nullopt;
  return t.enterValidUrl();
}

bool ecotrackSuggestsFix(const QString& text) {
  if (text.isEmpty()) return false;
  if (!QUrl(text, QUrl::StrictMode).isValid()) return true;
  return ecotrackNormalizeUrl(text) != text;
}

std::optional<QString> ecotrackCompanyName(const QString& address) {
  const QUrl parsed(address, QUrl::TolerantMode);
  if (!parsed.isValid()) return std::nullopt;
  QString key;
  const QString scheme = parsed.scheme();
  if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty()) {
    key = parsed.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
              .toString(QUrl::FullyEncoded);
  } else {
    qDebug() << "Ecotrack: could not parse company URL";
    key = address;
  }
  for (const EcotrackCarrier& carrier : ecotrackCarriers())
    if (carrier.url == key) return carrier.name;
  return std::nullopt;
}

std::optional<QString> ecotrackTokenError(const QString& text) {
  const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
  if (text.isEmpty()) return t.tokenRequired();
  if (text.size() != 60) return t.tokenMust60Characters();
  return std::nullopt;
}

namespace {

enum class EcoWizardStep { company, authMethod, credentials };
enum class EcoAuthMode { apiToken, carrierLogin };

QString ecoProfileText(const std::optional<quelva::JsonObject>& profile, const char* key) {
  if (!profile) return {};
  const quelva::Json value = profile->value(QString::fromLatin1(key));
  if (value.isString()) return value.toString().trimmed();
  if (value.isNumber()) return value.dumpString().trimmed();
  return {};
}

class EcotrackConnectionPanel final : public CarrierWizardPanel {
 public:
  EcotrackConnectionPanel(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route)
      : CarrierWizardPanel(QStringLiteral("ecotrackConnectionPanel"), holder, route), store_(std::move(store)) {
    const auto& entry = store_.integrations.ecotrack;
    host_ = entry ? entry->baseUrl : QString();
    token_ = entry ? entry->token : QString();
    if (entry) selected_ = entry->baseUrl;
    showStep();
  }

 private:
  void showStep() {
    const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
    const auto& settings = ecoWizardTexts().app().integrations().ecotrack().settings();
    const ColorScheme& scheme = currentTheme().colorScheme;
    hostField_ = nullptr;
    tokenField_ = nullptr;
    email_ = nullptr;
    password_ = nullptr;
    tiles_.clear();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(12));
    switch (step_) {
      case EcoWizardStep::company: {
        frame_->setHeader(QStringLiteral("🏢"), scheme.tertiary, t.chooseCarrier(), t.selectEcotrackCompanyEnter(), 0);
        auto* grid = new QGridLayout;
        grid->setSpacing(UiScale::instance().px(10));
        const QList<EcotrackCarrier>& carriers = ecotrackCarriers();
        for (int i = 0; i <= carriers.size(); ++i) {
          const bool other = i == carriers.size();
          auto* tile = carrierWizardTile(QStringLiteral("ecotrackCarrier%1").arg(i),
                                         other ? QStringLiteral("⚙ ") + t.other() : QStringLiteral("🚚 ") + carriers[i].name,
                                         false, 54);
          const QString url = other ? QString() : carriers[i].url;
          connect(tile, &QPushButton::clicked, this, [this, url, other] { chooseCarrier(url, other); });
          grid->addWidget(tile, i / 2, i % 2);
          tiles_.append(tile);
        }
        column->addLayout(grid);
        hostField_ = new FormTextField(form_, settings.baseUrl(), QStringLiteral("baseUrl"), &ecotrackHostError);
        hostField_->setObjectName(QStringLiteral("ecotrackHost"));
        hostField_->edit()->setText(host_);
        hostField_->edit()->setPlaceholderText(QStringLiteral("https://carrier.ecotrack.example"));
        connect(hostField_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
          host_ = text;
          if (text != selected_.value_or(QString())) selected_ = text.isEmpty() ? std::nullopt : std::optional(text);
          showSelection();
        });
        connect(hostField_->edit(), &QLineEdit::returnPressed, this, [this] {
          const QString text = hostField_->text();
          if (!text.isEmpty() && ecotrackNormalizeUrl(text) != text) setHost(ecotrackNormalizeUrl(text));
          focusNextChild();
        });
        column->addWidget(hostField_);
        auto* nameRow = new QHBoxLayout;
        companyName_ = carrierTextLine(QString());
        companyName_->setObjectName(QStringLiteral("ecotrackCompanyName"));
        nameRow->addWidget(companyName_, 1);
        fix_ = new QPushButton(t.fixUrl());
        fix_->setObjectName(QStringLiteral("ecotrackFixUrl"));
        connect(fix_, &QPushButton::clicked, this, [this] { setHost(ecotrackNormalizeUrl(hostField_->text())); });
        nameRow->addWidget(fix_);
        column->addLayout(nameRow);
        break;
      }
      case EcoWizardStep::authMethod: {
        frame_->setHeader(QStringLiteral("🔑"), scheme.primary, t.connectionMethod(), t.useApiTokenSign(), 1);
        auto* token = carrierWizardTile(QStringLiteral("ecotrackTokenChoice"),
                                        t.apiToken() + QLatin1Char('\n') + t.iAlreadyTokenCarrier(),
                                        mode_ == EcoAuthMode::apiToken, 64);
        auto* login = carrierWizardTile(QStringLiteral("ecotrackLoginChoice"),
                                        t.signInWithCarrier() + QLatin1Char('\n') + t.useCarrierEmailPassword(),
                                        mode_ == EcoAuthMode::carrierLogin, 64);
        connect(token, &QPushButton::clicked, this, [this] {
          mode_ = EcoAuthMode::apiToken;
          clearCarrierLoginSession();
          showStep();
        });
        connect(login, &QPushButton::clicked, this, [this] {
          mode_ = EcoAuthMode::carrierLogin;
          linked_ = false;
          profile_.reset();
          showStep();
        });
        column->addWidget(token);
        column->addWidget(login);
        break;
      }
      case EcoWizardStep::credentials:
        if (mode_ == EcoAuthMode::apiToken) {
          frame_->setHeader(QStringLiteral("✱"), scheme.secondary, t.apiToken(), t.pasteTokenCarrierOften(), 2);
          tokenField_ = new FormTextField(form_, settings.apiToken(), QStringLiteral("token"), &ecotrackTokenError);
          tokenField_->setObjectName(QStringLiteral("ecotrackToken"));
          tokenField_->makeSecret();
          tokenField_->edit()->setText(token_);
          connect(tokenField_->edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            token_ = text;
            tokenFromLogin_ = false;
          });
          column->addWidget(tokenField_);
        } else if (!linked_) {
          frame_->setHeader(QStringLiteral("⇥"), scheme.secondary, t.carrierSignIn(), t.passwordSentThroughQuelva(), 2);
          email_ = new FormTextField(form_, t.email(), QStringLiteral("email"));
          email_->setObjectName(QStringLiteral("ecotrackEmail"));
          password_ = new FormTextField(form_, t.password(), QStringLiteral("password"));
          password_->setObjectName(QStringLiteral("ecotrackPassword"));
          password_->makeSecret();
          connect(email_->edit(), &QLineEdit::textChanged, this, [this] { showButtons(); });
          connect(password_->edit(), &QLineEdit::textChanged, this, [this] { showButtons(); });
          column->addWidget(email_);
          column->addWidget(password_);
          column->addWidget(carrierTextLine(t.passwordSentThroughQuelva()));
        } else {
          frame_->setHeader(QStringLiteral("⇥"), scheme.secondary, t.carrierSignIn(), t.passwordSentThroughQuelva(), 2);
          auto* summary = new QWidget;
          summary->setObjectName(QStringLiteral("ecotrackLinkedSummary"));
          auto* lines = new QVBoxLayout(summary);
          lines->addWidget(carrierTextLine(QStringLiteral("✔ ") + t.accountLinked()));
          QString who = ecoProfileText(profile_, "name");
          if (who.isEmpty()) who = ecoProfileText(profile_, "email");
          if (!who.isEmpty()) {
            auto* line = carrierTextLine(t.signed_(who));
            line->setObjectName(QStringLiteral("ecotrackSignedAs"));
            lines->addWidget(line);
          }
          if (const QString shop = ecoProfileText(profile_, "shop_name"); !shop.isEmpty())
            lines->addWidget(carrierTextLine(t.shop(shop)));
          if (const QString company = ecoProfileText(profile_, "company_name"); !company.isEmpty())
            lines->addWidget(carrierTextLine(t.carrier(company)));
          lines->addWidget(carrierTextLine(t.apiTokenWasRetrieved()));
          column->addWidget(new QuelvaCard(summary));
        }
        break;
    }
    column->addStretch();
    // A change of step, of method or of the linked account is a move.
    frame_->setBody(body, QStringLiteral("%1_%2_%3").arg(int(step_)).arg(int(mode_)).arg(linked_ ? 1 : 0));
    showSelection();
    showButtons();
  }

  void showSelection() {
    if (tiles_.isEmpty() || !hostField_) return;
    const QList<EcotrackCarrier>& carriers = ecotrackCarriers();
    bool any = false;
    for (int i = 0; i < carriers.size(); ++i) {
      const bool on = selected_ && *selected_ == carriers[i].url;
      any = any || on;
      tiles_[i]->setChecked(on);
    }
    tiles_.last()->setChecked(!any);
    const std::optional<QString> name = selected_ ? ecotrackCompanyName(*selected_) : std::nullopt;
    companyName_->setText(name.value_or(QString()));
    companyName_->setVisible(name.has_value());
    fix_->setVisible(ecotrackSuggestsFix(hostField_->text()));
  }

  [[nodiscard]] bool loginStep() const { return step_ == EcoWizardStep::credentials && mode_ == EcoAuthMode::carrierLogin; }

  void showButtons() {
    const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
    const auto& g = ecoWizardTexts().g();
    QPushButton* forward = frame_->forwardButton();
    frame_->backButton()->setText(step_ == EcoWizardStep::company ? g.close() : g.back());
    if (loginStep() && !linked_) {
      forward->setText(signingIn_ ? t.signingIn() : t.signIn());
      const bool ready = email_ && !email_->text().trimmed().isEmpty() && password_ && !password_->text().isEmpty();
      forward->setEnabled(!signingIn_ && ready);
    } else if (step_ == EcoWizardStep::credentials) {
      forward->setText(t.saveConnect());
      forward->setEnabled(!saving_);
    } else {
      forward->setText(g.next());
      forward->setEnabled(true);
    }
  }

  void setHost(const QString& host) {
    host_ = host;
    selected_ = host.isEmpty() ? std::nullopt : std::optional(host);
    if (hostField_) hostField_->edit()->setText(host);
    showSelection();
  }

  void chooseCarrier(const QString& url, bool other) {
    setHost(url);
    if (!other) return;
    QPointer<EcotrackConnectionPanel> self(this);
    QTimer::singleShot(80, this, [self] {
      if (self && self->hostField_) self->hostField_->edit()->setFocus();
    });
  }

  void clearCarrierLoginSession() {
    linked_ = false;
    profile_.reset();
    if (tokenFromLogin_) {
      token_.clear();
      tokenFromLogin_ = false;
    }
  }

  void goBack() override {
    if (step_ == EcoWizardStep::company) {
      if (route_) route_->dismiss();
      return;
    }
    const bool leavingLogin = loginStep();
    step_ = step_ == EcoWizardStep::credentials ? EcoWizardStep::authMethod : EcoWizardStep::company;
    if (leavingLogin) clearCarrierLoginSession();
    showStep();
  }

  void goForward() override {
    switch (step_) {
      case EcoWizardStep::company:
        if (const auto failure = ecotrackHostError(host_)) {
          SnackbarContextX::showErrorSnackBar(this, *failure);
          return;
        }
        setHost(ecotrackNormalizeUrl(host_));
        step_ = EcoWizardStep::authMethod;
        break;
      case EcoWizardStep::authMethod:
        step_ = EcoWizardStep::credentials;
        break;
      case EcoWizardStep::credentials:
        if (loginStep() && !linked_)
          submitLogin();
        else
          finish();
        return;
    }
    showStep();
  }

  void submitLogin() {
    const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
    const QString email = email_ ? email_->text().trimmed() : QString();
    const QString password = password_ ? password_->text() : QString();
    if (email.isEmpty() || password.isEmpty()) {
      SnackbarContextX::showErrorSnackBar(this, t.enterEmailPassword());
      return;
    }
    signingIn_ = true;
    showButtons();
    signIn(QPointer<EcotrackConnectionPanel>(this), ecotrackNormalizeUrl(host_), email, password);
  }

  static QCoro::Task<void> signIn(QPointer<EcotrackConnectionPanel> self, QString baseUrl, QString email,
                                  QString password) {
    std::optional<quelva::EcotrackLoginTokenResult> result;
    std::exception_ptr failure;
    try {
      auto request = signInToEcotrack(baseUrl, email, password);
      result = co_await std::move(request);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    self->signingIn_ = false;
    const auto& t = ecoWizardTexts().app().integrations().ecotrack().connectionWizard();
    if (failure) {
      qWarning().noquote() << "Ecotrack login:" << errorLogText(failure);
      bool http = false;
      try {
        std::rethrow_exception(failure);
      } catch (const quelva::HttpError&) {
        http = true;
      } catch (...) {
      }
      SnackbarContextX::showErrorSnackBar(self, http ? t.signInFailed() : ecoWizardTexts().g().error());
      self->showButtons();
      co_return;
    }
    const QString token = result->apiToken.value_or(QString()).trimmed();
    if (result->success && !token.isEmpty()) {
      self->token_ = token;
      self->tokenFromLogin_ = true;
      self->linked_ = true;
      self->profile_ = result->profile;
      // The password served this one request only.
      if (self->password_) self->password_->edit()->clear();
      self->showStep();
      co_return;
    }
    SnackbarContextX::showErrorSnackBar(self, result->message.isEmpty() ? t.signInFailed() : result->message);
    self->showButtons();
  }

  // The credentials step's own check: in token mode the token's checks, with
  // a sign-in an account linked with a token. Without it an empty token
  // would replace a working one.
  [[nodiscard]] std::optional<QString> credentialsError() const {
    if (mode_ == EcoAuthMode::apiToken) return ecotrackTokenError(token_);
    if (!linked_ || token_.trimmed().isEmpty())
      return ecoWizardTexts().app().integrations().ecotrack().connectionWizard().signInFailed();
    return std::nullopt;
  }

  void finish() {
    if (saving_) return;
    if (const auto failure = credentialsError()) {
      SnackbarContextX::showErrorSnackBar(this, *failure);
      return;
    }
    saving_ = true;
    showButtons();
    const auto& stored = store_.integrations.ecotrack;
    quelva::EcotrackDeliveryIntegration entry;
    entry.baseUrl = ecotrackNormalizeUrl(host_);
    entry.token = token_.trimmed();
    entry.active = !stored || stored->active;
    entry.metadata = stored ? stored->metadata : quelva::JsonObject();
    const quelva::Json autoSync = entry.metadata.value(QStringLiteral("autoSync"));
    if (autoSync.isNull()) entry.metadata.set(QStringLiteral("autoSync"), quelva::Json(true));
    save(QPointer<EcotrackConnectionPanel>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)), store_.id,
         entry);
  }

  static QCoro::Task<void> save(QPointer<EcotrackConnectionPanel> self, QPointer<IntegrationSaver> saver,
                                QString storeId, quelva::EcotrackDeliveryIntegration entry) {
    IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.ecotrack = entry; };
    auto request = saveCarrierEntry(QPointer<QWidget>(self.data()), saver, storeId, std::move(change),
                                    QStringLiteral("Ecotrack save:"));
    const bool saved = co_await std::move(request);
    if (!self) co_return;
    if (saved) {
      self->saving_ = false;
      if (self->route_) self->route_->dismiss();
      co_return;
    }
    self->saving_ = false;
    self->showButtons();
  }

  quelva::Store store_;
  FormKey form_;
  EcoWizardStep step_ = EcoWizardStep::company;
  EcoAuthMode mode_ = EcoAuthMode::apiToken;
  QString host_, token_;
  std::optional<QString> selected_;
  std::optional<quelva::JsonObject> profile_;
  bool signingIn_ = false, saving_ = false, linked_ = false, tokenFromLogin_ = false;
  QList<QPushButton*> tiles_;
  FormTextField* hostField_ = nullptr;
  FormTextField* tokenField_ = nullptr;
  FormTextField* email_ = nullptr;
  FormTextField* password_ = nullptr;
  QLabel* companyName_ = nullptr;
  QPushButton* fix_ = nullptr;
};

}  // namespace

void showEcotrackSetupWizard(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  showCarrierWizard(context, holder, store, [](ReravuzaStoresBloc& holder, const quelva::Store& opened, PanelRoute& route) {
    return new EcotrackConnectionPanel(holder, opened, route);
  });
}

}  // namespace ravureda
