/*
 * Shows a product's four integrations as a column of cards and lets the merchant open, set up or
 * delete each one. The cards are drawn from the integrations in the editor's values, and a tap or
 * button runs a coroutine that waits for a dialog or a confirmation. What comes back is not
 * written to the cards: it goes to the editor as a change event, and the editor's state signal
 * then leads to a redraw. The coroutines may outlast the panel, so they hold it through a guarded
 * pointer and check that before using it after a wait. The editor and the dialogs are held by
 * reference and must outlive the panel.
 */
#include "quelva_ravureda/src/stores/views/product/product_integrations_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_merchant_store_products_create_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/stores/views/dialogs/google_sheets_integration_data_edit_dialog.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_bloc.h"
#include "quelva_ravureda/src/stores/views/product/product_side_panels.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

// ---- the real dialogs ---------------------------------------------------------

QCoro::Task<std::optional<quelva::MetaPixelData>> StoreProductIntegrationDialogs::editMetaPixel(
    QWidget* context, quelva::MetaPixelData record, ProductIntegrationSave<quelva::MetaPixelData> onSave) {
  // A plain function, not a coroutine: the dialog's own task goes straight to the caller, who
  // awaits it. The record and the save callback are moved on and not used here again.
  return showMetaPixelIntegrationDataEditDialog(context, stores_, std::move(record), std::move(onSave));
}

QCoro::Task<std::optional<quelva::TiktokPixelData>> StoreProductIntegrationDialogs::editTiktokPixel(
    QWidget* context, quelva::TiktokPixelData record, ProductIntegrationSave<quelva::TiktokPixelData> onSave) {
  return showTiktokPixelIntegrationDataEditDialog(context, stores_, std::move(record), std::move(onSave));
}

QCoro::Task<std::optional<quelva::GoogleSheetsData>> StoreProductIntegrationDialogs::editGoogleSheets(
    QWidget* context, std::optional<quelva::GoogleSheetsData> record,
    ProductIntegrationSave<quelva::GoogleSheetsData> onSave, QString storeId) {
  // Just the actions are filled in; whatever else the selector's services hold keeps its default.
  GoogleSheetFileAndTabSelector::Services sheets;
  sheets.actions = &actions_;
  return showGoogleSheetsIntegrationDataEditDialog(context, std::move(record), std::move(onSave), std::move(storeId),
                                                   sheets);
}

QCoro::Task<std::optional<quelva::PaymentMethodData>> StoreProductIntegrationDialogs::editPaymentMethod(
    QWidget* context, quelva::PaymentMethodData record, ProductIntegrationSave<quelva::PaymentMethodData> onSave) {
  // Besides the stores, this dialog needs the configs, which the pixel dialogs do without.
  return showPaymentMethodIntegrationDataEditDialog(context, stores_, configs_, std::move(record), std::move(onSave));
}

// ---- the panel ----------------------------------------------------------------

namespace {

// Looked up at each call and not kept, so that a redraw after a change of language reads the new
// texts.
const Translations& productIntegrationsTexts() { return LocaleSettings::instance().currentTranslations(); }

// The untranslated end of a card's object name: metaPixel gives "MetaPixel", and the card is then
// called "productIntegrationMetaPixel". The names stay the same in every language.
QString productIntegrationObjectKey(ProductIntegrationSection section) {
  switch (section) {
    case ProductIntegrationSection::metaPixel: return QStringLiteral("MetaPixel");
    case ProductIntegrationSection::tiktokPixel: return QStringLiteral("TiktokPixel");
    case ProductIntegrationSection::googleSheets: return QStringLiteral("GoogleSheets");
    case ProductIntegrationSection::paymentMethod: return QStringLiteral("PaymentMethod");
  }
  // Reached only by a value outside the four sections. The switch has no default, so a compiler
  // that warns about unhandled enumerators can point here when a section is added.
  return {};
}

// The integration's drawn mark in its 48 box: the pixels grey until set,
// the sheet always in its own colour, the payment icon on a surface tile.
QWidget* productIntegrationLogo(ProductIntegrationSection section, bool set) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* box = new QWidget;
  box->setFixedSize(scale.px(48), scale.px(48));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // Every section has to set this in the switch below, since it is added to the layout without a
  // check.
  QWidget* mark = nullptr;
  switch (section) {
    case ProductIntegrationSection::metaPixel:
      mark = carrierMark(QStringLiteral("Meta"), set ? theme.roles.info : theme.roles.neutral);
      break;
    case ProductIntegrationSection::tiktokPixel:
      mark = carrierMark(QStringLiteral("TikTok"), set ? theme.colorScheme.onSurface : theme.roles.neutral);
      break;
    case ProductIntegrationSection::googleSheets:
      mark = carrierMark(QStringLiteral("Sheets"), theme.roles.success);
      break;
    case ProductIntegrationSection::paymentMethod: {
      auto* tile = new QLabel;
      tile->setAlignment(Qt::AlignCenter);
      // Smaller than the 48 box around it, which leaves (48 - 44) / 2 = 2 units of the card
      // showing on each side.
      tile->setFixedSize(scale.px(44), scale.px(44));
      tile->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                              .arg(theme.colorScheme.surface.name(QColor::HexArgb))
                              .arg(scale.px(10)));
      tile->setPixmap(lineIcon(LineIcon::payments, set ? theme.colorScheme.primary : theme.roles.mutedText,
                               scale.px(26))
                          .pixmap(scale.px(26), scale.px(26)));
      mark = tile;
      break;
    }
  }
  // Adding the mark to the layout makes the box its parent, so the mark is deleted with the box.
  // The box itself gets its parent when the caller puts it in a row.
  layout->addWidget(mark, 0, Qt::AlignCenter);
  return box;
}

// A check mark while set, an empty circle while not.
QLabel* productIntegrationSetMark(bool set) {
  const Theme& theme = currentTheme();
  const int side = UiScale::instance().px(18);
  auto* mark = new QLabel;
  mark->setFixedSize(side, side);
  if (set) {
    mark->setPixmap(lineIcon(LineIcon::checkCircleOutline, theme.colorScheme.primary, side).pixmap(side, side));
    return mark;
  }
  // Drawn at twice the size for sharp edges on dense screens. The ratio is set before the painter
  // starts, so the painter works in logical units: with a side of 18 the pixmap has 36 pixels
  // across, yet the coordinates run from 0 to 18.
  QPixmap circle(side * 2, side * 2);
  circle.setDevicePixelRatio(2);
  // A new pixmap's content is undefined until it is filled.
  circle.fill(Qt::transparent);
  QPainter painter(&circle);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(theme.colorScheme.outline, 1.5));
  // The pen is centred on the outline, so the circle is inset to keep the stroke whole. With a
  // side of 18 it runs from 1.5 to 16.5, and the 1.5 wide stroke reaches from 0.75 to 17.25,
  // inside the pixmap.
  painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
  // Painting has to end before the pixmap is handed to the label, as the painter would otherwise
  // still be active on shared pixel data.
  painter.end();
  mark->setPixmap(circle);
  return mark;
}

}  // namespace

ProductIntegrationsPanel::ProductIntegrationsPanel(ProductEditorBloc& editor, ProductIntegrationDialogs& dialogs,
                                                   QString storeId, QWidget* parent)
    : QWidget(parent), editor_(editor), dialogs_(dialogs), storeId_(std::move(storeId)) {
  setObjectName(QStringLiteral("productIntegrationsPanel"));
  const UiScale& scale = UiScale::instance();
  QVBoxLayout* column = productPanelScrollColumn(this, 10);
  column->addWidget(productPanelHeader(LineIcon::apps, [] {
    return productIntegrationsTexts().app().dashboard().sections().integrations().integrations();
  }));
  // The cards get a column of their own, so that a redraw can replace them without touching the
  // header above or the stretch below, which keeps them at the top.
  auto* rows = new QWidget;
  rowsColumn_ = new QVBoxLayout(rows);
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(scale.px(10));
  column->addWidget(rows);
  column->addStretch(1);
  // The panel is the receiver, so the connection ends with it. The signal comes for any change of
  // the editor's state; render sorts out those that matter here.
  connect(&editor_, &BlocBase::stateChanged, this, [this] { render(); });
  bindTexts(this, [this] {
    // A change of language leaves the integrations equal, and render would return early with the
    // old texts still on the cards. Forgetting what was shown forces the redraw.
    shown_.reset();
    render();
  });
}

// Rebuilds all the cards from the editor's values when the integrations differ from those last
// drawn. There is no partial update: one changed section replaces all four cards and refills the
// three maps keyed by section.
void ProductIntegrationsPanel::render() {
  const std::optional<quelva::IntegrationsData>& data = editor_.state().values.integrationsData;
  // A state change that leaves the integrations equal, such as a new product name, ends here and
  // keeps the cards as they are.
  if (shown_ && *shown_ == data) return;
  shown_ = data;
  // A row's own tap may be what led here: the old rows go as the loop turns.
  for (QuelvaCard* row : std::as_const(rows_)) {
    // Deletion waits for the event loop, so without hiding them the old cards would still take up
    // room beside the new ones until then.
    row->hide();
    row->deleteLater();
  }
  rows_.clear();
  // A section without a subtitle inserts nothing below, so an entry left here would point to a
  // label that is deleted with its old card.
  subtitles_.clear();
  actions_.clear();
  const Translations& texts = productIntegrationsTexts();
  const auto& editorTexts = texts.merchantStoreProductsCreateView();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  for (ProductIntegrationSection section : productIntegrationSections()) {
    // Decides the logo's colour (except the sheet's), the mark beside the name, and whether the
    // button deletes or sets up.
    const bool set = productIntegrationSet(data, section);
    const QString key = productIntegrationObjectKey(section);
    QuelvaCard::Options options;
    options.radius = 14;
    QPointer<ProductIntegrationsPanel> self(this);
    // This handler is stored in the card's options and not connected to a receiver, so Qt does not
    // drop it when the panel goes; it checks the panel itself. The returned task is not kept: a
    // QCoro task starts at once and runs on without its handle.
    options.onTap = [self, section] {
      if (self) self->openSection(section);
    };
    auto* card = new QuelvaCard(nullptr, options);
    card->setObjectName(QStringLiteral("productIntegration") + key);
    card->setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout;
    line->setSpacing(scale.px(12));
    card->contentLayout()->setContentsMargins(scale.margins(10));
    card->contentLayout()->addLayout(line);
    line->addWidget(productIntegrationLogo(section, set), 0, Qt::AlignVCenter);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(scale.px(2));
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(scale.px(6));
    auto* name = new QLabel(productIntegrationName(section, texts));
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    titleRow->addWidget(name);
    QLabel* mark = productIntegrationSetMark(set);
    mark->setObjectName(set ? QStringLiteral("integrationSet") : QStringLiteral("integrationNotSet"));
    titleRow->addWidget(mark);
    titleRow->addStretch(1);
    middle->addLayout(titleRow);
    if (const std::optional<QString> subtitle = productIntegrationSubtitle(data, section, texts)) {
      auto* label = new QLabel(isolatedText(*subtitle));
      label->setObjectName(QStringLiteral("productIntegrationSubtitle"));
      // The subtitle can hold text the merchant typed, and a label left to detect the format could
      // read it as markup.
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      // A sheet's or a method's name is data: isolated, it would take the
      // left in Arabic.
      placeDataTextAtStart(*label);
      label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.roles.mutedText.name(QColor::HexArgb)));
      middle->addWidget(label);
      subtitles_.insert(int(section), label);
    }
    line->addLayout(middle, 1);
    auto* action = new QToolButton;
    action->setAutoRaise(true);
    action->setIconSize(QSize(scale.px(20), scale.px(20)));
    QString setupTip;
    QString deleteTip;
    switch (section) {
      case ProductIntegrationSection::metaPixel:
        setupTip = editorTexts.integrations().metaPixel().setupMetaPixel();
        deleteTip = editorTexts.integrations().metaPixel().deleteMetaPixel();
        break;
      case ProductIntegrationSection::tiktokPixel:
        setupTip = editorTexts.integrations().tiktokPixel().setupTiktokPixel();
        deleteTip = editorTexts.integrations().tiktokPixel().deleteTiktokPixel();
        break;
      case ProductIntegrationSection::googleSheets:
        setupTip = editorTexts.integrations().googleSheets().setupGoogleSheets();
        deleteTip = editorTexts.integrations().googleSheets().deleteGoogleSheets();
        break;
      case ProductIntegrationSection::paymentMethod:
        setupTip = editorTexts.paymentMethod().setupPaymentMethod();
        deleteTip = editorTexts.paymentMethod().deletePaymentMethodSettings();
        break;
    }
    // A card offers either deletion or set-up, never both. An integration that is set is edited by
    // tapping the card itself.
    if (set) {
      action->setObjectName(QStringLiteral("productIntegrationDelete"));
      action->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(20)));
      action->setToolTip(deleteTip);
      connect(action, &QToolButton::clicked, this, [this, section] { deleteSection(section); });
    } else {
      action->setObjectName(QStringLiteral("productIntegrationSetup"));
      action->setIcon(lineIcon(LineIcon::settings, theme.colorScheme.primary, scale.px(20)));
      action->setToolTip(setupTip);
      connect(action, &QToolButton::clicked, this, [this, section] { setUpSection(section); });
    }
    line->addWidget(action, 0, Qt::AlignVCenter);
    rowsColumn_->addWidget(card);
    rows_.insert(int(section), card);
    actions_.insert(int(section), action);
  }
}

// Sends the change as a function over the editor's values and not as a finished set of
// integrations. A save made after a long wait in a dialog thus alters what the editor holds at
// that point, and does not write back a copy read before the dialog opened.
void ProductIntegrationsPanel::commitIntegrations(
    std::function<void(std::optional<quelva::IntegrationsData>&)> change) {
  editor_.add(product_editor_event::Change{
      [change = std::move(change)](ProductEditorValues& values) { change(values.integrationsData); }});
}

QCoro::Task<void> ProductIntegrationsPanel::openSection(ProductIntegrationSection section) {
  return edit(section, false);
}

QCoro::Task<void> ProductIntegrationsPanel::setUpSection(ProductIntegrationSection section) {
  return edit(section, true);
}

template <typename Data>
ProductIntegrationSave<Data> ProductIntegrationsPanel::saveInto() {
  // The callback holds a guarded pointer, so a save that arrives after the panel has gone stores
  // nothing and still completes for the dialog awaiting it. The body never suspends, so the
  // captured pointer is read before the call returns; with a co_await ahead of that read, the
  // closure itself would have to outlive the coroutine.
  return [self = QPointer<ProductIntegrationsPanel>(this)](Data record) -> QCoro::Task<void> {
    if (self) self->commitIntegrations([record](auto& into) { storeProductIntegration(into, record); });
    co_return;
  };
}

// Opens the section's dialog on a starting record and waits for it to close. With `fresh` false
// and a Meta pixel stored, the dialog starts from the stored record; with `fresh` true it starts
// from a default one, whatever is stored. After a co_await the panel may be gone, so no member may
// be used there without checking `self`.
QCoro::Task<void> ProductIntegrationsPanel::edit(ProductIntegrationSection section, bool fresh) {
  QPointer<ProductIntegrationsPanel> self(this);
  const std::optional<quelva::IntegrationsData> data = editor_.state().values.integrationsData;
  // Each save goes into the values at once; the dialogs await it.
  // The set-up button, and a row that is not set, start from a new record.
  switch (section) {
    case ProductIntegrationSection::metaPixel: {
      quelva::MetaPixelData record;
      if (!fresh && data && data->metaPixelData) record = *data->metaPixelData;
      co_await dialogs_.editMetaPixel(this, std::move(record), saveInto<quelva::MetaPixelData>());
      break;
    }
    case ProductIntegrationSection::tiktokPixel: {
      quelva::TiktokPixelData record;
      if (!fresh && data && data->tiktokPixelData) record = *data->tiktokPixelData;
      co_await dialogs_.editTiktokPixel(this, std::move(record), saveInto<quelva::TiktokPixelData>());
      break;
    }
    case ProductIntegrationSection::googleSheets: {
      // A tap on a row that is not set gives the dialog no record: it starts
      // from its own, with the default columns.
      std::optional<quelva::GoogleSheetsData> record;
      // Three starts are possible: a default record for the set-up button, the stored record for a
      // tap when there is one, and none otherwise. A default record and none are different things
      // to pass on.
      if (fresh)
        record = quelva::GoogleSheetsData{};
      else if (data && data->googleSheetsData)
        record = data->googleSheetsData;
      // The only case that reads what the dialog returns. None leaves the values as the save
      // callback left them.
      const std::optional<quelva::GoogleSheetsData> saved =
          co_await dialogs_.editGoogleSheets(this, std::move(record), saveInto<quelva::GoogleSheetsData>(), storeId_);
      // The record the dialog closes with is the one its save stored.
      if (self && saved)
        self->commitIntegrations([record = *saved](auto& into) { storeProductIntegration(into, record); });
      break;
    }
    case ProductIntegrationSection::paymentMethod: {
      quelva::PaymentMethodData record;
      // Applies to a new record only: a stored one replaces the whole record on the next line, so
      // a payment method saved with `enabled` false opens as false.
      record.enabled = true;
      if (!fresh && data && data->paymentMethodData) record = *data->paymentMethodData;
      co_await dialogs_.editPaymentMethod(this, std::move(record), saveInto<quelva::PaymentMethodData>());
      break;
    }
  }
}

// Asks for confirmation, then removes the section from the editor's values. It keeps the section
// and no pointer to the clicked card, since a redraw may replace that card while the question is
// open.
QCoro::Task<void> ProductIntegrationsPanel::deleteSection(ProductIntegrationSection section) {
  const Translations& texts = productIntegrationsTexts();
  const auto& editorTexts = texts.merchantStoreProductsCreateView();
  // Filled by position, so each case has to keep the order: heading, question, cancel, delete.
  SnackbarContextX::ConfirmTexts asked;
  switch (section) {
    case ProductIntegrationSection::metaPixel: {
      const auto& t = editorTexts.deleteConfirm().metaPixel();
      asked = {t.confirmDeletion(), t.sureWantDeleteMeta(), t.cancel(), t.delete_()};
      break;
    }
    case ProductIntegrationSection::tiktokPixel: {
      const auto& t = editorTexts.deleteConfirm().tiktokPixel();
      asked = {t.confirmDeletion(), t.sureWantDeleteTiktok(), t.cancel(), t.delete_()};
      break;
    }
    case ProductIntegrationSection::googleSheets: {
      const auto& t = editorTexts.deleteConfirm().googleSheets();
      asked = {t.confirmDeletion(), t.sureWantDeleteGoogle(), t.cancel(), t.delete_()};
      break;
    }
    case ProductIntegrationSection::paymentMethod: {
      const auto& t = editorTexts.paymentMethod();
      // This section's texts come from two places: the heading is the same text as the delete
      // button's tooltip, and the two button labels are the general ones.
      asked = {t.deletePaymentMethodSettings(), t.sureWantDeletePayment(), texts.g().cancel(), texts.g().delete_()};
      break;
    }
  }
  QPointer<ProductIntegrationsPanel> self(this);
  const bool confirmed = co_await SnackbarContextX::confirm(this, std::move(asked));
  // The panel is checked first, as it may have been closed while the question was open. A refusal
  // changes nothing.
  if (!self || !confirmed) co_return;
  // The card is not touched here: the changed values bring a redraw, in which the section gets its
  // set-up button back.
  self->commitIntegrations([section](auto& into) { deleteProductIntegration(into, section); });
}

PanelRoute* showProductIntegrationsPanel(QWidget* context, ProductEditorBloc& editor,
                                         ProductIntegrationDialogs& dialogs, QString storeId) {
  // The builder refers to this function's own parameters and moves `storeId` out, so it has to run
  // before showPanel returns, and no more than once.
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    // Each change goes to the product editor at once, which names its draft.
    route.holdsNoDraft();
    auto* panel = new ProductIntegrationsPanel(editor, dialogs, std::move(storeId));
    return new StandardPanelContent(route, panel, StandardPanelContent::Options{});
  });
}

}  // namespace ravureda

#include "moc_product_integrations_panel.cpp"
