/*
 * Shows one order for creation or editing by swapping a single content widget as the bloc's state
 * changes: a progress logo, an error text, the order form, or a warning placed before the form.
 * The page creates the bloc first and then the view over it; the view queues the load and rebuilds
 * itself in render(), which does nothing when the right kind of content is already up. The
 * services for one store are gathered into a plain struct beforehand, and the registered page
 * factory asks for them at each request, giving a plain message when there are none.
 */
#include "quelva_ravureda/src/orders/update/update_order_view.h"

#include "quelva/core/quelva.h"
#include "quelva/places/place_repositories.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_app_products.h"
#include "quelva_ravureda/i18n/strings_create_or_update_order_form.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_shipping_prices.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/orders/update/create_or_update_order_form.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"
#include "quelva_ravureda/src/orders/update/update_order_bloc.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/record_pickers.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up at each call rather than kept, so a text callback that runs again after a language
// change reads the new tables.
const Translations& updateOrderTexts() { return LocaleSettings::instance().currentTranslations(); }

// The product chooser's view of the stores: the form's one store, which it
// never changes.
class OrderFormPickerStores final : public PickerStores {
 public:
  explicit OrderFormPickerStores(quelva::Store store) : store_(std::move(store)) {}
  [[nodiscard]] QList<quelva::Store> stores() const override { return {store_}; }
  [[nodiscard]] std::optional<quelva::Store> currentStore() const override { return store_; }
  void setCurrentStore(const quelva::Store&) override {}

 private:
  quelva::Store store_;
};

// The way back to the screen the order was opened from (the orders list,
// where it was left); without it only the sidebar would leave the page.
QToolButton* orderEditorBackButton(const std::function<void()>& leave) {
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("orderEditorBack"));
  back->setFixedSize(36, 36);
  back->setAutoRaise(true);
  bindTexts(back, [back] {
    back->setToolTip(updateOrderTexts().app().general().back());
    // Set together with the tooltip because a new language can also turn the layout's direction,
    // and the arrow has to point to the start side.
    back->setText(back->layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u2192") : QStringLiteral("\u2190"));
  });
  // The slot holds its own copy of `leave`; with an empty one a click does nothing.
  QObject::connect(back, &QToolButton::clicked, back, [leave] {
    if (leave) leave();
  });
  return back;
}

}  // namespace

// There is a form only while the form is the content. Behind the warning, the logo or the error
// form_ is null and the draft is empty.
QString UpdateOrderView::unsavedDraft() const { return form_ ? form_->unsavedDraft() : QString(); }

// Whether an order is edited is fixed here by the presence of `orderId`. The bloc is kept by
// reference, so it has to exist for as long as the view uses it.
UpdateOrderView::UpdateOrderView(UpdateOrderBloc& bloc, OrderFormServices services, std::optional<QString> orderId,
                                 std::function<void()> onLeave, QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      bloc_(bloc),
      services_(std::move(services)),
      onLeave_(std::move(onLeave)),
      editsOrder_(orderId.has_value()) {
  setObjectName(QStringLiteral("updateOrderView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Connected before the load is queued, so the first state change the load causes already reaches
  // render().
  connect(&bloc_, &BlocBase::stateChanged, this, &UpdateOrderView::render);
  // After the first frame, as the route's page is shown.
  if (orderId)
    QTimer::singleShot(0, this, [this, id = *orderId] { bloc_.add(UpdateOrderLoad{id}); });
  // Draws the current state at once. With an id and a bloc still in its initial state this is the
  // logo, as the queued load runs only when control is back in the event loop.
  render();
}

// Replaces the one widget in the column. The old one goes by deleteLater() because the call can
// come from a button inside it: the warning's "next" handler is still running when its own box is
// replaced.
void UpdateOrderView::setContent(QWidget* content) {
  if (content_) content_->deleteLater();
  content_ = content;
  layout()->addWidget(content_);
}

void UpdateOrderView::render() {
  const Translations& texts = updateOrderTexts();
  const UpdateOrderState& state = bloc_.state();
  const auto* loaded = std::get_if<UpdateOrderLoaded>(&state);

  // Once passed, the warning stays passed for the life of this view, even if the order is loaded
  // again still in review.
  if (!reviewWarningPassed_ && loaded && loaded->order.status == quelva::OrderStatus::review) {
    QList<quelva::OrderHistoryEvent> history;
    try {
      history = quelva::orderHistory(loaded->order);
    } catch (const std::exception&) {
      // An unreadable history warns of nobody.
    }
    const std::optional<QString> me = services_.signedInUserId;
    // A first event without a user reads as nobody; with nobody signed in
    // that is the same person.
    const std::optional<QString> by = history.isEmpty() || history.first().userId.isEmpty()
                                          ? std::nullopt
                                          : std::optional(history.first().userId);
    // Both sides are optionals, so two empty ones are equal. A first event by "a" with "b" signed
    // in warns; the same event with "a" signed in does not, nor does an empty history.
    if (!history.isEmpty() && by != me) {
      // 100 lies outside the variant's indexes 0 to 3, so it marks the warning without being taken
      // for a state. A repeated loaded state leaves the box on screen as it is.
      if (builtFor_ == 100) return;
      builtFor_ = 100;
      QString name = texts.app().general().you();
      if (by) {
        const auto member = services_.store.members.find(*by);
        if (member != services_.store.members.end() && !member->name.isEmpty()) name = member->name;
      }
      auto* box = new QWidget;
      box->setObjectName(QStringLiteral("reviewWarning"));
      auto* column = new QVBoxLayout(box);
      const auto& warning = texts.createOrUpdateOrderForm().reviewWarning();
      auto* title = new QLabel(texts.g().warning());
      QFont bold = title->font();
      bold.setBold(true);
      title->setFont(bold);
      column->addWidget(title);
      auto* text = new QLabel(warning.before() + u'"' + name + u'"' + warning.after());
      text->setObjectName(QStringLiteral("reviewWarningText"));
      text->setWordWrap(true);
      column->addWidget(text);
      auto* row = new QHBoxLayout;
      row->addStretch(1);
      auto* cancel = new QPushButton(texts.g().cancel());
      cancel->setObjectName(QStringLiteral("reviewWarningCancel"));
      auto* next = new QPushButton(texts.g().next());
      next->setObjectName(QStringLiteral("reviewWarningNext"));
      setThemeRole(cancel, ThemeRole::textButton);
      setThemeRole(next, ThemeRole::textButton);
      connect(cancel, &QPushButton::clicked, this, [this] {
        if (onLeave_) onLeave_();
      });
      connect(next, &QPushButton::clicked, this, [this] {
        // Set before render(), which would otherwise enter the warning branch again and return
        // because builtFor_ is still 100. With the flag set, the loaded state's index 2 differs
        // from 100 and the form is built.
        reviewWarningPassed_ = true;
        render();
      });
      row->addWidget(cancel);
      row->addWidget(next);
      column->addLayout(row);
      column->addStretch(1);
      // Cleared before the content is replaced, so form() and unsavedDraft() cannot reach a form
      // that is waiting for its deletion.
      form_ = nullptr;
      setContent(box);
      return;
    }
  }

  const int kind = static_cast<int>(state.index());
  // The index is 0 initial, 1 loading, 2 loaded, 3 error. A second loaded state in a row returns
  // here and keeps the form on screen, with whatever was typed into it.
  if (kind == builtFor_) return;
  builtFor_ = kind;
  form_ = nullptr;
  // Before its fetch begins, the screen of an order shows it loading, not a
  // form for a new order.
  const bool creating = std::holds_alternative<UpdateOrderInitial>(state) && !editsOrder_;
  if (creating || loaded) {
    if (OrderFormBloc* formBloc = bloc_.formBloc()) {
      CreateOrUpdateOrderForm::Options options;
      options.leading = orderEditorBackButton(onLeave_);
      form_ = new CreateOrUpdateOrderForm(*formBloc, options);
      setContent(form_);
    }
  } else if (!std::holds_alternative<UpdateOrderError>(state)) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(30, 30);
    column->addWidget(logo, 0, Qt::AlignCenter);
    setContent(holder);
  } else {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(orderEditorBackButton(onLeave_), 0, Qt::AlignLeading);
    auto* text = new QLabel;
    // Worded now and again in a new language.
    bindTexts(text, [text, failure = std::get<UpdateOrderError>(state).failure] {
      // `failure` is a copy held by this callback, since the bloc may have moved on to another
      // state by the time the language changes.
      const Translations& tables = LocaleSettings::instance().currentTranslations();
      text->setText(tables.createOrUpdateOrderForm().errors().errorWithMessage(failureText(failure, tables)));
    });
    text->setObjectName(QStringLiteral("updateOrderError"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 1);
    setContent(holder);
  }
}

// The bloc gets `services` before the body moves them into the view; in the other order it would
// be given a moved-from struct.
UpdateOrderPage::UpdateOrderPage(OrderFormServices services, std::optional<QString> orderId,
                                 std::function<void()> onLeave, QWidget* parent)
    : QWidget(parent), bloc_(new UpdateOrderBloc(services, this)) {
  setObjectName(QStringLiteral("updateOrderPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new UpdateOrderView(*bloc_, std::move(services), std::move(orderId), std::move(onLeave));
  column->addWidget(view_);
}

OrderFormServices orderFormServicesOf(quelva::Quelva& qv, quelva::Store store, std::optional<QString> signedInUserId) {
  OrderFormServices services;
  // The repositories are borrowed by address, so they must outlive the returned services and each
  // copy of them.
  services.orders = &qv.orders();
  services.products = &qv.products();
  services.shippingPrices = &qv.shippingPrices();
  services.countries = &qv.countries();
  services.states = &qv.states();
  services.cities = &qv.cities();
  // Shared because pickProduct is a copyable function: all copies of the services use one stores
  // object, freed with the last of them.
  auto stores = std::make_shared<OrderFormPickerStores>(store);
  quelva::ProductRepository* products = &qv.products();
  services.pickProduct = [stores, products, storeId = store.id](QWidget* context) {
    return showProductPicker(context, RecordPickerServices{stores.get(), products, nullptr}, storeId);
  };
  // Moved only now, as the lines above still read `store` and its id.
  services.store = std::move(store);
  services.signedInUserId = std::move(signedInUserId);
  return services;
}

namespace {

// The editor's place while it has nothing to edit: it holds no draft.
class NothingToEditYet final : public QLabel, public DraftHolder {
 public:
  NothingToEditYet(const QString& text, QWidget* parent) : QLabel(text, parent), DraftHolder(this) {}
  [[nodiscard]] QString unsavedDraft() const override { return QString(); }
};

}  // namespace

void registerUpdateOrderPage(PageRegistry& pages, std::function<std::optional<OrderFormServices>()> servicesFor,
                             std::function<void()> goBack) {
  pages.registerPage(QStringLiteral("UpdateOrderPage"), [servicesFor, goBack](const PageRequest& request) -> QWidget* {
    // Asked at each page request and not at registration, so the page is built for the store
    // current at that moment. An empty `servicesFor` counts as no services.
    const std::optional<OrderFormServices> services = servicesFor ? servicesFor() : std::nullopt;
    if (!services || services->orders == nullptr) {
      auto* text = new NothingToEditYet(updateOrderTexts().createOrUpdateOrderForm().errors().errorWithMessage(
          QStringLiteral("Exception: no current store")), request.parent);
      text->setAlignment(Qt::AlignCenter);
      return text;
    }
    // The key alone decides: without "orderId" the page creates an order, and with it, even if its
    // value is empty, the page takes the editing path.
    std::optional<QString> orderId;
    if (request.arguments.contains(QStringLiteral("orderId")))
      orderId = request.arguments.value(QStringLiteral("orderId")).toString();
    return new UpdateOrderPage(*services, orderId, goBack, request.parent);
  });
}

}  // namespace ravureda

#include "moc_update_order_view.cpp"
