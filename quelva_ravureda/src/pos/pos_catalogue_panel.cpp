/*
 * Shows the catalogue and turns typing, scans and clicks into events for the bloc. Control runs in
 * a circle: handlers only add events, and render() draws the state it is handed, comparing it with
 * what was drawn last so that unchanged records, filters and strips are not rebuilt. The grid
 * reads its products through a filtering proxy over the record model, and its tiles ask the bloc
 * and the picture store directly while painting. Arriving pictures, a new language and a new theme
 * redraw the affected parts outside that circle.
 */
#include "quelva_ravureda/src/pos/pos_catalogue_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_proxy_model.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_bloc.h"
#include "quelva_ravureda/src/pos/pos_catalogue.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/round_picture.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

using quelva::Product;
namespace pos_ev = pos_event;

namespace {

const Translations& posCatalogueTexts() { return LocaleSettings::instance().currentTranslations(); }

// Empties a row of buttons built by a render.
void clearPosRow(QHBoxLayout* row) {
  // takeAt() returns null once the row is empty, which ends the loop. Taking an item out of a
  // layout does not delete its widget, so both are deleted; for the trailing stretch widget() is
  // null and deleting that does nothing.
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

}  // namespace

PosCataloguePanel::PosCataloguePanel(PosBloc& bloc, PosPictures& pictures, QWidget* parent)
    : QWidget(parent), bloc_(bloc), pictures_(pictures) {
  model_ = new RecordListModel<Product>(this);
  model_->setDisplayText([](const Product& p) { return p.name; });
  proxy_ = new RecordProxyModel<Product>(this);
  proxy_->setSourceModel(model_);
  delegate_ = new PosProductTileDelegate([this](const QString& id) { return bloc_.state().inCart(id); },
                                         [this] { return bloc_.state().currencySymbol(); },
                                         [this](const Product& p) { return pictures_.picture(p.photoUrl); }, this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The column layout must already be set on the panel, because buildField() fetches it through
  // layout() and appends its row there. The call's position also puts the field above the strips.
  buildField();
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
  // Room for the tiles and the scroll bar under them.
  recentScroll->setFixedHeight(UiScale::instance().px(88));
  recentStrip_ = recentScroll;
  recentStrip_->hide();
  column->addWidget(recentStrip_);

  categoryStrip_ = new QWidget;
  categoryStrip_->setObjectName(QStringLiteral("posCategoryStrip"));
  categoryRow_ = new QHBoxLayout(categoryStrip_);
  categoryRow_->setContentsMargins(8, 2, 8, 6);
  categoryStrip_->hide();
  column->addWidget(categoryStrip_);

  errorLine_ = new QLabel;
  errorLine_->setObjectName(QStringLiteral("posLoadError"));
  errorLine_->setTextFormat(Qt::PlainText);
  errorLine_->setWordWrap(true);
  errorLine_->setContentsMargins(8, 4, 8, 4);
  bindTheme(errorLine_, [label = errorLine_] {
    QPalette errorPalette = label->palette();
    errorPalette.setColor(QPalette::WindowText, currentTheme().roles.danger);
    label->setPalette(errorPalette);
  });
  column->addWidget(errorLine_);

  // The logo page must be added first: render() selects it by index 0, while the grid and the
  // notice are selected by widget.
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
  // Mouse events of a list view go to its viewport, so the filter is installed there and not on
  // the view.
  grid_->viewport()->installEventFilter(this);
  mainArea_->addWidget(grid_);

  emptyNotice_ = new QLabel;
  emptyNotice_->setObjectName(QStringLiteral("posEmptyNotice"));
  emptyNotice_->setAlignment(Qt::AlignCenter);
  mainArea_->addWidget(emptyNotice_);
  column->addWidget(mainArea_, 1);
  // Grid tiles fetch their picture when painted, so a repaint is enough for them; the recent tiles
  // hold finished icons and have to be built again.
  connect(&pictures_, &PosPictures::arrived, this, [this] {
    grid_->viewport()->update();
    renderRecent();
  });
  onLanguageChange(this, [this] {
    // The "All" chip and the tiles' prices are in the language's words and digits.
    shownCategories_.clear();
    render(bloc_.state());
    renderRecent();
  });
  // The recent tiles' pictures stand on the theme's placeholder.
  onThemeChanged(this, [this] { renderRecent(); });
}

// Every change of the text goes out as a search, including one made by clear() or by render(),
// while Return sends the whole text as a scan. A reader that types a code and ends with Return
// therefore causes both: the grid narrows as the characters come in, then the code is looked up.
void PosCataloguePanel::buildField() {
  auto* fieldRow = new QHBoxLayout;
  fieldRow->setContentsMargins(8, 4, 8, 4);
  barcode_ = new QLineEdit;
  barcode_->setObjectName(QStringLiteral("posBarcodeField"));
  barcode_->setFrame(false);
  QAction* scanMark = barcode_->addAction(QIcon(), QLineEdit::LeadingPosition);
  barcode_->installEventFilter(this);
  connect(barcode_, &QLineEdit::textChanged, this, [this](const QString& text) { bloc_.add(pos_ev::SetSearch{text}); });
  connect(barcode_, &QLineEdit::returnPressed, this, [this] {
    bloc_.add(pos_ev::Scan{barcode_->text()});
    // The focus stays in the field so that the next scan lands there as well.
    barcode_->setFocus(Qt::OtherFocusReason);
  });
  auto* refresh = new QToolButton;
  refresh->setObjectName(QStringLiteral("posRefresh"));
  refresh->setText(QStringLiteral("⟳"));
  bindTexts(this, [this, refresh] {
    const auto& pos = posCatalogueTexts().app().pos();
    barcode_->setPlaceholderText(pos.scanEnterProductBarcode());
    refresh->setToolTip(pos.refreshProducts());
  });
  connect(refresh, &QToolButton::clicked, this, [this] { bloc_.add(pos_ev::Load{}); });
  auto* clear = new QToolButton;
  clear->setObjectName(QStringLiteral("posClearField"));
  bindTheme(clear, [clear, scanMark] {
    const QColor ink = currentTheme().colorScheme.onSurface;
    scanMark->setIcon(lineIcon(LineIcon::qrCode, ink, 20));
    clear->setIcon(lineIcon(LineIcon::close, ink, 18));
  });
  connect(clear, &QToolButton::clicked, this, [this] {
    // clear() emits textChanged when there was text, and that resets the search; no separate event
    // is needed.
    barcode_->clear();
    barcode_->setFocus(Qt::OtherFocusReason);
  });
  fieldRow->addWidget(barcode_, 1);
  fieldRow->addWidget(refresh);
  fieldRow->addWidget(clear);
  static_cast<QVBoxLayout*>(layout())->addLayout(fieldRow);
}

// Divides the room left beside the scroll bar into equal tiles with a width to height ratio of
// 0.7. For 4 columns in 820 pixels with a scroll bar of 14, 804 are usable, so a tile is 201 wide
// and 287 high.
void PosCataloguePanel::setTileColumns(int columns, int width) {
  // The scroll bar's room is kept so the last column never wraps.
  const int usable = std::max(100, width - grid_->verticalScrollBar()->sizeHint().width() - 2);
  // Integer division rounds down, so the columns together never exceed the usable width; a column
  // count below 1 is taken as 1.
  const int tileWidth = usable / std::max(1, columns);
  delegate_->setTileSize(QSize(tileWidth, static_cast<int>(tileWidth / 0.7)));
}

QList<Product> PosCataloguePanel::shownProducts() const {
  QList<Product> out;
  // Reads the proxy and not the model, so the result is filtered and in grid order.
  for (int row = 0; row < proxy_->rowCount(); ++row) out.append(*proxy_->recordAt(row));
  return out;
}

// The steps build on each other: records and predicate are brought up to date first, because the
// choice of page at the end depends on the row count left after filtering.
void PosCataloguePanel::render(const PosState& state) {
  // The field is overwritten only when the revision has moved. A state with the same revision
  // leaves the typed text alone, even where its search text differs, so an ordinary render does
  // not disturb typing.
  if (state.searchRevision != searchRevision_) {
    searchRevision_ = state.searchRevision;
    if (barcode_->text() != state.search) barcode_->setText(state.search);
  }
  if (state.products != shownRecords_) {
    shownRecords_ = state.products;
    model_->setRecords(state.products);
  }
  // Search and category form one key, such as "tea", a line break and "Drinks". The starting value
  // of shownFilter_ is a lone line break, the key of two empty filters, so a first render without
  // filters sets no predicate.
  const QString filter = state.search + QLatin1Char('\n') + state.category;
  if (filter != shownFilter_) {
    shownFilter_ = filter;
    // Both strings are captured as copies because the predicate is kept after this call, when the
    // state reference may no longer be valid.
    proxy_->setPredicate([search = state.search, category = state.category](const Product& p) {
      return posProductMatches(p, search, category);
    });
  }
  if (state.recentProducts != shownRecent_) {
    shownRecent_ = state.recentProducts;
    renderRecent();
  }
  renderCategories(state);
  errorLine_->setVisible(state.loadError.has_value());
  errorLine_->setText(state.loadError ? failureText(*state.loadError, LocaleSettings::instance().currentTranslations())
                                      : QString());
  // Loading wins over rows already present, so a reload hides the grid behind the logo until it
  // ends.
  if (state.loading) {
    mainArea_->setCurrentIndex(0);
  } else if (proxy_->rowCount() > 0) {
    mainArea_->setCurrentWidget(grid_);
  } else {
    const Translations& texts = posCatalogueTexts();
    // Only the search text decides the wording: a category without products, with no search, gets
    // the general empty text.
    emptyNotice_->setText(state.search.isEmpty() ? texts.app().general().empty() : texts.app().pos().noResultsFound());
    mainArea_->setCurrentWidget(emptyNotice_);
  }
  // The tiles of products in the cart are tinted.
  grid_->viewport()->update();
}

// Draws from shownRecent_ and not from a state, so it can also run when only a picture, the
// language or the theme has changed. The currency symbol is read from the bloc afresh each time.
void PosCataloguePanel::renderRecent() {
  clearPosRow(recentRow_);
  recentStrip_->setVisible(!shownRecent_.isEmpty());
  const QString symbol = bloc_.state().currencySymbol();
  for (const Product& product : std::as_const(shownRecent_)) {
    auto* tile = new QToolButton;
    tile->setObjectName(QStringLiteral("posRecentTile"));
    tile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int side = UiScale::instance().px(40);
    tile->setIcon(QIcon(roundPicture(pictures_.picture(product.photoUrl), side)));
    tile->setIconSize(QSize(side, side));
    tile->setMinimumWidth(UiScale::instance().px(150));
    // The name is the product's own text: no shortcut mark, its own direction.
    tile->setText(dataMenuText(product.name, fontMetrics(), UiScale::instance().px(120)) + QLatin1Char('\n') +
                  isolatedText(moneyText(MoneyForm::counterProductPrice, product.price, symbol)));
    // The click handler keeps its own copy of the product, so it does not depend on shownRecent_
    // staying as it is.
    connect(tile, &QToolButton::clicked, this, [this, product] { bloc_.add(pos_ev::Add{product}); });
    recentRow_->addWidget(tile);
    // The strip may be on screen already: a tile added to it then shows only
    // when told.
    tile->show();
  }
  recentRow_->addStretch(1);
}

void PosCataloguePanel::renderCategories(const PosState& state) {
  QStringList names;
  if (state.store)
    for (const auto& category : state.store->categories) names << category.name;
  // The selected category is part of the key, since a new choice changes which chip is checked
  // even when the names are the same.
  const QString drawn = names.join(QLatin1Char('\n')) + QLatin1Char('\t') + state.category;
  if (drawn == shownCategories_) return;
  shownCategories_ = drawn;
  clearPosRow(categoryRow_);
  categoryStrip_->setVisible(!names.isEmpty());
  if (names.isEmpty()) return;
  // The state is captured by reference, which holds because the helper is used only within this
  // call; the click handler outlives it and so copies the name.
  const auto chip = [this, &state](const QString& label, const QString& name) {
    auto* button = new QPushButton(label);
    button->setObjectName(QStringLiteral("posCategoryChip"));
    button->setCheckable(true);
    button->setChecked(state.category == name);
    // Clicking the checked chip unchecks it and sends an empty name, which returns to all
    // categories.
    connect(button, &QPushButton::clicked, this,
            [this, name](bool checked) { bloc_.add(pos_ev::SelectCategory{checked ? name : QString()}); });
    categoryRow_->addWidget(button);
    button->show();
  };
  chip(posCatalogueTexts().app().general().all(), QString());
  for (const QString& name : names) chip(name, name);
  categoryRow_->addStretch(1);
}

// Watches two objects: the field for arriving focus, and the grid's viewport for released clicks.
// The field's filter is installed before the grid exists, hence the test of grid_ below.
bool PosCataloguePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == barcode_ && event->type() == QEvent::FocusIn && !barcode_->text().isEmpty()) {
    // A reader that typed its code before the field had the focus is read
    // as soon as the focus arrives.
    const QString text = barcode_->text();
    // The scan waits for the next turn of the event loop, after the focus event has been handled.
    // It is sent only if the text is still the same: if "123" has become "1234" by then, nothing
    // is sent for "123".
    QTimer::singleShot(0, this, [self = QPointer<PosCataloguePanel>(this), text] {
      if (self && self->barcode_->text() == text) self->bloc_.add(pos_ev::Scan{text});
    });
  }
  if (grid_ && watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    if (const Product* product = index.isValid() ? proxy_->recordAt(index.row()) : nullptr) {
      // The product is copied before any event is added, so the event does not rely on a record
      // inside the model.
      const Product chosen = *product;
      const QRect button = PosProductTileDelegate::removeButtonRect(
          grid_->visualRect(index), grid_->layoutDirection() == Qt::RightToLeft, grid_->font());
      // The button counts only for a product in the cart, as it is painted only then. On any other
      // tile the same spot adds the product, like the rest of the tile.
      if (bloc_.state().inCart(chosen.id) && button.contains(mouse->position().toPoint()))
        bloc_.add(pos_ev::Remove{chosen.id});
      else
        bloc_.add(pos_ev::Add{chosen});
      // Returning true ends the handling here, so the list view does not process this release
      // itself; a release outside the tiles goes on to the base class.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ravureda
