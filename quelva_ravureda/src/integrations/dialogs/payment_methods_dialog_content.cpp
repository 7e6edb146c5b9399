#include "quelva_ravureda/src/integrations/dialogs/payment_methods_dialog_content.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace ravureda {
namespace {

using quelva::integrations::PaymentMethodConfig;

const Translations& paymentTexts() { return LocaleSettings::instance().currentTranslations(); }

const QString kChargily = QStringLiteral("chargily");
const QString kStripe = QStringLiteral("stripe");
const QString kPaypal = QStringLiteral("paypal");

QLabel* paymentPlainLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QLabel* paymentHeading(const QString& text) {
  QLabel* label = paymentPlainLabel(text);
  QFont font = UiScale::instance().font(currentTheme().textTheme.titleSmall);
  font.setBold(true);
  label->setFont(font);
  return label;
}

QCoro::Task<QVariant> paymentMethodAccepted() { co_return QVariant(true); }

// The head of a method card; a press on it opens or folds the details.
class PaymentMethodHead final : public QWidget {
 public:
  explicit PaymentMethodHead(std::function<void()> onTap) : onTap_(std::move(onTap)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// A label and value row of a method card's details; the value is data.
QWidget* paymentInfoRow(const QString& label, const QString& value) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  QLabel* name = paymentPlainLabel(label + u':');
  name->setFixedWidth(UiScale::instance().px(120));
  QPalette muted = name->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  name->setPalette(muted);
  layout->addWidget(name, 0, Qt::AlignTop);
  // Isolated, so that marks inside a value cannot turn the row around.
  QLabel* shown = paymentPlainLabel(QChar(0x2068) + value + QChar(0x2069));
  shown->setObjectName(QStringLiteral("paymentInfoValue"));
  layout->addWidget(shown, 1);
  return row;
}

// The fields of the method dialog while it is open.
struct PaymentMethodFields {
  FormKey* key = nullptr;
  QString methodId;
  QComboBox* method = nullptr;
  FormTextField* name = nullptr;
  FormTextField* apiKey = nullptr;
  QLabel* apiKeyNote = nullptr;
  FormTextField* clientId = nullptr;
  FormTextField* clientSecret = nullptr;
  ToggleSwitch* active = nullptr;

  // Shows the credential fields of the chosen method, with its texts.
  void follow() {
    const auto& t = paymentTexts().app().integrations().payment().method();
    const bool paypal = methodId == kPaypal;
    apiKey->setVisible(!paypal);
    apiKeyNote->setVisible(methodId == kChargily || methodId == kStripe);
    clientId->setVisible(paypal);
    clientSecret->setVisible(paypal);
    if (methodId == kChargily) {
      apiKey->setLabel(t.chargilyKey());
      apiKeyNote->setText(t.chargilyNote());
      apiKey->edit()->setPlaceholderText(t.chargilyHint());
    } else if (methodId == kStripe) {
      apiKey->setLabel(t.stripeKey());
      apiKeyNote->setText(t.stripeNote());
      apiKey->edit()->setPlaceholderText(t.stripeHint());
    } else {
      apiKey->setLabel(t.otherKey());
      apiKey->edit()->setPlaceholderText(t.otherKey());
    }
  }
  [[nodiscard]] PaymentMethodDraft draft() const {
    return {methodId, name->text(), apiKey->text(), clientId->text(), clientSecret->text(), active->isChecked()};
  }
};

}  // namespace

QString paymentCredentialPreview(const QString& secret) { return secret.left(8) + QStringLiteral("..."); }

QString paymentWebhookUrl(const QString& apiBaseUrl, const QString& storeId, const QString& methodId) {
  QString base = apiBaseUrl;
  while (base.endsWith(u'/')) base.chop(1);
  return base + QStringLiteral("/stores/") + QString::fromLatin1(QUrl::toPercentEncoding(storeId)) +
         QStringLiteral("/payment/webhook?method=") + QString::fromLatin1(QUrl::toPercentEncoding(methodId));
}

std::variant<PaymentMethodConfig, QString> confirmPaymentMethod(PaymentMethodConfig read,
                                                                const PaymentMethodDraft& draft,
                                                                const Translations& texts) {
  const auto& t = texts.app().integrations().payment().method();
  if (draft.methodId.isEmpty()) return t.chooseFirst();
  const QString apiKey = draft.apiKey.trimmed();
  const QString clientId = draft.clientId.trimmed();
  const QString clientSecret = draft.clientSecret.trimmed();
  const bool paypal = draft.methodId == kPaypal;
  if ((draft.methodId == kChargily || draft.methodId == kStripe) && apiKey.isEmpty()) return t.apiKeyRequired();
  if (paypal && clientId.isEmpty()) return t.clientIdRequired();
  if (paypal && clientSecret.isEmpty()) return t.clientSecretRequired();
  const auto set = [](const QString& value) { return value.isEmpty() ? std::nullopt : std::optional<QString>(value); };
  PaymentMethodConfig method = std::move(read);
  method.id = draft.methodId;
  method.name = draft.name.trimmed();
  method.active = draft.active;
  method.apiKey = paypal ? std::nullopt : set(apiKey);
  method.clientId = paypal ? set(clientId) : std::nullopt;
  method.clientSecret = paypal ? set(clientSecret) : std::nullopt;
  return method;
}

QList<std::pair<QString, QString>> defaultPaymentMethodChoices(const QList<PaymentMethodConfig>& methods) {
  QList<std::pair<QString, QString>> choices;
  std::set<QString> seen;
  for (const PaymentMethodConfig& method : methods)
    if (method.active && seen.insert(method.id).second) choices.append({method.id, method.name});
  return choices;
}

void removePaymentMethodAt(quelva::PaymentIntegration& integration, int index) {
  if (index < 0 || index >= integration.methods.size()) return;
  if (integration.defaultMethod == integration.methods.at(index).id) integration.defaultMethod.reset();
  integration.methods.removeAt(index);
}

PaymentMethodsDialogContent::PaymentMethodsDialogContent(FormKey&,
                                                         const std::optional<quelva::PaymentIntegration>& integration,
                                                         QString storeId, Services services, QWidget* parent)
    : QWidget(parent), storeId_(std::move(storeId)), services_(std::move(services)) {
  setObjectName(QStringLiteral("paymentMethodsDialogContent"));
  if (integration) {
    draft_ = *integration;
  } else {
    draft_.active = true;
  }
  // The texts follow a change of language: the methods' part is drawn again
  // from the working record.
  const auto t = []() -> const auto& { return paymentTexts().app().integrations().payment(); };
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(16));
  column->addWidget(integrationFormNote([t] { return t().formIntro(); }));
  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("paymentActive"));
  active_->setChecked(draft_.active);
  column->addWidget(integrationSwitchRow(active_, [t] { return t().enable(); }, [t] { return t().enableSubtitle(); }));
  methodsPart_ = new QWidget;
  methodsColumn_ = new QVBoxLayout(methodsPart_);
  methodsColumn_->setContentsMargins(0, 0, 0, 0);
  methodsColumn_->setSpacing(scale.px(12));
  column->addWidget(methodsPart_);
  column->addStretch(1);
  // Off hides the methods; they stay in the form and are saved as they are.
  connect(active_, &ToggleSwitch::toggled, this, [this](bool on) {
    draft_.active = on;
    methodsPart_->setVisible(on);
  });
  methodsPart_->setVisible(draft_.active);
  bindTexts(this, [this] { render(); });
}

quelva::PaymentIntegration PaymentMethodsDialogContent::integration() const { return draft_; }

void PaymentMethodsDialogContent::render() {
  while (QLayoutItem* item = methodsColumn_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  defaultMenu_ = nullptr;
  const auto& t = paymentTexts().app().integrations().payment();
  const UiScale& scale = UiScale::instance();
  auto* head = new QWidget;
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->addWidget(paymentHeading(t.configured()), 1);
  auto* add = new QPushButton(lineIcon(LineIcon::add, currentTheme().colorScheme.primary, scale.px(16)), t.addMethod());
  add->setObjectName(QStringLiteral("paymentAddMethod"));
  setThemeRole(add, ThemeRole::textButton);
  connect(add, &QPushButton::clicked, this, [this] { showMethodDialog(); });
  headRow->addWidget(add);
  methodsColumn_->addWidget(head);
  if (draft_.methods.isEmpty()) {
    auto* note = new QWidget;
    note->setObjectName(QStringLiteral("paymentNoMethods"));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(new LineIconWidget(LineIcon::infoOutline, currentTheme().roles.info, 20), 0, Qt::AlignTop);
    noteRow->addWidget(integrationFormNote(t.noMethods()), 1);
    methodsColumn_->addWidget(note);
    return;
  }
  for (int i = 0; i < draft_.methods.size(); ++i) methodsColumn_->addWidget(methodCard(i));
  methodsColumn_->addWidget(paymentHeading(t.defaultHeading()));
  auto* label = paymentPlainLabel(t.defaultLabel());
  methodsColumn_->addWidget(label);
  defaultMenu_ = new QComboBox;
  defaultMenu_->setObjectName(QStringLiteral("paymentDefaultMenu"));
  defaultMenu_->addItem(t.noDefault(), QVariant());
  for (const auto& [id, name] : defaultPaymentMethodChoices(draft_.methods)) defaultMenu_->addItem(name, id);
  const int shown = draft_.defaultMethod ? defaultMenu_->findData(*draft_.defaultMethod) : 0;
  defaultMenu_->setCurrentIndex(std::max(0, shown));
  // Only the merchant's choice changes the default: a default whose method
  // was deactivated stays, though the menu no longer offers it.
  connect(defaultMenu_, &QComboBox::activated, this, [this](int index) {
    const QVariant id = defaultMenu_->itemData(index);
    draft_.defaultMethod = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
  });
  methodsColumn_->addWidget(defaultMenu_);
  methodsColumn_->addWidget(integrationFormNote(t.defaultHint()));
}

QWidget* PaymentMethodsDialogContent::methodCard(int index) {
  const PaymentMethodConfig& method = draft_.methods.at(index);
  const auto& t = paymentTexts().app().integrations().payment();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("paymentMethodCard%1").arg(index));
  card->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(8));
  auto* details = new QWidget;
  details->setObjectName(QStringLiteral("paymentMethodDetails"));
  auto* head = new PaymentMethodHead([details] { details->setVisible(!details->isVisible()); });
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  headRow->addWidget(new LineIconWidget(method.active ? LineIcon::checkCircleOutline : LineIcon::close,
                                        method.active ? theme.roles.success : theme.roles.neutral, 22));
  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  // The method's name is data: it starts where the captions around it do,
  // whatever its first letter.
  QLabel* name = paymentHeading(method.name);
  placeDataTextAtStart(*name);
  names->addWidget(name);
  QLabel* state = paymentPlainLabel(method.active ? t.methodEnabled() : t.methodDisabled());
  QPalette tint = state->palette();
  // The state keeps its icon's hue, taken far enough to read on the card.
  tint.setColor(QPalette::WindowText, theme.readable(method.active ? theme.roles.success : theme.roles.neutral));
  state->setPalette(tint);
  names->addWidget(state);
  headRow->addLayout(names, 1);
  auto* edit = new QPushButton(lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18)), QString());
  edit->setObjectName(QStringLiteral("paymentMethodEdit"));
  edit->setToolTip(t.edit());
  setThemeRole(edit, ThemeRole::iconButton);
  connect(edit, &QPushButton::clicked, this, [this, index] { showMethodDialog(index); });
  headRow->addWidget(edit);
  auto* remove = new QPushButton(lineIcon(LineIcon::trash, theme.roles.danger, scale.px(18)), QString());
  remove->setObjectName(QStringLiteral("paymentMethodDelete"));
  remove->setToolTip(t.deleteMethod());
  setThemeRole(remove, ThemeRole::iconButton);
  connect(remove, &QPushButton::clicked, this, [this, index] { askToRemove(index); });
  headRow->addWidget(remove);
  column->addWidget(head);

  auto* info = new QVBoxLayout(details);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(scale.px(6));
  info->addWidget(paymentInfoRow(t.idLabel(), method.id));
  info->addWidget(paymentInfoRow(t.nameLabel(), method.name));
  if (method.id == kPaypal) {
    if (method.clientId) info->addWidget(paymentInfoRow(t.clientIdLabel(), *method.clientId));
    if (method.clientSecret)
      info->addWidget(paymentInfoRow(t.clientSecretLabel(), paymentCredentialPreview(*method.clientSecret)));
  } else if (method.apiKey) {
    info->addWidget(paymentInfoRow(t.apiKeyLabel(), paymentCredentialPreview(*method.apiKey)));
  }
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  info->addWidget(divider);
  info->addWidget(paymentHeading(t.webhookHeading()));
  auto* box = new QFrame;
  box->setFrameShape(QFrame::StyledPanel);
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(scale.margins(8));
  const QString address = paymentWebhookUrl(services_.apiBaseUrl, storeId_, method.id);
  QLabel* url = paymentPlainLabel(address);
  url->setObjectName(QStringLiteral("paymentWebhookAddress"));
  url->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  url->setTextInteractionFlags(Qt::TextSelectableByMouse);
  url->setLayoutDirection(Qt::LeftToRight);
  boxRow->addWidget(url, 1);
  auto* copy = new QPushButton(lineIcon(LineIcon::copy, theme.colorScheme.primary, scale.px(18)), QString());
  copy->setObjectName(QStringLiteral("paymentWebhookCopy"));
  copy->setToolTip(t.copy());
  setThemeRole(copy, ThemeRole::iconButton);
  const QPointer<QWidget> self(this);
  connect(copy, &QPushButton::clicked, this, [self, address] {
    copyAndTell(self, nativeClipboard(), address, paymentTexts().app().integrations().payment().webhookCopied());
  });
  boxRow->addWidget(copy, 0, Qt::AlignTop);
  info->addWidget(box);
  QLabel* note = integrationFormNote(t.webhookNote(method.name));
  note->setFont(scale.font(theme.textTheme.bodySmall));
  info->addWidget(note);
  details->setVisible(false);
  column->addWidget(details);
  return card;
}

void PaymentMethodsDialogContent::askToRemove(int index) {
  if (index < 0 || index >= draft_.methods.size()) return;
  const QPointer<PaymentMethodsDialogContent> self(this);
  const QString id = draft_.methods.at(index).id;
  SnackbarContextX::showConfirmDialog(
      this, paymentTexts().app().integrations().payment().removeQuestion(draft_.methods.at(index).name),
      [self, index, id] {
        // The list may have changed while the question was open.
        if (!self || index >= self->draft_.methods.size() || self->draft_.methods.at(index).id != id) return;
        removePaymentMethodAt(self->draft_, index);
        self->render();
      });
}

void PaymentMethodsDialogContent::showMethodDialog(std::optional<int> index) {
  const auto& t = paymentTexts().app().integrations().payment();
  if (index && (*index < 0 || *index >= draft_.methods.size())) return;
  if (!index && services_.available.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, t.noneAvailable());
    return;
  }
  const std::optional<PaymentMethodConfig> edited =
      index ? std::optional<PaymentMethodConfig>(draft_.methods.at(*index)) : std::nullopt;
  auto fields = std::make_shared<PaymentMethodFields>();
  fields->methodId = edited ? edited->id : services_.available.first().id;
  auto accepted = std::make_shared<std::optional<PaymentMethodConfig>>();
  const QList<quelva::StorePaymentMethod> available = services_.available;
  const QPointer<PaymentMethodsDialogContent> self(this);

  FormDialog::Options options;
  // The dialog's texts follow a change of language; the fields keep what was
  // typed and the method chosen.
  const auto words = []() -> const auto& { return paymentTexts().app().integrations().payment().method(); };
  const bool editing = edited.has_value();
  options.form.title = FormText([words, editing] { return editing ? words().editTitle() : words().addTitle(); });
  options.form.builder = [fields, edited, available, words](FormKey& key) -> QWidget* {
    fields->key = &key;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("paymentMethodDialog"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(12));
    QLabel* choose = nullptr;
    if (!edited) {
      choose = paymentPlainLabel(QString());
      column->addWidget(choose);
      fields->method = new QComboBox;
      fields->method->setObjectName(QStringLiteral("paymentMethodChoice"));
      for (const quelva::StorePaymentMethod& method : available) fields->method->addItem(method.name, method.id);
      column->addWidget(fields->method);
    }
    const auto required = [](const QString& text) { return runFieldChecks({requiredCheck()}, text); };
    fields->name = new FormTextField(key, QString(), QStringLiteral("name"), required);
    fields->name->setObjectName(QStringLiteral("paymentMethodName"));
    fields->name->edit()->setText(edited ? edited->name : (available.isEmpty() ? QString() : available.first().name));
    column->addWidget(fields->name);
    PaymentMethodFields* live = fields.get();
    // Each credential is required only while its method shows it.
    fields->apiKey = new FormTextField(key, QString(), QStringLiteral("apiKey"),
                                       [live](const QString& text) -> std::optional<QString> {
                                         if (live->methodId == kPaypal) return std::nullopt;
                                         const auto& t = paymentTexts().app().integrations().payment().method();
                                         if (!text.trimmed().isEmpty()) return std::nullopt;
                                         if (live->methodId == kChargily) return t.chargilyRequired();
                                         if (live->methodId == kStripe) return t.stripeRequired();
                                         return runFieldChecks({requiredCheck()}, text);
                                       });
    fields->apiKey->setObjectName(QStringLiteral("paymentMethodApiKey"));
    fields->apiKey->makeSecret();
    fields->apiKey->edit()->setText(edited && edited->apiKey ? *edited->apiKey : QString());
    column->addWidget(fields->apiKey);
    fields->apiKeyNote = integrationFormNote(QString());
    column->addWidget(fields->apiKeyNote);
    fields->clientId = new FormTextField(key, QString(), QStringLiteral("clientId"),
                                         [live](const QString& text) -> std::optional<QString> {
                                           if (live->methodId != kPaypal || !text.trimmed().isEmpty()) return std::nullopt;
                                           return paymentTexts().app().integrations().payment().method().paypalClientIdRequired();
                                         });
    fields->clientId->setObjectName(QStringLiteral("paymentMethodClientId"));
    fields->clientId->edit()->setText(edited && edited->clientId ? *edited->clientId : QString());
    column->addWidget(fields->clientId);
    fields->clientSecret = new FormTextField(
        key, QString(), QStringLiteral("clientSecret"), [live](const QString& text) -> std::optional<QString> {
          if (live->methodId != kPaypal || !text.trimmed().isEmpty()) return std::nullopt;
          return paymentTexts().app().integrations().payment().method().paypalClientSecretRequired();
        });
    fields->clientSecret->setObjectName(QStringLiteral("paymentMethodClientSecret"));
    fields->clientSecret->makeSecret();
    fields->clientSecret->edit()->setText(edited && edited->clientSecret ? *edited->clientSecret : QString());
    column->addWidget(fields->clientSecret);
    fields->active = new ToggleSwitch;
    fields->active->setObjectName(QStringLiteral("paymentMethodActive"));
    fields->active->setChecked(edited ? edited->active : true);
    column->addWidget(integrationSwitchRow(
        fields->active, [words] { return words().enable(); }, [words] { return words().enableSubtitle(); }));
    if (fields->method) {
      // A new method puts its configured name in the name field; the key
      // field keeps what was typed.
      QObject::connect(fields->method, &QComboBox::activated, body, [live](int choice) {
        live->methodId = live->method->itemData(choice).toString();
        live->name->edit()->setText(live->method->itemText(choice));
        live->follow();
      });
    }
    bindTexts(body, [fields, choose, words] {
      const auto& texts = words();
      if (choose) choose->setText(texts.choose());
      fields->name->setLabel(texts.name());
      fields->clientId->setLabel(texts.paypalClientId());
      fields->clientId->edit()->setPlaceholderText(texts.paypalClientIdHint());
      fields->clientSecret->setLabel(texts.paypalClientSecret());
      fields->clientSecret->edit()->setPlaceholderText(texts.paypalClientSecretHint());
      fields->follow();
    });
    return body;
  };
  options.form.onSubmit = [] { return paymentMethodAccepted(); };
  options.form.submitLabel = FormText([words, editing] { return editing ? words().save() : words().add(); });
  options.form.submitButtonBuilder = [fields, accepted, edited, label = *options.form.submitLabel](
                                         std::function<void()> submit) -> QWidget* {
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("paymentMethodConfirm"));
    bindTexts(button, [button, label] { button->setText(label.text()); });
    setThemeRole(button, ThemeRole::filledButton);
    QObject::connect(button, &QPushButton::clicked, button, [fields, accepted, edited, submit, button] {
      const auto& texts = paymentTexts();
      if (fields->methodId.isEmpty()) {
        SnackbarContextX::showErrorSnackBar(button, texts.app().integrations().payment().method().chooseFirst());
        return;
      }
      if (fields->key && !fields->key->validate()) return;
      auto confirmed = confirmPaymentMethod(edited.value_or(PaymentMethodConfig{}), fields->draft(), texts);
      if (const QString* stop = std::get_if<QString>(&confirmed)) {
        SnackbarContextX::showErrorSnackBar(button, *stop);
        return;
      }
      *accepted = std::get<PaymentMethodConfig>(confirmed);
      submit();
    });
    return button;
  };
  auto* dialog = new FormDialog(this, std::move(options));
  connect(dialog, &ModalOverlay::closed, this, [self, accepted, index] {
    if (!self || !*accepted) return;
    if (index) {
      if (*index < self->draft_.methods.size()) self->draft_.methods[*index] = **accepted;
    } else {
      self->draft_.methods.append(**accepted);
    }
    self->render();
  });
  dialog->setObjectName(QStringLiteral("paymentMethodFormDialog"));
}

}  // namespace ravureda

#include "moc_payment_methods_dialog_content.cpp"
