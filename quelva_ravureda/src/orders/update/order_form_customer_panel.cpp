/*
 * Shows the customer's name, phone, email and note as text fields bound to members of
 * OrderFormState, with a row of call and message buttons below them. The constructor builds the
 * widgets once, and render then carries a state into the fields, the section's summary and the
 * visibility of the button row. render also stores the phone number in phone_, where the buttons
 * read it when clicked. A language change renders the bloc's current state again.
 */
#include "quelva_ravureda/src/orders/update/order_form_customer_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/orders/update/custom_field_input.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace ravureda {

// The bloc is handed to the fields and held by reference in the language handler, so it has to
// outlive the panel.
OrderFormCustomerPanel::OrderFormCustomerPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent) : QWidget(parent) {
  const UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  section_ = new OrderFormSection(
      QStringLiteral("customerSection"),
      [](const Translations& t) { return t.app().orders().form().sections().customerInformation(); }, false);
  outer->addWidget(section_);
  // Creates a field for one member of the state, keeps it in fields_ for render and returns its
  // widget, so that the caller can adjust it further. A field without a validator, such as the
  // name or the note, is given an empty one.
  const auto add = [&](const QString& field, OrderFormText label, QString OrderFormState::*member,
                       FormTextField::Validator validator = {}) {
    fields_.push_back(std::make_unique<OrderFormTextField>(key, bloc, field, std::move(label), member, std::move(validator)));
    section_->body()->addWidget(fields_.back()->widget());
    return fields_.back()->widget();
  };
  add(QStringLiteral("customerName"), [](const Translations& t) { return t.app().orders().fields().customerName().label(); },
      &OrderFormState::customerName);
  // The phone is required: an empty or blank text fails just like one that does not read as a
  // number. The message is looked up when the check runs, so it is in the language of that moment.
  // The input stays left to right in a right-to-left language too, as does the email.
  add(QStringLiteral("customerPhone"), [](const Translations& t) { return t.app().orders().fields().customerPhone().label(); },
      &OrderFormState::customerPhone,
      [](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty() || !readsAsNumber(text))
          return orderFormTexts().app().orders().form().validation().invalidPhoneNumber();
        return std::nullopt;
      })
      ->setLayoutDirection(Qt::LeftToRight);
  // The email is optional, so an empty text passes and only a filled one is checked for its form.
  // The text is not trimmed: a single space counts as filled.
  add(QStringLiteral("customerEmail"),
      [](const Translations& t) { return t.createOrUpdateOrderForm().customerEmail().customerEmail(); },
      &OrderFormState::customerEmail,
      [](const QString& text) -> std::optional<QString> {
        if (!text.isEmpty() && !isWellFormedEmail(text))
          return orderFormTexts().createOrUpdateOrderForm().customerEmail().invalidEmail();
        return std::nullopt;
      })
      ->setLayoutDirection(Qt::LeftToRight);
  add(QStringLiteral("customerNote"), [](const Translations& t) { return t.app().orders().fields().customerNote().label(); },
      &OrderFormState::customerNote);

  callRow_ = new QWidget;
  callRow_->setObjectName(QStringLiteral("orderFormCallRow"));
  // The row keeps its place while there is no number: typing the first digit
  // must not push the fields below it away from under the pointer.
  QSizePolicy keepPlace = callRow_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  callRow_->setSizePolicy(keepPlace);
  auto* callRow = new QHBoxLayout(callRow_);
  callRow->setContentsMargins(scale.margins(12, 0, 12, 12));
  auto* call = withOrderFormText(new QPushButton, [](const Translations& t) { return t.createOrUpdateOrderForm().call(); });
  setThemeRole(call, ThemeRole::filledButton);
  auto* message =
      withOrderFormText(new QPushButton, [](const Translations& t) { return t.createOrUpdateOrderForm().message(); });
  setThemeRole(message, ThemeRole::outlinedButton);
  // Reads phone_ at the time of the click, so the link carries the number rendered last: with
  // "123" the call button opens tel:123. The lambda is copied into both click handlers, and an
  // error message appears only when the launcher reports that it could not open the link.
  const auto openLink = [this](const QString& scheme, const QString& failure) {
    // Only tel: and sms: links leave the program from here.
    if (!nativeUrlLauncher().open(QUrl(scheme + phone_))) SnackbarContextX::showErrorSnackBar(this, failure);
  };
  connect(call, &QPushButton::clicked, this, [openLink] {
    openLink(QStringLiteral("tel:"), orderFormTexts().createOrUpdateOrderForm().errors().cannotCall());
  });
  connect(message, &QPushButton::clicked, this, [openLink] {
    openLink(QStringLiteral("sms:"), orderFormTexts().createOrUpdateOrderForm().errors().cannotSendSms());
  });
  callRow->addWidget(call, 1);
  callRow->addWidget(message, 1);
  section_->contentLayout()->addWidget(callRow_);
  // The summary's words follow a language switch too.
  onLanguageChange(this, [this, &bloc] { render(bloc.state()); });
}

OrderFormCustomerPanel::~OrderFormCustomerPanel() = default;

// Can be called repeatedly, as it only updates widgets that already exist.
void OrderFormCustomerPanel::render(const OrderFormState& state) {
  for (const auto& field : fields_) field->render(state);
  // The links get the number as typed; the trimmed copies below serve the summary alone.
  phone_ = state.customerPhone;
  const QString name = state.customerName.trimmed();
  const QString phone = state.customerPhone.trimmed();
  // A name and phone that are both blank give the general text for missing information. Otherwise
  // the pattern "." keeps the parts with at least one character, so a blank name with the phone
  // "123" gives a summary of "123" alone, without an empty part before it.
  if (name.isEmpty() && phone.isEmpty())
    section_->setSummary(orderFormTexts().app().general().noInformationAvailable(), true);
  else
    section_->setSummaryParts(QStringList{name, phone}.filter(QRegularExpression(QStringLiteral("."))),
                         false);
  callRow_->setVisible(!state.customerPhone.isEmpty());
}

}  // namespace ravureda
