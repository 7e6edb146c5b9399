/*
 * Builds the side panels in which a product's Meta pixel, TikTok pixel and payment method settings
 * are edited, on a frame that other dialogs can derive from. A launcher opens a panel whose dialog
 * edits a copy of the settings; Save takes a snapshot through commit(), and run() waits for the
 * caller to store it, then closes the panel or shows the errors. A finished save also fills a slot
 * shared with the launcher's task, which reads it after the panel has closed, so a closing without
 * a save gives none. Most edits touch only part of the content, while render() builds it all again
 * from the current choices.
 */
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/pixel_event_labels.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCheckBox>
#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {
namespace {

// Looked up at each call, so content built after a change of language gets the new texts.
const Translations& productDataTexts() { return LocaleSettings::instance().currentTranslations(); }

QLabel* productDataLabel(const QString& text, const TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  // Names and messages may hold characters that look like markup; plain text shows them as they
  // are.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(color)));
  return label;
}

// Empties `layout`; its widgets are hidden at once, as they stay until the
// event loop deletes them.
void clearProductDataLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

QFrame* productDataCard(const QString& objectName) {
  const Theme& theme = currentTheme();
  auto* card = new QFrame;
  card->setObjectName(objectName);
  // The style is tied to the object name because QLabel is a QFrame too: a rule for QFrame alone
  // would draw the border around the labels inside the card as well. The name must therefore be
  // one a style sheet can take as an id.
  card->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;border-radius:%4px;}")
                          .arg(objectName, cssColor(theme.colorScheme.surface), cssColor(theme.colorScheme.outlineVariant))
                          .arg(UiScale::instance().px(12)));
  return card;
}

// A checkbox row: the title (text from data) over a small grey subtitle.
QWidget* productDataCheckRow(const QString& objectName, const QString& title, const QString& subtitle, bool ticked,
                             std::function<void(bool)> onToggled) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(scale.px(8), scale.px(4), scale.px(8), scale.px(4));
  auto* box = new QCheckBox;
  box->setObjectName(objectName);
  box->setChecked(ticked);
  box->setAccessibleName(title);
  // Connected after setChecked(), so building a ticked row does not report a toggle. With the box
  // as context the connection ends when the box is deleted.
  QObject::connect(box, &QCheckBox::toggled, box, std::move(onToggled));
  layout->addWidget(box, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  // Both lines start beside the box, at the reading side, whatever the
  // script of the name.
  auto* name = new DataLabel;
  name->setDataParts({title});
  name->setObjectName(objectName + QStringLiteral("/name"));
  name->setFont(scale.font(theme.textTheme.bodyMedium));
  texts->addWidget(name);
  if (!subtitle.isEmpty()) {
    auto* sub = new DataLabel;
    sub->setDataParts({subtitle});
    sub->setObjectName(objectName + QStringLiteral("/subtitle"));
    sub->setFont(scale.font(theme.textTheme.bodySmall));
    sub->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
    texts->addWidget(sub);
  }
  layout->addLayout(texts, 1);
  return row;
}

// Waits for the caller to store the record, then keeps it as the result.
template <typename Data>
QCoro::Task<void> storeProductData(ProductDataSave<Data> onSave, Data data,
                                   std::shared_ptr<std::optional<Data>> saved) {
  // If the caller's save throws, the line below is not reached: `saved` stays empty and the
  // exception goes on to run(), which shows it.
  co_await onSave(data);
  *saved = data;
}

template <typename Data>
QCoro::Task<std::optional<Data>> productDataResult(QPointer<PanelRoute> route,
                                                   std::shared_ptr<std::optional<Data>> saved) {
  // The guarded pointer covers a route that is already gone, and isClosed() one whose signal has
  // already been sent; in both cases waiting would not end. The slot is read after the wait, since
  // the save fills it while the panel is open.
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  std::optional<Data> result = *saved;
  co_return result;
}

// Opens `dialog` (built over the route) in the standard panel frame.
PanelRoute* showProductDataPanel(QWidget* context,
                                 const std::function<ProductIntegrationDataDialog*(PanelRoute& route)>& build) {
  return showPanel(context, [&build](PanelRoute& route) -> QWidget* {
    // The settings it shows name their draft themselves.
    route.holdsNoDraft();
    ProductIntegrationDataDialog* dialog = build(route);
    StandardPanelContent::Options options;
    options.actions = dialog->actions();
    return new StandardPanelContent(route, dialog, options);
  });
}

// The pixel dialog handles the events of both platforms as plain numbers, so that one class serves
// two enum types. No number stands for "Store default".
template <typename Event>
std::optional<int> productEventIndex(const std::optional<Event>& event) {
  if (!event) return std::nullopt;
  return static_cast<int>(*event);
}

// The way back from productEventIndex(). The number is not checked against the enum, so it has to
// come from an enum value or from a place in the label list, which follows the same numbering.
template <typename Event>
std::optional<Event> productEventOf(const std::optional<int>& index) {
  if (!index) return std::nullopt;
  return static_cast<Event>(*index);
}

template <typename Data>
ProductPixelChoice productPixelChoiceOf(const Data& data) {
  ProductPixelChoice choice;
  choice.enabled = data.enabled;
  // Absent ids and an empty list become the same empty choice here, and productPixelResult()
  // writes an empty choice back as absent. A stored {a, b, a} is edited as {a, b}.
  choice.ids = uniqueProductIds(data.ids.value_or(QStringList{}));
  choice.objective = productEventIndex(data.objective);
  choice.draftObjective = productEventIndex(data.draftObjective);
  return choice;
}

template <typename Data, typename Event>
Data productPixelDataOf(Data read, const ProductPixelChoice& choice) {
  // `read` is a copy, so the fields the dialog does not edit go through to the saved record
  // unchanged.
  return productPixelResult<Data, Event>(std::move(read), choice.enabled, choice.ids,
                                         productEventOf<Event>(choice.objective),
                                         productEventOf<Event>(choice.draftObjective));
}

// The name and id of each pixel of the store's pixel integration, if any.
template <typename Integration>
QList<ProductPixelRow> productPixelRowsOf(const std::optional<Integration>& integration) {
  // No integration gives no rows, the same as an integration without pixels. The ticks are left
  // off here and set by pixelList() from the current choice.
  QList<ProductPixelRow> rows;
  if (integration)
    for (const auto& pixel : integration->pixels) rows.append({pixel.id, pixel.name, false});
  return rows;
}

template <typename Data, typename Event>
QCoro::Task<std::optional<Data>> showProductPixelDialog(QWidget* context, ReravuzaStoresBloc& stores,
                                                        ProductPixelVariant variant, Data record,
                                                        ProductDataSave<Data> onSave) {
  // Owned jointly by the save closure and the waiting task, so it lasts as long as either needs
  // it, whichever ends first.
  auto saved = std::make_shared<std::optional<Data>>();
  // The choice is written over the record read, never into a new one.
  ProductPixelDataDialog::Save save = [onSave, saved, record](ProductPixelChoice choice) {
    return storeProductData<Data>(onSave, productPixelDataOf<Data, Event>(record, choice), saved);
  };
  PanelRoute* route = showProductDataPanel(context, [&](PanelRoute& r) -> ProductIntegrationDataDialog* {
    // The closure captures by reference, while the dialog gets the save by value: the dialog lives
    // on after this function has returned.
    return new ProductPixelDataDialog(r, stores, variant, productPixelChoiceOf(record), save);
  });
  return productDataResult<Data>(route, saved);
}

// An event menu's field: the platform's mark, the value and the drop-down
// arrow. Two share a row, so a long value is cut with an ellipsis to the
// field's width (whole in its tooltip) instead of the field overflowing.
class PixelEventField final : public QPushButton {
 public:
  PixelEventField(QString mark, QString value) : mark_(std::move(mark)), value_(std::move(value)) {
    setAccessibleName(value_);
    fit();
  }
  // Measured with the whole value, not with the text now shown. A field that reported the width of
  // its cut text would not ask for more room when there is some again.
  [[nodiscard]] QSize sizeHint() const override {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownWith(value_);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, option.fontMetrics.size(Qt::TextSingleLine, option.text),
                                     this);
  }
  // A minimum width of 0 lets the row make the field narrower than its text; fit() then cuts the
  // value.
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, QPushButton::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QPushButton::resizeEvent(event);
    fit();
  }
  void changeEvent(QEvent* event) override {
    QPushButton::changeEvent(event);
    // A new font or style changes the width of the text or the room inside the frame, without a
    // resize that would call fit().
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fit();
  }

 private:
  [[nodiscard]] QString shownWith(const QString& value) const { return QStringLiteral("%1  %2  ▾").arg(mark_, value); }
  void fit() {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The room inside the button's frame, not the widget's width, so that the arrow is not drawn
    // under the border.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    const QFontMetrics metrics = fontMetrics();
    const QString whole = shownWith(value_);
    QString shown = whole;
    if (metrics.horizontalAdvance(whole) > room) {
      // Only the value is cut; the mark and the arrow stay whole. With a room of 100, a whole text
      // of 140 and 30 for mark, gaps and arrow, the value gets 70. In a field narrower than the
      // mark and arrow the room would be negative, so it is held at 0.
      const int frame = metrics.horizontalAdvance(shownWith(QString()));
      shown = shownWith(metrics.elidedText(value_, Qt::ElideRight, std::max(0, room - frame)));
    }
    // The tooltip is there while the value is cut and is taken away once it fits.
    setToolTip(shown == whole ? QString() : value_);
    if (shown != text()) setText(shown);
  }

  QString mark_;
  QString value_;
};

}  // namespace

// ---- the shared frame ----

ProductIntegrationDataDialog::ProductIntegrationDataDialog(PanelRoute& route, const QString& objectName)
    : route_(&route), content_(new QWidget), cancel_(new QPushButton), save_(new QPushButton) {
  // The dialog's name is also the beginning of the names of its Cancel and Save buttons, so the
  // buttons of different dialogs can be told apart.
  setObjectName(objectName);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The scroll bar keeps its room: a section the dialog opens (the payment
  // methods under their switch) never narrows what stands above it, the
  // switch at the row's end included.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->setWidget(content_);
  outer->addWidget(scroll);
  // The layout installs itself on content_; clearedColumn() relies on finding a QVBoxLayout there.
  new QVBoxLayout(content_);
  cancel_->setObjectName(objectName + QStringLiteral("Cancel"));
  cancel_->setFlat(true);
  save_->setObjectName(objectName + QStringLiteral("Save"));
  // A child of the button without a layout, so renderSave() places it by hand. It is found again
  // by its object name, which must stay the same in both places.
  auto* logo = new QuelvaAnimatedLogo(save_);
  logo->setObjectName(QStringLiteral("productDataSaving"));
  logo->setFixedSize(UiScale::instance().px(16), UiScale::instance().px(16));
  logo->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (route_) route_->dismiss();
  });
  connect(save_, &QPushButton::clicked, this, &ProductIntegrationDataDialog::save);
  // Asked when quitting, once the dialog is whole.
  OpenDrafts::instance().add(this, [this] {
    const bool lost = status_ != SaveStatus::inProgress && choiceChanged();
    return lost ? productDataTexts().app().desktopUpdate().unsavedOnQuit().productIntegration() : QString();
  });
  bindTexts(this, [this] {
    cancel_->setText(productDataTexts().app().general().cancel());
    save_->setText(productDataTexts().app().general().save());
  });
  // Only the button is drawn here. A virtual call from a base constructor does not reach the
  // derived class, so the derived dialogs fill the content in their own constructors.
  renderSave();
}

// Both buttons are made without a parent and get their place in the panel's foot from whoever asks
// for this list, in this order.
QList<QWidget*> ProductIntegrationDataDialog::actions() const { return {cancel_, save_}; }

void ProductIntegrationDataDialog::renderSave() {
  const bool busy = status_ == SaveStatus::inProgress;
  auto* logo = save_->findChild<QuelvaAnimatedLogo*>(QStringLiteral("productDataSaving"));
  logo->setVisible(busy);
  // Centred by hand and at each call, since the button's height may have changed: a button 40 high
  // and a logo of 16 give y = 12. The logo stands in for the check icon, which is removed while it
  // shows.
  logo->move(UiScale::instance().px(8), (save_->height() - logo->height()) / 2);
  save_->setIcon(busy ? QIcon() : lineIcon(LineIcon::check, currentTheme().colorScheme.primary, 16));
}

void ProductIntegrationDataDialog::save() {
  // A second press during a save does nothing, so the same record is not handed over twice.
  if (status_ == SaveStatus::inProgress) return;
  status_ = SaveStatus::inProgress;
  // Cleared before the redraw, so that the card of an earlier refusal is gone while the new
  // attempt runs.
  errors_.clear();
  renderSave();
  render();
  // commit() is called once, here, and gives a closure over copies. Edits made during the wait do
  // not get into the record being stored.
  run(this, commit());
}

QCoro::Task<void> ProductIntegrationDataDialog::run(QPointer<ProductIntegrationDataDialog> self,
                                                    std::function<QCoro::Task<void>()> commit) {
  // The handlers below only note what to show. The dialog may be deleted during the wait, so it is
  // touched after the check of `self`, in one place for all outcomes. The closure is a parameter
  // by value, which keeps it alive in the coroutine while its task runs.
  std::optional<QStringList> refused;
  try {
    co_await commit();
  } catch (const quelva::QuelvaValidationException& error) {
    // A refusal by validation carries messages meant for the user, and they are shown as they are.
    refused = error.messages();
  } catch (...) {
    // Other errors go to the log with their detail, while the user gets a general text.
    QUELVA_CO_WARNING(lcApp).noquote() << "Product integration data save failed:" << errorLogText(std::current_exception());
    refused = QStringList{productDataTexts().g().somethingWentWrong()};
  }
  if (!self) co_return;
  if (refused) {
    self->fail(*refused);
    co_return;
  }
  // The status is left at inProgress after a success: until the panel has closed, a further press
  // saves nothing and the stored choices do not count as a draft.
  if (self->route_) self->route_->dismissWith(QVariant(true));
}

void ProductIntegrationDataDialog::fail(QStringList messages) {
  status_ = SaveStatus::error;
  // addErrorCard() draws nothing for an empty list, so a refusal without messages gets the general
  // text; otherwise the save would end with no sign of its failure.
  errors_ = messages.isEmpty() ? QStringList{productDataTexts().g().somethingWentWrong()} : std::move(messages);
  renderSave();
  // The redraw reads the current choices, so a failed save loses no edits, and the status now lets
  // Save be pressed again.
  render();
}

QVBoxLayout* ProductIntegrationDataDialog::clearedColumn() {
  // The cast holds because the constructor gave content_ this layout. After the clearing, pointers
  // to widgets of the former content are stale: a render() that starts here has to set its own
  // ones, such as headerSlot_, rows_ or methods_, anew.
  auto* column = static_cast<QVBoxLayout*>(content_->layout());
  clearProductDataLayout(column);
  column->setSpacing(UiScale::instance().px(12));
  return column;
}

void ProductIntegrationDataDialog::addErrorCard(QVBoxLayout* column) const {
  // No errors, no card, so callers need not ask first. Several messages share one card, a line for
  // each.
  if (errors_.isEmpty()) return;
  const Theme& theme = currentTheme();
  auto* card = new AlertCard(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 20),
                             theme.colorScheme.error, errors_.join(u'\n'));
  card->setObjectName(QStringLiteral("productDataError"));
  column->addWidget(card);
}

QWidget* ProductIntegrationDataDialog::noteCard(const QString& objectName, const QString& title, const QString& text) {
  const QColor blue = currentTheme().roles.info;
  auto* card = new AlertCard(new LineIconWidget(LineIcon::infoOutline, blue, 20), blue, title,
                             productDataLabel(text, currentTheme().textTheme.bodySmall,
                                              currentTheme().colorScheme.onSurfaceVariant));
  card->setObjectName(objectName);
  return card;
}

// ---- the pixel dialogs ----

ProductPixelDataDialog::ProductPixelDataDialog(PanelRoute& route, ReravuzaStoresBloc& stores,
                                               ProductPixelVariant variant, ProductPixelChoice initial, Save onSave)
    : ProductIntegrationDataDialog(route, variant.objectName),
      stores_(stores),
      variant_(std::move(variant)),
      choice_(std::move(initial)),
      onSave_(std::move(onSave)),
      orderMenu_(new MenuController(this)),
      draftMenu_(new MenuController(this)) {
  // The ids are cleaned before opened_ is copied, so both start from the same list without
  // repeats, whoever built the choice passed in.
  choice_.ids = uniqueProductIds(choice_.ids);
  opened_ = choice_;
  onLanguageChange(this, [this] { render(); });
  // The pixels come from the store, so its changes redraw the dialog, except during a save. If
  // that save fails, fail() calls render(), which picks up what changed meanwhile.
  connect(&stores_, &ReravuzaStoresBloc::stateChanged, this, [this] {
    if (status() != SaveStatus::inProgress) render();
  });
  render();
}

void ProductPixelDataDialog::setTicked(const QString& id, bool ticked) {
  QStringList next = tickProductId(choice_.ids, id, ticked);
  // Ticking an id already held, or unticking one that is not, leaves the list equal and draws
  // nothing.
  if (next == choice_.ids) return;
  const bool wasChosen = !choice_.ids.isEmpty();
  choice_.ids = std::move(next);
  // rows_ is null while the store has no pixels. The row is updated in place: a full render()
  // would replace the list the user is clicking in and lose its scroll position.
  if (rows_) rows_->setTicked(id, choice_.ids.contains(id));
  // The header shows only whether any pixel is chosen (the logo's tint and
  // the badge): built again when that changes, not on every tick.
  if (wasChosen != !choice_.ids.isEmpty()) renderHeader();
}

void ProductPixelDataDialog::pickEvent(bool draft, std::optional<int> event) {
  (draft ? choice_.draftObjective : choice_.objective) = event;
  // The menu is closed before render() replaces the field it hangs on. The new field then shows
  // the picked label, or the store default when `event` is empty.
  eventMenu(draft).close();
  render();
}

std::function<QCoro::Task<void>()> ProductPixelDataDialog::commit() const {
  // Copies, so the closure does not depend on the dialog or on choices made after the press.
  Save onSave = onSave_;
  ProductPixelChoice choice = choice_;
  return [onSave, choice] { return onSave(choice); };
}

void ProductPixelDataDialog::renderHeader() {
  // Null until the first render() has made the slot.
  if (!headerSlot_) return;
  clearProductDataLayout(headerSlot_);
  const Theme& theme = currentTheme();
  const auto& texts = productDataTexts().app().integrations();
  const bool chosen = !choice_.ids.isEmpty();
  // Without a chosen pixel the mark is neutral for both platforms; with one, Meta gets the info
  // colour and TikTok the normal text colour.
  const QColor tint = !chosen ? theme.roles.neutral
                      : variant_.meta ? theme.roles.info
                                      : theme.colorScheme.onSurface;
  QWidget* logo = carrierMark(variant_.meta ? QStringLiteral("Meta") : QStringLiteral("TikTok"), tint);
  auto* header = variant_.meta ? new IntegrationHeader(logo, texts.metaPixel().metaPixel(),
                                                       texts.metaPixel().connectStoreMetaPixel(), chosen)
                               : new IntegrationHeader(logo, texts.tiktokPixel().tiktokPixel(),
                                                       texts.tiktokPixel().connectStoreTiktokPixel(), chosen);
  header->setObjectName(QStringLiteral("productDataHeader"));
  headerSlot_->addWidget(header);
}

QWidget* ProductPixelDataDialog::pixelList() {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  const auto& meta = productDataTexts().merchantStoreProductsCreateView().integrations().metaPixel().productDialog();
  const auto& tiktok =
      productDataTexts().merchantStoreProductsCreateView().integrations().tiktokPixel().productDialog();
  QFrame* card = productDataCard(QStringLiteral("productPixelList"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(scale.margins(8));
  // Reset before the empty case returns: the former list is about to be deleted, and setTicked()
  // would otherwise still reach it.
  rows_ = nullptr;
  const QList<ProductPixelRow> pixels = variant_.pixels(stores_);
  if (pixels.isEmpty()) {
    if (variant_.meta) {
      auto* empty = productDataLabel(meta.noPixelsConfiguredStore(), theme.textTheme.bodyMedium, theme.roles.neutral);
      empty->setAlignment(Qt::AlignCenter);
      empty->setObjectName(QStringLiteral("productPixelsEmpty"));
      column->addWidget(empty);
    } else {
      column->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.roles.info, 28), 0, Qt::AlignHCenter);
      auto* empty = productDataLabel(tiktok.noTiktokPixelsConfigured(), theme.textTheme.bodyMedium,
                                     theme.colorScheme.onSurface);
      empty->setAlignment(Qt::AlignCenter);
      empty->setObjectName(QStringLiteral("productPixelsEmpty"));
      column->addWidget(empty);
      auto* hint = productDataLabel(tiktok.setUpTiktokPixels(), theme.textTheme.bodySmall, theme.roles.neutral);
      hint->setAlignment(Qt::AlignCenter);
      column->addWidget(hint);
    }
    return card;
  }
  QList<ProductPixelRow> rows = pixels;
  // The ticks come from the choice and not the other way round. With a choice of {a, b} and store
  // pixels b and c, b is ticked, c is not, and a has no row but stays in the choice and in the
  // saved record.
  for (ProductPixelRow& row : rows) row.ticked = choice_.ids.contains(row.id);
  rows_ = new ProductPixelRowList;
  rows_->setRows(rows, !variant_.meta);
  connect(rows_, &ProductPixelRowList::toggled, this, &ProductPixelDataDialog::setTicked);
  // The Meta list keeps its card between 60 and 220 high (less its padding
  // of 8 and outline of 1 on each side) and scrolls inside; the TikTok list
  // grows with its rows.
  if (variant_.meta)
    rows_->fitHeight(60 - 2 * 9, 220 - 2 * 9);
  else
    rows_->fitHeight(0, 0);
  column->addWidget(rows_);
  return card;
}

QWidget* ProductPixelDataDialog::eventField(bool draft) {
  const Theme& theme = currentTheme();
  UiScale& scale = UiScale::instance();
  const auto& meta = productDataTexts().merchantStoreProductsCreateView().integrations().metaPixel().productDialog();
  const auto& tiktok =
      productDataTexts().merchantStoreProductsCreateView().integrations().tiktokPixel().productDialog();
  const QString storeDefault = variant_.meta ? meta.storeDefault() : tiktok.storeDefault();
  const QString label = variant_.meta ? (draft ? meta.draftEvent() : meta.orderSubmitEvent())
                                      : (draft ? tiktok.draftEventType() : tiktok.orderEventType());
  const std::optional<int>& value = draft ? choice_.draftObjective : choice_.objective;
  // value() gives an empty text for a number outside the label list, where indexing would be an
  // error.
  const QString shown = value ? variant_.eventLabels.value(*value) : storeDefault;

  auto* field = new QWidget;
  auto* column = new QVBoxLayout(field);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(productDataLabel(label, theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
  auto* anchor = new PixelEventField(variant_.meta ? QStringLiteral("ⓕ") : QStringLiteral("♪"), shown);
  anchor->setObjectName(draft ? QStringLiteral("productDraftEvent") : QStringLiteral("productOrderEvent"));
  anchor->setMinimumHeight(scale.px(40));
  auto* entries = new QWidget;
  auto* list = new QVBoxLayout(entries);
  list->setContentsMargins(scale.margins(4));
  list->setSpacing(0);
  auto addEntry = [&](const QString& text, std::optional<int> event, const QString& name) {
    auto* entry = new QPushButton(text);
    entry->setFlat(true);
    entry->setObjectName(name);
    // `draft` and `event` are captured by value, as the click comes long after this function and
    // its loop have ended.
    connect(entry, &QPushButton::clicked, this, [this, draft, event] { pickEvent(draft, event); });
    list->addWidget(entry);
  };
  const QString prefix = draft ? QStringLiteral("productDraftEntry:") : QStringLiteral("productOrderEntry:");
  // "Store default" comes first and carries no number, which the saved record shows as an absent
  // event.
  addEntry(storeDefault, std::nullopt, prefix + QStringLiteral("default"));
  // The place in the list is the event's number: picking the label at 2 stores 2, which
  // productEventOf() casts back to the enum. The labels must therefore keep the enum's order.
  for (int i = 0; i < variant_.eventLabels.size(); ++i) addEntry(variant_.eventLabels[i], i, prefix + QString::number(i));
  // The controller belongs to the dialog and outlasts the field, so render() can close a menu
  // before its field is replaced. The order and draft fields have one each.
  auto* menu = new Menu(anchor, entries, &eventMenu(draft));
  column->addWidget(menu);
  return field;
}

void ProductPixelDataDialog::render() {
  // Both menus are closed first, as the fields they are anchored to are thrown away below.
  eventMenu(false).close();
  eventMenu(true).close();
  const Theme& theme = currentTheme();
  const auto& meta = productDataTexts().merchantStoreProductsCreateView().integrations().metaPixel().productDialog();
  const auto& tiktok =
      productDataTexts().merchantStoreProductsCreateView().integrations().tiktokPixel().productDialog();
  QVBoxLayout* column = clearedColumn();
  // The header sits in a widget of its own for two reasons: renderHeader() can replace it alone
  // when a tick changes it, and the clearing of the column, which handles direct widgets but not
  // nested layouts, removes it as a whole.
  auto* headerHost = new QWidget;
  headerSlot_ = new QVBoxLayout(headerHost);
  headerSlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(headerHost);
  renderHeader();
  addErrorCard(column);
  column->addWidget(productDataLabel(variant_.meta ? meta.selectPixels() : tiktok.selectTiktokPixels(),
                                     theme.textTheme.titleSmall, theme.colorScheme.onSurface));
  column->addWidget(pixelList());
  if (variant_.meta) {
    column->addWidget(noteCard(QStringLiteral("productPixelNote"), meta.note(), meta.defaultFollowsStoreIntegration()));
  }
  QFrame* events = productDataCard(QStringLiteral("productPixelEvents"));
  auto* row = new QHBoxLayout(events);
  row->setContentsMargins(UiScale::instance().margins(12));
  // Equal stretch, and a minimum width of 0 in the buttons, share the row evenly however long the
  // two values are.
  row->addWidget(eventField(false), 1);
  row->addWidget(eventField(true), 1);
  column->addWidget(events);
  column->addStretch();
}

// ---- the payment method dialog ----

PaymentMethodDataDialog::PaymentMethodDataDialog(PanelRoute& route, ReravuzaStoresBloc& stores,
                                                 const quelva::ConfigRepository& configs,
                                                 quelva::PaymentMethodData initial,
                                                 ProductDataSave<quelva::PaymentMethodData> onSave)
    : ProductIntegrationDataDialog(route, QStringLiteral("paymentMethodProductDialog")),
      stores_(stores),
      configs_(configs),
      read_(initial),
      enabled_(initial.enabled),
      selected_(uniqueProductIds(initial.methodIds)),
      openedEnabled_(enabled_),
      openedSelected_(selected_),
      onSave_(std::move(onSave)) {
  onLanguageChange(this, [this] { render(); });
  // The store's payment methods may have changed, so the list is built again, but not under a
  // running save.
  connect(&stores_, &ReravuzaStoresBloc::stateChanged, this, [this] {
    if (status() != SaveStatus::inProgress) render();
  });
  render();
}

void PaymentMethodDataDialog::setOn(bool on) {
  // Nothing to do when the state is already the wanted one, so a repeated call does not rebuild
  // the header.
  if (enabled_ == on) return;
  enabled_ = on;
  // The section is hidden, not removed, and selected_ is left alone: switching off and on again
  // brings the ticks back. They are dropped from the record by productPaymentResult(), when it is
  // built with the step off.
  if (methods_) methods_->setVisible(on);
  renderHeader();
}

void PaymentMethodDataDialog::setTicked(const QString& id, bool ticked) {
  QStringList next = tickProductId(selected_, id, ticked);
  if (next == selected_) return;
  selected_ = std::move(next);
  // The checkbox has drawn its own new state, so only the header follows. A full render() would
  // replace the box in the middle of its signal.
  renderHeader();
}

std::function<QCoro::Task<void>()> PaymentMethodDataDialog::commit() const {
  ProductDataSave<quelva::PaymentMethodData> onSave = onSave_;
  // Worked out now, at the press of Save, and copied into the closure, so later ticks do not
  // change what is stored.
  quelva::PaymentMethodData data = result();
  return [onSave, data] { return onSave(data); };
}

void PaymentMethodDataDialog::renderHeader() {
  if (!headerSlot_) return;
  clearProductDataLayout(headerSlot_);
  const Theme& theme = currentTheme();
  const auto& texts = productDataTexts().merchantStoreProductsCreateView().paymentMethod();
  // The step counts as set up with the switch on and at least one method ticked: switched on with
  // no ticks it still shows the neutral icon and no badge.
  const bool on = enabled_ && !selected_.isEmpty();
  auto* header = new IntegrationHeader(
      new LineIconWidget(LineIcon::briefcase, on ? theme.colorScheme.primary : theme.roles.neutral, 40),
      texts.paymentMethod(), texts.setupPaymentMethod(), on);
  header->setObjectName(QStringLiteral("productDataHeader"));
  headerSlot_->addWidget(header);
}

void PaymentMethodDataDialog::render() {
  const Theme& theme = currentTheme();
  const auto& texts = productDataTexts().merchantStoreProductsCreateView().paymentMethod();
  QVBoxLayout* column = clearedColumn();
  // As in the pixel dialog, a host widget lets the header be replaced alone and be cleared
  // together with the column.
  auto* headerHost = new QWidget;
  headerSlot_ = new QVBoxLayout(headerHost);
  headerSlot_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(headerHost);
  renderHeader();
  addErrorCard(column);

  QFrame* switchCard = productDataCard(QStringLiteral("paymentSwitchCard"));
  auto* switchRow = new QHBoxLayout(switchCard);
  switchRow->setContentsMargins(UiScale::instance().margins(12));
  auto* switchTexts = new QVBoxLayout;
  switchTexts->addWidget(productDataLabel(texts.enablePaymentMethod(), theme.textTheme.bodyLarge,
                                          theme.colorScheme.onSurface));
  switchTexts->addWidget(productDataLabel(texts.whenEnabledCustomersDirected(), theme.textTheme.bodySmall,
                                          theme.colorScheme.onSurfaceVariant));
  switchRow->addLayout(switchTexts, 1);
  auto* toggle = new QCheckBox;
  toggle->setObjectName(QStringLiteral("paymentEnabled"));
  toggle->setAccessibleName(texts.enablePaymentMethod());
  // Set before the connection below, so a redraw does not call setOn() with the state it was drawn
  // from.
  toggle->setChecked(enabled_);
  connect(toggle, &QCheckBox::toggled, this, &PaymentMethodDataDialog::setOn);
  switchRow->addWidget(toggle, 0, Qt::AlignVCenter);
  column->addWidget(switchCard);

  methods_ = new QWidget;
  methods_->setObjectName(QStringLiteral("paymentMethods"));
  auto* list = new QVBoxLayout(methods_);
  list->setContentsMargins(0, 0, 0, 0);
  list->addWidget(productDataLabel(texts.selectPaymentMethods(), theme.textTheme.titleSmall,
                                   theme.colorScheme.onSurface));
  // Read again at each render, so the list follows the present store and configuration. A ticked
  // id that is no longer listed gets no row, yet stays in selected_.
  const QList<ListedPaymentMethod> listed = listedPaymentMethods(stores_.state().store, configs_.config());
  if (listed.isEmpty()) {
    auto* empty = productDataLabel(texts.noPaymentMethodsAvailable(), theme.textTheme.bodyMedium, theme.roles.neutral);
    empty->setAlignment(Qt::AlignCenter);
    empty->setObjectName(QStringLiteral("paymentMethodsEmpty"));
    list->addWidget(empty);
  } else {
    QFrame* card = productDataCard(QStringLiteral("paymentMethodList"));
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(UiScale::instance().margins(4));
    for (const ListedPaymentMethod& method : listed) {
      // The id is copied into the handler because `method` belongs to the local list, which is
      // gone by the time the box is clicked. It is also part of the box's object name, which sets
      // the rows apart.
      rows->addWidget(productDataCheckRow(QStringLiteral("paymentMethod:") + method.id, method.name,
                                          method.configuredInStore ? texts.configuredStore()
                                                                   : texts.availableSetupRequired(),
                                          selected_.contains(method.id),
                                          [this, id = method.id](bool ticked) { setTicked(id, ticked); }));
    }
    list->addWidget(card);
  }
  list->addWidget(noteCard(QStringLiteral("paymentMethodNote"), texts.note(), texts.selectMultiplePaymentMethods()));
  // The section is built even while the step is off, so setOn() can show it without a render().
  methods_->setVisible(enabled_);
  column->addWidget(methods_);
  column->addStretch();
}

// ---- the launchers ----

QCoro::Task<std::optional<quelva::MetaPixelData>> showMetaPixelIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, quelva::MetaPixelData record,
    ProductDataSave<quelva::MetaPixelData> onSave) {
  ProductPixelVariant variant;
  variant.objectName = QStringLiteral("metaPixelProductDialog");
  variant.meta = true;
  // The labels are listed by enum value, as the dialog uses the place of a label as the event's
  // number.
  variant.eventLabels = pixelEventLabels<quelva::MetaPixelEvent>();
  // Asked at each render instead of once, so the rows follow the store. With no store loaded the
  // list is empty and the dialog shows its text for no pixels.
  variant.pixels = [](const ReravuzaStoresBloc& holder) {
    const std::optional<quelva::Store>& store = holder.state().store;
    return store ? productPixelRowsOf(store->integrations.metaPixel) : QList<ProductPixelRow>{};
  };
  return showProductPixelDialog<quelva::MetaPixelData, quelva::MetaPixelEvent>(context, stores, std::move(variant),
                                                                                 std::move(record), std::move(onSave));
}

QCoro::Task<std::optional<quelva::TiktokPixelData>> showTiktokPixelIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, quelva::TiktokPixelData record,
    ProductDataSave<quelva::TiktokPixelData> onSave) {
  ProductPixelVariant variant;
  variant.objectName = QStringLiteral("tiktokPixelProductDialog");
  // The flag picks the TikTok texts, mark and colours, leaves out the note card and lets the pixel
  // list grow with its rows.
  variant.meta = false;
  variant.eventLabels = pixelEventLabels<quelva::TiktokPixelEvent>();
  // The same lookup as for Meta, on the store's TikTok integration.
  variant.pixels = [](const ReravuzaStoresBloc& holder) {
    const std::optional<quelva::Store>& store = holder.state().store;
    return store ? productPixelRowsOf(store->integrations.tiktokPixel) : QList<ProductPixelRow>{};
  };
  return showProductPixelDialog<quelva::TiktokPixelData, quelva::TiktokPixelEvent>(
      context, stores, std::move(variant), std::move(record), std::move(onSave));
}

QCoro::Task<std::optional<quelva::PaymentMethodData>> showPaymentMethodIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, const quelva::ConfigRepository& configs,
    quelva::PaymentMethodData record, ProductDataSave<quelva::PaymentMethodData> onSave) {
  // Filled by a successful save and read by the task returned below; it stays empty when the panel
  // is closed without one.
  auto saved = std::make_shared<std::optional<quelva::PaymentMethodData>>();
  ProductDataSave<quelva::PaymentMethodData> save = [onSave, saved](quelva::PaymentMethodData data) {
    return storeProductData<quelva::PaymentMethodData>(onSave, std::move(data), saved);
  };
  PanelRoute* route = showProductDataPanel(context, [&](PanelRoute& r) -> ProductIntegrationDataDialog* {
    // The record and the save are copied into the dialog, while the stores are used in place and
    // must outlast it.
    return new PaymentMethodDataDialog(r, stores, configs, record, save);
  });
  return productDataResult<quelva::PaymentMethodData>(route, saved);
}

}  // namespace ravureda

#include "moc_product_integration_dialogs.cpp"
