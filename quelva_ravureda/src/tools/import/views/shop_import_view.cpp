/*
 * Builds a three-step import page and keeps it in step with the provider. Text typed in the
 * address field goes to the provider, searchProducts() reads it back from there and fetches
 * through the source's callback, and importProducts() runs the import on the provider. build()
 * makes the widgets and ends in render(), which copies the counts, errors and progress of provider
 * and source into them. Handlers therefore change the provider or the step and leave the widgets'
 * texts and visibility to render().
 */
#include "quelva_ravureda/src/tools/import/views/shop_import_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/trailing_icon.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>


namespace ravureda {
namespace {

// Looked up anew on each call, so a build or render after a language change reads the translations
// current at that moment.
const auto& shopImportTexts() { return LocaleSettings::instance().currentTranslations().app().general().import(); }

// A card, at most 600 wide, centred in a scrolling page.
QWidget* shopImportCentredPage(QWidget* card) {
  // The stretches share the spare height one to two: with 300 spare pixels, 100 go above the card
  // and 200 below it.
  const UiScale& scale = UiScale::instance();
  auto* holder = new QWidget;
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(scale.margins(16));
  outer->addStretch(1);
  outer->addWidget(importCentered(card, scale.px(600)));
  outer->addStretch(2);
  return importScroll(holder);
}

// One outcome of the confirmation step: an icon, a title and a line, in a column.
QWidget* shopImportOutcome(QWidget* top, const QString& title, QLabel** line, const QString& lineName) {
  // `top` may be null, and the column then starts with the title. The line's label is made empty
  // and handed back through `line` for render() to fill; the page owns it. Callers may append to
  // the returned page's layout, as the failed and done pages do with their back button.
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(12));
  if (top) column->addWidget(top, 0, Qt::AlignHCenter);
  column->addWidget(importCentredLabel(title, theme.textTheme.titleLarge, 700));
  *line = importCentredLabel(QString(), theme.textTheme.bodyLarge);
  (*line)->setObjectName(lineName);
  column->addWidget(*line);
  return page;
}

}  // namespace

ShopImportView::ShopImportView(ProductImportProvider& provider, Source source, ProductImportPageServices services,
                               QWidget* parent)
    : ImportStepsView(std::move(services), 2, parent), provider_(provider), source_(std::move(source)) {
  setObjectName(source_.kind == ShopImportKind::foorweb ? QStringLiteral("FoorwebImportView")
                                                        : QStringLiteral("StoreinoImportView"));
  // Called from this body, where provider_ and source_ are set and virtual calls reach this
  // class's build() and render(); neither holds while the base is being constructed. The provider
  // is kept by reference and must outlive the view.
  start(provider_);
}

ShopImportView::~ShopImportView() = default;

// Makes all steps and the bar anew when importNeedsBuild() asks for it, and otherwise leaves the
// page alone. Every widget pointer is replaced on the way, so what must survive a rebuild is
// carried over by hand.
void ShopImportView::build() {
  if (!importNeedsBuild(builtLocale_)) return;
  // Read before buildAddressStep() replaces urlField_. On the first build there is no field yet,
  // and the provider's address is shown instead.
  const QString typed = urlField_ ? urlField_->text() : provider_.url().value_or(QString());
  // The new error slot starts empty, so the text remembered as shown in the old slot must not
  // carry over.
  shownAddressError_.clear();
  const auto& texts = shopImportTexts();
  QWidget* address = buildAddressStep();
  QWidget* selection = buildSelectionStep();
  QWidget* confirmation = buildConfirmationStep();
  steps_ = importFillPage(this, source_.kind == ShopImportKind::foorweb ? texts.importFoorweb() : texts.importStoreino(),
                          {address, selection, confirmation}, buildBar());
  if (!typed.isEmpty()) {
    // Without the blocker, the text put back would reach provider_.updateUrl() through textChanged
    // as if it had just been typed.
    const QSignalBlocker quiet(urlField_);
    urlField_->setText(typed);
  }
  render();
}

QWidget* ShopImportView::buildAddressStep() {
  const auto& fixed = shopImportTexts().fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool foorweb = source_.kind == ShopImportKind::foorweb;
  QFrame* card = importCard(QStringLiteral("importAddressCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(12));
  column->addWidget(importViewLabel(foorweb ? fixed.foorwebHeading() : fixed.storeinoHeading(),
                                    theme.textTheme.headlineSmall, 700));
  QLabel* intro = importViewLabel(foorweb ? fixed.foorwebIntro() : fixed.storeinoIntro(), theme.textTheme.bodyMedium);
  // Appended, because setStyleSheet() replaces the whole sheet and would drop whatever
  // importViewLabel() put there.
  intro->setStyleSheet(intro->styleSheet() + QStringLiteral("color:%1;").arg(cssColor(theme.roles.mutedText)));
  column->addWidget(intro);
  column->addWidget(importViewLabel(fixed.storeLink(), theme.textTheme.labelLarge, 600));
  urlField_ = new QLineEdit;
  urlField_->setObjectName(QStringLiteral("importUrlField"));
  urlField_->setPlaceholderText(foorweb ? QStringLiteral("https://myshop.foorweb.com")
                                        : QStringLiteral("https://myshop.storeino.com"));
  // An address reads left to right even where the page's language runs right to left.
  urlField_->setLayoutDirection(Qt::LeftToRight);
  urlField_->setMinimumHeight(scale.px(44));
  urlField_->addAction(lineIcon(LineIcon::link, theme.colorScheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
  // The provider holds the address that a search uses; the field only feeds it. textChanged also
  // fires for a setText(), which is why build() blocks signals when it restores the text.
  connect(urlField_, &QLineEdit::textChanged, this, [this](const QString& text) { provider_.updateUrl(text); });
  // Return does not pass through the search button, so the button's disabled state does not stop
  // it; searchProducts() checks for an empty address itself.
  connect(urlField_, &QLineEdit::returnPressed, this, [this] { searchProducts(); });
  column->addWidget(urlField_);
  addressErrorSlot_ = new QVBoxLayout;
  column->addLayout(addressErrorSlot_);
  search_ = importAction(QStringLiteral("importSearch"), QStringLiteral("importSearchLabel"));
  importSetActionIcon(search_.parts.icon, LineIcon::search);
  connect(search_.button, &QPushButton::clicked, this, [this] { searchProducts(); });
  column->addWidget(search_.button);

  return shopImportCentredPage(card);
}

QWidget* ShopImportView::buildSelectionStep() {
  const auto& texts = shopImportTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("importSelectionStep"));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(12));
  QFrame* header = importCard(QStringLiteral("importFoundCard"));
  // The count, and the two buttons under it where they do not fit beside it.
  auto* row = new StackingRow(header);
  row->setContentsMargins(scale.margins(16, 8, 16, 8));
  foundLine_ = importViewLabel(QString(), theme.textTheme.titleMedium, 700);
  foundLine_->setObjectName(QStringLiteral("importFoundLine"));
  row->addWidget(foundLine_, 1);
  auto* buttons = new QWidget;
  auto* pair = new QHBoxLayout(buttons);
  pair->setContentsMargins(0, 0, 0, 0);
  QPushButton* selectAll = storesTextButton(texts.selectAll());
  selectAll->setObjectName(QStringLiteral("importSelectAll"));
  QPushButton* deselectAll = storesTextButton(texts.deselectAll());
  deselectAll->setObjectName(QStringLiteral("importDeselectAll"));
  // Both buttons act on the provider alone. The bar's "Next" follows the selected count when
  // render() runs.
  connect(selectAll, &QPushButton::clicked, this, [this] { provider_.selectAllProducts(); });
  connect(deselectAll, &QPushButton::clicked, this, [this] { provider_.deselectAllProducts(); });
  pair->addWidget(selectAll);
  pair->addWidget(deselectAll);
  pair->addStretch(1);
  row->addWidget(buttons);
  column->addWidget(header);
  grid_ = new ImportProductGrid(provider_);
  grid_->setBadges(true);
  column->addWidget(grid_, 1);
  return holder;
}

// The outcome pages must be added in the order of the indexes that render() passes to
// setCurrentIndex(). A page put in between would shift those after it.
QWidget* ShopImportView::buildConfirmationStep() {
  const auto& texts = shopImportTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  QFrame* card = importCard(QStringLiteral("importConfirmationCard"));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(0, 0, 0, 0);
  outcome_ = new QStackedWidget;
  outcome_->setObjectName(QStringLiteral("importOutcome"));
  cardColumn->addWidget(outcome_);
  // Makes a new button per call, since a widget can sit in only one page. The lambda holds `texts`
  // by reference and is used only within this method.
  const auto backButton = [this, &texts] {
    QPushButton* back = importBackButton(texts.back(), QStringLiteral("importBackToHub"));
    connect(back, &QPushButton::clicked, this, [this] { services_.goToStore(QStringLiteral("/tools/import")); });
    return back;
  };

  // 0: a run goes.
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(scale.size(64, 64));
  outcome_->addWidget(shopImportOutcome(logo, texts.importingProducts(), &progressLine_, QStringLiteral("importProgressLine")));
  // 1: the run failed.
  QWidget* failed = shopImportOutcome(importIcon(lineIcon(LineIcon::errorOutline, theme.colorScheme.error, 56), 56),
                                      texts.importErrorOccurred(), &errorLine_, QStringLiteral("importErrorLine"));
  // errorLine_ was set by the shopImportOutcome() call just above, so the colour can be added only
  // after it.
  errorLine_->setStyleSheet(errorLine_->styleSheet() + QStringLiteral("color:%1;").arg(cssColor(theme.colorScheme.error)));
  failed->layout()->addWidget(backButton());
  outcome_->addWidget(failed);
  // 2: nothing imported yet: the count, the question and the button.
  auto* ready = new QWidget;
  auto* readyColumn = new QVBoxLayout(ready);
  readyColumn->setContentsMargins(scale.margins(24));
  readyColumn->setSpacing(scale.px(12));
  readyColumn->addWidget(importIcon(lineIcon(LineIcon::download, theme.colorScheme.primary, 56), 56), 0, Qt::AlignHCenter);
  selectedLine_ = importCentredLabel(QString(), theme.textTheme.titleLarge, 700);
  selectedLine_->setObjectName(QStringLiteral("importSelectedLine"));
  readyColumn->addWidget(selectedLine_);
  readyColumn->addWidget(importCentredLabel(texts.wantImportSelectedProducts(), theme.textTheme.bodyLarge));
  const ImportAction startAction = importAction(QStringLiteral("importStart"));
  importSetActionIcon(startAction.parts.icon, LineIcon::download);
  // Enabled and not busy, once and for all: render() does not touch this button, because its whole
  // page gives way to page 0 while a run goes.
  importShowAction(startAction, texts.importProducts(), true, false);
  import_ = startAction.button;
  connect(import_, &QPushButton::clicked, this, [this] { importProducts(); });
  readyColumn->addWidget(import_, 0, Qt::AlignHCenter);
  outcome_->addWidget(ready);
  // 3: products were created.
  QWidget* done = shopImportOutcome(importIcon(lineIcon(LineIcon::checkCircleOutline, theme.roles.success, 56), 56),
                                    texts.productsImportedSuccessfully(), &importedLine_,
                                    QStringLiteral("importImportedLine"));
  done->layout()->addWidget(backButton());
  outcome_->addWidget(done);

  return shopImportCentredPage(card);
}

// The two buttons move one step without checking the range. render() keeps them in it by hiding
// "Previous" on step 0 and "Next" on step 2.
QWidget* ShopImportView::buildBar() {
  const auto& navigation = shopImportTexts().navigation();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  bar_ = importBottomBar();
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(scale.margins(16, 10, 16, 10));
  previous_ = importBackButton(navigation.previous(), QStringLiteral("importPrevious"));
  connect(previous_, &QPushButton::clicked, this, [this] { setStep(step_ - 1); });
  row->addWidget(previous_);
  row->addStretch(1);
  next_ = storesFilledButton(navigation.next());
  next_->setObjectName(QStringLiteral("importNext"));
  setTrailingIcon(*next_, importForwardIcon(theme.colorScheme.onPrimary), layoutDirection());
  connect(next_, &QPushButton::clicked, this, [this] { setStep(step_ + 1); });
  row->addWidget(next_);
  return bar_;
}

void ShopImportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // There is no grid before the first build. The limit is exclusive: a view exactly px(600) wide
  // is not narrow.
  if (grid_) grid_->setNarrow(width() < UiScale::instance().px(600));
}

void ShopImportView::render() {
  // On the first build steps_ is assigned after all the step and bar builders have returned, so
  // past this check the widgets used below exist.
  if (!steps_) return;
  const auto& texts = shopImportTexts();
  // Without a productCount callback the count is 0, which keeps "Next" hidden and stops
  // searchProducts() from moving on by itself.
  const int count = source_.productCount ? source_.productCount() : 0;
  const int chosen = provider_.selectedCount();
  importShowStep(steps_, step_);

  // Address step.
  const bool loading = provider_.isLoading();
  urlField_->setEnabled(!loading);
  importReplaceError(addressErrorSlot_, shownAddressError_, provider_.error());
  importShowAction(search_, loading ? texts.fixedTexts().searchingProducts() : texts.fixedTexts().searchProducts(),
                   !loading && !provider_.url().value_or(QString()).isEmpty(), loading);

  // Selection step.
  foundLine_->setText(texts.productsFound(count));
  // Tiles are made only while the selection step shows, which spares the work on renders of the
  // other steps.
  if (step_ == 1) grid_->setTiles(source_.tiles());

  // Confirmation step: the first outcome that holds.
  if (provider_.isImporting()) {
    outcome_->setCurrentIndex(0);
    progressLine_->setText(texts.importedProducts(provider_.importedCount(), chosen));
  } else if (provider_.importError()) {
    outcome_->setCurrentIndex(1);
    errorLine_->setText(*provider_.importError());
  } else if (provider_.importedCount() < 1) {
    outcome_->setCurrentIndex(2);
    selectedLine_->setText(texts.productsSelected(chosen));
  } else {
    outcome_->setCurrentIndex(3);
    importedLine_->setText(texts.productsImported(provider_.importedCount()));
  }

  // Bottom bar.
  bar_->setVisible(step_ > 0 || count > 0);
  previous_->setVisible(step_ > 0);
  next_->setVisible(step_ < 2 && count > 0);
  next_->setEnabled(chosen > 0);
}

// Started by the button or by Return, and nobody awaits it. An empty address or a fetch already
// going ends it at once.
QCoro::Task<void> ShopImportView::searchProducts() {
  const std::optional<QString> url = provider_.url();
  if (!url || url->isEmpty() || provider_.isLoading()) co_return;
  // The page may be destroyed while the fetch is suspended, so no member may be touched after the
  // await before this pointer is checked.
  QPointer<ShopImportView> self(this);
  auto fetch = source_.fetch(*url);
  co_await std::move(fetch);
  if (!self) co_return;
  // Moves on only if the page still shows the address step, so a step taken during the fetch is
  // not overridden. An error or a result of 0 products stays here, where render() shows the error.
  if (step_ == 0 && !provider_.error() && source_.productCount && source_.productCount() > 0) setStep(1);
}

QCoro::Task<void> ShopImportView::importProducts() {
  // The holder refuses a second run while one goes, and keeps the outcome
  // (shown by render) and the log line of a failure; nothing is left to do
  // with it here.
  try {
    // Nothing after the await touches the view, so no QPointer is needed here as it is in
    // searchProducts().
    auto run = provider_.importProducts(services_.storeId);
    co_await std::move(run);
  } catch (...) {
  }
}

}  // namespace ravureda

#include "moc_shop_import_view.cpp"
