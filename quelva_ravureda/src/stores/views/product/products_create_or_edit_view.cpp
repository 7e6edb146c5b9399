/*
 * Shows the product editor and turns what the merchant does into events for ProductEditorBloc.
 * Edits do not change the values here: they go to the bloc, whose state change calls render(), and
 * render() redraws the parts. Revisions and serials in the state are compared with the last ones
 * this view handled, so fields are refilled and messages shown once per change, however often
 * render() runs. savedValues_ is the base for telling unsaved edits. The page at the end owns the
 * blocs of one visit and must delete the view before them.
 */
#include "quelva_ravureda/src/stores/views/product/products_create_or_edit_view.h"

#include "quelva/core/client_id.h"
#include "quelva/core/number.h"
#include "quelva/core/slugify.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_ai_edits.h"
#include "quelva_ravureda/src/stores/views/product/product_body_editor/product_body_card.h"
#include "quelva_ravureda/src/stores/views/product/product_categories_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_fields.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_view_pieces.h"
#include "quelva_ravureda/src/stores/views/product/product_media_grid.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"
#include "quelva_ravureda/src/stores/views/product/product_modifier_forms.h"
#include "quelva_ravureda/src/stores/views/product/product_shipping_section.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Compared with the width of the whole window, not of this view: at 960 the columns stand side by
// side, at 959 one above the other.
constexpr int kProductEditorWideFrom = 960;
constexpr int kProductEditorSideWidth = 350;

}  // namespace

// Falls back to 3 columns when forScreen() has no value for the width.
int productMediaColumns(double width) {
  return forScreen(width, ScreenValues<int>{.sm = 3, .md = 4, .lg = 5}).value_or(3);
}

// Cell n holds media n - 1. With media a, b, c, moving cell 1 to cell 3 becomes move(0, 2) and
// gives b, c, a. Cells outside 1 to 3 return the list as it was, and an empty list has no movable
// cell at all.
QStringList reorderProductMedia(const QStringList& media, int from, int to) {
  // The grid's cells: the add cell (locked at 0), then the media.
  if (from <= 0 || to <= 0 || from > media.size() || to > media.size() || from == to) return media;
  QStringList next = media;
  next.move(from - 1, to - 1);
  return next;
}

// `session` is the view's own copy, so the callbacks filled in below, which capture this view, do
// not reach the session of another visit. The AI holder comes first because the panels and buttons
// made after it depend on it.
ProductsCreateOrEditView::ProductsCreateOrEditView(ProductEditorBloc& editor, ProductCategoriesBloc& categories,
                                                   ProductEditorSession session, Router* router, QWidget* parent)
    : QWidget(parent),
      DraftHolder(this), editor_(editor), categories_(categories), session_(std::move(session)), router_(router) {
  setObjectName(QStringLiteral("productsCreateOrEditView"));
  formKey_ = new FormKey(this);
  if (session_.actions) {
    ai_ = std::make_unique<ProductAiBloc>(*session_.actions, editor_);
    aiPrompt_ = new ProductAiPrompt(this);
    // A button maker that came with the session wins; this one is only the default.
    if (!session_.modifiers.aiButton) {
      // The modifiers panel opens over this view, which outlives its buttons'
      // making; the buttons themselves hold only the AI holder, guarded.
      session_.modifiers.aiButton = [this](ModifierAiButtonSetup setup) -> QWidget* {
        return enhanceButton(ProductAiTarget::whole, setup.improvePrompt, setup.generatePrompt, setup.currentValue,
                             false, true, setup.onResult);
      };
    }
  }
  panels_ = std::make_unique<ProductEditorPanels>(editor_, session_.panels, router_, session_.currentStore);
  if (ai_) {
    panels_->setTitleAiButton([this]() -> QWidget* { return titleEnhanceButton(); });
  }
  // What the state already holds counts as handled: an AI edit or a revision from before this view
  // is neither announced nor taken for a new one. The values found now also become the base for
  // unsaved edits.
  if (editor_.state().aiEdit) toldAiEdit_ = editor_.state().aiEdit->serial;
  savedValues_ = editor_.state().values;
  shownRevision_ = editor_.state().formRevision;
  shownModifiersRevision_ = editor_.state().modifiersRevision;

  if (router_ && !session_.landingPages.leave) {
    // The capture copies the guarded pointer, not `this`, so the callback does nothing once the
    // router is gone, or when there is no page to go back to.
    session_.landingPages.leave = [router = router_] {
      if (router && router->canPop()) router->pop();
    };
  }
  landing_ = std::make_unique<ProductEditorLandingPages>(session_.landingPages, editor_.state().productId);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  buildHeader(column);

  // In the view before its pages are built (see buildForm()).
  pages_ = new QStackedWidget;
  column->addWidget(pages_, 1);
  loadingPage_ = new QWidget;
  auto* loadingLayout = new QVBoxLayout(loadingPage_);
  loadingLayout->addWidget(new QuelvaAnimatedLogo, 0, Qt::AlignCenter);
  // The first page added to a QStackedWidget becomes the current one, so the loading page shows
  // until render() picks another.
  pages_->addWidget(loadingPage_);

  failedPage_ = new QWidget;
  failedPage_->setObjectName(QStringLiteral("productReadFailed"));
  auto* failedLayout = new QVBoxLayout(failedPage_);
  failedLayout->addStretch();
  failedText_ = new QLabel;
  failedText_->setTextFormat(Qt::PlainText);
  failedText_->setWordWrap(true);
  failedText_->setAlignment(Qt::AlignCenter);
  failedLayout->addWidget(failedText_);
  auto* retry = new QPushButton;
  retry->setObjectName(QStringLiteral("productReadRetry"));
  connect(retry, &QPushButton::clicked, this, [this] { editor_.add(product_editor_event::Read{}); });
  bindTexts(retry, [retry] { retry->setText(productEditorTexts().app().general().retry()); });
  failedLayout->addWidget(retry, 0, Qt::AlignCenter);
  failedLayout->addStretch();
  pages_->addWidget(failedPage_);

  formPage_ = wrapInDropZone(buildForm());
  pages_->addWidget(formPage_);
  // The product is fetched through a function at each use, as a later read or save can replace it
  // in the state.
  landingBody_ = new ProductLandingPagesBody(*landing_, [this] { return editor_.state().product; });
  pages_->addWidget(landingBody_);
  // A full render, since the selected tab decides which page is shown.
  connect(landing_.get(), &ProductEditorLandingPages::changed, this, [this] { render(); });
  connect(landing_.get(), &ProductEditorLandingPages::noticed, this, [this](bool success, const QString& text) {
    if (success)
      SnackbarContextX::showSuccessSnackBar(this, text);
    else
      SnackbarContextX::showErrorSnackBar(this, text);
  });
  // Started after both connections, so that no change or notice of the load is missed.
  landing_->load();

  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  connect(&categories_, &BlocBase::stateChanged, this, [this] { renderCategories(); });
  if (ai_) connect(ai_.get(), &BlocBase::stateChanged, this, [this] { renderAi(); });
  // The current store feeds the public address and the shipping card, and render() redraws both.
  // Passing this view as context ends the watching with it.
  if (session_.watchStores) session_.watchStores(this, [this] { render(); });
  bindTexts(this, [this] {
    render();
    renderCategories();
  });

  // shownRevision_ was set to the current revision above, so render() finds nothing new and leaves
  // the fields alone; their first filling has to be done here.
  syncFieldsFromValues();
}

ProductsCreateOrEditView::~ProductsCreateOrEditView() {
  // The panels lie over the window, not in the view: they go before the
  // view's own holders and the AI buttons they hold.
  panels_->closePanels();
}

// Compares contents instead of noting that a field was touched, so an edit that is taken back
// leaves nothing unsaved.
bool ProductsCreateOrEditView::hasUnsavedEdits() const { return !sameDraft(editor_.state().values, savedValues_); }

// An empty string means there is no draft to lose.
QString ProductsCreateOrEditView::unsavedDraft() const {
  return hasUnsavedEdits() ? productEditorTexts().app().desktopUpdate().unsavedOnQuit().product() : QString();
}

// Media and product id are copied as they are at the moment of opening, while the currency symbol
// is looked up at each call and follows a change of store. Its function holds a copy of
// currentStore rather than the view; without a store the symbol is empty.
PanelRoute* ProductsCreateOrEditView::showModifiersPanel() {
  ModifiersPanelOptions options;
  options.media = editor_.state().values.media;
  options.productId = editor_.state().productId;
  const auto currentStore = session_.currentStore;
  options.currencySymbol = [currentStore] {
    const std::optional<quelva::Store> store = currentStore ? currentStore() : std::nullopt;
    return store ? quelva::getCurrencySymbol(*store) : QString();
  };
  options.watchStores = session_.watchStores;
  options.services = session_.modifiers;
  // The namespace is needed: inside the class the plain name finds this method, which takes no
  // arguments, and hides the free function.
  return panels_->keep(ravureda::showModifiersPanel(this, editor_, std::move(options)));
}

PanelRoute* ProductsCreateOrEditView::showAdvancedSettingsPanel() { return panels_->showAdvancedSettings(this); }

// Uses the slug of the values being edited, so the address follows a change before it is saved. A
// slug "blue-mug" gives the path "/p/blue-mug". There is no address without a current store.
std::optional<QString> ProductsCreateOrEditView::publicAddress() const {
  if (!session_.currentStore) return std::nullopt;
  const auto store = session_.currentStore();
  if (!store) return std::nullopt;
  return quelva::getPublicUrl(*store, false, QStringLiteral("/p/") + editor_.state().values.slug);
}

void ProductsCreateOrEditView::openPreview() {
  const auto address = publicAddress();
  if (!address) return;
  // What opening gave is not shown: a page that does not open tells nothing.
  const QUrl url(*address);
  // Only a web address goes on to the launcher; anything else ends here without a message.
  if (!isWebAddress(url)) return;
  UrlLauncher& launcher = session_.launcher ? *session_.launcher : nativeUrlLauncher();
  static_cast<void>(launcher.open(url));
}

// Asks the bloc for a save and returns at once. The outcome arrives later as state.saved, which
// render() reports. A state that cannot be saved is passed over silently, while fields that fail
// validation bring a warning for six seconds.
void ProductsCreateOrEditView::submit() {
  if (!editor_.state().canSave()) return;
  if (!formKey_->validate()) {
    SnackbarContextX::showWarningSnackBar(
        this, productEditorTexts().merchantStoreProductsCreateView().validation().fillRequiredFields(), 6s);
    return;
  }
  editor_.add(product_editor_event::Save{});
}

// The edit travels as a function that the bloc applies to its values, so a caller touches only the
// fields it means to change.
void ProductsCreateOrEditView::change(std::function<void(ProductEditorValues&)> apply) {
  editor_.add(product_editor_event::Change{std::move(apply)});
}

// Call this only when the values were replaced from outside the fields. Setting the text of a line
// edit moves its cursor to the end and clears its undo history, which would disturb typing if it
// happened at each render. A missing description or discount becomes an empty field.
void ProductsCreateOrEditView::syncFieldsFromValues() {
  const ProductEditorValues& values = editor_.state().values;
  name_->edit()->setText(values.name);
  description_->edit()->setText(values.description.value_or(QString()));
  price_->edit()->setText(values.price.toText());
  discount_->edit()->setText(values.discount ? values.discount->toText() : QString());
  slugEdit_->setText(values.slug);
}

// The visible text is cut to the button's present width less 32, so a button 232 wide leaves 200
// for it. That is why resizeEvent() calls this again. The tooltip carries the address in full.
void ProductsCreateOrEditView::renderPermalink() {
  const auto address = publicAddress();
  permalink_->setVisible(address.has_value());
  if (!address) return;
  // Elided as it stands, then isolated: the marks take no room of their own.
  const QString shown = addressButton_->fontMetrics().elidedText(*address, Qt::ElideRight, addressButton_->width() - 32);
  addressButton_->setText(isolatedText(shown));
  addressButton_->setToolTip(dataToolTip(*address));
}

// Runs on each change of the editor, the landing pages, the store or the language, so each step
// must bear repeating. One-time work is held back by comparing revisions and serials.
void ProductsCreateOrEditView::render() {
  const ProductEditorState& state = editor_.state();
  switch (state.phase) {
    // Saving shows the loading page too, which keeps the form out of reach until the outcome is
    // known.
    case ProductEditorState::Phase::reading:
    case ProductEditorState::Phase::saving:
      pages_->setCurrentWidget(loadingPage_);
      break;
    case ProductEditorState::Phase::readFailed:
      failedText_->setText(errorText(state.readFailure));
      pages_->setCurrentWidget(failedPage_);
      break;
    case ProductEditorState::Phase::editing:
      // Tab 0 is the product form; any other tab shows the landing pages' body.
      pages_->setCurrentWidget(landing_->view().selectedTab != 0 ? landingBody_ : formPage_);
      landingBody_->render();
      break;
  }
  // Both flags are taken before the shown counters move on, because the revision step below needs
  // to know whether the AI caused the new revision.
  const bool aiModifiers = state.modifiersRevision != shownModifiersRevision_;
  const bool aiEdited = state.aiEdit && state.aiEdit->serial != toldAiEdit_;
  if (state.formRevision != shownRevision_) {
    // After the read the values are the saved ones; an AI reply changed them
    // without saving. The fields show them either way.
    shownRevision_ = state.formRevision;
    // Say the revision goes from 4 to 5. If a read caused it, the new values become the saved ones
    // and nothing is unsaved. If an AI edit came with it, savedValues_ stays, and
    // hasUnsavedEdits() reports the AI's changes like typed ones.
    if (!aiModifiers && !aiEdited) savedValues_ = state.values;
    syncFieldsFromValues();
  }
  if (aiEdited) {
    // The serial is noted so the same edit, still in the state at the next render, is not
    // announced again. A refused key turns the message into an error that names it.
    toldAiEdit_ = state.aiEdit->serial;
    const auto& texts = productEditorTexts().merchantStoreProductsCreateView().aiAssistant();
    if (state.aiEdit->refusedKey)
      SnackbarContextX::showErrorSnackBar(this, texts.aiReplyNotApplied(*state.aiEdit->refusedKey));
    else
      SnackbarContextX::showSuccessSnackBar(this, texts.aiEditsApplied());
  }
  if (aiModifiers) {
    shownModifiersRevision_ = state.modifiersRevision;
    SnackbarContextX::showSuccessSnackBar(
        this, productEditorTexts().merchantStoreProductsCreateView().aiAssistant().aiEditsApplied());
  }
  // The outcome stays in the state after it has been shown, so its serial tells a new save from
  // one already reported. Noting it before the switch keeps a render caused by the navigation
  // below from reporting it twice.
  if (state.saved && state.saved->serial != toldSave_) {
    toldSave_ = state.saved->serial;
    // The messages read their words when shown: a switch retranslates them.
    const auto success = []() -> const auto& { return productEditorTexts().merchantStoreProductsCreateView().success(); };
    switch (state.saved->kind) {
      case ProductEditorSaveOutcome::Kind::updated:
        savedValues_ = state.values;
        SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([success] { return success().productUpdatedSuccessfully(); }));
        break;
      case ProductEditorSaveOutcome::Kind::created: {
        // The created product's values count as saved from here on, so nothing is left unsaved
        // when the router moves to the product's own address.
        savedValues_ = state.values;
        SnackbarContextX::showSuccessSnackBar(this, SnackBarTextSource([success] { return success().productCreatedSuccessfully(); }));
        const QString location = storeLocation(state.storeId, {QStringLiteral("products"), state.saved->productId});
        if (router_) router_->goPastLeaveGuard(location);
        break;
      }
      // savedValues_ is left alone, so after a failed save the edits still count as unsaved.
      case ProductEditorSaveOutcome::Kind::failed:
        SnackbarContextX::showErrorSnackBar(this, errorText(state.saved->failure));
        break;
    }
  }
  if (shippingCard_) shippingCard_->render();
  renderPermalink();
  renderMedia();
  renderFinalPrice();
  renderCategories();
  renderBody();
  arrange();
}

void ProductsCreateOrEditView::arrange() {
  const int windowWidth = window() ? window()->width() : width();
  const bool wide = windowWidth >= kProductEditorWideFrom;
  // wide_ starts false, so a first call in a window 800 wide sees no change of mode. The untouched
  // maximum width of the side column shows that nothing has been arranged yet and lets the block
  // run. The narrow branch then sets a maximum one below QWIDGETSIZE_MAX, and later calls skip the
  // block until the mode changes.
  if (wide != wide_ || sideColumn_->maximumWidth() == QWIDGETSIZE_MAX) {
    wide_ = wide;
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
      sideColumn_->setFixedWidth(kProductEditorSideWidth);
    } else {
      // setFixedWidth() pinned both minimum and maximum to 350, so both must be released for the
      // column to take the full width.
      sideColumn_->setMinimumWidth(0);
      sideColumn_->setMaximumWidth(QWIDGETSIZE_MAX - 1);
    }
    mainEnd_->setVisible(wide);
  }
}

// The mode of the columns is settled first; the media grid and the shortened address are then
// drawn again for the new width.
void ProductsCreateOrEditView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange();
  renderMedia();
  renderPermalink();
}

namespace {

// The visit's holders live with the page that shows them.
class ProductsCreateOrEditPage final : public QWidget {
 public:
  // session.products and session.categories must be set, since both are dereferenced here. A
  // request without a productId argument leaves the id empty, which makes this a visit that
  // creates a product.
  ProductsCreateOrEditPage(const ProductEditorSession& session, const PageRequest& request)
      : QWidget(request.parent) {
    const QString storeId = request.match.pathParameter(QStringLiteral("storeId"));
    std::optional<QString> productId;
    if (request.arguments.contains(QStringLiteral("productId")))
      productId = request.arguments.value(QStringLiteral("productId")).toString();
    editor_ = std::make_unique<ProductEditorBloc>(*session.products, storeId, productId);
    categories_ = std::make_unique<ProductCategoriesBloc>(*session.categories, storeId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Built in the page, so that its parts join their tree once.
    auto* view = new ProductsCreateOrEditView(*editor_, *categories_, session, request.router, this);
    layout->addWidget(view);
    // The assistant asked for by the route opens once the editor has shown.
    if (request.match.queryParameter(QStringLiteral("showAiAssistantDialog"))) {
      // A zero timer fires once control is back in the event loop. With the view as its context it
      // does not fire if the view is deleted before that.
      QTimer::singleShot(0, view, [view] { view->showAiAssistantDialog(); });
    }
  }
  // Members are destroyed before QWidget deletes its children, so without this the view would
  // outlive the blocs it refers to. Only direct children are deleted, as each takes its own
  // children with it.
  ~ProductsCreateOrEditPage() override {
    // The view goes before the holders it draws.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  }

 private:
  std::unique_ptr<ProductEditorBloc> editor_;
  std::unique_ptr<ProductCategoriesBloc> categories_;
};

}  // namespace

// The registered function keeps a copy of the session and builds a new page per request. Each
// visit thus has its own blocs, while the repositories behind the session's pointers are shared.
void registerProductEditorPage(PageRegistry& pages, ProductEditorSession session) {
  pages.registerPage(QStringLiteral("ProductsCreateOrEditView"), [session](const PageRequest& request) -> QWidget* {
    return new ProductsCreateOrEditPage(session, request);
  });
}

}  // namespace ravureda

#include "moc_products_create_or_edit_view.cpp"
