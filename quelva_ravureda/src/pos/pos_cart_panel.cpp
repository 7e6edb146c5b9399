/*
 * Shows the cart side of the counter and sends the merchant's input to PosBloc as events. It
 * doesn't change the sale itself: a press or an edit becomes an event, and the resulting PosState
 * comes back through render. The constructor builds the fixed widgets once, and render then
 * updates their texts and visibility, rebuilding the line cards only when the cart differs from
 * the one shown. Values written back into the inputs need care, since a widget's change signal
 * would otherwise send them out again as new input.
 */
#include "quelva_ravureda/src/pos/pos_cart_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/pos/pos_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

namespace pos_ev = pos_event;

namespace {

// In unscaled units; UiScale turns it into pixels.
constexpr double kPosCartPanelWidth = 380;

const Translations& posCartTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// The column layout must exist before the build methods run, as they reach it through layout().
// They append to it in turn, so their call order is the order on screen: customer, lines, footer.
PosCartPanel::PosCartPanel(PosBloc& bloc, Actions actions, QWidget* parent)
    : QFrame(parent), bloc_(bloc), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("posCartPanel"));
  setFrameShape(QFrame::StyledPanel);
  setFixedWidth(UiScale::instance().px(kPosCartPanelWidth));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  buildCustomer();
  buildLines();
  buildFooter();
  // The texts a render sets follow the language with the rest.
  onLanguageChange(this, [this] { render(bloc_.state()); });
}

// The header is a toggle that starts unchecked over hidden fields, and its toggled signal shows or
// hides them.
void PosCartPanel::buildCustomer() {
  customerSection_ = new QWidget;
  auto* customerColumn = new QVBoxLayout(customerSection_);
  customerColumn->setContentsMargins(0, 0, 0, 0);
  customerHeader_ = new QToolButton;
  customerHeader_->setObjectName(QStringLiteral("posCustomerHeader"));
  customerHeader_->setCheckable(true);
  customerHeader_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  customerHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* fieldsBox = new QWidget;
  auto* fields = new QVBoxLayout(fieldsBox);
  fields->setContentsMargins(0, 0, 0, 0);
  // Builds one input bound to one text of the state. The member pointer goes along in the event,
  // so the three fields share this code and differ in name, placeholder and target.
  const auto field = [&](const QString& name, std::function<QString()> placeholder, QString PosState::*member) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    bindTexts(edit, [edit, placeholder = std::move(placeholder)] { edit->setPlaceholderText(placeholder()); });
    // textChanged also fires when render calls setText, so a reset sends the same text back as an
    // event. It ends there, because SetCustomer doesn't raise customerRevision.
    connect(edit, &QLineEdit::textChanged, this, [this, member](const QString& text) {
      bloc_.add(pos_ev::SetCustomer{member, text});
    });
    fields->addWidget(edit);
    return edit;
  };
  customerPhone_ = field(
      QStringLiteral("posCustomerPhone"), [] { return posCartTexts().app().orders().fields().customerPhone().label(); },
      &PosState::customerPhone);
  customerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  customerName_ = field(
      QStringLiteral("posCustomerName"), [] { return posCartTexts().app().orders().fields().customerName().label(); },
      &PosState::customerName);
  customerNote_ = field(
      QStringLiteral("posCustomerNote"), [] { return posCartTexts().app().orders().fields().customerNote().label(); },
      &PosState::customerNote);
  // Enter walks from phone to name to note and then back to the product search, so a customer can
  // be entered without the mouse.
  connect(customerPhone_, &QLineEdit::returnPressed, customerName_, [this] { customerName_->setFocus(); });
  connect(customerName_, &QLineEdit::returnPressed, customerNote_, [this] { customerNote_->setFocus(); });
  connect(customerNote_, &QLineEdit::returnPressed, this, [this] {
    if (actions_.toSearch) actions_.toSearch();
  });
  fieldsBox->setVisible(false);
  connect(customerHeader_, &QToolButton::toggled, fieldsBox, &QWidget::setVisible);
  customerColumn->addWidget(customerHeader_);
  customerColumn->addWidget(fieldsBox);
  layout()->addWidget(customerSection_);
}

// Builds two stacked pages whose order matters: render picks index 0 for the list of cards and
// index 1 for the empty cart.
void PosCartPanel::buildLines() {
  linesArea_ = new QStackedWidget;
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* lines = new QWidget;
  lines_ = new QVBoxLayout(lines);
  lines_->setContentsMargins(0, 0, 0, 0);
  // Keeps the cards at the top of the area. It has to remain the last item, because renderLines
  // inserts in front of it and leaves one item standing when it clears the list.
  lines_->addStretch(1);
  scroll->setWidget(lines);
  linesArea_->addWidget(scroll);
  auto* empty = new QWidget;
  empty->setObjectName(QStringLiteral("posEmptyCart"));
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addStretch(1);
  auto* emptyIcon = new QLabel;
  emptyIcon->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyIcon);
  auto* emptyText = new QLabel;
  emptyText->setObjectName(QStringLiteral("posEmptyCartText"));
  emptyText->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyText);
  auto* scan = new QPushButton;
  scan->setObjectName(QStringLiteral("posScanToAdd"));
  bindTheme(empty, [emptyIcon, scan] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    emptyIcon->setPixmap(lineIcon(LineIcon::store, withOpacity(scheme.onSurface, 38), 72).pixmap(72, 72));
    scan->setIcon(lineIcon(LineIcon::qrCode, scheme.primary, 18));
  });
  bindTexts(empty, [emptyText, scan] {
    const auto& pos = posCartTexts().app().pos();
    emptyText->setText(pos.cart().cartEmpty());
    scan->setText(pos.scanAddProducts());
  });
  // Doesn't scan anything itself: it asks the host to go to the search field, and does nothing if
  // no action was given.
  connect(scan, &QPushButton::clicked, this, [this] {
    if (actions_.toSearch) actions_.toSearch();
  });
  emptyColumn->addWidget(scan, 0, Qt::AlignCenter);
  emptyColumn->addStretch(1);
  linesArea_->addWidget(empty);
  // The cast is needed for the stretch argument, which QLayout itself doesn't offer; it holds
  // because the constructor installs a QVBoxLayout. The stretch gives the lines the height left
  // over by the customer and the footer.
  static_cast<QVBoxLayout*>(layout())->addWidget(linesArea_, 1);
}

// Builds the widgets without their changing texts: the subtotal, the pricing error and the
// checkout label are filled in by render.
void PosCartPanel::buildFooter() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  auto* checkRow = new QHBoxLayout;
  skipPrint_ = new QCheckBox;
  skipPrint_->setObjectName(QStringLiteral("posSkipPrintDialog"));
  connect(skipPrint_, &QCheckBox::toggled, this, [this](bool on) { bloc_.add(pos_ev::SetSkipPrintDialog{on}); });
  subtotal_ = new QLabel;
  subtotal_->setObjectName(QStringLiteral("posSubtotal"));
  QFont big = subtotal_->font();
  big.setBold(true);
  big.setPixelSize(UiScale::instance().px(22));
  subtotal_->setFont(big);
  // Colours are set through a binding rather than once, so they follow a change of theme. The
  // label is captured by value, since the callback outlives this method.
  bindTheme(subtotal_, [label = subtotal_] {
    QPalette primaryText = label->palette();
    primaryText.setColor(QPalette::WindowText, currentTheme().colorScheme.primary);
    label->setPalette(primaryText);
  });
  checkRow->addWidget(skipPrint_);
  checkRow->addStretch(1);
  checkRow->addWidget(subtotal_);
  column->addLayout(checkRow);
  pricingError_ = new QLabel;
  pricingError_->setObjectName(QStringLiteral("posPricingError"));
  // A failure's text may hold characters that look like markup; as plain text they are shown
  // literally.
  pricingError_->setTextFormat(Qt::PlainText);
  pricingError_->setWordWrap(true);
  bindTheme(pricingError_, [label = pricingError_] {
    QPalette errorText = label->palette();
    errorText.setColor(QPalette::WindowText, currentTheme().roles.danger);
    label->setPalette(errorText);
  });
  column->addWidget(pricingError_);

  auto* buttonRow = new QHBoxLayout;
  checkout_ = new QPushButton;
  checkout_->setObjectName(QStringLiteral("posCheckout"));
  checkout_->setIcon(lineIcon(LineIcon::check, Qt::white, 18));
  checkout_->setMinimumHeight(40);
  // The theme's disabled look: the palette's mid tones left "Checkout" dark
  // grey on dark grey in the dark theme.
  bindTheme(checkout_, [button = checkout_] {
    const Theme theme = currentTheme();
    const QColor& ink = theme.colorScheme.onSurface;
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; }"
                       "QPushButton:disabled { background: %2; color: %3; }")
            .arg(cssColor(theme.colorScheme.primary), cssColor(withOpacity(ink, 12)), cssColor(withOpacity(ink, 38))));
  });
  // Sends the event without checking anything here: the disabled state keeps most presses away,
  // and the holder drops a second checkout on its own.
  connect(checkout_, &QPushButton::clicked, this, [this] { bloc_.add(pos_ev::Checkout{}); });
  clear_ = new QToolButton;
  clear_->setObjectName(QStringLiteral("posClearCart"));
  bindTheme(clear_, [button = clear_] {
    button->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.onSurface, 20));
  });
  bindTexts(this, [this] {
    const auto& pos = posCartTexts().app().pos();
    skipPrint_->setText(pos.ticket().skipPrintDialog());
    clear_->setToolTip(pos.cart().clearCart());
  });
  // Emptying goes through the host, so no ClearCart event is sent from here.
  connect(clear_, &QToolButton::clicked, this, [this] {
    if (actions_.clearRequested) actions_.clearRequested();
  });
  buttonRow->addWidget(checkout_, 1);
  buttonRow->addWidget(clear_);
  column->addLayout(buttonRow);
}

// Brings the widgets in line with a state and may be called any number of times, as it also is
// after a language change. It keeps two things between calls, the customer revision and the lines
// last shown, to avoid overwriting widgets the merchant may be using.
void PosCartPanel::render(const PosState& state) {
  const auto& cart = posCartTexts().app().pos().cart();
  const bool empty = state.cart.isEmpty();
  // The fields are written only when the revision has moved, for example after a sale was cleared.
  // Writing them on every render would disturb the cursor while somebody types. The stored value
  // starts at -1, so a first state with revision 0 also fills them.
  if (state.customerRevision != customerRevision_) {
    customerRevision_ = state.customerRevision;
    customerPhone_->setText(state.customerPhone);
    customerName_->setText(state.customerName);
    customerNote_->setText(state.customerNote);
  }
  customerSection_->setVisible(!empty);
  // While folded, the header stands in for the fields: it shows the phone once there is one, and
  // the field's label until then.
  customerHeader_->setText(state.customerPhone.isEmpty()
                               ? posCartTexts().app().orders().fields().customerPhone().label()
                               : state.customerPhone);
  renderLines(state);
  linesArea_->setCurrentIndex(empty ? 1 : 0);
  checkout_->setText(state.processing ? cart.processing() : cart.checkout());
  // With an empty cart there is nothing to sell, and during processing a press would be dropped
  // anyway.
  checkout_->setEnabled(!empty && !state.processing);
  clear_->setVisible(!empty);
  {
    // Without the blocker, setting the box would emit toggled and send the state's own value back
    // as a new event.
    const QSignalBlocker block(skipPrint_);
    skipPrint_->setChecked(state.skipPrintDialog);
  }
  // The counter reads the subtotal in whole units; the cart bar keeps the cents.
  subtotal_->setText(
      isolatedText(moneyText(MoneyForm::counterCheckoutSubtotal, state.subtotal(), state.currencySymbol())));
  // An error left from an earlier cart is hidden while the cart is empty. Its text is built anew
  // on each render, so it follows the language.
  pricingError_->setVisible(!empty && state.pricingError.has_value());
  pricingError_->setText(state.pricingError ? posPricingFailureText(*state.pricingError) : QString());
}

// Leaves the cards alone while the cart is unchanged, so a render caused by a new price or a typed
// customer name doesn't replace a card in use. linesBuilt_ lets the first call through even if
// both lists are empty.
void PosCartPanel::renderLines(const PosState& state) {
  if (linesBuilt_ && state.cart == shownLines_) return;
  linesBuilt_ = true;
  shownLines_ = state.cart;
  // Stops at one item, the stretch at the end.
  while (lines_->count() > 1) {
    QLayoutItem* item = lines_->takeAt(0);
    // A card may be the one whose signal is being handled: it leaves the
    // panel now and is deleted once that signal has returned.
    if (QWidget* old = item->widget()) {
      old->hide();
      old->setParent(nullptr);
      old->deleteLater();
    }
    // takeAt hands over the layout item, and deleting it doesn't delete the widget it held; that
    // is why the card is dealt with separately above.
    delete item;
  }
  int place = 0;
  for (const quelva::OrderItem& item : state.cart) {
    // The card gets a way to fetch its product without owning the holder. The QPointer turns null
    // when the holder is destroyed, so a late request ends in an exception instead of reaching a
    // deleted object.
    auto* card = new ModifiableOrderItemCard(item, [bloc = QPointer<PosBloc>(&bloc_)](QString productId) {
      if (!bloc) throw std::runtime_error("the point of sale has closed");
      return bloc->product(std::move(productId));
    });
    connect(card, &ModifiableOrderItemCard::changed, this,
            [this](const quelva::OrderItem& changed) { bloc_.add(pos_ev::ChangeLine{changed}); });
    connect(card, &ModifiableOrderItemCard::removeRequested, this,
            [this](const quelva::OrderItem& removed) { bloc_.add(pos_ev::Remove{removed.productId}); });
    lines_->insertWidget(place++, card);
    // Puts a divider between cards but not after the last. For three lines the bound is 5: after
    // the cards, place is 1, 3 and 5, so dividers follow the first two. For a single line the
    // bound is 1 and none is added.
    if (place < static_cast<int>(state.cart.size()) * 2 - 1) {
      auto* divider = new QFrame;
      divider->setFrameShape(QFrame::HLine);
      lines_->insertWidget(place++, divider);
    }
  }
}

}  // namespace ravureda
