#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"

#include "quelva/core/client_id.h"
#include "quelva/core/http_error.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/place_repositories.h"
#include "quelva/products/product_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/custom_field_input.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::Json;
using quelva::Number;
using quelva::Order;
using quelva::OrderItem;
using quelva::QuelvaValidationException;
using quelva::QuelvaViolation;
using namespace std::chrono_literals;

namespace {

const Translations& orderFormTexts() { return LocaleSettings::instance().currentTranslations(); }
Theme orderFormTheme() { return SnackBarQueue::instance().theme(); }

QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

// An automatic calculation fails quietly: the developer log only.
void logAutomaticCalculationFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::HttpError& error) {
    qDebug().noquote() << "Auto-recalculation network error: " + error.message().value_or(error.toString());
  } catch (const QuelvaValidationException& error) {
    qDebug().noquote() << "Auto-recalculation error: " + error.toString();
  } catch (const std::exception& error) {
    qDebug().noquote() << "Auto-recalculation error: Exception: " + QString::fromUtf8(error.what());
  }
}

QLabel* orderFormLabel(const QString& text, const QString& name = {}) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}


std::optional<int> integerOf(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

template <typename Record>
QString arabicNameOf(const Record& record) {
  if (record.locales) {
    const QString ar = record.locales->value(QStringLiteral("ar"));
    if (!ar.isEmpty()) return ar;
  }
  return record.name;
}

// A Laravel-style refusal {"message", "errors": {field: [messages]}}: its
// message first, then one violation per field message.
std::optional<QuelvaValidationException> laravelValidationOf(const quelva::HttpError& error) {
  const Json body = error.body();
  if (!body.isObject() || !body.value(QStringLiteral("errors")).isObject()) return std::nullopt;
  QList<QuelvaViolation> violations;
  if (body.value(QStringLiteral("message")).isString())
    violations << QuelvaViolation{body.value(QStringLiteral("message")).toString(), std::nullopt, std::nullopt};
  const Json errors = body.value(QStringLiteral("errors"));
  for (const QString& field : errors.keys()) {
    const Json messages = errors.value(field);
    for (qsizetype i = 0; i < messages.size(); ++i)
      if (messages.at(i).isString()) violations << QuelvaViolation{messages.at(i).toString(), std::nullopt, field};
  }
  return QuelvaValidationException(violations);
}

QString violationsLine(const QuelvaValidationException& error) {
  QStringList parts;
  for (const QuelvaViolation& v : error.errors())
    parts << v.field.value_or(QStringLiteral("null")) + QStringLiteral(": ") + v.message;
  return parts.join(QStringLiteral(", "));
}

// The text of a failed request for a snack bar: the reply's "message" when
// it is text, else the generic connection text.
QString httpFailureText(const quelva::HttpError& error) {
  const Json body = error.body();
  if (body.isObject() && body.value(QStringLiteral("message")).isString())
    return body.value(QStringLiteral("message")).toString();
  return orderFormTexts().createOrUpdateOrderForm().errors().serverConnection();
}

QColor statusColour(quelva::OrderStatus status) {
  switch (status) {
    case quelva::OrderStatus::draft: return QColor(0x9e, 0x9e, 0x9e);
    case quelva::OrderStatus::pending: return QColor(0xff, 0x98, 0x00);
    case quelva::OrderStatus::review: return QColor(0x00, 0x96, 0x88);
    case quelva::OrderStatus::accepted:
    case quelva::OrderStatus::completed: return QColor(0x4c, 0xaf, 0x50);
    case quelva::OrderStatus::processing: return QColor(0x21, 0x96, 0xf3);
    case quelva::OrderStatus::cancelled: return QColor(0xf4, 0x43, 0x36);
  }
  return {};
}

template <typename E>
QComboBox* statusChooser(const QString& name, E current, std::function<void(E)> onChosen) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  const QStringList& texts = quelva::enumTexts<E>();
  for (int i = 0; i < texts.size(); ++i) box->addItem(texts[i], i);
  box->setCurrentIndex(static_cast<int>(current));
  QObject::connect(box, &QComboBox::activated, box, [onChosen](int index) { onChosen(static_cast<E>(index)); });
  return box;
}

QString formatTimeAgo(const quelva::DateTime& when) {
  const auto& texts = orderFormTexts().createOrUpdateOrderForm().history().summary().timeAgo();
  const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            timing::clock().wallNow().time_since_epoch()).count() - when.microsecondsSinceEpoch();
  if (const qint64 days = micros / 86'400'000'000LL; days > 0) return texts.daysAgo(QString::number(days));
  if (const qint64 hours = micros / 3'600'000'000LL; hours > 0) return texts.hoursAgo(QString::number(hours));
  if (const qint64 minutes = micros / 60'000'000LL; minutes > 0) return texts.minutesAgo(QString::number(minutes));
  return texts.now();
}

// A row from 500 logical pixels of its own width, a column below: the
// pricing tiles and the status choosers arrange themselves by the room the
// form gives them, not by the window.
class OrderFormFlexRow final : public QWidget {
 public:
  OrderFormFlexRow() : box_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    box_->setContentsMargins(0, 0, 0, 0);
    box_->setSpacing(UiScale::instance().px(16));
    box_->setSizeConstraint(QLayout::SetNoConstraint);
  }
  [[nodiscard]] QBoxLayout* box() const { return box_; }
  // Only the column's needs count, so the row never widens its parent.
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    const bool row = width() >= UiScale::instance().px(500);
    const auto direction = row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (box_->direction() != direction) box_->setDirection(direction);
  }

 private:
  QBoxLayout* box_;
};

// One line cut with an ellipsis to the room it gets; it never widens its parent.
class OrderFormElidedLabel final : public QLabel {
 public:
  OrderFormElidedLabel() {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  void setFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    elide();
  }
  [[nodiscard]] const QString& fullText() const { return full_; }
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    elide();
  }

 private:
  void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width(), 1))); }
  QString full_;
};

// Fills one address menu: "Cancel Selection" and a divider first while a
// value is chosen, then the entries (label, value); a chosen value the
// entries lack stands as itself when `keepUnknown`.
void fillAddressMenu(QComboBox* box, const QList<std::pair<QString, QString>>& entries, const QString& chosen,
                     const QString& cancelText, bool keepUnknown) {
  const QSignalBlocker block(box);
  box->clear();
  box->setEditable(false);
  if (!chosen.isEmpty()) {
    box->addItem(cancelText, QString());
    box->insertSeparator(1);
  }
  int current = -1;
  for (const auto& [label, value] : entries) {
    if (value == chosen) current = box->count();
    box->addItem(label, value);
  }
  if (current < 0 && keepUnknown && !chosen.isEmpty()) {
    current = box->count();
    box->addItem(chosen, chosen);
  }
  box->setCurrentIndex(current);
}

// A chooser whose list failed takes free entry instead.
void makeFreeEntry(QComboBox* box, const QString& text) {
  const QSignalBlocker block(box);
  box->clear();
  box->setEditable(true);
  box->setEditText(text);
}

// Takes widgets out of a list now (their owner may be one of them, in the
// middle of its own signal) and deletes them on a later turn.
void clearOrderFormList(QVBoxLayout* list) {
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace

// One collapsible card of the form: a head with the title and a one-line
// summary, and the body that the head opens and closes.
class OrderFormSection final : public QuelvaCard {
 public:
  OrderFormSection(const QString& name, const QString& title, bool open, QWidget* headEnd = nullptr)
      : QuelvaCard(nullptr) {
    setObjectName(name);
    const UiScale& scale = UiScale::instance();
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(scale.margins(12, 8, 12, 8));
    auto* texts = new QVBoxLayout;
    auto* titleLabel = orderFormLabel(title, QStringLiteral("sectionTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    summary_ = new OrderFormElidedLabel;
    summary_->setObjectName(QStringLiteral("sectionSummary"));
    texts->addWidget(summary_);
    row->addLayout(texts, 1);
    if (headEnd) row->addWidget(headEnd);
    toggle_ = new QToolButton;
    toggle_->setObjectName(QStringLiteral("sectionToggle"));
    setThemeRole(toggle_, ThemeRole::iconButton);
    row->addWidget(toggle_);
    contentLayout()->addWidget(head);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("sectionBody"));
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(scale.margins(12, 0, 12, 12));
    contentLayout()->addWidget(body_);
    QObject::connect(toggle_, &QToolButton::clicked, this, [this] { setOpen(body_->isHidden()); });
    setOpen(open);
  }

  void setOpen(bool open) {
    body_->setVisible(open);
    toggle_->setText(open ? QStringLiteral("▲") : QStringLiteral("▼"));
  }
  [[nodiscard]] bool isOpen() const { return !body_->isHidden(); }
  void setSummary(const QString& text, bool italic) {
    QFont font = summary_->font();
    font.setItalic(italic);
    summary_->setFont(font);
    summary_->setFullText(text);
  }
  [[nodiscard]] QString summary() const { return summary_->fullText(); }
  [[nodiscard]] QVBoxLayout* body() const { return bodyLayout_; }

 private:
  OrderFormElidedLabel* summary_;
  QToolButton* toggle_;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
};

CreateOrUpdateOrderForm::CreateOrUpdateOrderForm(OrderFormServices services, Options options, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      givenOrder_(options.order),
      state_(OrderFormState::initial(options.order, services_.store.id)),
      key_(new FormKey(this)),
      saveStatus_(FutureStatus::initial),
      calculation_(this, 500ms,
                   {.request = [this] { return services_.orders->calculate(state_.calculation()); },
                    .apply = [this](const quelva::OrderPricing& pricing) { state_.applyPricing(pricing); },
                    .ready = [this] { return !state_.items.isEmpty() && !state_.shippingState.isEmpty(); },
                    .automaticFailed = [](std::exception_ptr failure) { logAutomaticCalculationFailure(failure); },
                    .automaticEnded =
                        [this] {
                          render();
                          emit stateChanged();
                        }}) {
  setObjectName(QStringLiteral("createOrUpdateOrderForm"));
  build(options.leading, options.trailing);
  // The address start-up waits for the first frame, so the host can show
  // the form before any request leaves.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (storeCountries().isEmpty()) {
          if (state_.shippingCountry.isEmpty()) state_.shippingCountry = QStringLiteral("DZ");
        } else {
          loadCountries();
          const QString code = !state_.shippingCountry.isEmpty()
                                   ? state_.shippingCountry.toUpper()
                                   : (services_.store.configs ? services_.store.configs->selectedCountry.value_or(QString()).toUpper()
                                                              : QString());
          if (!code.isEmpty() && code != QLatin1String("DZ")) {
            loadStates(code);
            if (!state_.shippingState.isEmpty()) loadCities(code, state_.shippingState);
          }
        }
        refreshShippingPriceTable();
        render();
      },
      Qt::QueuedConnection);
  if (!state_.items.isEmpty() && !state_.shippingState.isEmpty()) triggerRecalculate();
  render();
}

CreateOrUpdateOrderForm::~CreateOrUpdateOrderForm() { calculation_.cancel(); }

QStringList CreateOrUpdateOrderForm::storeCountries() const {
  QStringList codes;
  if (services_.store.configs)
    for (const auto& country : services_.store.configs->countries) codes << country.code.toUpper();
  return codes;
}

bool CreateOrUpdateOrderForm::usesBuiltInTable() const {
  return storeCountries().isEmpty() || state_.shippingCountry.isEmpty() || integerOf(state_.shippingCity).has_value();
}

void CreateOrUpdateOrderForm::build(QWidget* leading, QWidget* trailing) {
  const Translations& texts = orderFormTexts();
  const UiScale& scale = UiScale::instance();
  const Theme theme = orderFormTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("orderFormContent"));
  scroll_->setWidget(content_);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(scale.margins(16, 0, 16, 16));
  column->setSpacing(scale.px(8));

  // The title bar scrolls away with the content.
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("orderFormTitleBar"));
  bar->setFixedHeight(scale.px(56));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(0, 0, 0, 0);
  if (leading) barRow->addWidget(leading);
  auto* title = orderFormLabel(givenOrder_ ? texts.app().orders().updateOrder() : texts.app().orders().createNewOrder(),
                               QStringLiteral("orderFormTitle"));
  title->setFont(scale.font(theme.textTheme.titleMedium));
  barRow->addWidget(title, 1);
  auto* saveIcon = new QToolButton;
  saveIcon->setObjectName(QStringLiteral("orderFormSaveIcon"));
  saveIcon->setIcon(lineIcon(LineIcon::check, theme.colorScheme.primary, scale.px(20)));
  saveIcon->setToolTip(texts.app().orders().form().actions().saveOrder());
  setThemeRole(saveIcon, ThemeRole::iconButton);
  connect(saveIcon, &QToolButton::clicked, this, &CreateOrUpdateOrderForm::save);
  barRow->addWidget(saveIcon);
  if (trailing) barRow->addWidget(trailing);
  column->addWidget(bar);

  auto* alertHolder = new QWidget;
  alertSlot_ = new QVBoxLayout(alertHolder);
  alertSlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(alertHolder);

  const auto textField = [&](const QString& field, const QString& label, QString OrderFormState::*member,
                             FormTextField::Validator validator = {}) {
    auto* input = new FormTextField(*key_, label, field, std::move(validator));
    input->edit()->setText(state_.*member);
    connect(input->edit(), &QLineEdit::textEdited, this, [this, member](const QString& text) {
      state_.*member = text;
      changed();
    });
    textFields_[field] = input;
    return input;
  };

  // Customer.
  customerSection_ = new OrderFormSection(QStringLiteral("customerSection"),
                                          texts.app().orders().form().sections().customerInformation(), false);
  auto* body = customerSection_->body();
  body->addWidget(textField(QStringLiteral("customerName"), texts.app().orders().fields().customerName().label(),
                            &OrderFormState::customerName));
  auto* phone = textField(QStringLiteral("customerPhone"), texts.app().orders().fields().customerPhone().label(),
                          &OrderFormState::customerPhone, [](const QString& text) -> std::optional<QString> {
                            if (text.trimmed().isEmpty() || !readsAsNumber(text))
                              return orderFormTexts().app().orders().form().validation().invalidPhoneNumber();
                            return std::nullopt;
                          });
  phone->setLayoutDirection(Qt::LeftToRight);
  body->addWidget(phone);
  auto* email = textField(QStringLiteral("customerEmail"),
                          texts.createOrUpdateOrderForm().customerEmail().customerEmail(),
                          &OrderFormState::customerEmail, [](const QString& text) -> std::optional<QString> {
                            if (!text.isEmpty() && !isWellFormedEmail(text))
                              return orderFormTexts().createOrUpdateOrderForm().customerEmail().invalidEmail();
                            return std::nullopt;
                          });
  email->setLayoutDirection(Qt::LeftToRight);
  body->addWidget(email);
  body->addWidget(textField(QStringLiteral("customerNote"), texts.app().orders().fields().customerNote().label(),
                            &OrderFormState::customerNote));
  callRow_ = new QWidget;
  auto* callRow = new QHBoxLayout(callRow_);
  callRow->setContentsMargins(scale.margins(12, 0, 12, 12));
  callButton_ = new QPushButton(texts.createOrUpdateOrderForm().call());
  setThemeRole(callButton_, ThemeRole::filledButton);
  messageButton_ = new QPushButton(texts.createOrUpdateOrderForm().message());
  setThemeRole(messageButton_, ThemeRole::outlinedButton);
  const auto openLink = [this](const QString& scheme, const QString& failure) {
    // Only tel: and sms: links leave the program from here.
    if (!QDesktopServices::openUrl(QUrl(scheme + state_.customerPhone)))
      SnackbarContextX::showErrorSnackBar(this, failure);
  };
  connect(callButton_, &QPushButton::clicked, this, [openLink] {
    openLink(QStringLiteral("tel:"), orderFormTexts().createOrUpdateOrderForm().errors().cannotCall());
  });
  connect(messageButton_, &QPushButton::clicked, this, [openLink] {
    openLink(QStringLiteral("sms:"), orderFormTexts().createOrUpdateOrderForm().errors().cannotSendSms());
  });
  callRow->addWidget(callButton_, 1);
  callRow->addWidget(messageButton_, 1);
  customerSection_->contentLayout()->addWidget(callRow_);
  column->addWidget(customerSection_);

  // Shipping.
  shippingSection_ = new OrderFormSection(QStringLiteral("shippingSection"),
                                          texts.app().orders().form().sections().shippingInformation(), false);
  shippingSection_->body()->addWidget(textField(QStringLiteral("shippingAddress"),
                                                texts.app().orders().fields().shippingAddress().label(),
                                                &OrderFormState::shippingAddress));
  shippingSection_->body()->addWidget(buildShipping());
  auto* note = textField(QStringLiteral("shippingNote"), texts.app().orders().fields().shippingNote().label(),
                         &OrderFormState::shippingNote);
  shippingSection_->body()->addWidget(note);
  shippingSection_->body()->addWidget(orderFormLabel(QStringLiteral("سيتم طباعة هذه الملاحظة على فاتورة الشحن")));
  column->addWidget(shippingSection_);

  // Items and pricing.
  auto* add = new QPushButton(texts.app().general().add());
  add->setObjectName(QStringLiteral("addItemButton"));
  setThemeRole(add, ThemeRole::textButton);
  connect(add, &QPushButton::clicked, this, &CreateOrUpdateOrderForm::addProduct);
  itemsSection_ = new OrderFormSection(QStringLiteral("itemsSection"),
                                       texts.app().orders().form().sections().orderItems(), true, add);
  auto* listHolder = new QWidget;
  itemsList_ = new QVBoxLayout(listHolder);
  itemsList_->setContentsMargins(0, 0, 0, 0);
  itemsSection_->body()->addWidget(listHolder);
  auto* pricing = new QWidget;
  pricing->setObjectName(QStringLiteral("pricingArea"));
  auto* pricingOuter = new QVBoxLayout(pricing);
  pricingOuter->setContentsMargins(scale.margins(12, 8, 12, 12));
  auto* pricingFlex = new OrderFormFlexRow;
  pricingOuter->addWidget(pricingFlex);
  QBoxLayout* pricingRow = pricingFlex->box();
  auto* first = new QVBoxLayout;
  itemsTotalLabel_ = orderFormLabel(QString(), QStringLiteral("itemsTotal"));
  shippingLabel_ = orderFormLabel(QString(), QStringLiteral("shippingPrice"));
  discountLabel_ = orderFormLabel(QString(), QStringLiteral("discount"));
  first->addWidget(itemsTotalLabel_);
  first->addWidget(shippingLabel_);
  first->addWidget(discountLabel_);
  auto* firstRow = new QHBoxLayout;
  firstRow->addLayout(first, 1);
  recalculateButton_ = new QToolButton;
  recalculateButton_->setObjectName(QStringLiteral("recalculateButton"));
  recalculateButton_->setText(QStringLiteral("⟳"));
  recalculateButton_->setToolTip(QStringLiteral("إعادة حساب السعر"));
  setThemeRole(recalculateButton_, ThemeRole::iconButton);
  connect(recalculateButton_, &QToolButton::clicked, this, [this] { recalculateOnDemand(); });
  firstRow->addWidget(recalculateButton_);
  pricingRow->addLayout(firstRow, 1);
  auto* second = new QVBoxLayout;
  finalAmountLabel_ = orderFormLabel(QString(), QStringLiteral("finalAmount"));
  TextStyle big = theme.textTheme.titleLarge;
  big.size = 20;
  big.weight = 700;
  finalAmountLabel_->setFont(scale.font(big));
  finalAmountLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.primary)));
  finalCaptionLabel_ = orderFormLabel(QString(), QStringLiteral("finalCaption"));
  second->addWidget(finalAmountLabel_);
  second->addWidget(finalCaptionLabel_);
  auto* secondRow = new QHBoxLayout;
  secondRow->addLayout(second, 1);
  removeTotalButton_ = new QToolButton;
  removeTotalButton_->setObjectName(QStringLiteral("removeManualTotal"));
  removeTotalButton_->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18)));
  setThemeRole(removeTotalButton_, ThemeRole::iconButton);
  connect(removeTotalButton_, &QToolButton::clicked, this, &CreateOrUpdateOrderForm::removeManualTotal);
  auto* editTotal = new QToolButton;
  editTotal->setObjectName(QStringLiteral("editManualTotal"));
  editTotal->setIcon(lineIcon(LineIcon::edit, theme.colorScheme.primary, scale.px(18)));
  setThemeRole(editTotal, ThemeRole::iconButton);
  connect(editTotal, &QToolButton::clicked, this, &CreateOrUpdateOrderForm::editManualTotal);
  secondRow->addWidget(removeTotalButton_);
  secondRow->addWidget(editTotal);
  pricingRow->addLayout(secondRow, 1);
  itemsSection_->contentLayout()->addWidget(pricing);
  column->addWidget(itemsSection_);

  // Custom fields.
  customFieldsSection_ = new OrderFormSection(QStringLiteral("customFieldsSection"),
                                              texts.createOrUpdateOrderForm().customFields().customFields(), false);
  auto* fieldsHolder = new QWidget;
  customFieldsList_ = new QVBoxLayout(fieldsHolder);
  customFieldsList_->setContentsMargins(0, 0, 0, 0);
  customFieldsList_->setSpacing(scale.px(8));
  customFieldsSection_->body()->addWidget(fieldsHolder);
  column->addWidget(customFieldsSection_);

  // History.
  historySection_ = new OrderFormSection(QStringLiteral("historySection"), texts.app().general().history(), false);
  auto* historyHolder = new QWidget;
  historyList_ = new QVBoxLayout(historyHolder);
  historyList_->setContentsMargins(0, 0, 0, 0);
  historySection_->body()->addWidget(historyHolder);
  column->addWidget(historySection_);

  // Control: internal note and the three statuses.
  controlSection_ = new OrderFormSection(QStringLiteral("controlSection"), texts.app().general().control(), false);
  controlSection_->body()->addWidget(textField(QStringLiteral("note"), QStringLiteral("ملاحظة العمل"),
                                               &OrderFormState::internalNote,
                                               [](const QString& text) -> std::optional<QString> {
                                                 if (text.size() > 1000)
                                                   return orderFormTexts().createOrUpdateOrderForm().validation().maxLength(
                                                       QStringLiteral("1000"));
                                                 return std::nullopt;
                                               }));
  auto* statusesFlex = new OrderFormFlexRow;
  QBoxLayout* statuses = statusesFlex->box();
  const auto labelled = [](const QString& label, QComboBox* box) {
    auto* holder = new QVBoxLayout;
    holder->addWidget(orderFormLabel(label));
    holder->addWidget(box);
    return holder;
  };
  const auto addStatus = [&]<typename E>(const QString& label, const QString& name, E OrderFormState::*member) {
    statuses->addLayout(labelled(label, statusChooser<E>(name, state_.*member, [this, member](E value) {
                                   state_.*member = value;
                                   changed();
                                 })));
  };
  addStatus(texts.app().orders().fields().status().label(), QStringLiteral("orderStatus"), &OrderFormState::orderStatus);
  addStatus(texts.app().orders().fields().paymentStatus().label(), QStringLiteral("paymentStatus"),
            &OrderFormState::paymentStatus);
  addStatus(texts.app().orders().fields().deliveryStatus().label(), QStringLiteral("deliveryStatus"),
            &OrderFormState::deliveryStatus);
  controlSection_->body()->addWidget(statusesFlex);
  column->addWidget(controlSection_);

  auto* saveButton = new QPushButton(texts.app().orders().form().actions().saveOrder());
  saveButton->setObjectName(QStringLiteral("saveOrderButton"));
  saveButton->setIcon(lineIcon(LineIcon::check, theme.colorScheme.onPrimary, scale.px(18)));
  setThemeRole(saveButton, ThemeRole::filledButton);
  connect(saveButton, &QPushButton::clicked, this, &CreateOrUpdateOrderForm::save);
  column->addWidget(saveButton);
  column->addStretch(1);

  busyMark_ = new QuelvaAnimatedLogo(this);
  busyMark_->setObjectName(QStringLiteral("orderFormSaving"));
  busyMark_->setFixedSize(scale.size(40, 40));
  busyMark_->hide();
}


QWidget* CreateOrUpdateOrderForm::buildShipping() {
  const Translations& texts = orderFormTexts();
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(6));
  const auto chooser = [&](const QString& name, const QString& label) {
    auto* holder = new QWidget;
    holder->setObjectName(name + QStringLiteral("Holder"));
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(orderFormLabel(label));
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    inner->addWidget(combo);
    column->addWidget(holder);
    return combo;
  };
  priceTableBox_ = chooser(QStringLiteral("shippingPriceChooser"),
                           texts.createOrUpdateOrderForm().shipping().shippingPrice());
  priceTableBox_->setToolTip(texts.createOrUpdateOrderForm().shipping().selectShippingPriceHint());
  connect(priceTableBox_, &QComboBox::activated, this, [this](int index) {
    loadShippingPriceTable(priceTableBox_->itemData(index).toString());
  });
  countryBox_ = chooser(QStringLiteral("countryChooser"), QStringLiteral("الدولة"));
  connect(countryBox_, &QComboBox::activated, this, [this](int index) {
    chooseCountry(countryBox_->itemData(index).toString());
  });
  wilayaBox_ = chooser(QStringLiteral("wilayaChooser"), texts.app().orders().fields().shippingState().label());
  wilayaBox_->addItem(QString(), QString());
  for (const Wilaya& wilaya : getAllStates())
    wilayaBox_->addItem(wilaya.code + QStringLiteral("  ") + wilaya.name, QString::number(wilaya.code.toInt()));
  connect(wilayaBox_, &QComboBox::activated, this, [this](int index) {
    state_.shippingState = wilayaBox_->itemData(index).toString();
    state_.shippingCity.clear();
    changed();
    triggerRecalculate();
  });
  communeBox_ = chooser(QStringLiteral("communeChooser"), texts.app().orders().fields().shippingCity().label());
  connect(communeBox_, &QComboBox::activated, this, [this](int index) {
    state_.shippingCity = communeBox_->itemData(index).toString();
    changed();
    triggerRecalculate();
  });
  stateBox_ = chooser(QStringLiteral("stateChooser"), texts.app().orders().fields().shippingState().label());
  connect(stateBox_, &QComboBox::activated, this, [this](int index) {
    chooseState(stateBox_->itemData(index).toString());
  });
  cityBox_ = chooser(QStringLiteral("cityChooser"), texts.app().orders().fields().shippingCity().label());
  connect(cityBox_, &QComboBox::activated, this, [this](int index) {
    chooseCity(cityBox_->itemData(index).toString());
  });
  // A failed list turns its chooser into free entry.
  for (QComboBox* combo : {stateBox_, cityBox_}) {
    connect(combo, &QComboBox::editTextChanged, this, [this, combo](const QString& text) {
      if (!combo->isEditable()) return;
      (combo == stateBox_ ? state_.shippingState : state_.shippingCity) = text;
      changed();
    });
  }

  column->addWidget(orderFormLabel(texts.app().orders().fields().shippingType().label()));
  shippingTypeError_ = orderFormLabel(QString(), QStringLiteral("shippingTypeError"));
  shippingTypeError_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(orderFormTheme().colorScheme.error)));
  column->addWidget(shippingTypeError_);
  auto* types = new QHBoxLayout;
  const std::pair<quelva::ShippingType, QString> kinds[] = {
      {quelva::ShippingType::home, QStringLiteral("توصيل للمنزل")},
      {quelva::ShippingType::pickup, QStringLiteral("استلام من المكتب")},
      {quelva::ShippingType::store, QStringLiteral("استلام من المتجر")}};
  for (const auto& [type, label] : kinds) {
    auto* card = new QPushButton(label);
    card->setObjectName(QStringLiteral("shippingType_") + quelva::enumText(type));
    card->setCheckable(true);
    card->setMinimumHeight(scale.px(48));
    connect(card, &QPushButton::clicked, this, [this, type = type] { setShippingType(type); });
    shippingTypeCards_ << card;
    types->addWidget(card, 1);
  }
  column->addLayout(types);
  return box;
}

void CreateOrUpdateOrderForm::renderShipping() {
  const Translations& texts = orderFormTexts();
  const QString cancelSelection = texts.ordersView().ui().cancelSelection();
  const QStringList storeCodes = storeCountries();
  const QString country = state_.shippingCountry.toUpper();

  // The price table chooser, with two tables or more to choose from.
  const bool showTables = shippingPriceIds_.size() >= 2 && shippingPriceChoices_ && !shippingPriceChoices_->isEmpty();
  priceTableBox_->parentWidget()->setVisible(showTables);
  if (showTables) {
    const QSignalBlocker block(priceTableBox_);
    priceTableBox_->clear();
    for (const quelva::ShippingPrice& table : *shippingPriceChoices_) priceTableBox_->addItem(table.name, table.id);
    priceTableBox_->setCurrentIndex(priceTableBox_->findData(selectedShippingPriceId_.value_or(QString())));
  }

  // Countries: the store's, narrowed by the table in use.
  QList<quelva::Country> offered;
  if (countries_)
    for (const quelva::Country& c : *countries_) {
      const QString code = c.code.toUpper();
      if (!storeCodes.contains(code)) continue;
      if (loadedShippingPrice_ && !loadedShippingPrice_->prices.contains(code)) continue;
      offered << c;
    }
  countryBox_->parentWidget()->setVisible(!storeCodes.isEmpty() && !offered.isEmpty());
  QList<std::pair<QString, QString>> countryEntries;
  for (const quelva::Country& c : offered) countryEntries.append({arabicNameOf(c), c.code.toUpper()});
  fillAddressMenu(countryBox_, countryEntries, country, cancelSelection, true);

  const bool builtIn = usesBuiltInTable();
  wilayaBox_->parentWidget()->setVisible(builtIn);
  communeBox_->parentWidget()->setVisible(builtIn);
  stateBox_->parentWidget()->setVisible(!builtIn);
  cityBox_->parentWidget()->setVisible(!builtIn && !state_.shippingState.isEmpty());
  if (builtIn) {
    const QSignalBlocker block(wilayaBox_);
    const auto wilaya = integerOf(state_.shippingState);
    wilayaBox_->setCurrentIndex(wilaya && *wilaya >= 1 && *wilaya <= 58 ? *wilaya : 0);
    const QSignalBlocker blockCities(communeBox_);
    communeBox_->clear();
    communeBox_->addItem(QString(), QString());
    const QList<Commune> communes = getCitiesByStateCode(state_.shippingState);
    int current = 0;
    for (int i = 0; i < communes.size(); ++i) {
      communeBox_->addItem(communes[i].code + QStringLiteral("  ") + communes[i].name, QString::number(i + 1));
      if (!state_.shippingState.isEmpty() && !state_.shippingCity.isEmpty()) {
        const auto number = integerOf(state_.shippingCity);
        if ((number && *number == i + 1) || (!number && communes[i].name == state_.shippingCity)) current = i + 1;
      }
    }
    communeBox_->setCurrentIndex(current);
    return;
  }

  // The platform's states, narrowed by the table's entry for the country.
  if (!states_ && !statesLoading_ && !statesFailed_ && !country.isEmpty())
    QMetaObject::invokeMethod(this, [this, country] {
      if (!states_ && !statesLoading_ && !statesFailed_) loadStates(country);
    }, Qt::QueuedConnection);
  if (statesFailed_) {
    makeFreeEntry(stateBox_, state_.shippingState);
  } else if (states_) {
    const bool narrowed = loadedShippingPrice_ && loadedShippingPrice_->prices.contains(country);
    QList<std::pair<QString, QString>> entries;
    for (const quelva::places::State& st : *states_)
      if (!narrowed || loadedShippingPrice_->prices.value(country).contains(st.code))
        entries.append({arabicNameOf(st), st.code});
    fillAddressMenu(stateBox_, entries, state_.shippingState, cancelSelection, true);
  }
  if (citiesFailed_) {
    makeFreeEntry(cityBox_, state_.shippingCity);
  } else if (cities_) {
    QList<std::pair<QString, QString>> entries;
    for (const quelva::places::City& c : *cities_) entries.append({arabicNameOf(c), c.name});
    fillAddressMenu(cityBox_, entries, state_.shippingCity.trimmed(), cancelSelection, false);
  }
}

void CreateOrUpdateOrderForm::chooseCountry(const QString& code) {
  state_.shippingCountry = code.toUpper();
  state_.shippingState.clear();
  state_.shippingCity.clear();
  states_.reset();
  cities_.reset();
  statesFailed_ = citiesFailed_ = false;
  loadedStateCode_.reset();
  if (!code.isEmpty()) loadStates(code.toUpper());
  changed();
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::chooseState(const QString& code) {
  if (code.isEmpty()) {
    state_.shippingState.clear();
    state_.shippingCity.clear();
    cities_.reset();
    loadedStateCode_.reset();
  } else {
    if (loadedStateCode_ != code) {
      cities_.reset();
      loadedStateCode_.reset();
      loadCities(state_.shippingCountry.toUpper(), code);
    }
    state_.shippingState = code;
    state_.shippingCity.clear();
  }
  changed();
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::chooseCity(const QString& city) {
  state_.shippingCity = city;
  changed();
  triggerRecalculate();
}

QCoro::Task<void> CreateOrUpdateOrderForm::loadCountries() {
  if (services_.countries == nullptr) co_return;
  QPointer<CreateOrUpdateOrderForm> self(this);
  countriesLoading_ = true;
  try {
    const quelva::ListResponse<quelva::Country> reply = co_await services_.countries->list();
    if (!self) co_return;
    countries_ = reply.data;
  } catch (const std::exception& error) {
    if (!self) co_return;
    qDebug().noquote() << "Error loading countries: " + QString::fromUtf8(error.what());
    countries_.reset();
  }
  countriesLoading_ = false;
  render();
}

QCoro::Task<void> CreateOrUpdateOrderForm::loadStates(QString countryCode) {
  if (services_.states == nullptr) co_return;
  QPointer<CreateOrUpdateOrderForm> self(this);
  statesLoading_ = true;
  quelva::ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  try {
    const quelva::ListResponse<quelva::places::State> reply = co_await services_.states->list(options);
    if (!self) co_return;
    // A reply for a country no longer chosen is dropped.
    if (state_.shippingCountry.toUpper() != countryCode) {
      statesLoading_ = false;
      co_return;
    }
    states_ = reply.data;
    statesFailed_ = false;
    // A state stored by its name is taken as that state's code.
    const auto byCode = std::find_if(states_->cbegin(), states_->cend(),
                                     [&](const auto& s) { return s.code == state_.shippingState; });
    if (byCode == states_->cend() && !state_.shippingState.isEmpty()) {
      const auto byName = std::find_if(states_->cbegin(), states_->cend(),
                                       [&](const auto& s) { return s.name == state_.shippingState; });
      if (byName != states_->cend()) state_.shippingState = byName->code;
    }
    if (!state_.shippingState.isEmpty() && !cities_ && loadedStateCode_ != state_.shippingState &&
        std::any_of(states_->cbegin(), states_->cend(), [&](const auto& s) { return s.code == state_.shippingState; }))
      loadCities(countryCode, state_.shippingState);
  } catch (const std::exception& error) {
    if (!self) co_return;
    qDebug().noquote() << "Error loading states: " + QString::fromUtf8(error.what());
    states_.reset();
    statesFailed_ = true;
  }
  statesLoading_ = false;
  render();
}

QCoro::Task<void> CreateOrUpdateOrderForm::loadCities(QString countryCode, QString stateCode) {
  if (services_.cities == nullptr) co_return;
  if (loadedStateCode_ == stateCode && (cities_ || citiesLoading_)) {
    qDebug().noquote() << "_loadCities skipped - cities already loaded for state: " + stateCode;
    co_return;
  }
  qDebug().noquote() << "_loadCities called with countryCode: " + countryCode + ", stateCode: " + stateCode;
  QPointer<CreateOrUpdateOrderForm> self(this);
  loadedStateCode_ = stateCode;
  citiesLoading_ = true;
  quelva::ListOptions options;
  options.params = Json::object();
  options.params.set(QStringLiteral("countryCode"), countryCode);
  options.params.set(QStringLiteral("stateCode"), stateCode);
  try {
    const quelva::ListResponse<quelva::places::City> reply = co_await services_.cities->list(options);
    if (!self) co_return;
    if (loadedStateCode_ != stateCode) {
      citiesLoading_ = false;
      co_return;
    }
    cities_ = reply.data;
    citiesFailed_ = false;
  } catch (const std::exception& error) {
    if (!self) co_return;
    qDebug().noquote() << "Error loading cities: " + QString::fromUtf8(error.what());
    cities_.reset();
    citiesFailed_ = true;
  }
  citiesLoading_ = false;
  render();
}

void CreateOrUpdateOrderForm::updateGeoDataFiltering() {
  QString code = state_.shippingCountry.toUpper();
  if (!loadedShippingPrice_) {
    if (code.isEmpty() && services_.store.configs)
      code = services_.store.configs->selectedCountry.value_or(QString()).toUpper();
    if (code.isEmpty() || code == QLatin1String("DZ")) return;
  } else if (code.isEmpty() || !loadedShippingPrice_->prices.contains(code)) {
    return;
  }
  if (storeCountries().isEmpty()) return;
  loadStates(code);
}

QCoro::Task<void> CreateOrUpdateOrderForm::refreshShippingPriceTable() {
  QPointer<CreateOrUpdateOrderForm> self(this);
  QStringList ids;
  const QList<OrderItem> items = state_.items;
  for (const OrderItem& item : items) {
    try {
      const quelva::Product product = co_await getProduct(item.productId);
      if (!self) co_return;
      if (product.shippingPriceId && !product.shippingPriceId->isEmpty() && !ids.contains(*product.shippingPriceId))
        ids << *product.shippingPriceId;
    } catch (const std::exception& error) {
      if (!self) co_return;
      // The table stays as it was; the price is the server's anyway.
      qDebug().noquote() << "Error gathering shipping prices: " + QString::fromUtf8(error.what());
      co_return;
    }
  }
  if (ids.isEmpty() && services_.store.shippingPriceId && !services_.store.shippingPriceId->isEmpty())
    ids << *services_.store.shippingPriceId;
  shippingPriceIds_ = ids;
  std::optional<QString> chosen;
  if (ids.size() == 1)
    chosen = ids.first();
  else if (ids.size() > 1)
    chosen = selectedShippingPriceId_ && ids.contains(*selectedShippingPriceId_) ? *selectedShippingPriceId_ : ids.first();
  if (ids.size() >= 2 && shippingPriceChoicesFor_ != ids) loadShippingPriceChoices();
  if (chosen != selectedShippingPriceId_ || (chosen && !loadedShippingPrice_)) co_await loadShippingPriceTable(chosen);
  if (!self) co_return;
  render();
}

QCoro::Task<void> CreateOrUpdateOrderForm::loadShippingPriceChoices() {
  if (services_.shippingPrices == nullptr) co_return;
  QPointer<CreateOrUpdateOrderForm> self(this);
  const QStringList ids = shippingPriceIds_;
  shippingPriceChoicesFor_ = ids;
  Json params = Json::object();
  Json in = Json::array();
  for (const QString& id : ids) in.append(id);
  params.set(QStringLiteral("in"), in);
  try {
    const quelva::ListResponse<quelva::ShippingPrice> reply =
        co_await services_.shippingPrices->list(state_.storeId, params);
    if (!self) co_return;
    shippingPriceChoices_ = reply.data;
  } catch (const std::exception&) {
    if (!self) co_return;
    shippingPriceChoices_.reset();
  }
  render();
}

QCoro::Task<void> CreateOrUpdateOrderForm::loadShippingPriceTable(std::optional<QString> id) {
  QPointer<CreateOrUpdateOrderForm> self(this);
  if (!id || id->isEmpty() || services_.shippingPrices == nullptr) {
    loadedShippingPrice_.reset();
    render();
    updateGeoDataFiltering();
    co_return;
  }
  try {
    const quelva::ShippingPrice table = co_await services_.shippingPrices->find(*id);
    if (!self) co_return;
    loadedShippingPrice_ = table;
    selectedShippingPriceId_ = id;
    render();
    updateGeoDataFiltering();
  } catch (const std::exception& error) {
    if (!self) co_return;
    qDebug().noquote() << "Error loading shipping price: " + QString::fromUtf8(error.what());
    loadedShippingPrice_.reset();
    render();
  }
}

QCoro::Task<quelva::Product> CreateOrUpdateOrderForm::getProduct(QString id) {
  if (const auto found = productCache_.find(id); found != productCache_.end()) {
    quelva::Product cached = found->second;
    co_return cached;
  }
  QPointer<CreateOrUpdateOrderForm> self(this);
  quelva::Product product = co_await services_.products->find(id);
  if (self) productCache_[id] = product;
  co_return product;
}

QList<quelva::CustomField> CreateOrUpdateOrderForm::customFieldsConfig() const {
  for (const OrderItem& item : state_.items) {
    const auto found = productCache_.find(item.productId);
    if (found == productCache_.end() || !found->second.integrationsData ||
        !found->second.integrationsData->customFieldsData)
      continue;
    if (found->second.integrationsData->customFieldsData->useProductFields)
      return found->second.integrationsData->customFieldsData->fields;
  }
  if (services_.store.integrations.customFields) return services_.store.integrations.customFields->fields;
  return {};
}

void CreateOrUpdateOrderForm::changed() {
  render();
  emit stateChanged();
}

void CreateOrUpdateOrderForm::render() {
  const Translations& texts = orderFormTexts();
  const QString none = texts.app().general().noInformationAvailable();
  const QString dot = QStringLiteral(" • ");

  for (auto& [field, input] : textFields_) {
    static const std::map<QString, QString OrderFormState::*> members{
        {QStringLiteral("customerName"), &OrderFormState::customerName},
        {QStringLiteral("customerPhone"), &OrderFormState::customerPhone},
        {QStringLiteral("customerEmail"), &OrderFormState::customerEmail},
        {QStringLiteral("customerNote"), &OrderFormState::customerNote},
        {QStringLiteral("shippingAddress"), &OrderFormState::shippingAddress},
        {QStringLiteral("shippingNote"), &OrderFormState::shippingNote},
        {QStringLiteral("note"), &OrderFormState::internalNote}};
    const QString& value = state_.*members.at(field);
    if (input->edit()->text() != value) input->edit()->setText(value);
  }

  // The alert at the top.
  while (QLayoutItem* item = alertSlot_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (state_.saveError) {
    const Theme theme = orderFormTheme();
    auto* alert = new AlertCard(new LineIconWidget(LineIcon::warning, theme.colorScheme.error, 24),
                                theme.colorScheme.error, state_.saveErrorText());
    alert->setObjectName(QStringLiteral("orderFormError"));
    alert->titleLabel()->setWordWrap(true);
    alertSlot_->addWidget(alert);
  }

  const QString name = state_.customerName.trimmed();
  const QString phone = state_.customerPhone.trimmed();
  if (name.isEmpty() && phone.isEmpty())
    customerSection_->setSummary(none, true);
  else
    customerSection_->setSummary(QStringList{name, phone}.filter(QRegularExpression(QStringLiteral("."))).join(dot),
                                 false);
  callRow_->setVisible(!state_.customerPhone.isEmpty());

  // Shipping summary: wilaya and commune numbers back into names.
  {
    const QString address = state_.shippingAddress.trimmed();
    const QString stateText = state_.shippingState.trimmed();
    const QString cityText = state_.shippingCity.trimmed();
    QString code = state_.shippingCountry.toUpper();
    if (code.isEmpty() && services_.store.configs)
      code = services_.store.configs->selectedCountry.value_or(QString()).toUpper();
    if (address.isEmpty() && stateText.isEmpty() && cityText.isEmpty()) {
      shippingSection_->setSummary(none, true);
    } else {
      QString statePart = stateText;
      QString cityPart = cityText;
      if (!code.isEmpty() && code != QLatin1String("DZ") && !integerOf(stateText)) {
        if (givenOrder_) {
          const Json stateLabel = givenOrder_->metadata.value(QStringLiteral("shippingStateLabel"));
          if (stateLabel.isString() && !stateLabel.toString().isEmpty() &&
              givenOrder_->shippingState.value_or(QString()) == state_.shippingState)
            statePart = stateLabel.toString();
          const Json cityLabel = givenOrder_->metadata.value(QStringLiteral("shippingCityLabel"));
          if (cityLabel.isString() && !cityLabel.toString().isEmpty() &&
              givenOrder_->shippingCity.value_or(QString()) == state_.shippingCity)
            cityPart = cityLabel.toString();
        }
      } else {
        const auto wilaya = integerOf(stateText);
        const QStringList names = texts.state().names();
        if (wilaya && *wilaya >= 1 && *wilaya <= names.size()) statePart = names[*wilaya - 1];
        const auto commune = integerOf(cityText);
        const auto cities = texts.state().cities();
        if (wilaya && commune && *wilaya >= 1 && *wilaya <= cities.size() && *commune >= 1 &&
            *commune <= cities[*wilaya - 1].size())
          cityPart = cities[*wilaya - 1][*commune - 1];
      }
      QStringList parts;
      if (!address.isEmpty()) parts << address;
      if (!stateText.isEmpty()) parts << statePart;
      if (!cityText.isEmpty()) parts << cityPart;
      shippingSection_->setSummary(parts.join(dot), false);
    }
  }
  for (int i = 0; i < shippingTypeCards_.size(); ++i)
    shippingTypeCards_[i]->setChecked(static_cast<int>(state_.shippingType) == i);
  const auto typeError = state_.errorMessageOf(QStringLiteral("shippingType"));
  shippingTypeError_->setVisible(typeError.has_value());
  shippingTypeError_->setText(typeError.value_or(QString()));
  renderShipping();

  if (state_.items.isEmpty()) {
    itemsSection_->setSummary(none, true);
  } else {
    qint64 count = 0;
    for (const OrderItem& item : state_.items) count += item.quantity.toInt();
    itemsSection_->setSummary(texts.createOrUpdateOrderForm().items().summary().productsTotal(
                                  QString::number(count), twoDecimals(state_.itemsTotal()),
                                  texts.app().general().selectedCurrency().label()),
                              false);
  }
  renderItems();
  renderPricing();
  renderCustomFields();
  renderHistory();

  QStringList control{quelva::enumText(state_.orderStatus), quelva::enumText(state_.paymentStatus),
                      quelva::enumText(state_.deliveryStatus)};
  if (!state_.internalNote.trimmed().isEmpty()) control << texts.createOrUpdateOrderForm().control().summary().note();
  controlSection_->setSummary(control.join(dot), false);
  const std::pair<const char*, int> statuses[] = {{"orderStatus", static_cast<int>(state_.orderStatus)},
                                                  {"paymentStatus", static_cast<int>(state_.paymentStatus)},
                                                  {"deliveryStatus", static_cast<int>(state_.deliveryStatus)}};
  for (const auto& [name, current] : statuses) {
    auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
    const QSignalBlocker block(box);
    box->setCurrentIndex(current);
  }
}

void CreateOrUpdateOrderForm::renderItems() {
  QString builtFrom;
  for (const OrderItem& item : state_.items)
    builtFrom += item.toString() +
                 state_.errorMessageOf(QStringLiteral("items.") + item.productId + QStringLiteral(".productId")).value_or(QString());
  if (itemsList_->count() > 0 && builtFrom == itemsBuiltFrom_) return;
  itemsBuiltFrom_ = builtFrom;
  clearOrderFormList(itemsList_);
  if (state_.items.isEmpty()) {
    itemsList_->addWidget(orderFormLabel(orderFormTexts().app().general().empty(), QStringLiteral("itemsEmpty")));
    return;
  }
  for (int i = 0; i < state_.items.size(); ++i) {
    const OrderItem& item = state_.items[i];
    auto* card = new ModifiableOrderItemCard(
        item, [this](QString id) { return getProduct(std::move(id)); },
        state_.errorMessageOf(QStringLiteral("items.") + item.productId + QStringLiteral(".productId")));
    // By position: of two equal lines, the one tapped is the one changed.
    connect(card, &ModifiableOrderItemCard::changed, this, [this, i](const OrderItem& next) { replaceItem(i, next); });
    connect(card, &ModifiableOrderItemCard::removeRequested, this, [this, i] { removeItem(i); });
    itemsList_->addWidget(card);
  }
}

void CreateOrUpdateOrderForm::renderPricing() {
  const Translations& texts = orderFormTexts();
  itemsTotalLabel_->setText(texts.app().general().total() + QStringLiteral(": ") + twoDecimals(state_.itemsTotal()));
  shippingLabel_->setText(texts.app().general().shipping() + QStringLiteral(": ") + state_.shippingShown().toText());
  const bool discount = givenOrder_ && givenOrder_->discount.toDouble() > 0;
  discountLabel_->setVisible(discount);
  if (discount)
    discountLabel_->setText(texts.app().orders().fields().discount().label() + QStringLiteral(": ") +
                            givenOrder_->discount.toText());
  const QString amount = state_.totalShown();
  const QString symbol = quelva::getCurrencySymbol(services_.store);
  finalAmountLabel_->setText(symbol.isEmpty() ? amount : amount + u' ' + symbol);
  finalCaptionLabel_->setText(texts.app().orders().fields().total().label() +
                              (state_.manualTotal.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" (") + texts.app().general().edit() + QStringLiteral("*)")));
  removeTotalButton_->setVisible(!state_.manualTotal.isEmpty());
}

void CreateOrUpdateOrderForm::renderCustomFields() {
  const Translations& texts = orderFormTexts();
  const QList<quelva::CustomField> config = customFieldsConfig();
  customFieldsSection_->setVisible(!config.isEmpty());
  QString builtFrom;
  for (const quelva::CustomField& field : config) {
    builtFrom += field.toString() + state_.errorMessageOf(QStringLiteral("customFields.") + field.id).value_or(QString());
    // A text box already shows what is typed in it; other kinds show the value.
    const bool textKind = !field.multiple && (field.type == quelva::CustomFieldType::text ||
                                              field.type == quelva::CustomFieldType::phone ||
                                              field.type == quelva::CustomFieldType::email);
    if (!textKind) builtFrom += state_.customFields.value(field.id).dumpString();
  }
  const bool rebuild = builtFrom != customFieldsBuiltFrom_ || customFieldsList_->count() == 0;
  customFieldsBuiltFrom_ = builtFrom;
  // The input being typed in keeps the focus across a rebuild.
  QString focusedField;
  for (const auto& [id, input] : customFieldInputs_)
    if (input->isAncestorOf(QApplication::focusWidget())) focusedField = id;
  if (rebuild) clearOrderFormList(customFieldsList_);
  if (rebuild) customFieldInputs_.clear();
  if (config.isEmpty()) {
    customFieldsSection_->setSummary(texts.app().general().noInformationAvailable(), true);
    return;
  }
  int filled = 0;
  for (const QString& key : state_.customFields.keys()) {
    const Json value = state_.customFields.value(key);
    if (value.isNull() || (value.isString() && value.toString().isEmpty()) || (value.isArray() && value.size() == 0))
      continue;
    ++filled;
  }
  if (filled > 0)
    customFieldsSection_->setSummary(texts.createOrUpdateOrderForm().customFields().filledOfTotal(
                                         QString::number(filled), QString::number(config.size())),
                                     false);
  else
    customFieldsSection_->setSummary(texts.createOrUpdateOrderForm().customFields().noFilledFields(), true);
  if (!rebuild) return;
  if (!customFieldsOpenedOnce_) {
    // Open at first when the order already has a value for one of them.
    customFieldsOpenedOnce_ = true;
    customFieldsSection_->setOpen(std::any_of(config.cbegin(), config.cend(), [this](const quelva::CustomField& f) {
      return state_.customFields.contains(f.id);
    }));
  }
  for (const quelva::CustomField& field : config) {
    if (!field.active) continue;
    auto* input = new CustomFieldInput(
        field, state_.customFields.value(field.id),
        [this, id = field.id](const Json& value) {
          // After the input's own handler has returned: the change rebuilds it.
          QMetaObject::invokeMethod(this, [this, id, value] { setCustomFieldValue(id, value); }, Qt::QueuedConnection);
        },
        state_.errorMessageOf(QStringLiteral("customFields.") + field.id), key_);
    customFieldsList_->addWidget(input);
    customFieldInputs_[field.id] = input;
    if (field.id == focusedField)
      if (auto* edit = input->findChild<QLineEdit*>()) {
        edit->setFocus();
        edit->end(false);
      }
  }
}

void CreateOrUpdateOrderForm::renderHistory() {
  const Translations& texts = orderFormTexts();
  // The history is the given order's: it is drawn once.
  if (historyList_->count() > 0) return;
  QList<quelva::OrderHistoryEvent> history;
  try {
    if (givenOrder_) history = quelva::orderHistory(*givenOrder_);
  } catch (const std::exception& error) {
    qDebug().noquote() << "Unreadable order history: " + QString::fromUtf8(error.what());
  }
  if (history.isEmpty()) {
    historySection_->setSummary(texts.app().general().noInformationAvailable(), true);
    auto* empty = orderFormLabel(texts.createOrUpdateOrderForm().history().summary().noHistory());
    QFont italic = empty->font();
    italic.setItalic(true);
    empty->setFont(italic);
    historyList_->addWidget(empty);
    historyList_->addWidget(orderFormLabel(QStringLiteral("سيتم إنشاء التاريخ تلقائياً عند تحديث الطلب")));
    return;
  }
  historySection_->setSummary(quelva::enumText(history.first().status) + QStringLiteral(" • ") +
                                  formatTimeAgo(history.first().createdAt),
                              false);
  const QLocale algerian(QLocale::Arabic, QLocale::Algeria);
  for (const quelva::OrderHistoryEvent& event : history) {
    QString who = event.userId;
    if (services_.signedInUserId && event.userId == *services_.signedInUserId)
      who = texts.app().general().you();
    else if (const auto member = services_.store.members.find(event.userId); member != services_.store.members.end())
      who = member->name;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("historyRow"));
    auto* line = new QHBoxLayout(row);
    auto* badge = new QLabel;
    badge->setFixedSize(UiScale::instance().size(12, 12));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(cssColor(statusColour(event.status)))
                             .arg(UiScale::instance().px(6)));
    line->addWidget(badge);
    auto* texts2 = new QVBoxLayout;
    texts2->addWidget(orderFormLabel(quelva::enumText(event.status) + QStringLiteral("  ") + who));
    if (!event.message.isEmpty()) texts2->addWidget(orderFormLabel(event.message));
    line->addLayout(texts2, 1);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(event.createdAt.microsecondsSinceEpoch() / 1000);
    line->addWidget(orderFormLabel(algerian.toString(local, QLocale::ShortFormat)));
    historyList_->addWidget(row);
  }
}

void CreateOrUpdateOrderForm::setSaveStatus(FutureStatus status) {
  saveStatus_ = status;
  const bool busy = status == FutureStatus::inProgress;
  // While saving everything fades and takes no input, the save controls too.
  content_->setEnabled(!busy);
  auto* fade = new QGraphicsOpacityEffect;
  fade->setOpacity(busy ? 0.2 : 1.0);
  content_->setGraphicsEffect(busy ? fade : nullptr);
  if (!busy) delete fade;
  busyMark_->setVisible(busy);
  if (busy) {
    busyMark_->move((width() - busyMark_->width()) / 2, (height() - busyMark_->height()) / 2);
    busyMark_->raise();
  }
}

void CreateOrUpdateOrderForm::save() {
  if (saveStatus_ == FutureStatus::inProgress) return;
  if (!key_->validate()) return;
  runSave();
}

QCoro::Task<void> CreateOrUpdateOrderForm::runSave() {
  QPointer<CreateOrUpdateOrderForm> self(this);
  state_.saveError.reset();
  key_->setError(std::nullopt);
  setSaveStatus(FutureStatus::inProgress);
  render();
  try {
    if (!state_.order) {
      // A fresh id for every attempt.
      const QString id = quelva::makeClientId();
      quelva::OrderCreate create = state_.toCreate(id);
      const Order created = co_await services_.orders->create(std::move(create));
      if (!self) co_return;
      // The fields keep what was typed; the form now edits the created order.
      state_.order = created;
      setSaveStatus(FutureStatus::success);
      render();
      emit saved(created, true);
      SnackbarContextX::showSuccessSnackBar(this, orderFormTexts().createOrUpdateOrderForm().success().orderCreated());
    } else {
      const QString id = state_.order->id;
      // The metadata is read again just before: what others wrote there
      // since the form opened stays.
      const Order stored = co_await services_.orders->find(id);
      if (!self) co_return;
      quelva::OrderUpdate update = state_.toUpdate(stored.metadata);
      const Order updated = co_await services_.orders->update(std::move(update), id);
      if (!self) co_return;
      state_.setOrder(updated);
      setSaveStatus(FutureStatus::success);
      render();
      emit saved(updated, false);
      SnackbarContextX::showSuccessSnackBar(this, orderFormTexts().createOrUpdateOrderForm().success().orderUpdated());
    }
  } catch (...) {
    if (!self) co_return;
    applySaveFailure(std::current_exception());
    setSaveStatus(FutureStatus::error);
    render();
  }
  if (!self) co_return;
  emit stateChanged();
}

void CreateOrUpdateOrderForm::applySaveFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const QuelvaValidationException& validation) {
    qDebug().noquote() << "Caught QuelvaValidationException: " + violationsLine(validation);
    state_.saveError = validation;
  } catch (const quelva::HttpError& http) {
    if (auto converted = laravelValidationOf(http)) {
      qDebug().noquote() << "Converted LaravelValidationError to QuelvaValidationException: " +
                                violationsLine(*converted);
      state_.saveError = *converted;
    } else {
      const Json body = http.body();
      QString message;
      if (body.isObject() && body.value(QStringLiteral("message")).isString())
        message = body.value(QStringLiteral("message")).toString();
      else if (http.message() && !http.message()->isEmpty())
        message = *http.message();
      else
        message = orderFormTexts().createOrUpdateOrderForm().errors().serverConnection();
      state_.saveError = OrderFormSaveFailure{message};
    }
  } catch (const std::exception& other) {
    state_.saveError = OrderFormSaveFailure{QString::fromUtf8(other.what())};
  }
  // The fields show the server's messages at once; checking them again here
  // would put their own (passing) checks in place of those messages.
  if (const auto* validation = std::get_if<QuelvaValidationException>(&*state_.saveError)) key_->setError(*validation);
}

void CreateOrUpdateOrderForm::triggerRecalculate() { calculation_.trigger(); }

QCoro::Task<void> CreateOrUpdateOrderForm::recalculateOnDemand() {
  QPointer<CreateOrUpdateOrderForm> self(this);
  recalculateButton_->setEnabled(false);
  QString failure;
  try {
    if (state_.shippingState.isEmpty())
      throw std::runtime_error(orderFormTexts().createOrUpdateOrderForm().shipping().selectStateFirst().toStdString());
    const quelva::OrderPricing pricing = co_await calculation_.runNow();
    if (!self) co_return;
    // The texts are read after the wait: the language may have changed.
    const Translations& texts = orderFormTexts();
    const auto& pricingTexts = texts.createOrUpdateOrderForm().pricing();
    SnackbarContextX::showInfoSnackBar(
        this, pricingTexts.pricesUpdated() + u'\n' +
                  pricingTexts.recalculated(pricing.subtotal.toText(), pricing.shippingPrice.value_or(Number(0)).toText(),
                                            pricing.calculatedTotal.toText(),
                                            texts.app().general().selectedCurrency().label()));
  } catch (const quelva::HttpError& error) {
    failure = httpFailureText(error);
  } catch (const QuelvaValidationException& error) {
    failure = error.toString();
  } catch (const std::exception& error) {
    failure = QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
  }
  if (!self) co_return;
  recalculateButton_->setEnabled(true);
  if (!failure.isEmpty()) SnackbarContextX::showErrorSnackBar(this, failure);
  render();
  emit stateChanged();
}

void CreateOrUpdateOrderForm::replaceItem(int index, const OrderItem& item) {
  qDebug().noquote() << "updatedItem: " + item.toString();
  if (index < 0 || index >= state_.items.size()) return;
  state_.items[index] = item;
  changed();
  refreshShippingPriceTable();
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::removeItem(int index) {
  if (index < 0 || index >= state_.items.size()) return;
  state_.items.removeAt(index);
  changed();
  refreshShippingPriceTable();
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::addItem(const OrderItem& item) {
  state_.items << item;
  changed();
  refreshShippingPriceTable();
  // Without this the totals stayed at what they were before the line.
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::addProduct() {
  if (!services_.pickProduct) return;
  [](QPointer<CreateOrUpdateOrderForm> self) -> QCoro::Task<void> {
    const std::optional<quelva::Product> product = co_await self->services_.pickProduct(self);
    if (!self || !product) co_return;
    self->productCache_[product->id] = *product;
    OrderItem line;
    line.productId = product->id;
    line.productName = product->name;
    line.productPhotoUrl = product->photoUrl;
    line.quantity = 1;
    line.price = product->price;
    line.discount = 0;
    self->addItem(line);
  }(this);
}

void CreateOrUpdateOrderForm::setShippingType(quelva::ShippingType type) {
  state_.shippingType = type;
  changed();
  triggerRecalculate();
}

void CreateOrUpdateOrderForm::setCustomFieldValue(const QString& id, const Json& value) {
  state_.setCustomField(id, value);
  key_->setError(state_.saveError ? std::get_if<QuelvaValidationException>(&*state_.saveError) != nullptr
                                        ? std::optional(std::get<QuelvaValidationException>(*state_.saveError))
                                        : std::nullopt
                                  : std::nullopt);
  changed();
}

void CreateOrUpdateOrderForm::setManualTotal(const QString& text) {
  state_.manualTotal = text;
  changed();
}

void CreateOrUpdateOrderForm::editManualTotal() {
  const Translations& texts = orderFormTexts();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(orderFormLabel(texts.createOrUpdateOrderForm().pricing().finalAmount()));
  auto* edit = new QLineEdit(state_.manualTotal);
  edit->setObjectName(QStringLiteral("finalAmountEdit"));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  column->addWidget(edit);
  auto* problem = orderFormLabel(QString(), QStringLiteral("finalAmountMessage"));
  problem->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(orderFormTheme().colorScheme.error)));
  column->addWidget(problem);
  const auto check = [problem](const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    const bool bad = !text.isEmpty() && !ok;
    problem->setVisible(bad);
    problem->setText(bad ? orderFormTexts().createOrUpdateOrderForm().validation().mustBeNumeric() : QString());
  };
  check(edit->text());
  connect(edit, &QLineEdit::textChanged, problem, check);
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* save = new QPushButton(texts.app().general().save());
  save->setObjectName(QStringLiteral("finalAmountSave"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(
      this, orderFormLabel(texts.createOrUpdateOrderForm().pricing().editFinalAmount()), content, {cancel, save});
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(save, &QPushButton::clicked, this, [this, dialog, edit] {
    const QString text = edit->text();
    dialog->dismiss();
    setManualTotal(text);
  });
}

void CreateOrUpdateOrderForm::removeManualTotal() {
  const Translations& texts = orderFormTexts();
  auto* cancel = new QPushButton(texts.app().general().cancel());
  auto* remove = new QPushButton(texts.app().general().delete_());
  remove->setObjectName(QStringLiteral("confirmRemoveTotal"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(
      this, orderFormLabel(texts.createOrUpdateOrderForm().pricing().confirmDelete()),
      orderFormLabel(texts.createOrUpdateOrderForm().pricing().finalAmountRemoved()), {cancel, remove});
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(remove, &QPushButton::clicked, this, [this, dialog] {
    dialog->dismiss();
    setManualTotal(QString());
    triggerRecalculate();
  });
}

}  // namespace ravureda
