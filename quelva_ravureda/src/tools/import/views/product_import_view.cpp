/*
 * Lets a merchant import products from a store address in three steps: enter the address, choose
 * among the fetched products, then see the result. One page serves two platforms, and
 * source_.platform picks the texts and widgets wherever they differ. The build methods only make
 * widgets and connect them; render() then copies the state of provider_ and source_ into them, so
 * it can run again at any time once the page is built. checkStore() moves from the first step to
 * the second when products were found, and confirmSelection() moves to the third after an import
 * that did not throw. Both are coroutines that may outlive the page, so after each wait they test
 * a guarded pointer before touching a member.
 */
#include "quelva_ravureda/src/tools/import/views/product_import_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>

namespace ravureda {
namespace {

// The reference belongs to the translations current at the time of the call. Code that resumes
// after a wait calls this again instead of keeping the earlier reference, so that a language
// change in between is followed.
const auto& importViewTexts() { return LocaleSettings::instance().currentTranslations().app().general(); }

}  // namespace

bool ProductImportView::validateUrl(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// The required check stands before the format check, so an empty field is called missing, not
// malformed.
std::optional<QString> ProductImportView::addressMessage(const QString& text) {
  // Built once and kept for later calls. The texts are looked up by functions that receive the
  // translations, so keeping the validator does not fix the language of its messages.
  static const auto validator = fieldValidator(
      {withMessage(requiredCheck(),
                   [](const Translations& t) { return t.app().general().import().fixedTexts().storeLinkRequired(); }),
       withMessage(
           [](const QString& value, const Translations&) {
             // The empty string only signals failure; the text to show comes from the function
             // given after it.
             return validateUrl(value) ? std::nullopt : std::optional<QString>(QString());
           },
           [](const Translations& t) { return t.app().general().import().fixedTexts().storeLinkInvalid(); })});
  return validator(text);
}

// source.fetch and source.tiles must be set, since they are called without a test. productCount,
// exactPath and setExactPath may be left empty: a missing count reads as 0 and a missing exact
// path as off.
ProductImportView::ProductImportView(ProductImportProvider& provider, Source source, ProductImportPageServices services,
                                     QWidget* parent)
    : ImportStepsView(std::move(services), 2, parent), provider_(provider), source_(std::move(source)) {
  // Reads the member, as the parameter of nearly the same name has already been moved from.
  setObjectName(source_.platform == ImportPlatform::wooCommerce ? QStringLiteral("WooCommerceImportView")
                                                                : QStringLiteral("YouCanImportView"));
  start(provider_);
}

ProductImportView::~ProductImportView() = default;

// Measured on the top-level window, not on the page, so panels beside the page do not change the
// answer. The limit is 600 scaled pixels, and a window of exactly that width is not narrow.
bool ProductImportView::narrow() const {
  const QWidget* top = window();
  return (top ? top->width() : width()) < UiScale::instance().px(600);
}

QString ProductImportView::exampleAddress() const {
  return source_.platform == ImportPlatform::wooCommerce ? QStringLiteral("https://my-shop.com")
                                                         : QStringLiteral("https://my-store.youcan.shop");
}

// Makes all the steps and the bar anew when importNeedsBuild() asks for it, and otherwise leaves
// the page as it is. Member pointers to widgets are replaced here, so nothing should hold on to an
// earlier widget across a call.
void ProductImportView::build() {
  if (!importNeedsBuild(builtLocale_)) return;
  const auto& general = importViewTexts();
  // Must be read before buildAddressStep() points urlField_ at a new, empty field. On the first
  // build there is no field yet, and the address comes from the provider.
  const QString typed = urlField_ ? urlField_->text() : provider_.url().value_or(QString());
  // The error slots are made anew below and start empty, so the records of what they show have to
  // start empty too.
  shownAddressError_.clear();
  shownResultError_.clear();
  QWidget* address = buildAddressStep();
  QWidget* selection = buildSelectionStep();
  QWidget* result = buildResultStep();
  steps_ = importFillPage(this,
                          source_.platform == ImportPlatform::wooCommerce ? general.import().importWoocommerce()
                                                                          : general.import().importYoucan(),
                          {address, selection, result}, buildBar());
  if (!typed.isEmpty()) {
    // Putting the text back is not an edit by the user. With signals blocked, onUrlChanged() does
    // not run and the provider is not updated, which is why validUrl_ is worked out by hand two
    // lines on.
    const QSignalBlocker quiet(urlField_);
    urlField_->setText(typed);
    validUrl_ = validateUrl(typed);
  }
  // The builders leave texts, tiles, visibility and the current pages unset; this call fills them
  // in.
  render();
}

// Makes a stack of two pages whose order matters: index 0 is the loading card and index 1 the
// form. render() switches between them by provider_.isLoading().
QWidget* ProductImportView::buildAddressStep() {
  const auto& texts = importViewTexts().import();
  const auto& fixed = texts.fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  addressPages_ = new QStackedWidget;
  addressPages_->setObjectName(QStringLiteral("importAddressStep"));

  // While the fetch runs: only the loading card.
  auto* bar = new QProgressBar;
  // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the fetch reports no
  // share done here.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(scale.px(4));
  addressPages_->addWidget(importLoadingPage({importCentredLabel(fixed.loadingProducts(), theme.textTheme.titleMedium, 700),
                                              importCentredLabel(fixed.pleaseWaitLoading(), theme.textTheme.bodyMedium), bar},
                                             1));

  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(16));
  QFrame* header = importCard(QStringLiteral("importHeaderCard"));
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(scale.margins(20));
  headerRow->setSpacing(scale.px(16));
  importAddHeading(headerRow, LineIcon::shoppingBag, 40,
                   importViewLabel(source_.platform == ImportPlatform::wooCommerce ? fixed.wooCommerceHeader()
                                                                                   : fixed.youCanHeader(),
                                   theme.textTheme.titleLarge, 700),
                   importViewLabel(fixed.enterStoreLinkToStart(), theme.textTheme.bodyMedium));
  column->addWidget(header);

  QFrame* card = importCard(QStringLiteral("importFormCard"));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(scale.margins(20));
  cardColumn->setSpacing(scale.px(10));
  cardColumn->addWidget(importViewLabel(fixed.storeLink(), theme.textTheme.labelLarge, 600));
  urlField_ = new QLineEdit;
  urlField_->setObjectName(QStringLiteral("importUrlField"));
  urlField_->setPlaceholderText(exampleAddress());
  // Addresses read from left to right even when the interface language runs the other way.
  urlField_->setLayoutDirection(Qt::LeftToRight);
  urlField_->setMinimumHeight(scale.px(44));
  urlField_->addAction(lineIcon(LineIcon::link, theme.colorScheme.onSurfaceVariant, 18), QLineEdit::LeadingPosition);
  // Shown by render() only while validUrl_ holds.
  validMark_ = urlField_->addAction(lineIcon(LineIcon::checkCircleOutline, theme.roles.success, 18),
                                    QLineEdit::TrailingPosition);
  validMark_->setObjectName(QStringLiteral("importUrlValid"));
  connect(urlField_, &QLineEdit::textChanged, this, [this](const QString& text) { onUrlChanged(text); });
  // Enter does the same as the primary button at this step. A second press during a fetch is
  // harmless, because checkStore() returns while the provider is loading.
  connect(urlField_, &QLineEdit::returnPressed, this, [this] { checkStore(); });
  cardColumn->addWidget(urlField_);
  urlMessage_ = importFieldMessage(QStringLiteral("importUrlMessage"));
  cardColumn->addWidget(urlMessage_);
  // The exact path option exists for WooCommerce alone. The other branch sets the pointer to null,
  // and render() relies on that to skip the box.
  if (source_.platform == ImportPlatform::wooCommerce) {
    exactPath_ = new QCheckBox(texts.useExactPath());
    exactPath_->setObjectName(QStringLiteral("importExactPath"));
    connect(exactPath_, &QCheckBox::toggled, this, [this](bool on) {
      if (source_.setExactPath) source_.setExactPath(on);
    });
    cardColumn->addWidget(exactPath_);
    QLabel* hint = importViewLabel(texts.checkOptionWoocommerceStore(), theme.textTheme.bodySmall);
    hint->setStyleSheet(hint->styleSheet() + QStringLiteral("color:%1;").arg(cssColor(theme.roles.mutedText)));
    cardColumn->addWidget(hint);
  } else {
    exactPath_ = nullptr;
  }
  addressErrorSlot_ = new QVBoxLayout;
  cardColumn->addLayout(addressErrorSlot_);
  column->addWidget(card);
  if (source_.platform == ImportPlatform::wooCommerce) {
    // Left empty here because its text depends on the exact path option; render() writes it.
    exampleLine_ = importViewLabel(QString(), theme.textTheme.bodySmall);
    exampleLine_->setObjectName(QStringLiteral("importExampleLine"));
    column->addWidget(exampleLine_);
    helpCard_ = nullptr;
  } else {
    exampleLine_ = nullptr;
    QFrame* help = importCard(QStringLiteral("importHelpCard"));
    auto* helpRow = new QHBoxLayout(help);
    helpRow->setContentsMargins(scale.margins(16));
    QLabel* example = importViewLabel(exampleAddress(), theme.textTheme.bodyMedium);
    example->setLayoutDirection(Qt::LeftToRight);
    importAddHeading(helpRow, LineIcon::link, 20, importViewLabel(fixed.storeLinkExample(), theme.textTheme.titleSmall, 600),
                     example);
    helpCard_ = help;
    column->addWidget(help);
  }
  column->addStretch(1);
  auto* scrollContent = new QWidget;
  auto* scrollRow = new QVBoxLayout(scrollContent);
  scrollRow->setContentsMargins(0, 0, 0, 0);
  scrollRow->addWidget(importCentered(form, scale.px(600)));
  addressPages_->addWidget(importScroll(scrollContent));
  return addressPages_;
}

// Index 0 is the empty notice and index 1 the grid, the order render() counts on. The grid gets
// its tiles later, when this step is the current one.
QWidget* ProductImportView::buildSelectionStep() {
  const auto& fixed = importViewTexts().import().fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  selectionPages_ = new QStackedWidget;
  selectionPages_->setObjectName(QStringLiteral("importSelectionStep"));
  auto* empty = new QWidget;
  auto* emptyColumn = new QVBoxLayout(empty);
  emptyColumn->addStretch(1);
  emptyColumn->addWidget(importIcon(lineIcon(LineIcon::box, theme.roles.mutedText, 64), 64));
  emptyColumn->addWidget(importCentredLabel(fixed.noProductsFound(), theme.textTheme.titleMedium, 700));
  emptyColumn->addWidget(importCentredLabel(fixed.chooseStoreFirst(), theme.textTheme.bodyMedium));
  emptyColumn->addStretch(1);
  selectionPages_->addWidget(empty);
  auto* gridHolder = new QWidget;
  auto* gridColumn = new QVBoxLayout(gridHolder);
  gridColumn->setContentsMargins(scale.margins(12));
  QFrame* card = importCard(QStringLiteral("importGridCard"));
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(scale.margins(8));
  grid_ = new ImportProductGrid(provider_);
  cardColumn->addWidget(grid_);
  gridColumn->addWidget(card);
  selectionPages_->addWidget(gridHolder);
  return selectionPages_;
}

// WooCommerce gets a progress logo with a count, the other platform a scrolling grid. Both
// branches set resultErrorSlot_, which render() uses without a test.
QWidget* ProductImportView::buildResultStep() {
  const auto& fixed = importViewTexts().import().fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("importResultStep"));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(scale.margins(16));
  // Each branch sets only its own pointers. Clearing all four first lets render() tell by a null
  // test which widgets exist, also after a rebuild.
  resultLogo_ = nullptr;
  resultPercent_ = nullptr;
  resultLine_ = nullptr;
  resultGrid_ = nullptr;
  if (source_.platform == ImportPlatform::wooCommerce) {
    QVBoxLayout* inner = importAddCentredCard(column, QStringLiteral("importResultCard"), 1);
    auto* logoBox = new QWidget;
    logoBox->setFixedSize(scale.size(96, 96));
    resultLogo_ = new QuelvaAnimatedLogo(logoBox, 0.0);
    resultLogo_->setGeometry(0, 0, scale.px(96), scale.px(96));
    // Shares its parent and geometry with the logo. Being created later, it is stacked on top, so
    // the percentage stands in the middle of the logo.
    resultPercent_ = new QLabel(logoBox);
    resultPercent_->setObjectName(QStringLiteral("importResultPercent"));
    resultPercent_->setAlignment(Qt::AlignCenter);
    resultPercent_->setGeometry(0, 0, scale.px(96), scale.px(96));
    resultPercent_->setFont(theme.textTheme.titleMedium.font());
    inner->addWidget(logoBox, 0, Qt::AlignHCenter);
    inner->addWidget(importCentredLabel(fixed.importingProducts(), theme.textTheme.titleLarge, 700));
    resultLine_ = importCentredLabel(QString(), theme.textTheme.bodyLarge);
    resultLine_->setObjectName(QStringLiteral("importResultLine"));
    inner->addWidget(resultLine_);
    resultErrorSlot_ = new QVBoxLayout;
    inner->addLayout(resultErrorSlot_);
  } else {
    QFrame* card = importCard(QStringLiteral("importResultCard"));
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(scale.margins(16));
    auto* header = new QHBoxLayout;
    importAddHeading(header, LineIcon::download, 28, importViewLabel(fixed.confirmImport(), theme.textTheme.titleMedium, 700),
                     importViewLabel(fixed.reviewBeforeImport(), theme.textTheme.bodyMedium));
    inner->addLayout(header);
    resultErrorSlot_ = new QVBoxLayout;
    inner->addLayout(resultErrorSlot_);
    // The grid grows with its tiles; the page scrolls.
    resultGrid_ = new ImportProductGrid(provider_);
    resultGrid_->setGrowsWithContent(true);
    inner->addWidget(resultGrid_);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(importCentered(card, scale.px(600)));
    contentColumn->addStretch(1);
    // Replaces the margins set at the top. The scroll area now reaches the page's edges, and the
    // padding moves to the content inside it.
    column->setContentsMargins(0, 0, 0, 0);
    content->setContentsMargins(scale.margins(16));
    column->addWidget(importScroll(content), 1);
  }
  return holder;
}

// The pages of barStart_ are added in step order: a spacer for step 0, the two selection buttons
// for step 1, "Back" for step 2. renderBar() uses the step as the index, so a new page or step has
// to keep the two in line.
QWidget* ProductImportView::buildBar() {
  const auto& general = importViewTexts();
  const UiScale& scale = UiScale::instance();
  QWidget* frame = importBottomBar();
  bar_ = new QBoxLayout(QBoxLayout::LeftToRight, frame);
  bar_->setContentsMargins(scale.margins(16, 10, 16, 10));
  bar_->setSpacing(scale.px(10));
  barStart_ = new QStackedWidget;
  auto* spacer = new QWidget;
  spacer->setFixedWidth(scale.px(88));
  barStart_->addWidget(spacer);
  auto* selection = new QWidget;
  auto* selectionRow = new QHBoxLayout(selection);
  selectionRow->setContentsMargins(0, 0, 0, 0);
  selectAll_ = storesOutlinedButton(general.import().selectAll());
  selectAll_->setObjectName(QStringLiteral("importSelectAll"));
  deselectAll_ = storesOutlinedButton(general.import().deselectAll());
  deselectAll_->setObjectName(QStringLiteral("importDeselectAll"));
  connect(selectAll_, &QPushButton::clicked, this, [this] { provider_.selectAllProducts(); });
  connect(deselectAll_, &QPushButton::clicked, this, [this] { provider_.deselectAllProducts(); });
  selectionRow->addWidget(selectAll_);
  selectionRow->addWidget(deselectAll_);
  selectionRow->addStretch(1);
  barStart_->addWidget(selection);
  back_ = storesTextButton(general.back());
  back_->setObjectName(QStringLiteral("importBack"));
  // This button's page belongs to step 2, so a click there leads back to the selection.
  connect(back_, &QPushButton::clicked, this, [this] { setStep(step_ - 1); });
  barStart_->addWidget(back_);
  bar_->addWidget(barStart_);
  // This stretch is item 1 of the bar, and renderBar() addresses it by that index. Adding an item
  // before it would make renderBar() change the wrong one.
  bar_->addStretch(1);

  primary_ = importAction(QStringLiteral("importPrimaryAction"), QStringLiteral("importPrimaryLabel"));
  // One button serves all three steps. The step is read at the click, not when connecting, so the
  // action always matches the current step.
  connect(primary_.button, &QPushButton::clicked, this, [this] {
    if (step_ == 0) {
      checkStore();
    } else if (step_ == 1) {
      confirmSelection();
    } else {
      services_.goToStore(QStringLiteral("/products"));
    }
  });
  bar_->addWidget(primary_.button);
  return frame;
}

// The layout depends on narrow(), so each resize renders again. A resize that comes before the
// first build does no harm, as render() returns while there are no steps.
void ProductImportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  render();
}

// Typing updates the valid mark's state but removes any message; the address is judged in words
// again only when checkStore() runs. This keeps errors from appearing halfway through an address.
void ProductImportView::onUrlChanged(const QString& text) {
  validUrl_ = validateUrl(text);
  importShowFieldMessage(urlMessage_, std::nullopt);
  provider_.updateUrl(text);
}

// Brings every step up to date, not just the visible one, apart from the grids' tiles. It must not
// write to the provider or the source, or showing the state would change it.
void ProductImportView::render() {
  if (!steps_) return;
  const auto& general = importViewTexts();
  const auto& fixed = general.import().fixedTexts();
  const bool isNarrow = narrow();
  importShowStep(steps_, step_);

  // Address step.
  addressPages_->setCurrentIndex(provider_.isLoading() ? 0 : 1);
  validMark_->setVisible(validUrl_);
  if (exactPath_) {
    // Without the blocker, setChecked() would emit toggled and send the value just read back
    // through source_.setExactPath.
    const QSignalBlocker quiet(exactPath_);
    exactPath_->setChecked(source_.exactPath && source_.exactPath());
  }
  importReplaceError(addressErrorSlot_, shownAddressError_, provider_.error());
  if (exampleLine_) {
    const bool exact = source_.exactPath && source_.exactPath();
    exampleLine_->setText(fixed.example() + u'\u2066' + exampleAddress() + (exact ? QStringLiteral("/store") : QString()) +
                          u'\u2069');
  }
  // The example is of use only until the address is well formed.
  if (helpCard_) helpCard_->setVisible(!validUrl_);

  // Selection step.
  const int count = source_.productCount ? source_.productCount() : 0;
  // The empty notice is for WooCommerce with a count of 0; the other platform shows its grid even
  // when that is empty.
  selectionPages_->setCurrentIndex(count == 0 && source_.platform == ImportPlatform::wooCommerce ? 0 : 1);
  grid_->setNarrow(isNarrow);
  // Tiles are made only for the step on show, so that typing or resizing elsewhere does not
  // rebuild the list.
  if (step_ == 1) grid_->setTiles(source_.tiles(false));

  // Result step.
  const int chosen = provider_.selectedCount();
  if (resultLogo_) {
    resultLogo_->setProgress(provider_.importProgress());
    // The cast cuts off the fraction: a progress of 0.456 gives 45%, and 0.999 gives 99%, so 100%
    // appears only once the progress reaches 1.
    resultPercent_->setText(QString::number(static_cast<int>(provider_.importProgress() * 100)) + u'%');
    resultLine_->setText(fixed.importedOf(provider_.importedCount(), chosen));
  }
  if (resultGrid_) {
    resultGrid_->setNarrow(isNarrow);
    if (step_ == 2) resultGrid_->setTiles(source_.tiles(true));
  }
  importReplaceError(resultErrorSlot_, shownResultError_, provider_.importError());

  renderBar(isNarrow);

  // Primary action.
  QString label;
  LineIcon icon = LineIcon::check;
  bool enabled = true;
  bool loading = false;
  if (step_ == 0) {
    loading = provider_.isLoading();
    label = loading ? general.import().checking() : general.import().checkStore();
    enabled = !loading;
  } else if (step_ == 1) {
    label = source_.platform == ImportPlatform::wooCommerce
                ? general.import().confirmSelectionCount(chosen)
                : QString::number(chosen) + u' ' + general.import().confirmSelection();
    // With nothing chosen the button is off; confirmSelection() makes the same test again for
    // itself.
    enabled = chosen > 0;
  } else {
    label = general.import().viewProducts();
    icon = LineIcon::box;
  }
  importSetActionIcon(primary_.parts.icon, icon);
  importShowAction(primary_, label, enabled, loading);
}

// Fits the bar to the current step and width. The stacked form applies to step 1 alone, as the
// other steps have little at the bar's start.
void ProductImportView::renderBar(bool isNarrow) {
  const int start = std::min(step_, 2);
  barStart_->setCurrentIndex(start);
  // As wide as what it shows, so that "Back" stands at the bar's start.
  for (int i = 0; i < barStart_->count(); ++i)
    barStart_->widget(i)->setSizePolicy(i == start ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                        i == start ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  selectAll_->setEnabled(source_.productCount && source_.productCount() > 0);
  deselectAll_->setEnabled(provider_.selectedCount() > 0);
  // Narrow at the selection step: the two buttons above a full-width action.
  const bool stacked = isNarrow && step_ == 1;
  bar_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  // When the bar runs downwards the stretch would take up height between the buttons and the
  // action, so it is set to 0. Side by side, it pushes the action to the far end.
  bar_->setStretch(1, stacked ? 0 : 1);
  barStart_->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
  primary_.button->setSizePolicy(stacked ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Fetches the products of the typed address and opens the selection step if there are some. With
// none, the page stays at the address step, where render() shows the provider's error if it has
// one.
QCoro::Task<void> ProductImportView::checkStore() {
  // A copy held by the coroutine, so edits to the field during the fetch do not alter the address
  // in use.
  const std::optional<QString> url = provider_.url();
  if (provider_.isLoading()) co_return;
  // The message says what is wrong with the address; only an empty one
  // stops the fetch, since the shop's own address rules are the server's.
  importShowFieldMessage(urlMessage_, addressMessage(url.value_or(QString())));
  if (!url || url->isEmpty()) co_return;
  // The page may be deleted while the fetch runs. The pointer then turns null, and the coroutine
  // ends without using a member.
  QPointer<ProductImportView> self(this);
  auto fetch = source_.fetch(*url);
  co_await std::move(fetch);
  if (!self) co_return;
  if (source_.productCount && source_.productCount() > 0) setStep(1);
}

// Asks for confirmation, runs the import, then reports the outcome. The step changes only on
// success; a refusal or a failure leaves the merchant at the selection with the choice still to
// hand.
QCoro::Task<void> ProductImportView::confirmSelection() {
  const auto& general = importViewTexts();
  const auto& texts = general.import();
  const int chosen = provider_.selectedCount();
  if (chosen == 0) co_return;
  // One platform has a single text that takes the count; for the other the question is put
  // together from pieces around the number.
  QString question = source_.platform == ImportPlatform::wooCommerce
                         ? texts.sureWantImportProducts(chosen)
                         : texts.sureWantImport() + u' ' + QString::number(chosen) + u' ' + texts.product() +
                               texts.fixedTexts().questionMark();
  question += u'\n' + texts.selectedProductsAddedStore();
  SnackbarContextX::ConfirmTexts dialog{texts.steps().confirmImport(), question, general.cancel(), general.confirm()};
  QPointer<ProductImportView> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(dialog));
  // The page is tested first, since an answer means nothing once the page has gone.
  if (!self || !confirmed) co_return;
  // The catch block only records the failure. The test of the page that follows thus covers both
  // outcomes before anything is shown on it.
  bool failed = false;
  try {
    auto run = provider_.importProducts(services_.storeId);
    co_await std::move(run);
  } catch (...) {
    failed = true;
  }
  if (!self) co_return;
  const auto& after = importViewTexts();
  if (failed) {
    // The wording comes from the provider's importError(), not from the caught exception, whose
    // content is dropped.
    const QString error = provider_.importError().value_or(QString());
    SnackbarContextX::showErrorSnackBar(
        this, source_.platform == ImportPlatform::wooCommerce
                  ? after.import().importFailedWithError(error)
                  : after.import().errorOccurredDuringImport() + QStringLiteral(": ") + error);
    co_return;
  }
  // The message counts what was imported, which need not equal the number chosen before the
  // dialog.
  const int done = provider_.importedCount();
  setStep(2);
  SnackbarContextX::showInfoSnackBar(
      this, source_.platform == ImportPlatform::wooCommerce
                ? after.import().successfullyImportedProducts(done)
                : after.import().successfullyImported() + u' ' + QString::number(done) + u' ' + after.import().product() +
                      u' ' + after.operationSuccessful().toLower());
}

}  // namespace ravureda

#include "moc_product_import_view.cpp"
