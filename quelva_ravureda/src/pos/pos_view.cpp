#include "quelva_ravureda/src/pos/pos_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_extensions.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_proxy_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/update/modifiable_order_item_card.h"
#include "quelva_ravureda/src/pos/order_ticket.h"
#include "quelva_ravureda/src/pos/pos_catalogue.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/round_picture.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ravureda {

using quelva::Order;
using quelva::OrderItem;
using quelva::Product;
using quelva::Store;

namespace {

constexpr int kRecentLimit = 5;
constexpr double kCartPanelWidth = 380;
constexpr double kNarrowBelow = 500;
constexpr double kFiveColumnsFrom = 1400;
// A runaway paging reply (a total that never comes) stops here.
constexpr int kMaxCataloguePages = 500;
const auto kFontAsset = QStringLiteral(":/assets/fonts/alexandria/Alexandria-VariableFont_wght.ttf");

// The screen is built before it joins the window's tree, so it reads the
// current language's texts rather than its provider's.
const Translations& posTexts() { return LocaleSettings::instance().currentTranslations(); }

QColor posPrimary(const QWidget* widget) { return widget->palette().color(QPalette::Highlight); }

QString posErrorText(const std::exception& error) {
  return QString::fromUtf8(error.what());
}

// Why a calculation failed: the platform's message when it gave one.
QString posPricingFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::HttpError& error) {
    const quelva::Json body = error.body();
    if (body.isObject() && body.value(QStringLiteral("message")).isString())
      return body.value(QStringLiteral("message")).toString();
    return error.message().value_or(error.toString());
  } catch (const quelva::QuelvaValidationException& error) {
    return error.toString();
  } catch (const std::exception& error) {
    return posErrorText(error);
  }
}

// One line priced alone, collected in the store: what is sent for it, whose
// text also names its price in the view's table.
quelva::OrderCalculation posLineCalculation(const OrderItem& item, const QString& storeId) {
  quelva::OrderCalculation calculation;
  calculation.items = {item};
  calculation.shippingType = quelva::ShippingType::store;
  calculation.storeId = storeId;
  return calculation;
}

QString posLineKey(const OrderItem& item, const QString& storeId) {
  return posLineCalculation(item, storeId).toJson().dumpString();
}

// A line's round picture, or the placeholder while it has none.
QLabel* posThumbnail(const QImage& picture, int size) {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("posLinePicture"));
  label->setFixedSize(size, size);
  label->setPixmap(roundPicture(picture, size));
  return label;
}

}  // namespace


POSView::POSView(PosServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      calculation_(this, std::chrono::milliseconds(500),
                   {.request = [this] { return calculateLinePrices(); },
                    .apply =
                        [this](const LinePrices& priced) {
                          linePrices_.insert(priced);
                          pricingError_.reset();
                        },
                    .ready = [this] { return !cart_.empty(); },
                    .automaticFailed =
                        [this](std::exception_ptr failure) {
                          pricingError_ = posTexts().app().pos().pricing().notCalculated() + QStringLiteral(": ") +
                                          posPricingFailureText(failure);
                          qInfo().noquote() << "Cart pricing failed: " + *pricingError_;
                        },
                    .automaticEnded = [this] { renderTotals(); }}) {
  setObjectName(QStringLiteral("posView"));
  // The layout is chosen from the width the screen is given; the wide
  // layout's own minimum must not keep it from getting a narrow one.
  setMinimumSize(1, 1);
  if (!services_.printing) services_.printing = &systemTicketPrinting();

  model_ = new RecordListModel<Product>(this);
  model_->setDisplayText([](const Product& p) { return p.name; });
  proxy_ = new RecordProxyModel<Product>(this);
  proxy_->setSourceModel(model_);
  pictures_ = new PosPictures(this);
  delegate_ = new PosProductTileDelegate(
      [this](const QString& id) {
        return std::any_of(cart_.begin(), cart_.end(), [&](const auto& line) { return line.first == id; });
      },
      [this] { return currencySymbol(); }, [this](const Product& p) { return pictures_->picture(p.photoUrl); },
      this);
  connect(pictures_, &PosPictures::arrived, this, [this] {
    grid_->viewport()->update();
    renderRecent();
    renderCartBarThumbnails();
  });

  buildCatalogue();
  buildCartPanel();
  buildCartBar();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(catalogue_, 1);
  row->addWidget(cartPanel_);

  // The ticket font: a missing resource leaves the bytes empty, and the
  // print path then reports that it has no font.
  QFile font(kFontAsset);
  if (font.open(QIODevice::ReadOnly)) arabicFontData_ = font.readAll();

  auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  find->setContext(Qt::WidgetWithChildrenShortcut);
  // Gaining the focus runs the lookup of a text already in the field (see
  // eventFilter), so the shortcut only moves the focus.
  connect(find, &QShortcut::activated, this, [this] { barcode_->setFocus(Qt::ShortcutFocusReason); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (!cart_.empty()) openClearCartDialog();
  });

  applyLayout();
  renderCatalogue();
  renderCart();
  loadProducts();
  loadRecentProducts();
  QTimer::singleShot(0, this, [this] { barcode_->setFocus(Qt::OtherFocusReason); });
}

POSView::~POSView() = default;

void POSView::buildCatalogue() {
  catalogue_ = new QWidget;
  auto* column = new QVBoxLayout(catalogue_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const Translations& texts = posTexts();

  auto* fieldRow = new QHBoxLayout;
  fieldRow->setContentsMargins(8, 4, 8, 4);
  barcode_ = new QLineEdit;
  barcode_->setObjectName(QStringLiteral("posBarcodeField"));
  barcode_->setFrame(false);
  barcode_->setPlaceholderText(texts.app().pos().scanEnterProductBarcode());
  barcode_->addAction(lineIcon(LineIcon::qrCode, palette().color(QPalette::Text), 20), QLineEdit::LeadingPosition);
  barcode_->installEventFilter(this);
  connect(barcode_, &QLineEdit::textChanged, this, [this](const QString& text) {
    searchText_ = text;
    filterProducts();
  });
  connect(barcode_, &QLineEdit::returnPressed, this, [this] { searchBySku(barcode_->text()); });
  auto* refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("posRefresh"));
  refresh->setText(QStringLiteral("⟳"));
  refresh->setToolTip(texts.app().pos().refreshProducts());
  connect(refresh, &QToolButton::clicked, this, [this] { loadProducts(); });
  auto* clear = new QToolButton;
  clear->setObjectName(QStringLiteral("posClearField"));
  clear->setIcon(lineIcon(LineIcon::close, palette().color(QPalette::Text), 18));
  connect(clear, &QToolButton::clicked, this, [this] {
    barcode_->clear();
    barcode_->setFocus(Qt::OtherFocusReason);
  });
  fieldRow->addWidget(barcode_, 1);
  fieldRow->addWidget(refresh);
  fieldRow->addWidget(clear);
  column->addLayout(fieldRow);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);

  auto* recentScroll = new QScrollArea;
  recentScroll->setObjectName(QStringLiteral("posRecentStrip"));
  recentScroll->setFrameShape(QFrame::NoFrame);
  recentScroll->setWidgetResizable(true);
  recentScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  recentScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* recentBody = new QWidget;
  recentRow_ = new QHBoxLayout(recentBody);
  recentRow_->setContentsMargins(8, 6, 8, 6);
  recentScroll->setWidget(recentBody);
  recentScroll->setFixedHeight(UiScale::instance().px(76));
  recentStrip_ = recentScroll;
  column->addWidget(recentStrip_);

  categoryStrip_ = new QWidget;
  categoryStrip_->setObjectName(QStringLiteral("posCategoryStrip"));
  categoryRow_ = new QHBoxLayout(categoryStrip_);
  categoryRow_->setContentsMargins(8, 2, 8, 6);
  column->addWidget(categoryStrip_);

  errorLine_ = new QLabel;
  errorLine_->setObjectName(QStringLiteral("posLoadError"));
  errorLine_->setWordWrap(true);
  errorLine_->setContentsMargins(8, 4, 8, 4);
  QPalette errorPalette = errorLine_->palette();
  errorPalette.setColor(QPalette::WindowText, QColor(0xB3, 0x26, 0x1E));
  errorLine_->setPalette(errorPalette);
  column->addWidget(errorLine_);

  mainArea_ = new QStackedWidget;
  auto* logoBox = new QWidget;
  auto* logoLayout = new QVBoxLayout(logoBox);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("posLoadingLogo"));
  logoLayout->addWidget(logo, 0, Qt::AlignCenter);
  mainArea_->addWidget(logoBox);

  grid_ = new QListView;
  grid_->setObjectName(QStringLiteral("posProductGrid"));
  grid_->setModel(proxy_);
  delegate_->installOn(grid_);
  grid_->setViewMode(QListView::IconMode);
  grid_->setFlow(QListView::LeftToRight);
  grid_->setWrapping(true);
  grid_->setResizeMode(QListView::Adjust);
  grid_->setMovement(QListView::Static);
  grid_->setSpacing(0);
  grid_->setFrameShape(QFrame::NoFrame);
  grid_->viewport()->installEventFilter(this);
  mainArea_->addWidget(grid_);

  emptyNotice_ = new QLabel;
  emptyNotice_->setObjectName(QStringLiteral("posEmptyNotice"));
  emptyNotice_->setAlignment(Qt::AlignCenter);
  mainArea_->addWidget(emptyNotice_);
  column->addWidget(mainArea_, 1);
}

void POSView::buildCartPanel() {
  const Translations& texts = posTexts();
  cartPanel_ = new QFrame;
  cartPanel_->setObjectName(QStringLiteral("posCartPanel"));
  static_cast<QFrame*>(cartPanel_)->setFrameShape(QFrame::StyledPanel);
  cartPanel_->setFixedWidth(UiScale::instance().px(kCartPanelWidth));
  auto* column = new QVBoxLayout(cartPanel_);
  column->setContentsMargins(8, 8, 8, 8);

  customerSection_ = new QWidget;
  auto* customerColumn = new QVBoxLayout(customerSection_);
  customerColumn->setContentsMargins(0, 0, 0, 0);
  customerHeader_ = new QToolButton;
  customerHeader_->setObjectName(QStringLiteral("posCustomerHeader"));
  customerHeader_->setCheckable(true);
  customerHeader_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  customerHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  customerFields_ = new QWidget;
  auto* fields = new QVBoxLayout(customerFields_);
  fields->setContentsMargins(0, 0, 0, 0);
  const auto& orderFields = texts.app().orders().fields();
  customerPhone_ = new QLineEdit;
  customerPhone_->setObjectName(QStringLiteral("posCustomerPhone"));
  customerPhone_->setPlaceholderText(orderFields.customerPhone().label());
  customerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  customerName_ = new QLineEdit;
  customerName_->setObjectName(QStringLiteral("posCustomerName"));
  customerName_->setPlaceholderText(orderFields.customerName().label());
  customerNote_ = new QLineEdit;
  customerNote_->setObjectName(QStringLiteral("posCustomerNote"));
  customerNote_->setPlaceholderText(orderFields.customerNote().label());
  connect(customerPhone_, &QLineEdit::returnPressed, customerName_, [this] { customerName_->setFocus(); });
  connect(customerName_, &QLineEdit::returnPressed, customerNote_, [this] { customerNote_->setFocus(); });
  connect(customerNote_, &QLineEdit::returnPressed, this, [this] { barcode_->setFocus(Qt::OtherFocusReason); });
  connect(customerPhone_, &QLineEdit::textChanged, this, [this] { renderCart(); });
  fields->addWidget(customerPhone_);
  fields->addWidget(customerName_);
  fields->addWidget(customerNote_);
  customerFields_->setVisible(false);
  connect(customerHeader_, &QToolButton::toggled, customerFields_, &QWidget::setVisible);
  customerColumn->addWidget(customerHeader_);
  customerColumn->addWidget(customerFields_);
  column->addWidget(customerSection_);

  cartLinesArea_ = new QStackedWidget;
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* lines = new QWidget;
  cartLines_ = new QVBoxLayout(lines);
  cartLines_->setContentsMargins(0, 0, 0, 0);
  cartLines_->addStretch(1);
  scroll->setWidget(lines);
  cartLinesArea_->addWidget(scroll);
  auto* empty = new QWidget;
  empty->setObjectName(QStringLiteral("posEmptyCart"));
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addStretch(1);
  auto* emptyIcon = new QLabel;
  emptyIcon->setAlignment(Qt::AlignCenter);
  emptyIcon->setPixmap(lineIcon(LineIcon::store, palette().color(QPalette::Disabled, QPalette::Text), 72).pixmap(72, 72));
  emptyColumn->addWidget(emptyIcon);
  auto* emptyText = new QLabel(texts.app().pos().cart().cartEmpty());
  emptyText->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyText);
  auto* scan = new QPushButton(lineIcon(LineIcon::qrCode, posPrimary(this), 18), texts.app().pos().scanAddProducts());
  scan->setObjectName(QStringLiteral("posScanToAdd"));
  connect(scan, &QPushButton::clicked, this, [this] { barcode_->setFocus(Qt::OtherFocusReason); });
  emptyColumn->addWidget(scan, 0, Qt::AlignCenter);
  emptyColumn->addStretch(1);
  cartLinesArea_->addWidget(empty);
  column->addWidget(cartLinesArea_, 1);

  auto* checkRow = new QHBoxLayout;
  skipPrint_ = new QCheckBox(texts.app().pos().ticket().skipPrintDialog());
  skipPrint_->setObjectName(QStringLiteral("posSkipPrintDialog"));
  connect(skipPrint_, &QCheckBox::toggled, this, [this](bool on) { skipPrintDialog_ = on; });
  subtotalLabel_ = new QLabel;
  subtotalLabel_->setObjectName(QStringLiteral("posSubtotal"));
  QFont big = subtotalLabel_->font();
  big.setBold(true);
  big.setPixelSize(UiScale::instance().px(22));
  subtotalLabel_->setFont(big);
  QPalette primaryText = subtotalLabel_->palette();
  primaryText.setColor(QPalette::WindowText, posPrimary(this));
  subtotalLabel_->setPalette(primaryText);
  checkRow->addWidget(skipPrint_);
  checkRow->addStretch(1);
  checkRow->addWidget(subtotalLabel_);
  column->addLayout(checkRow);
  pricingErrorLine_ = new QLabel;
  pricingErrorLine_->setObjectName(QStringLiteral("posPricingError"));
  pricingErrorLine_->setWordWrap(true);
  QPalette errorText = pricingErrorLine_->palette();
  errorText.setColor(QPalette::WindowText, QColor(0xB3, 0x26, 0x1E));
  pricingErrorLine_->setPalette(errorText);
  column->addWidget(pricingErrorLine_);

  auto* buttonRow = new QHBoxLayout;
  checkoutButton_ = new QPushButton;
  checkoutButton_->setObjectName(QStringLiteral("posCheckout"));
  checkoutButton_->setIcon(lineIcon(LineIcon::check, Qt::white, 18));
  checkoutButton_->setMinimumHeight(40);
  checkoutButton_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; }"
                     "QPushButton:disabled { background: palette(midlight); color: palette(mid); }")
          .arg(posPrimary(this).name()));
  connect(checkoutButton_, &QPushButton::clicked, this, [this] { createOrder(); });
  clearButton_ = new QToolButton;
  clearButton_->setObjectName(QStringLiteral("posClearCart"));
  clearButton_->setIcon(lineIcon(LineIcon::trash, palette().color(QPalette::Text), 20));
  clearButton_->setToolTip(texts.app().pos().cart().clearCart());
  connect(clearButton_, &QToolButton::clicked, this, [this] { openClearCartDialog(); });
  buttonRow->addWidget(checkoutButton_, 1);
  buttonRow->addWidget(clearButton_);
  column->addLayout(buttonRow);
}

void POSView::buildCartBar() {
  cartBar_ = new QFrame(catalogue_);
  cartBar_->setObjectName(QStringLiteral("posCartBar"));
  cartBar_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(cartBar_);
  row->setContentsMargins(8, 6, 8, 6);
  cartBarButton_ = new QPushButton;
  cartBarButton_->setObjectName(QStringLiteral("posCartBarButton"));
  cartBarButton_->setMinimumHeight(40);
  connect(cartBarButton_, &QPushButton::clicked, this, [this] { showCartSheet(); });
  cartBarButton_->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 20px; }")
          .arg(posPrimary(this).name()));
  cartBadge_ = new QLabel;
  cartBadge_->setObjectName(QStringLiteral("posCartBadge"));
  cartBadge_->setAlignment(Qt::AlignCenter);
  cartBadge_->setMinimumSize(22, 22);
  cartBadge_->setStyleSheet(QStringLiteral("QLabel { background: #D32F2F; color: white; border-radius: 11px; }"));
  cartBarThumbs_ = new QLabel;
  cartBarThumbs_->setObjectName(QStringLiteral("posCartBarThumbnails"));
  row->addWidget(cartBadge_);
  row->addWidget(cartBarButton_, 1);
  row->addWidget(cartBarThumbs_);
}

void POSView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

int POSView::gridColumns() const {
  if (!wide_) return 2;
  return width() / UiScale::instance().scaled(1.0) >= kFiveColumnsFrom ? 5 : 4;
}

void POSView::applyLayout() {
  const double logicalWidth = width() / UiScale::instance().scaled(1.0);
  wide_ = logicalWidth >= kNarrowBelow;
  cartPanel_->setVisible(wide_);
  cartBar_->setVisible(!wide_);
  const int catalogueWidth = wide_ ? width() - cartPanel_->width() : width();
  const int columns = gridColumns();
  // The scroll bar's room is kept so the last column never wraps.
  const int usable = std::max(100, catalogueWidth - grid_->verticalScrollBar()->sizeHint().width() - 2);
  const int tileWidth = usable / columns;
  delegate_->setTileSize(QSize(tileWidth, static_cast<int>(tileWidth / 0.7)));
  if (!wide_) {
    const int barHeight = cartBar_->sizeHint().height();
    cartBar_->setGeometry(0, catalogue_->height() - barHeight, catalogue_->width(), barHeight);
    cartBar_->raise();
  }
}

QString POSView::currencySymbol() const {
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  return store ? quelva::getCurrencySymbol(*store) : QString();
}

QCoro::Task<void> POSView::loadProducts() {
  if (isLoading_) co_return;
  QPointer<POSView> self(this);
  isLoading_ = true;
  loadError_.reset();
  renderCatalogue();
  try {
    const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
    if (!store) throw std::runtime_error("Exception: no current store");
    QList<Product> loaded;
    // The platform answers one page at a time: the counter reads them all, so
    // no product of a large catalogue is missing from the grid.
    for (qint64 page = 1; page <= kMaxCataloguePages; ++page) {
      quelva::ProductListOptions options;
      options.storeId = store->id;
      quelva::Json params = quelva::Json::object();
      if (!barcode_->text().isEmpty()) params.set(QStringLiteral("q"), quelva::Json(barcode_->text()));
      options.params = params;
      if (page > 1) options.page = page;
      const quelva::ListResponse<Product> reply = co_await services_.products->list(std::move(options));
      if (!self) co_return;
      loaded.append(reply.data);
      const bool hasTotal = reply.total.has_value();
      if (reply.data.isEmpty() || !hasTotal || loaded.size() >= *reply.total) break;
    }
    allProducts_ = loaded;
  } catch (const std::exception& error) {
    if (!self) co_return;
    loadError_ = posErrorText(error);
  }
  isLoading_ = false;
  filterProducts();
  renderCategories();
}

QCoro::Task<void> POSView::loadRecentProducts() {
  QPointer<POSView> self(this);
  try {
    const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
    if (!store) throw std::runtime_error("no current store");
    quelva::ProductListOptions options;
    options.storeId = store->id;
    options.limit = kRecentLimit;
    quelva::Json params = quelva::Json::object();
    params.set(QStringLiteral("sort"), quelva::Json("-updatedAt"));
    options.params = params;
    const quelva::ListResponse<Product> reply = co_await services_.products->list(std::move(options));
    if (!self) co_return;
    recentProducts_ = reply.data.mid(0, kRecentLimit);
    renderRecent();
  } catch (const std::exception& error) {
    qInfo().noquote() << "Failed to load recent products: " + posErrorText(error);
  }
}

QList<Product> POSView::filteredProducts() const {
  QList<Product> out;
  for (int row = 0; row < proxy_->rowCount(); ++row) out.append(*proxy_->recordAt(row));
  return out;
}

void POSView::filterProducts() {
  const QString search = searchText_;
  const QString category = selectedCategory_;
  model_->setRecords(allProducts_);
  proxy_->setPredicate([search, category](const Product& p) { return posProductMatches(p, search, category); });
  renderCatalogue();
}

void POSView::renderCatalogue() {
  const Translations& texts = posTexts();
  errorLine_->setVisible(loadError_.has_value());
  errorLine_->setText(loadError_.value_or(QString()));
  if (isLoading_) {
    mainArea_->setCurrentIndex(0);
  } else if (proxy_->rowCount() > 0) {
    mainArea_->setCurrentWidget(grid_);
  } else {
    emptyNotice_->setText(searchText_.isEmpty() ? texts.app().general().empty() : texts.app().pos().noResultsFound());
    mainArea_->setCurrentWidget(emptyNotice_);
  }
  grid_->viewport()->update();
}

void POSView::renderRecent() {
  while (QLayoutItem* item = recentRow_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  recentStrip_->setVisible(!recentProducts_.isEmpty());
  const QString symbol = currencySymbol();
  for (const Product& product : std::as_const(recentProducts_)) {
    auto* tile = new QToolButton;
    tile->setObjectName(QStringLiteral("posRecentTile"));
    tile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int side = UiScale::instance().px(40);
    tile->setIcon(QIcon(roundPicture(pictures_->picture(product.photoUrl), side)));
    tile->setIconSize(QSize(side, side));
    tile->setMinimumWidth(UiScale::instance().px(150));
    const QString name = fontMetrics().elidedText(product.name, Qt::ElideRight, 120);
    tile->setText(name + QLatin1Char('\n') + product.price.toText() + symbol);
    connect(tile, &QToolButton::clicked, this, [this, product] { addToCart(product); });
    recentRow_->addWidget(tile);
    // The strip may be on screen already: a tile added to it then shows only
    // when told.
    tile->show();
  }
  recentRow_->addStretch(1);
}

void POSView::renderCategories() {
  while (QLayoutItem* item = categoryRow_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  const bool any = store && !store->categories.isEmpty();
  categoryStrip_->setVisible(any);
  if (!any) return;
  auto chip = [this](const QString& label, const QString& name) {
    auto* button = new QPushButton(label);
    button->setObjectName(QStringLiteral("posCategoryChip"));
    button->setCheckable(true);
    button->setChecked(selectedCategory_ == name);
    connect(button, &QPushButton::clicked, this, [this, name](bool checked) {
      selectCategory(checked ? name : QString());
    });
    categoryRow_->addWidget(button);
    button->show();
  };
  chip(posTexts().app().general().all(), QString());
  for (const auto& category : store->categories) chip(category.name, category.name);
  categoryRow_->addStretch(1);
}

void POSView::selectCategory(const QString& name) {
  selectedCategory_ = name;
  filterProducts();
  renderCategories();
}

void POSView::searchBySku(const QString& text) {
  if (text.isEmpty()) return;
  if (const Product* found = posProductForCode(allProducts_, text)) {
    const Product product = *found;
    addToCart(product);
    barcode_->clear();
  } else {
    SnackbarContextX::showWarningSnackBar(this, posTexts().app().pos().noProductFoundSku() + QStringLiteral(": ") + text);
  }
  barcode_->setFocus(Qt::OtherFocusReason);
}

void POSView::addToCart(const Product& product) {
  auto line = std::find_if(cart_.begin(), cart_.end(), [&](const auto& l) { return l.first == product.id; });
  if (line != cart_.end()) {
    line->second.quantity = quelva::Number(line->second.quantity.toInt() + 1);
  } else {
    OrderItem item;
    item.productId = product.id;
    item.productName = product.name;
    item.productPhotoUrl = product.photoUrl;
    item.quantity = 1;
    item.price = product.price;
    item.discount = 0;
    cart_.emplace_back(product.id, item);
  }
  const bool inRecent = std::any_of(recentProducts_.begin(), recentProducts_.end(),
                                    [&](const Product& p) { return p.id == product.id; });
  if (!inRecent) {
    while (recentProducts_.size() >= kRecentLimit) recentProducts_.removeLast();
    recentProducts_.prepend(product);
    renderRecent();
  }
  renderCart();
  renderCatalogue();
  cartChanged();
  const Translations& texts = posTexts();
  const QString id = product.id;
  QPointer<POSView> self(this);
  SnackbarContextX::showInfoSnackBar(this, product.name + QLatin1Char(' ') + texts.app().pos().cart().addedCart(),
                                     SnackBarAction{texts.app().general().undo(), [self, id] {
                                                      if (self) self->removeFromCart(id);
                                                    }});
}

void POSView::removeFromCart(const QString& productId) {
  std::erase_if(cart_, [&](const auto& line) { return line.first == productId; });
  renderCart();
  renderCatalogue();
}

std::optional<quelva::Number> POSView::linePrice(const OrderItem& item) const {
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) return std::nullopt;
  const auto found = linePrices_.constFind(posLineKey(item, store->id));
  if (found == linePrices_.constEnd()) return std::nullopt;
  return *found;
}

bool POSView::isPriced() const {
  return std::all_of(cart_.begin(), cart_.end(), [this](const auto& line) { return linePrice(line.second).has_value(); });
}

double POSView::subtotal() const {
  double sum = 0.0;
  for (const auto& [id, item] : cart_) {
    const std::optional<quelva::Number> priced = linePrice(item);
    sum += priced ? priced->toDouble() : item.price.toDouble() * item.quantity.toDouble();
  }
  return sum;
}

void POSView::cartChanged() { calculation_.trigger(); }

QCoro::Task<POSView::LinePrices> POSView::calculateLinePrices() {
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) throw std::runtime_error("Exception: no current store");
  // Only what the table lacks is asked for; the view may close during the
  // requests, so nothing of it is read after the first one.
  quelva::OrderRepository* orders = services_.orders;
  QList<std::pair<QString, quelva::OrderCalculation>> asks;
  for (const auto& [id, item] : cart_) {
    quelva::OrderCalculation calculation = posLineCalculation(item, store->id);
    const QString key = calculation.toJson().dumpString();
    const bool asked = std::any_of(asks.begin(), asks.end(), [&](const auto& ask) { return ask.first == key; });
    if (!linePrices_.contains(key) && !asked) asks.append({key, std::move(calculation)});
  }
  LinePrices priced;
  for (const auto& [key, calculation] : asks) {
    const quelva::OrderPricing pricing = co_await orders->calculate(calculation);
    priced.insert(key, pricing.subtotal);
  }
  co_return priced;
}

QString POSView::checkoutLabel() const {
  const auto& cart = posTexts().app().pos().cart();
  return isProcessing_ ? cart.processing() : cart.checkout();
}

void POSView::renderCart() {
  const bool empty = cart_.empty();
  const QString symbol = currencySymbol();
  const auto& fields = posTexts().app().orders().fields();
  customerSection_->setVisible(!empty);
  customerHeader_->setText(customerPhone_->text().isEmpty() ? fields.customerPhone().label() : customerPhone_->text());

  while (cartLines_->count() > 1) {
    QLayoutItem* item = cartLines_->takeAt(0);
    // A card may be the one whose signal is being handled: it leaves the
    // panel now and is deleted once that signal has returned.
    if (QWidget* old = item->widget()) {
      old->hide();
      old->setParent(nullptr);
      old->deleteLater();
    }
    delete item;
  }
  int place = 0;
  for (const auto& [id, item] : cart_) {
    auto* card = new ModifiableOrderItemCard(item, [products = services_.products](QString productId) {
      return products->find(std::move(productId));
    });
    connect(card, &ModifiableOrderItemCard::changed, this, [this](const OrderItem& changed) {
      for (auto& line : cart_) {
        if (line.first == changed.productId) line.second = changed;
      }
      renderCart();
      cartChanged();
    });
    connect(card, &ModifiableOrderItemCard::removeRequested, this,
            [this](const OrderItem& removed) { removeFromCart(removed.productId); });
    cartLines_->insertWidget(place++, card);
    if (place < static_cast<int>(cart_.size()) * 2 - 1) {
      auto* divider = new QFrame;
      divider->setFrameShape(QFrame::HLine);
      cartLines_->insertWidget(place++, divider);
    }
  }
  cartLinesArea_->setCurrentIndex(empty ? 1 : 0);
  checkoutButton_->setText(checkoutLabel());
  checkoutButton_->setEnabled(!empty && !isProcessing_);
  clearButton_->setVisible(!empty);
  renderTotals();

  cartBarButton_->setIcon(lineIcon(LineIcon::store, palette().color(QPalette::ButtonText), 20));
  const int lines = static_cast<int>(cart_.size());
  renderCartBarThumbnails();
  // The badge counts lines, not units.
  cartBadge_->setVisible(!empty);
  cartBadge_->setText(QString::number(lines));
  grid_->viewport()->update();
}

void POSView::renderCartBarThumbnails() {
  cartBarThumbs_->setVisible(!cart_.empty());
  QList<QImage> shown;
  for (const auto& [id, item] : cart_) {
    if (shown.size() == 3) break;
    shown.append(pictures_->picture(item.productPhotoUrl));
  }
  const int more = std::max(0, static_cast<int>(cart_.size()) - 3);
  cartBarThumbs_->setPixmap(posThumbnailRow(shown, more, UiScale::instance().px(30), palette().color(QPalette::Base),
                                            posPrimary(this), layoutDirection()));
}

void POSView::renderTotals() {
  const bool empty = cart_.empty();
  const QString symbol = currencySymbol();
  subtotalLabel_->setText(QString::number(std::llround(subtotal())) + symbol);
  cartBarButton_->setText(empty ? posTexts().app().pos().fixed().cart() : QString::number(subtotal(), 'f', 2) + symbol);
  pricingErrorLine_->setVisible(!empty && pricingError_.has_value());
  pricingErrorLine_->setText(pricingError_.value_or(QString()));
}

void POSView::clearCart() {
  cart_.clear();
  linePrices_.clear();
  customerPhone_->clear();
  customerName_->clear();
  customerNote_->clear();
  renderCart();
  renderCatalogue();
}

void POSView::openClearCartDialog() {
  const auto& cart = posTexts().app().pos().cart();
  const auto& general = posTexts().app().general();
  auto* title = new QLabel(cart.clearCart());
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* text = new QLabel(cart.sureWantClearCart());
  text->setWordWrap(true);
  auto* cancel = new QPushButton(general.cancel());
  cancel->setObjectName(QStringLiteral("posClearCartCancel"));
  auto* confirm = new QPushButton(general.confirm());
  confirm->setObjectName(QStringLiteral("posClearCartConfirm"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, text, {cancel, confirm});
  connect(cancel, &QPushButton::clicked, dialog, &IconDialog::dismiss);
  connect(confirm, &QPushButton::clicked, dialog, [this, dialog] {
    clearCart();
    dialog->dismiss();
  });
}

QCoro::Task<void> POSView::createOrder() {
  if (cart_.empty()) {
    SnackbarContextX::showWarningSnackBar(this, posTexts().app().pos().cart().cartEmpty());
    co_return;
  }
  if (isProcessing_) co_return;
  QPointer<POSView> self(this);
  isProcessing_ = true;
  renderCart();
  try {
    const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
    if (!store) throw std::runtime_error("Exception: no current store");
    quelva::OrderCreate create;
    create.id = quelva::makeClientId();
    const auto orNull = [](const QLineEdit* field) -> std::optional<QString> {
      return field->text().isEmpty() ? std::nullopt : std::optional<QString>(field->text());
    };
    create.customerName = orNull(customerName_);
    create.customerPhone = orNull(customerPhone_);
    create.customerNote = orNull(customerNote_);
    create.shippingType = quelva::ShippingType::store;
    // The order goes out at the platform's prices: lines not priced yet are
    // calculated now, and a failure keeps the sale as it is.
    for (int attempt = 0; attempt < 3 && !isPriced(); ++attempt) {
      try {
        const LinePrices priced = co_await calculation_.runNow();
        if (!self) co_return;
        linePrices_.insert(priced);
        pricingError_.reset();
      } catch (const std::exception&) {
        if (!self) co_return;
        pricingError_ = posTexts().app().pos().pricing().notCalculated() + QStringLiteral(": ") +
                        posPricingFailureText(std::current_exception());
        throw std::runtime_error(pricingError_->toStdString());
      }
    }
    if (!isPriced()) throw std::runtime_error(posTexts().app().pos().pricing().notCalculated().toStdString());
    QList<quelva::Number> lineTotals;
    for (const auto& [id, item] : cart_) lineTotals.append(*linePrice(item));
    const double sum = subtotal();
    create.subtotal = quelva::Number(sum);
    create.shippingPrice = quelva::Number(0);
    create.total = quelva::Number(sum);
    create.discount = quelva::Number(0);
    create.storeId = store->id;
    create.status = quelva::OrderStatus::draft;
    create.paymentStatus = quelva::PaymentStatus::unpaid;
    create.deliveryStatus = quelva::DeliveryStatus::pending;
    for (const auto& [id, item] : cart_) create.items.append(item);
    const Order created = co_await services_.orders->create(std::move(create));
    if (!self) co_return;
    cart_.clear();
    linePrices_.clear();
    customerPhone_->clear();
    customerName_->clear();
    customerNote_->clear();
    isProcessing_ = false;
    renderCart();
    renderCatalogue();
    emit orderCreated(created);
    SnackbarContextX::showSuccessSnackBar(this, posTexts().app().orders().createNewOrder());
    if (skipPrintDialog_) {
      co_await printTicket(created, lineTotals);
      if (!self) co_return;
    } else {
      showPreview(created, lineTotals);
    }
    barcode_->setFocus(Qt::OtherFocusReason);
  } catch (const std::exception& error) {
    if (!self) co_return;
    isProcessing_ = false;
    renderCart();
    SnackbarContextX::showErrorSnackBar(this, posErrorText(error));
  }
}

QCoro::Task<void> POSView::printTicket(Order order, QList<quelva::Number> lineTotals) {
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  TicketPrintRequest request;
  request.store = store ? &*store : nullptr;
  request.fontData = arabicFontData_;
  request.skipPrintDialog = skipPrintDialog_;
  request.context = this;
  request.printing = services_.printing;
  request.lineTotals = std::move(lineTotals);
  co_await printOrderTicket(std::move(order), std::move(request));
}

void POSView::showPreview(const Order& order, const QList<quelva::Number>& lineTotals) {
  const std::optional<Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
  if (!store) return;
  const auto& ticketTexts = posTexts().app().pos().ticket();
  auto* title = new QLabel(ticketTexts.preview());
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("posPreview"));
  scroll->setWidget(new OrderTicket(order, *store, lineTotals));
  scroll->setWidgetResizable(false);
  scroll->setMinimumSize(UiScale::instance().px(320), UiScale::instance().px(420));
  auto* close = new QPushButton(posTexts().app().general().close());
  close->setObjectName(QStringLiteral("posPreviewClose"));
  auto* print = new QPushButton(ticketTexts.print());
  print->setObjectName(QStringLiteral("posPreviewPrint"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, scroll, {close, print});
  dialog->setObjectName(QStringLiteral("posPreviewDialog"));
  connect(close, &QPushButton::clicked, dialog, &IconDialog::dismiss);
  // Print leaves the preview open: the same ticket can be printed again.
  connect(print, &QPushButton::clicked, this, [this, order, lineTotals] { printTicket(order, lineTotals); });
}

void POSView::showCartSheet() {
  const QString symbol = currencySymbol();
  const auto lines = cart_;
  showPanel(
      this,
      [this, lines, symbol](PanelRoute&) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("posCartSheet"));
        auto* column = new QVBoxLayout(body);
        // The same in every language.
        auto* title = new QLabel(posTexts().app().pos().fixed().cartItems());
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
        for (const auto& [id, item] : lines) {
          auto* row = new QHBoxLayout;
          row->addWidget(posThumbnail(pictures_->picture(item.productPhotoUrl), UiScale::instance().px(36)));
          auto* text = new QLabel(item.productName + QLatin1Char('\n') + item.quantity.toText() + QStringLiteral(" x ") +
                                  item.price.toText() + symbol);
          row->addWidget(text, 1);
          row->addWidget(new QLabel(ticketLineTotalText(item, symbol, linePrice(item))));
          column->addLayout(row);
        }
        auto* checkout = new QPushButton(checkoutLabel());
        checkout->setObjectName(QStringLiteral("posSheetCheckout"));
        checkout->setEnabled(!lines.empty() && !isProcessing_);
        connect(checkout, &QPushButton::clicked, this, [this] { createOrder(); });
        column->addWidget(checkout);
        return body;
      },
      PanelMode::sheet);
}

bool POSView::eventFilter(QObject* watched, QEvent* event) {
  if (barcode_ && watched == barcode_ && event->type() == QEvent::FocusIn) {
    // A reader that typed its code before the field had the focus is read
    // as soon as the focus arrives.
    if (!barcode_->text().isEmpty()) {
      const QString text = barcode_->text();
      QTimer::singleShot(0, this, [self = QPointer<POSView>(this), text] {
        if (self && self->barcode_->text() == text) self->searchBySku(text);
      });
    }
  }
  if (grid_ && watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    if (const Product* product = index.isValid() ? proxy_->recordAt(index.row()) : nullptr) {
      const Product chosen = *product;
      const bool inCart = std::any_of(cart_.begin(), cart_.end(), [&](const auto& l) { return l.first == chosen.id; });
      const QRect button = PosProductTileDelegate::removeButtonRect(grid_->visualRect(index),
                                                                    grid_->layoutDirection() == Qt::RightToLeft);
      if (inCart && button.contains(mouse->position().toPoint()))
        removeFromCart(chosen.id);
      else
        addToCart(chosen);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void registerPosPage(PageRegistry& pages, quelva::Quelva& qv, std::function<std::optional<Store>()> currentStore) {
  pages.registerPage(QStringLiteral("POSView"), [&qv, currentStore](const PageRequest& request) -> QWidget* {
    if (currentStore && currentStore()) {
      return new POSView(PosServices{&qv.products(), &qv.orders(), currentStore, nullptr});
    }
    // Until the app-wide store holder is in place, the page loads the store
    // of its route itself and then loads the catalogue.
    auto loaded = std::make_shared<std::optional<Store>>();
    auto* view = new POSView(PosServices{&qv.products(), &qv.orders(), [loaded] { return *loaded; }, nullptr});
    const QString storeId = request.match.pathParameters.value(QStringLiteral("storeId"));
    QPointer<POSView> guard(view);
    [](quelva::Quelva& client, QString id, std::shared_ptr<std::optional<Store>> into,
       QPointer<POSView> target) -> QCoro::Task<void> {
      try {
        const Store store = co_await client.stores().find(id);
        if (!target) co_return;
        *into = store;
        target->loadProducts();
        target->loadRecentProducts();
      } catch (const std::exception& error) {
        qInfo().noquote() << "Failed to load the store of the point of sale: " + QString::fromUtf8(error.what());
      }
    }(qv, storeId, loaded, guard);
    return view;
  });
}

}  // namespace ravureda
