#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

QColor dispatchErrorColor() { return currentTheme().roles.danger; }

QColor dispatchHintColor() { return currentTheme().colorScheme.onSurfaceVariant; }

QLabel* dispatchPlainLabel(const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A field's name in Latin letters ("SKU") starts where its row does.
  placeDataTextAtStart(*label);
  return label;
}

// Sets `text` through `set` now and, for a table's text, again on every
// change of language while `widget` lives. A fixed text is set once: a
// caller that words the widget itself later keeps its own words.
void bindFormText(QWidget* widget, FormText text, std::function<void(const QString&)> set) {
  set(text.text());
  if (text.followsLanguage())
    onLanguageChange(widget, [text = std::move(text), set = std::move(set)] { set(text.text()); });
}

// A part's caption.
QLabel* dispatchCaption(FormText text) {
  QLabel* label = dispatchPlainLabel(QString());
  bindFormText(label, std::move(text), [label](const QString& worded) { label->setText(worded); });
  return label;
}

QLabel* dispatchMessageLabel() {
  QLabel* label = dispatchPlainLabel(QString());
  label->setObjectName(QStringLiteral("dispatchFieldMessage"));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(dispatchErrorColor().name()));
  label->hide();
  return label;
}

void showDispatchMessage(QLabel* label, const std::optional<QString>& message) {
  label->setText(message.value_or(QString()));
  label->setVisible(message.has_value());
}

// The red frame of a field with a message; the theme's own frame otherwise.
void setDispatchErrorBorder(QWidget* input, bool error) {
  const QString type = QString::fromLatin1(input->metaObject()->className());
  input->setStyleSheet(error ? QStringLiteral("%1 { border: %2px solid %3; border-radius: %4px; }")
                                   .arg(type)
                                   .arg(UiScale::instance().px(2))
                                   .arg(dispatchErrorColor().name())
                                   .arg(UiScale::instance().px(6))
                             : QString());
}

// The outlined box that the picker shows as its field; a click toggles.
class DispatchPickerBox final : public QFrame {
 public:
  explicit DispatchPickerBox(std::function<void()> onClick) : onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("dispatchPickerBox"));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
    QFrame::mouseReleaseEvent(event);
  }

 private:
  std::function<void()> onClick_;
};

QString dispatchOutlineSheet(const QString& name, bool error) {
  const UiScale& scale = UiScale::instance();
  const QColor line = error ? dispatchErrorColor() : currentTheme().colorScheme.outline;
  return QStringLiteral("#%1 { border: %2px solid %3; border-radius: %4px; }")
      .arg(name)
      .arg(error ? scale.px(2) : 1)
      .arg(line.name())
      .arg(scale.px(6));
}

// An outlined box of a field's height with the small animated logo.
QWidget* dispatchLoadingBox() {
  const UiScale& scale = UiScale::instance();
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("dispatchLoadingBox"));
  box->setMinimumHeight(scale.px(40));
  box->setStyleSheet(dispatchOutlineSheet(box->objectName(), false));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(scale.margins(6));
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(scale.size(22, 22));
  row->addStretch(1);
  row->addWidget(logo);
  row->addStretch(1);
  return box;
}

}  // namespace

DispatchForm::DispatchForm(FormKey& key, QObject* parent) : QObject(parent), key_(&key) {}

void DispatchForm::setServerError(std::optional<LaravelValidationError> error) {
  if (error == serverError_) return;
  serverError_ = std::move(error);
  emit serverErrorChanged();
}

bool DispatchForm::hasFieldError(const QString& field) const {
  return !field.isEmpty() && serverError_ && serverError_->hasFieldError(field);
}

std::optional<QString> DispatchForm::fieldError(const QString& field) const {
  if (field.isEmpty() || !serverError_) return std::nullopt;
  return serverError_->getFieldError(field);
}

QWidget* dispatchErrorCard(const LaravelValidationError& error, std::optional<int> maxFields) {
  QStringList lines;
  for (const auto& [field, messages] : error.errors()) {
    if (maxFields && lines.size() >= *maxFields) break;
    lines << QStringLiteral("• ") + isolatedText(messages.join(QStringLiteral(", ")));
  }
  QLabel* body = nullptr;
  if (!lines.isEmpty()) {
    body = dispatchPlainLabel(lines.join(u'\n'));
    body->setObjectName(QStringLiteral("dispatchErrorLines"));
  }
  auto* card = new AlertCard(new LineIconWidget(LineIcon::warning, dispatchErrorColor(), 24), dispatchErrorColor(),
                             isolatedText(error.message()), body);
  card->setObjectName(QStringLiteral("dispatchErrorCard"));
  return card;
}

DispatchErrorSlot::DispatchErrorSlot(DispatchForm& form, QWidget* parent)
    : QWidget(parent), form_(form), column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&form_, &DispatchForm::serverErrorChanged, this, &DispatchErrorSlot::render);
  render();
}

void DispatchErrorSlot::render() {
  if (card_ != nullptr) {
    card_->hide();
    card_->deleteLater();
    card_ = nullptr;
  }
  if (form_.serverError()) {
    card_ = dispatchErrorCard(*form_.serverError());
    column_->addWidget(card_);
  }
  setVisible(card_ != nullptr);
}

DispatchTextField::DispatchTextField(DispatchForm& form, DispatchFieldOptions options, QWidget* parent)
    : QWidget(parent), form_(form), options_(std::move(options)), message_(dispatchMessageLabel()) {
  setObjectName(QStringLiteral("dispatchField_") + options_.serverKey);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  column->addWidget(dispatchCaption(options_.label));
  if (options_.lines > 1) {
    box_ = new QPlainTextEdit;
    box_->setPlainText(options_.initial);
    box_->setFixedHeight(box_->fontMetrics().lineSpacing() * options_.lines + UiScale::instance().px(16));
    connect(box_, &QPlainTextEdit::textChanged, this, &DispatchTextField::onChanged);
    column->addWidget(box_);
  } else {
    line_ = new QLineEdit;
    line_->setText(options_.initial);
    if (options_.numeric) line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(line_, &QLineEdit::textEdited, this, &DispatchTextField::onChanged);
    column->addWidget(line_);
  }
  input()->setObjectName(QStringLiteral("dispatchFieldInput"));
  bindFormText(input(), options_.hint, [this](const QString& hint) {
    if (box_) box_->setPlaceholderText(hint);
    else line_->setPlaceholderText(hint);
  });
  // Fields stand two or three in a row in a 400-wide panel: an input's own
  // minimum (its font's width of a few characters) must not widen the form.
  input()->setMinimumWidth(UiScale::instance().px(48));
  if (options_.maxTyped > 0) {
    counter_ = dispatchPlainLabel(QString());
    counter_->setObjectName(QStringLiteral("dispatchFieldCounter"));
    counter_->setAlignment(Qt::AlignTrailing);
    counter_->setStyleSheet(QStringLiteral("color: %1;").arg(dispatchHintColor().name()));
    column->addWidget(counter_);
  }
  column->addWidget(message_);
  // A field taken out of its form (a removed product line) checks nothing.
  form_.key().addValidator([self = QPointer<DispatchTextField>(this)] {
    if (!self) return true;
    self->changed_ = true;
    return self->runChecks();
  });
  connect(&form_, &DispatchForm::serverErrorChanged, this, &DispatchTextField::render);
  // The failed check words its message again; the text stays as typed.
  onLanguageChange(this, [this] {
    if (ownMessage_) runChecks();
  });
  render();
}

QString DispatchTextField::text() const { return box_ ? box_->toPlainText() : line_->text(); }

QWidget* DispatchTextField::input() const { return box_ ? static_cast<QWidget*>(box_) : line_; }

void DispatchTextField::typeText(const QString& text) {
  if (box_) {
    box_->setPlainText(text);
    return;
  }
  line_->setText(text);
  onChanged();
}

QString DispatchTextField::message() const { return message_->isHidden() ? QString() : message_->text(); }

void DispatchTextField::onChanged() {
  if (options_.maxTyped > 0 && text().size() > options_.maxTyped) {
    // Typing stops at the limit: the text beyond it never reaches the request.
    const QString kept = text().left(options_.maxTyped);
    if (box_) {
      const QSignalBlocker quiet(box_);
      box_->setPlainText(kept);
      box_->moveCursor(QTextCursor::End);
    } else {
      line_->setText(kept);
    }
  }
  changed_ = true;
  if (options_.timing == CheckTiming::typing) {
    runChecks();
  } else if (ownMessage_) {
    // A message from Save goes once the value passes.
    runChecks();
  }
  emit edited(text());
}

bool DispatchTextField::runChecks() {
  const bool applies = !options_.active || options_.active();
  ownMessage_ = applies ? runFieldChecks(options_.checks, text()) : std::nullopt;
  render();
  return !ownMessage_.has_value();
}

void DispatchTextField::render() {
  if (counter_) counter_->setText(QStringLiteral("%1/%2").arg(text().size()).arg(options_.maxTyped));
  const std::optional<QString> server = form_.fieldError(options_.serverKey);
  showDispatchMessage(message_, ownMessage_ ? ownMessage_ : server);
  errorBorder_ = ownMessage_.has_value() || form_.hasFieldError(options_.serverKey);
  setDispatchErrorBorder(input(), errorBorder_);
}

DispatchTextField* dispatchFieldByKey(const QList<DispatchTextField*>& fields, const QString& key) {
  for (DispatchTextField* field : fields)
    if (field->objectName() == QStringLiteral("dispatchField_") + key) return field;
  return nullptr;
}

DispatchPicker::DispatchPicker(DispatchForm& form, FormText label, FormText hint, QString serverKey, QWidget* parent)
    : QWidget(parent),
      form_(form),
      hint_(std::move(hint)),
      serverKey_(std::move(serverKey)),
      menu_(new MenuController(this)),
      message_(dispatchMessageLabel()) {
  setObjectName(QStringLiteral("dispatchPicker_") + serverKey_);
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(4));
  column->addWidget(dispatchCaption(std::move(label)));

  QPointer<DispatchPicker> self(this);
  box_ = new DispatchPickerBox([self] {
    if (self && !self->loading_ && !self->entries_.isEmpty()) self->menu_->toggle();
  });
  box_->setMinimumHeight(scale.px(40));
  auto* row = new QHBoxLayout(box_);
  row->setContentsMargins(scale.margins(10, 6, 10, 6));
  badge_ = new QLabel;
  badge_->setObjectName(QStringLiteral("dispatchPickerBadge"));
  badge_->setAlignment(Qt::AlignCenter);
  // Round for two digits; a longer commune index widens it to a pill.
  badge_->setFixedHeight(scale.px(26));
  badge_->setMinimumWidth(scale.px(26));
  badge_->setStyleSheet(QStringLiteral("#dispatchPickerBadge { border-radius: %1px; padding: 0 %4px; background: %2; color: %3; }")
                            .arg(scale.px(13))
                            .arg(currentTheme().colorScheme.primaryContainer.name())
                            .arg(currentTheme().colorScheme.onPrimaryContainer.name())
                            .arg(scale.px(4)));
  row->addWidget(badge_);
  text_ = new QLabel;
  text_->setTextFormat(Qt::PlainText);
  text_->setObjectName(QStringLiteral("dispatchPickerText"));
  // A long name is cut rather than widening the form.
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text_->setMinimumWidth(scale.px(24));
  row->addWidget(text_, 1);
  caret_ = new QLabel;
  caret_->setObjectName(QStringLiteral("dispatchPickerCaret"));
  row->addWidget(caret_);

  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("dispatchPickerList"));
  list_->setMinimumWidth(scale.px(260));
  list_->setMinimumHeight(scale.px(280));
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(list_->row(item)); });
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("dispatchPickerCard"));
  card->setStyleSheet(QStringLiteral("#dispatchPickerCard { background: %1; border-radius: %2px; }")
                          .arg(currentTheme().colorScheme.surface.name())
                          .arg(scale.px(12)));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(scale.margins(4));
  cardColumn->addWidget(list_);

  field_ = new Menu(box_, card, menu_, MenuAlignment::bottomLeft);
  place_ = new DispatchLoadingPlace(field_);
  column->addWidget(place_);
  column->addWidget(message_);
  connect(menu_, &MenuController::changed, this, &DispatchPicker::render);
  connect(&form_, &DispatchForm::serverErrorChanged, this, &DispatchPicker::render);
  form_.key().addValidator([self = QPointer<DispatchPicker>(this)] { return !self || !self->ownMessage(); });
  // The hint and the required message are worded as drawn.
  onLanguageChange(this, [this] { render(); });
  render();
}

DispatchPicker::~DispatchPicker() = default;

void DispatchPicker::setRequired(bool required) {
  required_ = required;
  render();
}

std::optional<QString> DispatchPicker::ownMessage() const {
  if (!required_ || isHidden() || (chosen_ && !chosen_->value.isEmpty())) return std::nullopt;
  return runFieldChecks({requiredCheck()}, QString());
}

void DispatchPicker::setEntries(QList<PickerEntry> entries) {
  entries_ = std::move(entries);
  list_->clear();
  for (const PickerEntry& entry : entries_) {
    const QString badge = entry.badge.isEmpty() ? QString() : entry.badge + QStringLiteral("  ");
    auto* item = new QListWidgetItem(badge + isolatedText(entry.label), list_);
    if (!entry.enabled) {
      item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
      item->setIcon(lineIcon(LineIcon::infoOutline, dispatchHintColor(), UiScale::instance().px(14)));
    }
  }
  if (entries_.isEmpty()) menu_->close();
  render();
}

void DispatchPicker::setChosen(std::optional<PickerEntry> chosen) {
  chosen_ = std::move(chosen);
  render();
}

void DispatchPicker::setLoading(bool loading) {
  loading_ = loading;
  if (loading_) menu_->close();
  render();
}

QString DispatchPicker::shownText() const { return text_->text(); }

QString DispatchPicker::message() const { return message_->isHidden() ? QString() : message_->text(); }

void DispatchPicker::pick(qsizetype index) {
  if (index < 0 || index >= entries_.size() || !entries_.at(index).enabled) return;
  const PickerEntry entry = entries_.at(index);
  menu_->close();
  markEdited(this);
  emit picked(entry);
}

void DispatchPicker::render() {
  const bool chosen = chosen_ && !chosen_->label.isEmpty();
  badge_->setVisible(chosen && !chosen_->badge.isEmpty());
  if (chosen) badge_->setText(chosen_->badge);
  text_->setText(chosen ? isolatedText(chosen_->label) : hint_.text());
  // An isolated name has no direction of its own to place it by.
  placeDataTextAtStart(*text_);
  text_->setStyleSheet(chosen ? QString() : QStringLiteral("color: %1;").arg(dispatchHintColor().name()));
  caret_->setVisible(!entries_.isEmpty());
  caret_->setText(menu_->isOpen() ? QStringLiteral("▴") : QStringLiteral("▾"));
  for (int i = 0; i < list_->count() && i < entries_.size(); ++i) {
    const bool isChosen = chosen_ && chosen_->value == entries_.at(i).value;
    list_->item(i)->setCheckState(isChosen ? Qt::Checked : Qt::Unchecked);
    list_->item(i)->setFlags(list_->item(i)->flags() & ~Qt::ItemIsUserCheckable);
  }
  place_->setLoading(loading_);
  const std::optional<QString> own = ownMessage();
  showDispatchMessage(message_, own ? own : form_.fieldError(serverKey_));
  box_->setStyleSheet(dispatchOutlineSheet(box_->objectName(), own.has_value() || form_.hasFieldError(serverKey_)));
}

DispatchChoiceField::DispatchChoiceField(DispatchForm& form, FormText label, FormText placeholder, QString serverKey,
                                         std::function<bool()> required, CheckTiming timing, QWidget* parent)
    : QWidget(parent),
      form_(form),
      serverKey_(std::move(serverKey)),
      required_(std::move(required)),
      timing_(timing),
      combo_(new QComboBox),
      message_(dispatchMessageLabel()) {
  setObjectName(QStringLiteral("dispatchChoice_") + serverKey_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  column->addWidget(dispatchCaption(std::move(label)));
  combo_->addItem(QString());
  // The entry meaning none is worded again in its place, so the choice
  // stays.
  bindFormText(combo_, std::move(placeholder), [this](const QString& none) { combo_->setItemText(0, none); });
  column->addWidget(combo_);
  column->addWidget(message_);
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    choose(index);
  });
  form_.key().addValidator([self = QPointer<DispatchChoiceField>(this)] { return !self || self->check(); });
  connect(&form_, &DispatchForm::serverErrorChanged, this, &DispatchChoiceField::render);
  // A failed check's message is worded again.
  onLanguageChange(this, [this] {
    if (ownMessage_) check();
  });
  if (timing_ == CheckTiming::always) check();
  render();
}

bool DispatchChoiceField::check() {
  // Only a field hidden on purpose is left out: one not yet placed in a
  // shown form still checks.
  const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
  const bool needed = !hidden && required_ && required_();
  ownMessage_ = needed && combo_->currentIndex() <= 0
                    ? std::optional<QString>(runFieldChecks({requiredCheck()}, QString()))
                    : std::nullopt;
  render();
  return !ownMessage_.has_value();
}

void DispatchChoiceField::setChoices(const QList<QPair<QString, QString>>& choices,
                                     const std::optional<QString>& current) {
  filling_ = true;
  while (combo_->count() > 1) combo_->removeItem(1);
  int shown = 0;
  for (const auto& [value, label] : choices) {
    combo_->addItem(isolatedText(label), value);
    if (current && *current == value) shown = combo_->count() - 1;
  }
  combo_->setCurrentIndex(shown);
  filling_ = false;
  if (timing_ == CheckTiming::always) check();
}

void DispatchChoiceField::choose(int index) {
  if (index < 0 || index >= combo_->count()) return;
  if (combo_->currentIndex() != index) {
    filling_ = true;
    combo_->setCurrentIndex(index);
    filling_ = false;
  }
  if (timing_ == CheckTiming::always) {
    check();
  } else {
    if (index > 0) ownMessage_.reset();
    render();
  }
  emit chosen(index == 0 ? std::optional<QString>() : std::optional<QString>(combo_->itemData(index).toString()));
}

QString DispatchChoiceField::message() const { return message_->isHidden() ? QString() : message_->text(); }

void DispatchChoiceField::render() {
  showDispatchMessage(message_, ownMessage_ ? ownMessage_ : form_.fieldError(serverKey_));
  setDispatchErrorBorder(combo_, ownMessage_.has_value() || form_.hasFieldError(serverKey_));
}

DispatchSwitchRow::DispatchSwitchRow(FormText title, FormText subtitle, bool checked, QWidget* parent)
    : QWidget(parent),
      box_(new QCheckBox),
      title_(dispatchPlainLabel(QString())),
      subtitle_(dispatchPlainLabel(QString())),
      titleText_(std::move(title)) {
  setObjectName(QStringLiteral("dispatchSwitch"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(UiScale::instance().px(2));
  TextStyle titleStyle = currentTheme().textTheme.bodyLarge;
  titleStyle.weight = 500;
  title_->setFont(UiScale::instance().font(titleStyle));
  texts->addWidget(title_);
  subtitle_->setObjectName(QStringLiteral("dispatchSwitchSubtitle"));
  texts->addWidget(subtitle_);
  row->addLayout(texts, 1);
  box_->setChecked(checked);
  row->addWidget(box_, 0, Qt::AlignVCenter);
  connect(box_, &QCheckBox::toggled, this, &DispatchSwitchRow::toggled);
  setSubtitle(std::move(subtitle));
  onLanguageChange(this, [this] { word(); });
}

void DispatchSwitchRow::setChecked(bool checked) {
  const QSignalBlocker quiet(box_);
  box_->setChecked(checked);
}

void DispatchSwitchRow::setLocked(bool locked) { box_->setEnabled(!locked); }

void DispatchSwitchRow::setTitle(FormText title) {
  titleText_ = std::move(title);
  word();
}

void DispatchSwitchRow::setSubtitle(FormText subtitle, bool isError) {
  subtitleText_ = std::move(subtitle);
  subtitleError_ = isError;
  subtitle_->setStyleSheet(
      QStringLiteral("color: %1;").arg((isError ? dispatchErrorColor() : dispatchHintColor()).name()));
  word();
}

void DispatchSwitchRow::word() {
  title_->setText(titleText_.text());
  // A server message is data: isolated in its own direction.
  subtitle_->setText(subtitleError_ ? isolatedText(subtitleText_.text()) : subtitleText_.text());
}

QString DispatchSwitchRow::subtitle() const { return subtitle_->text(); }

DispatchTriStateRow::DispatchTriStateRow(FormText title, FormText subtitle, std::optional<bool> value, QWidget* parent)
    : QWidget(parent), box_(new QCheckBox) {
  setObjectName(QStringLiteral("dispatchTriState"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->addWidget(dispatchCaption(std::move(title)));
  QLabel* sub = dispatchCaption(std::move(subtitle));
  sub->setStyleSheet(QStringLiteral("color: %1;").arg(dispatchHintColor().name()));
  texts->addWidget(sub);
  row->addLayout(texts, 1);
  box_->setTristate(true);
  setValue(value);
  row->addWidget(box_, 0, Qt::AlignVCenter);
  connect(box_, &QCheckBox::stateChanged, this, [this] { emit changed(this->value()); });
}

std::optional<bool> DispatchTriStateRow::value() const {
  switch (box_->checkState()) {
    case Qt::Checked:
      return true;
    case Qt::Unchecked:
      return false;
    case Qt::PartiallyChecked:
      break;
  }
  return std::nullopt;
}

void DispatchTriStateRow::setValue(std::optional<bool> value) {
  const QSignalBlocker quiet(box_);
  box_->setCheckState(!value ? Qt::PartiallyChecked : (*value ? Qt::Checked : Qt::Unchecked));
}

DispatchSubmitButton::DispatchSubmitButton(FormKey& key, FormText label, QIcon icon, Action action, QWidget* parent)
    : QPushButton(parent), key_(key), icon_(std::move(icon)), action_(std::move(action)) {
  setObjectName(QStringLiteral("dispatchSubmitButton"));
  bindFormText(this, std::move(label), [this](const QString& worded) { setText(worded); });
  setThemeRole(this, ThemeRole::filledButton);
  const int size = UiScale::instance().px(16);
  setIcon(icon_);
  setIconSize(QSize(size, size));
  auto* logo = new QuelvaAnimatedLogo(this);
  logo->setFixedSize(size, size);
  logo->setAttribute(Qt::WA_TransparentForMouseEvents);
  logo->hide();
  logo_ = logo;
  connect(this, &QPushButton::clicked, this, &DispatchSubmitButton::press);
}

void DispatchSubmitButton::press() {
  if (!key_.validate() || busy_ || !action_) return;
  setBusy(true);
  // Runs by itself; it checks that the button still exists after the await.
  runAction(QPointer<DispatchSubmitButton>(this), action_);
}

QCoro::Task<void> DispatchSubmitButton::runAction(QPointer<DispatchSubmitButton> self, Action action) {
  try {
    QCoro::Task<void> running = action();
    co_await std::move(running);
  } catch (const std::exception& error) {
    // The actions turn their own failures into what the form shows; one
    // that escapes is a fault of the caller, logged so it is not lost.
    qWarning().noquote() << QStringLiteral("Dispatch submit failed: ") + QString::fromUtf8(error.what());
  }
  if (self) self->setBusy(false);
}

void DispatchSubmitButton::setBusy(bool busy) {
  busy_ = busy;
  setIcon(busy ? QIcon() : icon_);
  if (busy) {
    const int size = iconSize().width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? width() - UiScale::instance().px(16) - size : UiScale::instance().px(16);
    logo_->move(x, (height() - size) / 2);
  }
  logo_->setVisible(busy);
  emit busyChanged(busy);
}

QString realNumberText(double value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
    return QString::number(static_cast<qint64>(value)) + QStringLiteral(".0");
  return QString::number(value, 'g', 15);
}

QVBoxLayout* dispatchFormColumn(QWidget* owner, DispatchForm& form, DispatchErrorSlot*& errorSlot) {
  auto* column = new QVBoxLayout(owner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));
  errorSlot = new DispatchErrorSlot(form);
  column->addWidget(errorSlot);
  return column;
}

QHBoxLayout* dispatchSideBySide(const QList<QWidget*>& widgets) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(UiScale::instance().px(8));
  for (QWidget* widget : widgets) row->addWidget(widget, 1, Qt::AlignTop);
  return row;
}

DispatchLoadingPlace::DispatchLoadingPlace(QWidget* field, QWidget* parent)
    : QWidget(parent), field_(field), loadingBox_(dispatchLoadingBox()) {
  setObjectName(QStringLiteral("dispatchLoadingPlace"));
  // A stacked layout is as tall as the tallest of its widgets, shown or not.
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(field_);
  stack_->addWidget(loadingBox_);
  stack_->setCurrentWidget(field_);
}

void DispatchLoadingPlace::setLoading(bool loading) {
  stack_->setCurrentWidget(loading ? loadingBox_ : field_);
}

bool DispatchLoadingPlace::isLoading() const { return stack_->currentWidget() == loadingBox_; }


QLabel* dispatchSectionHeading(FormText text) {
  QLabel* label = dispatchCaption(std::move(text));
  label->setObjectName(QStringLiteral("dispatchSectionHeading"));
  TextStyle style = currentTheme().textTheme.titleSmall;
  style.weight = 600;
  label->setFont(UiScale::instance().font(style));
  return label;
}

QWidget* dispatchSectionCard(FormText title, QWidget* content) {
  const UiScale& scale = UiScale::instance();
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("dispatchSectionCard"));
  card->setStyleSheet(QStringLiteral("#dispatchSectionCard { border: 1px solid %1; border-radius: %2px; }")
                          .arg(currentTheme().colorScheme.outlineVariant.name())
                          .arg(scale.px(12)));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(10));
  // A card without a title holds its content alone, as tall as it is.
  if (!title.isEmpty()) column->addWidget(dispatchSectionHeading(std::move(title)));
  column->addWidget(content);
  return card;
}

QList<PickerEntry> wilayaPickerEntries() {
  QList<PickerEntry> entries;
  for (const Wilaya& wilaya : getAllStates(AlgeriaScript::arabic))
    entries.append(PickerEntry{wilaya.code, wilaya.name, wilaya.code, true});
  return entries;
}

std::optional<PickerEntry> wilayaPickerEntry(const QString& code) {
  for (const PickerEntry& entry : wilayaPickerEntries())
    if (entry.value == code) return entry;
  return std::nullopt;
}

int wholeNumberOf(const QString& text) {
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return 0;
  const double bounded = std::clamp(number, -2147483647.0, 2147483647.0);
  return static_cast<int>(std::lround(bounded));
}

}  // namespace ravureda

#include "moc_dispatch_form_kit.cpp"
