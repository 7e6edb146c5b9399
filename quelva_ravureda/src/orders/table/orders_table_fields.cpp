/*
 * Builds the columns and cells of the orders table, and the menu that turns columns off. A column
 * holds a builder that makes a cell from an order pointer; a null order gives a grey bar, or an
 * empty widget in the action column. Builders that need the context keep a copy and call its
 * functions whenever a cell is built, so the store, search text and currency are those of that
 * moment. Hidden columns have to be turned off before the width picks its share, because the pick
 * skips them and moves on to the next priority. Stored column keys are matched to columns by
 * position.
 */
#include "quelva_ravureda/src/orders/table/orders_table_fields.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"
#include "quelva_ravureda/src/orders/table/orders_table_preferences.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// Asked anew on each call, so a cell built after a language change comes out in the new language.
const Translations& cellTexts() { return LocaleSettings::instance().currentTranslations(); }

// Alpha comes first in this form, as Qt style sheets read it: black at alpha 128 becomes
// "#80000000". Plain QColor::name() would drop the alpha and turn the tinted grounds solid.
QString cellColorName(const QColor& color) { return color.name(QColor::HexArgb); }

QLabel* cellLabel(const QString& text, const QString& style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(style);
  return label;
}

QString mutedStyle(int size) {
  const QColor onSurface = currentTheme().colorScheme.onSurface;
  return QStringLiteral("font-size:%1px;color:%2;").arg(size).arg(cellColorName(withOpacity(onSurface, 60)));
}

// A one-line text that ends in an ellipsis where it overflows.
class ElidedLabel final : public QLabel {
 public:
  // The text stays empty until the first resize, when the width is known. The Ignored policy keeps
  // the text's own width out of the layout, so a long name is cut instead of widening the column,
  // and the setText in resizeEvent cannot ask for another width. The tooltip carries the uncut
  // text.
  ElidedLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(full_);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // Cut from the full text, not from the shown one, so a label that grows wider gets its letters
    // back.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

// Stands in for a data cell whose order is null. The stretch keeps the small bar at the leading
// edge of the cell.
QWidget* placeholderCell(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* bar = new QWidget(box);
  bar->setFixedSize(60, 14);
  bar->setStyleSheet(QStringLiteral("background:%1;border-radius:4px;")
                         .arg(cellColorName(withOpacity(currentTheme().colorScheme.onSurface, 8))));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addStretch();
  return box;
}

// The accessor itself may be unset, as in a default context; that counts as having no store, and
// the symbol then comes from the current translations.
QString symbolFor(const OrdersTableContext& context) {
  return currencySymbolOf(context.store ? context.store() : nullptr,
                          cellTexts().app().general().selectedCurrency().symbol());
}

// A label that marks the search text when there is one.
QLabel* searchableLabel(const QString& text, const QString& style, const OrdersTableContext& context, QWidget* parent) {
  // The label is set to rich text, so both branches must hand over escaped text:
  // highlightMatchedText escapes by itself, the plain branch does it here. Without this a note
  // such as "<b>2" would lose its tag and turn bold. A search of blanks gives no query and takes
  // the plain branch.
  const std::optional<QString> query = searchQueryOf(context.searchText ? context.searchText() : QString());
  auto* label = cellLabel(query ? highlightMatchedText(text, *query) : text.toHtmlEscaped(), style, parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

// One chip per order item in a strip 30 pixels high. The scroll bars are off, so chips past the
// edge are clipped and the row keeps its height however many items the order has.
QWidget* cartChips(const quelva::Order& order, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedHeight(30);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const QColor onSurface = currentTheme().colorScheme.onSurface;
  // The two-argument arg() fills by number, not by place in the string: the tint goes to %1, the
  // background, and the neutral colour to %2, the text.
  const QString chipStyle = QStringLiteral("font-size:10px;color:%2;background:%1;border-radius:12px;padding:2px 8px;")
                                .arg(cellColorName(withOpacity(onSurface, 5)), cssColor(currentTheme().roles.neutral));
  for (const quelva::OrderItem& item : order.items) layout->addWidget(cellLabel(cartChipText(item), chipStyle, row));
  // The resizable row fills the viewport; the stretch takes up the spare width, so a few chips
  // stay together instead of spreading out.
  layout->addStretch();
  scroll->setWidget(row);
  scroll->setWidgetResizable(true);
  return scroll;
}

// Needs an order with a confirmerId, since the optional is read unchecked; orderCell tests it
// before calling. Without a store the member map is empty and the chip falls back on what
// memberNameOf gives for an unlisted id.
QWidget* confirmerChip(const quelva::Order& order, const OrdersTableContext& context, QWidget* parent) {
  const quelva::Store* store = context.store ? context.store() : nullptr;
  // The confirmer is "You" for the member who is signed in, not for the
  // store's owner: an owner looking at a member's confirmation sees the name.
  const QString name = memberNameOf(*order.confirmerId, context.signedInUserId ? context.signedInUserId() : std::nullopt,
                                    store ? store->members : quelva::KeepingMap<quelva::StoreMember>{},
                                    cellTexts().app().general().you());
  const QColor secondary = currentTheme().colorScheme.secondary;
  return cellLabel(QStringLiteral("\u263A ") + name,
                   QStringLiteral("font-size:10px;font-weight:500;color:%1;background:%2;border-radius:12px;padding:2px 6px;")
                       .arg(cellColorName(secondary), cellColorName(withOpacity(secondary, 10))),
                   parent);
}

// Stacks up to four lines: the note if any, the name with the phone number, the confirmer with the
// order's age, and on a narrow window the cart with the total. That last line makes up for the
// cart and total columns, which do not fit below 500 pixels. Note and phone go through
// searchableLabel and show search matches; the name does not.
QWidget* orderCell(const quelva::Order* order, const OrdersTableContext& context, QWidget* parent) {
  if (!order) return placeholderCell(parent);
  const quelva::Store* store = context.store ? context.store() : nullptr;
  auto* cell = new QWidget(parent);
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  if (const auto note = orderNote(*order))
    column->addWidget(searchableLabel(*note, QStringLiteral("font-size:10px;color:%1;").arg(cssColor(currentTheme().roles.warning)), context, cell));

  auto* nameLine = new QHBoxLayout;
  nameLine->setSpacing(4);
  // The stretch of 1 gives the name whatever the wilaya label and phone leave over, so the name is
  // what gets shortened when space runs out.
  nameLine->addWidget(new ElidedLabel(customerNameText(*order), cell), 1);
  // This tests the first width, while the summary below tests the live one. A table first built at
  // 1000 and then narrowed to 450 gets the summary line in newly built cells, but no wilaya label.
  if (context.firstWidth < 500 && order->shippingState)
    nameLine->addWidget(cellLabel(wilayaLabel(*order, store, cellTexts().state().names()), mutedStyle(10), cell));
  nameLine->addSpacing(4);
  const QColor onSurface = currentTheme().colorScheme.onSurface;
  nameLine->addWidget(searchableLabel(order->customerPhone.value_or(QString()),
                                      QStringLiteral("font-size:10px;color:%2;background:%1;border-radius:8px;padding:1px 6px;")
                                          .arg(cellColorName(withOpacity(onSurface, 5)), cssColor(currentTheme().roles.neutral)),
                                      context, cell));
  column->addLayout(nameLine);

  auto* subtitle = new QHBoxLayout;
  subtitle->setSpacing(8);
  if (order->confirmerId) subtitle->addWidget(confirmerChip(*order, context, cell));
  subtitle->addWidget(cellLabel(orderAgeText(order->createdAt), mutedStyle(11), cell));
  subtitle->addStretch();
  column->addLayout(subtitle);

  // Without a live width the first one decides.
  const double width = context.windowWidth ? context.windowWidth() : context.firstWidth;
  if (width < 500) {
    column->addSpacing(4);
    auto* summary = new QHBoxLayout;
    summary->setContentsMargins(8, 0, 8, 0);
    summary->addWidget(cartChips(*order, cell), 1);
    summary->addWidget(cellLabel(moneyText(MoneyForm::ordersTableAmount, order->total, symbolFor(context)),
                                 QStringLiteral("font-weight:700;"), cell));
    column->addLayout(summary);
  }
  return cell;
}

// Here the strip has a fixed width of 100; in the narrow summary line of orderCell the same strip
// stretches instead.
QWidget* cartCell(const quelva::Order* order, QWidget* parent) {
  if (!order) return placeholderCell(parent);
  QWidget* chips = cartChips(*order, parent);
  chips->setFixedWidth(100);
  return chips;
}

// Only the second line is elided. The first is a plain label and may be empty, as for shipping
// without a price.
QWidget* twoLineCell(const QString& first, const QString& second, QWidget* parent) {
  auto* cell = new QWidget(parent);
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(cellLabel(first, QString(), cell));
  auto* secondLine = new ElidedLabel(second, cell);
  secondLine->setStyleSheet(mutedStyle(12));
  column->addWidget(secondLine);
  return cell;
}

}  // namespace

// The second argument is the priority by which activeOrderFieldIndexes chooses: 20, 11, 11, 10, 9.
// Titles are read once, here, so a change of language needs a new list. The order of the entries
// must stay that of orderFieldKeys.
QList<OrderField> ordersTableFields(const OrdersTableContext& context) {
  const auto& titles = cellTexts().app().orders().columns();
  const FlexTableItemConfig flex1{.flex = 1};
  return {
      OrderField(titles.order(), 20, true, FlexTableItemConfig{.flex = 2},
                 [context](const quelva::Order* order, QWidget* parent) { return orderCell(order, context, parent); }),
      OrderField(titles.cart(), 11, true, flex1,
                 [](const quelva::Order* order, QWidget* parent) { return cartCell(order, parent); }),
      OrderField(titles.total(), 11, true, flex1,
                 [context](const quelva::Order* order, QWidget* parent) -> QWidget* {
                   if (!order) return placeholderCell(parent);
                   auto* label = cellLabel(moneyText(MoneyForm::ordersTableTotal, order->total, symbolFor(context)),
                                           QStringLiteral("font-weight:700;padding:0 8px;"), parent);
                   return label;
                 }),
      OrderField(titles.shipping(), 10, true, flex1,
                 [context](const quelva::Order* order, QWidget* parent) -> QWidget* {
                   if (!order) return placeholderCell(parent);
                   const quelva::Store* store = context.store ? context.store() : nullptr;
                   // An order without a shipping price shows the place alone.
                   const QString price = order->shippingPrice ? moneyText(MoneyForm::ordersTableAmount,
                                                                          *order->shippingPrice, symbolFor(context))
                                                              : QString();
                   const auto& state = cellTexts().state();
                   return twoLineCell(price, shippingPlaceText(*order, store, state.names(), state.cities()).joined(),
                                      parent);
                 }),
      OrderField(titles.date(), 9, true, flex1,
                 [](const quelva::Order* order, QWidget* parent) -> QWidget* {
                   if (!order) return placeholderCell(parent);
                   return twoLineCell(orderAgeText(order->createdAt), orderTimeText(order->createdAt), parent);
                 }),
  };
}

OrderField orderActionField(const OrdersTableContext& context) {
  return OrderField(QString(), 100, true, FlexTableItemConfig{.width = 40, .height = 40},
                    [context](const quelva::Order* order, QWidget* parent) -> QWidget* {
                      // Without an order or a menu builder the cell is an empty widget, so the
                      // builder is called only with a real order.
                      if (!order || !context.actionCell) return new QWidget(parent);
                      return context.actionCell(order, parent);
                    });
}

// Hidden columns are dropped first, so they take no place in the count. At width 800 three columns
// fit: order, cart and total; with the cart hidden, order, total and shipping.
QList<qsizetype> activeOrderFieldIndexes(const QList<OrderField>& fields, double width) {
  QList<qsizetype> visible;
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (fields[i].visible()) visible.append(i);
  // Stability matters for cart and total, which share priority 11: the one declared first stays
  // first. The sorted order is also the order on screen.
  std::stable_sort(visible.begin(), visible.end(),
                   [&fields](qsizetype a, qsizetype b) { return fields[a].priority() > fields[b].priority(); });
  // The count may exceed what is there: at 1400 it is 6 while at most five columns are visible,
  // hence the min.
  return visible.mid(0, std::min<qsizetype>(orderDataColumnCount(width), visible.size()));
}

// The action column is kept apart from the choice: with its priority of 100 it would otherwise
// sort first and use up one of the places.
QList<OrderField> activeOrderFields(const QList<OrderField>& fields, const OrderField& action, double width) {
  QList<OrderField> active;
  for (const qsizetype index : activeOrderFieldIndexes(fields, width)) active.append(fields[index]);
  // The row menu ends the row whatever its priority.
  active.append(action);
  return active;
}

// Position ties a key to its column in ordersTableFields, so a column added or moved there needs
// the same change here. The keys are also what the preferences store, so a renamed key would no
// longer match a saved choice.
QStringList orderFieldKeys() {
  return {QStringLiteral("order"), QStringLiteral("cart"), QStringLiteral("total"), QStringLiteral("shipping"),
          QStringLiteral("date")};
}

// Works on its own copy of the list, and keys that match no column are ignored. Meant to run
// before activeOrderFields, which reads the visibility set here.
QList<OrderField> withHiddenColumns(QList<OrderField> fields, const QStringList& hidden) {
  const QStringList keys = orderFieldKeys();
  // The first column carries the customer and cannot be hidden.
  for (qsizetype i = 1; i < fields.size() && i < keys.size(); ++i)
    if (hidden.contains(keys[i])) fields[i] = fields[i].copyWith(false);
  return fields;
}

QStringList OrdersColumnChooser::hiddenColumns(const PreferencesStore& preferences) {
  return preferences.get(orders_table_preferences::kHiddenColumns).value_or(QStringList());
}

OrdersColumnChooser::OrdersColumnChooser(PreferencesStore& preferences, const QStringList& titles, QWidget* parent)
    : QWidget(parent), preferences_(preferences), controller_(new MenuController(this)), content_(new QWidget) {
  const auto& texts = cellTexts().ordersView().columnChooser();
  auto* rows = new QVBoxLayout(content_);
  rows->setContentsMargins(12, 8, 12, 8);
  const QStringList keys = orderFieldKeys();
  const QStringList hidden = hiddenColumns(preferences_);
  // Starts at 1 like withHiddenColumns, so the order column gets no box.
  for (qsizetype i = 1; i < keys.size() && i < titles.size(); ++i) {
    auto* box = new QCheckBox(titles[i], content_);
    // The language handler below finds the box again by this name, for example "column:cart".
    box->setObjectName(QStringLiteral("column:") + keys[i]);
    box->setChecked(!hidden.contains(keys[i]));
    // Connected after setChecked, which would otherwise emit toggled for a hidden column and write
    // the preferences while the menu is being built.
    connect(box, &QCheckBox::toggled, this, [this, key = keys[i]](bool shown) {
      // Read afresh on every toggle, so changes made since the menu was built are kept. With
      // "cart" stored, turning off the total gives cart, total; turning the cart on again leaves
      // total. Removing before appending keeps a key from being listed twice.
      QStringList now = hiddenColumns(preferences_);
      now.removeAll(key);
      if (!shown) now.append(key);
      preferences_.set(orders_table_preferences::kHiddenColumns, now);
      // The choice still applies for this visit; the file could not keep it.
      preferences_.onWriteFailure(this, [](const QString& reason) {
        qWarning().noquote() << "The column choice could not be saved:" << reason;
      });
      // Carries the new list itself, so a listener need not read the preferences again.
      emit hiddenColumnsChanged(now);
    });
    rows->addWidget(box);
  }
  auto* anchor = new QPushButton(texts.columns());
  anchor->setObjectName(QStringLiteral("columnChooserButton"));
  anchor->setToolTip(texts.chooseColumns());
  // A new language renames the button and the columns at once.
  onLanguageChange(this, [this, anchor, keys] {
    const auto& now = cellTexts().ordersView().columnChooser();
    anchor->setText(now.columns());
    anchor->setToolTip(now.chooseColumns());
    // An empty context is enough, because only the titles are used and no cell is built.
    const QList<OrderField> fields = ordersTableFields({});
    for (qsizetype i = 1; i < keys.size() && i < fields.size(); ++i)
      if (auto* box = content_->findChild<QCheckBox*>(QStringLiteral("column:") + keys[i])) box->setText(fields[i].title());
  });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new Menu(anchor, orderMenuCard(content_), controller_, MenuAlignment::bottomRight, this));
  connect(anchor, &QPushButton::clicked, controller_, &MenuController::toggle);
}

}  // namespace ravureda

#include "moc_orders_table_fields.cpp"
