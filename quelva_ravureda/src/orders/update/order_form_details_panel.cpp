/*
 * Builds the order form's lower cards once and then refills them from each state passed to
 * render(). Choices made in the status boxes and custom field inputs leave as events through the
 * bloc, and their effect comes back with a later render, so the widgets hold no order data of
 * their own. The two lists are costly to redraw and may hold the keyboard focus, so each remembers
 * what it was last drawn from and is rebuilt when that differs. A language switch drops those
 * memories first and then renders the bloc's current state. The free functions turn statuses and
 * ages into words for the cards' texts.
 */
#include "quelva_ravureda/src/orders/update/order_form_details_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/orders/update/custom_field_input.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"
#include "timing/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::Json;
namespace form_ev = order_form_event;

namespace {

// Row i stands for the enum value i, both when the names are written and when a choice is
// reported. This holds as long as the enum counts up from zero without gaps and enumTexts has one
// entry for each value.
template <typename E>
QComboBox* orderFormStatusChooser(const QString& name, std::function<void(E)> onChosen) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  const qsizetype count = quelva::enumTexts<E>().size();
  for (int i = 0; i < count; ++i) box->addItem(QString(), i);
  // Rows are added without text because the names depend on the language: this callback can write
  // them again in place, which leaves the rows and the current choice alone.
  bindTexts(box, [box] {
    for (int i = 0; i < box->count(); ++i) box->setItemText(i, orderFormStatusText(static_cast<E>(i), orderFormTexts()));
  });
  // activated comes from the user's own choice and not from setCurrentIndex, so showing a state in
  // renderControl does not send the same status back as an edit.
  QObject::connect(box, &QComboBox::activated, box, [onChosen](int index) { onChosen(static_cast<E>(index)); });
  return box;
}

// Arabic says one and two by the noun alone, takes the plural from 3 to 10
// and the singular again from 11 (by the last two digits); English and
// French give their plural to all but one.
template <typename One, typename Two, typename Few, typename Many>
QString orderFormCounted(qint64 n, One one, Two two, Few few, Many many) {
  if (n == 1) return one();
  if (n == 2) return two();
  const QString digits = QString::number(n);
  // The test is on the last two digits but the text receives the whole number: 103 leaves 3 and
  // gives few("103"), while 111 leaves 11 and 200 leaves 0, so both give many. 102 also ends up in
  // many, since the dual form is for exactly 2.
  const qint64 rest = n % 100;
  return rest >= 3 && rest <= 10 ? few(digits) : many(digits);
}

// The list gets a widget of its own inside the section's body, so it can be emptied and refilled
// without touching anything else there. The holder owns the returned layout and goes away with the
// section.
QVBoxLayout* orderFormSectionList(OrderFormSection* section) {
  auto* holder = new QWidget;
  auto* list = new QVBoxLayout(holder);
  list->setContentsMargins(0, 0, 0, 0);
  section->body()->addWidget(holder);
  return list;
}

}  // namespace

// Takes the largest unit of which at least one whole has passed, and drops the remainder: 47 hours
// are 169'200'000'000 microseconds, which divided by a day gives 1, so the text is that for one
// day. Under a minute, no unit reaches 1 and the text is "now"; a time ahead of the clock gives a
// negative difference and ends there too.
QString orderFormTimeAgo(const quelva::DateTime& when, const Translations& translations) {
  const auto& t = translations.createOrUpdateOrderForm().history().summary().timeAgo();
  const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            timing::clock().wallNow().time_since_epoch()).count() - when.microsecondsSinceEpoch();
  if (const qint64 days = micros / 86'400'000'000LL; days > 0)
    return orderFormCounted(
        days, [&] { return t.oneDayAgo(); }, [&] { return t.twoDaysAgo(); },
        [&](const QString& n) { return t.daysAgo(n); }, [&](const QString& n) { return t.manyDaysAgo(n); });
  if (const qint64 hours = micros / 3'600'000'000LL; hours > 0)
    return orderFormCounted(
        hours, [&] { return t.oneHourAgo(); }, [&] { return t.twoHoursAgo(); },
        [&](const QString& n) { return t.hoursAgo(n); }, [&](const QString& n) { return t.manyHoursAgo(n); });
  if (const qint64 minutes = micros / 60'000'000LL; minutes > 0)
    return orderFormCounted(
        minutes, [&] { return t.oneMinuteAgo(); }, [&] { return t.twoMinutesAgo(); },
        [&](const QString& n) { return t.minutesAgo(n); }, [&](const QString& n) { return t.manyMinutesAgo(n); });
  return t.now();
}

// The three overloads share one name so that orderFormStatusChooser can write a single call for
// whichever status enum it is made with.
QString orderFormStatusText(quelva::PaymentStatus status, const Translations& translations) {
  return orderPaymentStatusText(status, translations);
}

QString orderFormStatusText(quelva::DeliveryStatus status, const Translations& translations) {
  return orderDeliveryStatusText(status, translations);
}

QString orderFormStatusText(quelva::OrderStatus status, const Translations& translations) {
  return orderStatusText(status, translations);
}

// Lays out the cards and connects their inputs; the values arrive with render(). The bloc and the
// form key are kept by reference and used by later renders, so both have to outlive the panel.
OrderFormDetailsPanel::OrderFormDetailsPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent)
    : QWidget(parent), bloc_(bloc), key_(key) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));

  customFieldsSection_ = new OrderFormSection(
      QStringLiteral("customFieldsSection"),
      [](const Translations& t) { return t.createOrUpdateOrderForm().customFields().customFields(); }, false);
  customFieldsList_ = orderFormSectionList(customFieldsSection_);
  customFieldsList_->setSpacing(UiScale::instance().px(8));
  column->addWidget(customFieldsSection_);

  historySection_ = new OrderFormSection(
      QStringLiteral("historySection"), [](const Translations& t) { return t.app().general().history(); }, false);
  historyList_ = orderFormSectionList(historySection_);
  column->addWidget(historySection_);

  controlSection_ = new OrderFormSection(
      QStringLiteral("controlSection"), [](const Translations& t) { return t.app().general().control(); }, false);
  note_ = std::make_unique<OrderFormTextField>(
      key, bloc, QStringLiteral("note"),
      [](const Translations& t) { return t.createOrUpdateOrderForm().control().internalNote(); }, &OrderFormState::internalNote,
      [](const QString& text) -> std::optional<QString> {
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // counts as two. A note of exactly 1000 passes and one of 1001 gets the message.
        if (text.size() > 1000)
          return orderFormTexts().createOrUpdateOrderForm().validation().maxLength(QStringLiteral("1000"));
        return std::nullopt;
      });
  controlSection_->body()->addWidget(note_->widget());
  auto* statusesFlex = new OrderFormFlexRow;
  // Puts a caption above its box, adds the pair to the row and hands the box back, so that each
  // chooser can be created, placed and stored in its member in one statement.
  const auto labelled = [statuses = statusesFlex->box()](OrderFormText label, QComboBox* box) {
    auto* holder = new QVBoxLayout;
    holder->addWidget(orderFormLabel(std::move(label)));
    holder->addWidget(box);
    statuses->addLayout(holder);
    return box;
  };
  orderStatus_ = labelled([](const Translations& t) { return t.app().orders().fields().status().label(); },
                          orderFormStatusChooser<quelva::OrderStatus>(QStringLiteral("orderStatus"), [this](auto value) {
                            bloc_.add(form_ev::SetOrderStatus{value});
                          }));
  paymentStatus_ = labelled([](const Translations& t) { return t.app().orders().fields().paymentStatus().label(); },
                            orderFormStatusChooser<quelva::PaymentStatus>(
                                                                QStringLiteral("paymentStatus"),
                                                                [this](auto value) { bloc_.add(form_ev::SetPaymentStatus{value}); }));
  deliveryStatus_ = labelled([](const Translations& t) { return t.app().orders().fields().deliveryStatus().label(); },
                             orderFormStatusChooser<quelva::DeliveryStatus>(
                                                                  QStringLiteral("deliveryStatus"),
                                                                  [this](auto value) { bloc_.add(form_ev::SetDeliveryStatus{value}); }));
  controlSection_->body()->addWidget(statusesFlex);
  column->addWidget(controlSection_);
  // The summaries, the history's lines and the custom fields' words follow
  // a language switch: the lists are drawn again from the state.
  onLanguageChange(this, [this] {
    // Both resets are needed before the render: renderHistory skips its work while its list has
    // rows and the entries are equal, and renderCustomFields while its remembered text is the
    // same. A language switch changes neither the entries nor the state, so without them the old
    // words would stay.
    clearOrderFormList(historyList_);
    customFieldsBuiltFrom_.clear();
    render(bloc_.state());
  });
}

OrderFormDetailsPanel::~OrderFormDetailsPanel() = default;

// renderHistory takes no state because it reads the order the bloc was given, not the working
// copy. An edit in the form therefore does not show up as history.
void OrderFormDetailsPanel::render(const OrderFormState& state) {
  renderCustomFields(state);
  renderHistory();
  renderControl(state);
}

void OrderFormDetailsPanel::renderControl(const OrderFormState& state) {
  note_->render(state);
  const Translations& texts = orderFormTexts();
  QStringList control{orderFormStatusText(state.orderStatus, texts), orderFormStatusText(state.paymentStatus, texts),
                      orderFormStatusText(state.deliveryStatus, texts)};
  // Adds a word to the closed card's summary to tell that a note exists, without showing its text.
  // A note of spaces alone does not count.
  if (!state.internalNote.trimmed().isEmpty()) control << orderFormTexts().createOrUpdateOrderForm().control().summary().note();
  controlSection_->setSummaryParts(control, false);
  const std::pair<QComboBox*, int> statuses[] = {{orderStatus_, static_cast<int>(state.orderStatus)},
                                                 {paymentStatus_, static_cast<int>(state.paymentStatus)},
                                                 {deliveryStatus_, static_cast<int>(state.deliveryStatus)}};
  for (const auto& [box, current] : statuses) {
    // Keeps the update silent for whatever listens to the box, since the index comes from the
    // state and not from the user. The enum's number serves directly as the row, as
    // orderFormStatusChooser filled the rows in that order.
    const QSignalBlocker block(box);
    box->setCurrentIndex(current);
  }
}

// Works in a fixed order: compare with the last build, note the focus, clear if needed, write the
// summary, and then create the inputs. The summary comes before the early return for an unchanged
// build, so the count of filled fields follows typing even when the inputs stay.
void OrderFormDetailsPanel::renderCustomFields(const OrderFormState& state) {
  const Translations& texts = orderFormTexts();
  const QList<quelva::CustomField>& config = state.sources.customFieldsConfig;
  customFieldsSection_->setVisible(!config.isEmpty());
  // Errors are looked up by path: a field with the id "size" has its message under
  // "customFields.size".
  const auto errorOf = [&](const quelva::CustomField& field) {
    return state.errorMessageOf(QStringLiteral("customFields.") + field.id);
  };
  QString builtFrom;
  for (const quelva::CustomField& field : config) {
    // The definition and the error go in for each field, so a changed setting or a new message
    // rebuilds the inputs.
    builtFrom += field.toString() + errorOf(field).value_or(QString());
    // A text box already shows what is typed in it; other kinds show the value.
    const bool textKind = !field.multiple && (field.type == quelva::CustomFieldType::text ||
                                              field.type == quelva::CustomFieldType::phone ||
                                              field.type == quelva::CustomFieldType::email);
    // Leaving out the values of text boxes is what lets someone type: each letter changes the
    // state but not this text, so the box is not replaced under the cursor. A field that takes
    // several values is not treated as a text box, whatever its type.
    if (!textKind) builtFrom += state.customFields.value(field.id).dumpString();
  }
  // An empty list also asks for a build, which covers the first render.
  const bool rebuild = builtFrom != customFieldsBuiltFrom_ || customFieldsList_->count() == 0;
  customFieldsBuiltFrom_ = builtFrom;
  // The input being typed in keeps the focus across a rebuild.
  QString focusedField;
  // Has to run before the clearing below, which empties the map being searched. The focus sits on
  // a widget inside the input, hence the ancestor test; with no focus at all it is false for each
  // input.
  for (const auto& [id, input] : customFieldInputs_)
    if (input->isAncestorOf(QApplication::focusWidget())) focusedField = id;
  if (rebuild) {
    clearOrderFormList(customFieldsList_);
    // The map holds plain pointers to widgets of the list just cleared. Left in place, they would
    // be followed by the focus search of the next render.
    customFieldInputs_.clear();
  }
  // Leaves before the card's first opening is decided, so a configuration that arrives later still
  // gets that decision.
  if (config.isEmpty()) {
    customFieldsSection_->setSummary(texts.app().general().noInformationAvailable(), true);
    return;
  }
  int filled = 0;
  for (const QString& key : state.customFields.keys()) {
    const Json value = state.customFields.value(key);
    // Null, an empty string and an empty array count as not filled, while false and 0 do count.
    // With three fields holding "x", "" and false, the summary says 2 of 3.
    if (value.isNull() || (value.isString() && value.toString().isEmpty()) || (value.isArray() && value.size() == 0))
      continue;
    ++filled;
  }
  const auto& fieldTexts = texts.createOrUpdateOrderForm().customFields();
  if (filled > 0)
    customFieldsSection_->setSummary(fieldTexts.filledOfTotal(QString::number(filled), QString::number(config.size())), false);
  else
    customFieldsSection_->setSummary(fieldTexts.noFilledFields(), true);
  if (!rebuild) return;
  // Decided at one build only, so that later rebuilds do not undo what the user has since opened
  // or closed.
  if (!customFieldsOpenedOnce_) {
    // Open at first when the order already has a value for one of them.
    customFieldsOpenedOnce_ = true;
    customFieldsSection_->setOpen(std::any_of(config.cbegin(), config.cend(), [&](const quelva::CustomField& f) {
      return state.customFields.contains(f.id);
    }));
  }
  for (const quelva::CustomField& field : config) {
    if (!field.active) continue;
    // Value and error are handed over at creation, so a change to them reaches the input through a
    // rebuild. The callback keeps its own copy of the id because it runs long after the loop
    // variable is gone.
    auto* input = new CustomFieldInput(
        field, state.customFields.value(field.id),
        [this, id = field.id](const Json& value) { bloc_.add(form_ev::SetCustomField{id, value}); }, errorOf(field), &key_);
    customFieldsList_->addWidget(input);
    customFieldInputs_[field.id] = input;
    if (field.id == focusedField)
      if (auto* edit = input->findChild<QLineEdit*>()) {
        // Puts the cursor after the last character and selects nothing, so the next key continues
        // the text and does not replace it. An input without a line edit does not get its focus
        // back.
        edit->setFocus();
        edit->end(false);
      }
  }
}

void OrderFormDetailsPanel::renderHistory() {
  const Translations& texts = orderFormTexts();
  // The history is that of the order the host gives: drawn again when the
  // host gives a copy with other entries.
  QList<quelva::OrderHistoryEvent> history;
  // An entry that can't be read must not stop the whole form from rendering: the failure is
  // logged, the list stays empty, and the card is drawn as one without history.
  try {
    if (bloc_.givenOrder()) history = quelva::orderHistory(*bloc_.givenOrder());
  } catch (const std::exception&) {
    qDebug().noquote() << "Unreadable order history: " + errorLogText(std::current_exception());
  }
  // The count matters for the first render of an order without history: both lists are then empty
  // and equal, and the entries alone would make it skip the "no history" lines.
  if (historyList_->count() > 0 && historyDrawn_ == history) return;
  clearOrderFormList(historyList_);
  historyDrawn_ = history;
  if (history.isEmpty()) {
    historySection_->setSummary(texts.app().general().noInformationAvailable(), true);
    auto* empty = orderFormLabel(texts.createOrUpdateOrderForm().history().summary().noHistory());
    QFont italic = empty->font();
    italic.setItalic(true);
    empty->setFont(italic);
    historyList_->addWidget(empty);
    historyList_->addWidget(orderFormLabel(texts.createOrUpdateOrderForm().history().summary().createdOnUpdate()));
    return;
  }
  // Relies on the first entry being the one to sum up, so the order in which orderHistory returns
  // the entries matters here. The return above makes sure there is one.
  historySection_->setSummaryParts(
      {orderFormStatusText(history.first().status, texts), orderFormTimeAgo(history.first().createdAt, texts)}, false);
  const OrderFormServices& services = bloc_.services();
  // Dates are written the Algerian Arabic way whatever language the interface is in.
  const QLocale algerian(QLocale::Arabic, QLocale::Algeria);
  for (const quelva::OrderHistoryEvent& event : history) {
    // The raw id is the fallback for someone who is not in the store's member list. The signed-in
    // user is tested first, so their own entries say "you" even though they may be a member with a
    // name.
    QString who = event.userId;
    if (services.signedInUserId && event.userId == *services.signedInUserId)
      who = texts.app().general().you();
    else if (const auto member = services.store.members.find(event.userId); member != services.store.members.end())
      who = member->name;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("historyRow"));
    auto* line = new QHBoxLayout(row);
    auto* badge = new QLabel;
    badge->setFixedSize(UiScale::instance().size(12, 12));
    // The radius is half of the 12 by 12 size, which turns the square into a dot; change the two
    // together.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(cssColor(ordersScreenStatusColor(event.status)))
                             .arg(UiScale::instance().px(6)));
    line->addWidget(badge);
    auto* lines = new QVBoxLayout;
    lines->addWidget(orderFormLabel(orderFormStatusText(event.status, texts) + QStringLiteral("  ") + who));
    if (!event.message.isEmpty()) lines->addWidget(orderFormLabel(event.message));
    line->addLayout(lines, 1);
    // The event counts microseconds and Qt takes milliseconds, so 1'500'000 becomes 1500. The
    // resulting time is in the computer's own time zone.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(event.createdAt.microsecondsSinceEpoch() / 1000);
    line->addWidget(orderFormLabel(algerian.toString(local, QLocale::ShortFormat)));
    historyList_->addWidget(row);
  }
}

}  // namespace ravureda
