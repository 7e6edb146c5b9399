/*
 * Leads a merchant through an import in two steps: product links are typed and fetched, then the
 * products found are shown as tiles and imported after a confirmation. The base's start runs
 * build, which makes both steps and the bar, and render then draws the provider's state into them
 * on each change. The main button calls checkProduct in step 0, which moves to step 1 once
 * products are there, and confirmImport in step 1, which ends on the store's product page. Links,
 * products and selection are read from the provider, so the widgets can be replaced for a new
 * language. Both coroutines may outlive the view and check for that after waiting.
 */
#include "quelva_ravureda/src/tools/import/views/lightfunnels_import_view.h"

#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/tools/import/providers/lightfunnels_import_provider.h"
#include "quelva_ravureda/src/tools/import/views/import_product_grid.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QBoxLayout>
#include <QFrame>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>


namespace ravureda {
namespace {

// Refers to the texts of the language current at the call. Fetch it again after a co_await, as the
// language may have changed meanwhile.
const auto& lightfunnelsTexts() { return LocaleSettings::instance().currentTranslations().app().general(); }

// The links field. Links read left to right in every language, and so does
// its hint: the toolkit would lay a plain text field's hint out in the
// application's direction, so the field paints it itself.
class LightfunnelsLinksEdit final : public QPlainTextEdit {
 public:
  void setHint(const QString& hint) {
    hint_ = hint;
    // The hint is only painted, so assistive tools would not find it without this description.
    setAccessibleDescription(hint);
    viewport()->update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The base draws first, and the hint is added only while the document has no text at all; a
    // single space already removes it.
    QPlainTextEdit::paintEvent(event);
    if (hint_.isEmpty() || !document()->isEmpty()) return;
    // The text area of a scrolling widget is its viewport, so the painter must be opened on that
    // and not on the field.
    QPainter painter(viewport());
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setPen(palette().placeholderText().color());
    // The inset by the document's margin starts the hint where typed text would start.
    // AlignAbsolute below keeps left as left in right-to-left languages.
    const int margin = static_cast<int>(document()->documentMargin());
    const QRect area = viewport()->rect().adjusted(margin, margin, -margin, -margin);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap, hint_);
  }

 private:
  QString hint_;
};

}  // namespace

std::optional<QString> lightfunnelsLinksMessage(const QString& links) {
  // Built once and kept. The messages are functions of the translations rather than finished
  // strings, so they can still follow a change of language.
  static const auto validator = fieldValidator(
      {withMessage(requiredCheck(),
                   [](const Translations& t) { return t.app().general().import().fixedTexts().enterProductLink(); }),
       withMessage(
           [](const QString& value, const Translations&) -> std::optional<QString> {
             for (const QString& line : value.split(u'\n')) {
               const QString link = line.trimmed();
               if (!link.isEmpty() && !link.startsWith(QStringLiteral("http"))) return QString();
             }
             return std::nullopt;
           },
           [](const Translations& t) { return t.app().general().import().fixedTexts().enterValidLinks(); })});
  return validator(links);
}

// Keeps the provider's order and gives each tile the id from sourceId.
QList<ImportTile> lightfunnelsTiles(const LightfunnelsImportProvider& provider) {
  QList<ImportTile> tiles;
  tiles.reserve(provider.products().size());
  for (const LightfunnelsProduct& product : provider.products()) {
    // The thumbnail comes first, then the first image; a product with neither gets an empty
    // picture.
    const QString picture = product.thumbnail.value_or(product.images.isEmpty() ? QString() : product.images.first());
    ImportTile tile{LightfunnelsImportProvider::sourceId(product),
                    product.title.isEmpty() ? LightfunnelsImportProvider::sourceId(product) : product.title,
                    product.seo_description.value_or(QString()),
                    moneyText(MoneyForm::importedProductPrice, product.price), std::nullopt, picture};
    // The old price is struck through only if it is higher: a price of 80 against 100 shows the
    // 100 struck, while 100 against 100 shows one price.
    if (product.compare_at_price && product.compare_at_price->toDouble() > product.price.toDouble())
      tile.struckPrice = moneyText(MoneyForm::importedProductPrice, *product.compare_at_price);
    tiles.append(std::move(tile));
  }
  return tiles;
}

LightfunnelsImportView::LightfunnelsImportView(LightfunnelsImportProvider& provider,
                                               ProductImportPageServices services, QWidget* parent)
    : ImportStepsView(std::move(services), 1, parent), provider_(provider) {
  setObjectName(QStringLiteral("LightfunnelsImportView"));
  // Stays last in the constructor, since start builds and renders at once and both read provider_.
  start(provider_);
}

LightfunnelsImportView::~LightfunnelsImportView() = default;

void LightfunnelsImportView::build() {
  if (!importNeedsBuild(builtLocale_)) return;
  // Read before buildLinksStep puts a new field in linksField_, so that text being typed survives
  // a change of language. The first build has no field yet and takes the links the provider holds.
  const QString typed = linksField_ ? linksField_->toPlainText() : provider_.url().value_or(QString());
  QWidget* links = buildLinksStep();
  QWidget* confirmation = buildConfirmationStep();
  steps_ = importFillPage(this, lightfunnelsTexts().import().importLightfunnels(), {links, confirmation}, buildBar());
  if (!typed.isEmpty()) {
    // Without the blocker, putting the text back would count as an edit and send it to the
    // provider again through textChanged.
    const QSignalBlocker quiet(linksField_);
    linksField_->setPlainText(typed);
  }
  // The new widgets know nothing of the step or the provider's state until they are rendered.
  render();
}

QWidget* LightfunnelsImportView::buildLinksStep() {
  const auto& fixed = lightfunnelsTexts().import().fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // The order of the pages matters: 0 is the loading card and 1 the form, and render picks them by
  // these numbers.
  linksPages_ = new QStackedWidget;
  linksPages_->setObjectName(QStringLiteral("importLinksStep"));

  // While the links are checked: only the loading card.
  linksPages_->addWidget(importLoadingPage({importCentredLabel(fixed.checkingProduct(), theme.textTheme.titleMedium, 600)}, 2));

  QFrame* card = importCard(QStringLiteral("importLinksCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(20));
  column->setSpacing(scale.px(12));
  auto* header = new QHBoxLayout;
  header->setSpacing(scale.px(12));
  importAddHeading(header, LineIcon::link, 32, importViewLabel(fixed.productLink(), theme.textTheme.titleLarge, 700),
                   importViewLabel(fixed.enterLightfunnelsLink(), theme.textTheme.bodyMedium));
  column->addLayout(header);
  column->addWidget(importViewLabel(fixed.productLinks(), theme.textTheme.labelLarge, 600));
  auto* links = new LightfunnelsLinksEdit;
  links->setHint(QStringLiteral("https://shop.example.com/product-slug\n"
                                "https://shop.example.com/another-product"));
  linksField_ = links;
  linksField_->setObjectName(QStringLiteral("importLinksField"));
  linksField_->setLayoutDirection(Qt::LeftToRight);
  // Tab moves on to the next control instead of being typed into the links.
  linksField_->setTabChangesFocus(true);
  // The field is between three and five lines high: a line spacing of 20 gives 60 to 100 pixels,
  // plus the scaled 16. Longer lists scroll inside it.
  const int lineHeight = QFontMetrics(linksField_->font()).lineSpacing();
  linksField_->setMinimumHeight(lineHeight * 3 + scale.px(16));
  linksField_->setMaximumHeight(lineHeight * 5 + scale.px(16));
  // Any edit takes away the message about the former text and gives the provider the raw text,
  // which is where checkProduct reads it. linksMessage_ is made further down, which works because
  // the lambda reads it only when it runs.
  connect(linksField_, &QPlainTextEdit::textChanged, this, [this] {
    importShowFieldMessage(linksMessage_, std::nullopt);
    provider_.updateUrl(linksField_->toPlainText());
  });
  column->addWidget(linksField_);
  linksMessage_ = importFieldMessage(QStringLiteral("importLinksMessage"));
  column->addWidget(linksMessage_);
  QFrame* note = importCard(QStringLiteral("importLinksNote"));
  auto* noteRow = new QHBoxLayout(note);
  noteRow->setContentsMargins(scale.margins(12));
  noteRow->addWidget(importIcon(lineIcon(LineIcon::infoOutline, theme.colorScheme.primary, 20), 20), 0, Qt::AlignTop);
  noteRow->addWidget(importViewLabel(fixed.linksNote(), theme.textTheme.bodySmall), 1);
  column->addWidget(note);

  auto* formHolder = new QWidget;
  auto* formColumn = new QVBoxLayout(formHolder);
  formColumn->setContentsMargins(scale.margins(16));
  formColumn->addWidget(importCentered(card, scale.px(600)));
  // Keeps the card at the top when the page is taller than the form.
  formColumn->addStretch(1);
  linksPages_->addWidget(importScroll(formHolder));
  return linksPages_;
}

QWidget* LightfunnelsImportView::buildConfirmationStep() {
  const auto& fixed = lightfunnelsTexts().import().fixedTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("importConfirmationStep"));
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(scale.margins(12));
  column->setSpacing(scale.px(12));
  QFrame* header = importCard(QStringLiteral("importConfirmationHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(scale.margins(16));
  importAddHeading(row, LineIcon::download, 28, importViewLabel(fixed.confirmImport(), theme.textTheme.titleMedium, 700),
                   importViewLabel(fixed.reviewBeforeImport(), theme.textTheme.bodyMedium));
  column->addWidget(header);
  // The grid grows with its tiles; the page scrolls.
  grid_ = new ImportProductGrid(provider_);
  grid_->setGrowsWithContent(true);
  column->addWidget(grid_);
  // Takes the spare height, so that a few tiles stay right under the header.
  column->addStretch(1);
  return importScroll(holder);
}

QWidget* LightfunnelsImportView::buildBar() {
  const auto& general = lightfunnelsTexts();
  const UiScale& scale = UiScale::instance();
  QWidget* frame = importBottomBar();
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(scale.margins(16, 10, 16, 10));
  back_ = importBackButton(general.back(), QStringLiteral("importBack"));
  // setStep keeps the result within the steps, so no check is needed here.
  connect(back_, &QPushButton::clicked, this, [this] { setStep(step_ - 1); });
  row->addWidget(back_);
  // Holds the place of the back button in the first step; render shows exactly one of the two.
  backSpace_ = new QWidget;
  backSpace_->setFixedWidth(scale.px(88));
  row->addWidget(backSpace_);
  row->addStretch(1);
  primary_ = importAction(QStringLiteral("importPrimaryAction"), QStringLiteral("importPrimaryLabel"));
  importSetActionIcon(primary_.parts.icon, LineIcon::check);
  // One button serves both steps, and step_ is read at the press, not when the button is made. The
  // tasks are not awaited: a QCoro task starts at once and runs on after its handle is dropped.
  connect(primary_.button, &QPushButton::clicked, this, [this] {
    if (step_ == 0)
      checkProduct();
    else if (step_ == 1)
      confirmImport();
  });
  row->addWidget(primary_.button);
  return frame;
}

void LightfunnelsImportView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The limit is the scaled 600, and a page of exactly that width does not count as narrow.
  if (grid_) grid_->setNarrow(width() < UiScale::instance().px(600));
}

void LightfunnelsImportView::render() {
  // A change of the provider can ask for a render before the first build has made the stack.
  if (!steps_) return;
  const auto& texts = lightfunnelsTexts().import();
  importShowStep(steps_, step_);
  const bool loading = provider_.isLoading();
  linksPages_->setCurrentIndex(loading ? 0 : 1);
  // Tiles are handed over only in the second step; products that arrive during the first are drawn
  // when setStep renders the page again.
  if (step_ == 1) grid_->setTiles(lightfunnelsTiles(provider_));
  back_->setVisible(step_ >= 1);
  backSpace_->setVisible(step_ < 1);
  QString label;
  bool enabled = true;
  if (step_ == 0) {
    label = loading ? texts.checking() : texts.checkProduct();
    enabled = !loading;
  } else {
    label = texts.steps().confirmImport();
    // Confirming needs at least one chosen product, no import under way and no open question.
    // confirmImport checks the same three conditions itself.
    enabled = provider_.selectedCount() > 0 && !provider_.isImporting() && !confirming_;
  }
  // The logo replaces the icon only while links are checked; a running import just disables the
  // button.
  importShowAction(primary_, label, enabled, step_ == 0 && loading);
}

QCoro::Task<void> LightfunnelsImportView::checkProduct() {
  const std::optional<QString> links = provider_.url();
  if (provider_.isLoading()) co_return;
  // The message points at what is wrong; only an empty text stops the check,
  // and a link that fails is skipped by the fetch.
  importShowFieldMessage(linksMessage_, lightfunnelsLinksMessage(links.value_or(QString())));
  // Also guards the dereference below, as the provider may hold no links at all.
  if (!links || links->isEmpty()) co_return;
  // The view can be closed during the fetch, so this pointer is checked before any member is used
  // again. links itself lives in the coroutine and stays valid throughout.
  QPointer<LightfunnelsImportView> self(this);
  auto fetch = provider_.fetchProduct(*links);
  co_await std::move(fetch);
  if (!self) co_return;
  // Moves on only if the page is still at the first step and something was found; otherwise the
  // merchant stays with the links.
  if (step_ == 0 && !provider_.products().isEmpty()) setStep(1);
}

QCoro::Task<void> LightfunnelsImportView::confirmImport() {
  if (confirming_ || provider_.isImporting() || provider_.selectedCount() == 0) co_return;
  const auto& general = lightfunnelsTexts();
  const auto& texts = general.import();
  SnackbarContextX::ConfirmTexts dialog{texts.steps().confirmImport(),
                                        texts.sureWantImportProduct() + u'\n' + texts.productAddedStore(),
                                        general.cancel(), general.confirm()};
  QPointer<LightfunnelsImportView> self(this);
  // Set before the render, so that the main button is already disabled while the question is open.
  // It is cleared on either answer, or the button would stay disabled.
  confirming_ = true;
  render();
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(dialog));
  if (!self) co_return;
  confirming_ = false;
  render();
  if (!confirmed) co_return;
  // Holding a value means that the import failed, even if the value is an empty string: a failure
  // for which the provider has no text still reaches the error message.
  std::optional<QString> failure;
  try {
    auto run = provider_.importProducts(services_.storeId);
    co_await std::move(run);
  } catch (...) {
    failure = provider_.importError().value_or(QString());
  }
  if (!self) co_return;
  // Taken anew rather than from the references above, since the language may have changed during
  // the question or the import.
  const auto& after = lightfunnelsTexts().import();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(this, after.importFailedWithError(*failure));
    co_return;
  }
  SnackbarContextX::showInfoSnackBar(this, after.productImportedSuccessfully());
  // Comes last because it replaces the location, which may close this view; no member should be
  // used after it.
  services_.goToStore(QStringLiteral("/products"));
}

}  // namespace ravureda

#include "moc_lightfunnels_import_view.cpp"
