/*
 * Builds the shared widgets of the order form and keeps them in step with the form's state and the
 * language. Typed text goes from the line edit to the bloc as an event, and comes back only
 * through render, when the state's revision has moved. Labels take a function instead of a fixed
 * string, so a language change can run it again. The menu and list helpers first empty whatever
 * the caller hands them.
 */
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

const Translations& orderFormTexts() { return LocaleSettings::instance().currentTranslations(); }
Theme orderFormTheme() { return currentTheme(); }

QLabel* orderFormLabel(const QString& text, const QString& name) {
  auto* label = new QLabel(text);
  // Plain text keeps a name or note that contains markup from being drawn as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QLabel* orderFormLabel(OrderFormText text, const QString& name) {
  return withOrderFormText(orderFormLabel(QString(), name), std::move(text));
}

// " 12 " gives 12; an empty text, "1.5" or a number too large for int gives nullopt, so a caller
// can tell bad input from a real 0.
std::optional<int> orderFormInteger(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

OrderFormFlexRow::OrderFormFlexRow() : box_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
  box_->setContentsMargins(0, 0, 0, 0);
  box_->setSpacing(UiScale::instance().px(16));
  box_->setSizeConstraint(QLayout::SetNoConstraint);
}

// With a width of 0 the parent can shrink this widget below what its children need side by side.
// Without it a wide row could hold the width above the threshold, and resizeEvent would never get
// to switch to the column.
QSize OrderFormFlexRow::minimumSizeHint() const { return {0, QWidget::minimumSizeHint().height()}; }

void OrderFormFlexRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool row = width() >= UiScale::instance().px(500);
  const auto direction = row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
  if (box_->direction() != direction) box_->setDirection(direction);
}

OrderFormSection::OrderFormSection(const QString& name, OrderFormText title, bool open, QWidget* headEnd)
    : QuelvaCard(nullptr) {
  setObjectName(name);
  const UiScale& scale = UiScale::instance();
  auto* head = new QWidget;
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(scale.margins(12, 8, 12, 8));
  auto* texts = new QVBoxLayout;
  auto* titleLabel = orderFormLabel(std::move(title), QStringLiteral("sectionTitle"));
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  texts->addWidget(titleLabel);
  summary_ = new DataLabel;
  summary_->setObjectName(QStringLiteral("sectionSummary"));
  // The summary never widens the card: it is cut to the room it gets.
  summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
  // The new state is read from the body itself, so a click stays right after setOpen was called
  // from elsewhere.
  QObject::connect(toggle_, &QToolButton::clicked, this, [this] { setOpen(body_->isHidden()); });
  setOpen(open);
}

void OrderFormSection::setOpen(bool open) {
  body_->setVisible(open);
  toggle_->setText(open ? QStringLiteral("▲") : QStringLiteral("▼"));
}

// Asks for the body's own hidden flag, not isVisible(), which is also false while a parent is not
// yet shown; an open section would then read as closed.
bool OrderFormSection::isOpen() const { return !body_->isHidden(); }

QString OrderFormSection::summary() const { return summary_->dataText(); }

void OrderFormSection::setSummary(const QString& text, bool italic) { setSummaryParts({text}, italic); }

void OrderFormSection::setSummaryParts(const QStringList& parts, bool italic) {
  QFont font = summary_->font();
  font.setItalic(italic);
  summary_->setFont(font);
  summary_->setDataParts(parts);
}

OrderFormTextField::OrderFormTextField(FormKey& key, OrderFormBloc& bloc, const QString& field, OrderFormText label,
                                       QString OrderFormState::*member, FormTextField::Validator validator)
    : widget_(new FormTextField(key, label(orderFormTexts()), field, std::move(validator))), member_(member) {
  // The label is moved only here, after the initializer list has called it for the first text. The
  // lambda holds the widget pointer and not this object, which is no QObject.
  onLanguageChange(widget_, [widget = widget_, label = std::move(label)] { widget->setLabel(label(orderFormTexts())); });
  // textEdited fires for typing but not for setText, so the text that render puts in is not sent
  // back as an event. The bloc is held by reference and must live as long as the field can be
  // typed in.
  QObject::connect(widget_->edit(), &QLineEdit::textEdited, widget_, [&bloc, member](const QString& text) {
    bloc.add(order_form_event::SetText{member, text});
  });
}

void OrderFormTextField::render(const OrderFormState& state) {
  // revision_ starts at -1, so the first render of a state with revision 0 or above gets past this
  // check.
  if (state.textsRevision == revision_) return;
  revision_ = state.textsRevision;
  const QString& value = state.*member_;
  // setText moves the cursor to the end and drops the undo history, so an equal text is left
  // alone.
  if (widget_->edit()->text() != value) widget_->edit()->setText(value);
}

void fillOrderFormAddressMenu(QComboBox* box, const QList<std::pair<QString, QString>>& entries, const QString& chosen,
                              const QString& cancelText, bool keepUnknown) {
  // Emptying and refilling the box changes its current index; unblocked, those signals would look
  // like a choice by the user.
  const QSignalBlocker block(box);
  box->clear();
  box->setEditable(false);
  if (!chosen.isEmpty()) {
    box->addItem(cancelText, QString());
    box->insertSeparator(1);
  }
  int current = -1;
  for (const auto& [label, value] : entries) {
    // count() is the index the entry is about to get, with the cancel line and the divider counted
    // in. With B chosen from A and B, they stand at 2 and 3, so current is 3. If a value occurs
    // twice, the last one is selected.
    if (value == chosen) current = box->count();
    box->addItem(label, value);
  }
  if (current < 0 && keepUnknown && !chosen.isEmpty()) {
    current = box->count();
    box->addItem(chosen, chosen);
  }
  // Still -1 when nothing matched, which also undoes the selection a combo box makes by itself
  // when its first item is added.
  box->setCurrentIndex(current);
}

void makeOrderFormFreeEntry(QComboBox* box, const QString& text) {
  const QSignalBlocker block(box);
  box->clear();
  box->setEditable(true);
  box->setEditText(text);
}

void clearOrderFormList(QVBoxLayout* list) {
  while (QLayoutItem* item = list->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting it does not delete its widget.
    delete item;
  }
}

}  // namespace ravureda
