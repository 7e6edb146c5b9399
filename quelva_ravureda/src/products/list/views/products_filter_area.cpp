/*
 * Runs the area over the products table, which shows either a filter row or, while products are
 * selected, a bar of bulk actions. render() takes in each new state, keeps it in state_ and brings
 * the labels, search boxes and filter bar in line with it. User actions leave state_ alone and go
 * to bloc_ as events; bulk progress is the exception on the way in, being read straight from
 * bloc_. The filter bar gets its data and callbacks from pushBarParams(), and asks back here for
 * its inline controls and submenu entries. The free functions turn type and date choices into
 * ProductListFilters and back.
 */
#include "quelva_ravureda/src/products/list/views/products_filter_area.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/translation_node.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/models/product_ready_filters.h"
#include "quelva_ravureda/src/products/list/models/product_table_cells.h"
#include "quelva_ravureda/src/products/list/views/products_status_tab_bar.h"
#include "quelva_ravureda/src/products/views/products_smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/filter/date_filter_control.h"
#include "quelva_ravureda/src/widgets/filter/filter_menu_button.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

namespace ravureda {

namespace {

using quelva::Json;
using quelva::ProductType;

// Asked anew at each use, so a text fetched through it is in the language current at that moment.
// Strings already set on a widget don't follow by themselves; the bindTexts block in the
// constructor renews them.
const Translations& productsAreaTexts() { return LocaleSettings::instance().currentTranslations(); }

// The order here is the order of the type menu and of the type field's options.
// selectedProductType() also searches this list, so a type left out of it could be neither chosen
// nor recognised.
const QList<ProductType>& productsAreaTypes() {
  static const QList<ProductType> types{ProductType::physical, ProductType::digital, ProductType::service};
  return types;
}

// The switch covers the three types without a default; a value outside them drops to the end and
// gives an empty label.
QString productsAreaTypeLabel(ProductType type) {
  const auto& texts = productsAreaTexts().productsView().filterOptions().type();
  switch (type) {
    case ProductType::physical: return texts.physical();
    case ProductType::digital: return texts.digital();
    case ProductType::service: return texts.service();
  }
  return {};
}

// The type's icon in its own colour.
QIcon productsAreaTypeIcon(ProductType type) {
  switch (type) {
    case ProductType::physical: return lineIcon(LineIcon::box, QColor(0x21, 0x96, 0xF3), 18);
    case ProductType::digital: return lineIcon(LineIcon::code, QColor(0x9C, 0x27, 0xB0), 18);
    case ProductType::service: return lineIcon(LineIcon::briefcase, QColor(0xFF, 0x98, 0x00), 18);
  }
  return {};
}

// The first condition of the active saved filter, when it is an object.
std::optional<Json> productsAreaFirstCondition(const ProductListFilters& filters) {
  // Without a saved filter there is nothing to look into; the dereference below depends on this
  // return.
  if (!filters.savedFilter()) return std::nullopt;
  const Json list = filters.savedFilter()->queryJson().value(QStringLiteral("filtering")).value(QStringLiteral("filters"));
  // The query is free-form JSON, so its shape is checked from the outside in: an array, then not
  // empty, then an object in first place. Later conditions are not looked at.
  if (!list.isArray() || list.size() == 0 || !list.at(0).isObject()) return std::nullopt;
  return list.at(0);
}

// Exclusive choice comes from the group, as a QActionGroup lets only one of its actions be checked
// by default. The menu is the action's parent and so deletes it, but the action is not inserted
// into the menu here: the callers return their entries as a list.
QAction* productsAreaRadio(const QString& text, bool marked, QMenu* menu, QActionGroup* group) {
  auto* action = new QAction(text, menu);
  action->setCheckable(true);
  action->setChecked(marked);
  group->addAction(action);
  return action;
}

// Converting to local time decides which day a label names: 23:30 UTC on 14 March is already 15
// March for a user two hours ahead.
QDateTime productsAreaLocal(const quelva::DateTime& value) { return value.toQDateTime().toLocalTime(); }

}  // namespace

// Built afresh on each call because labels and icon colours are fixed into the result from the
// current language and theme. The first string of each entry is the field's key, not a text to
// show: "type" is the same key that productTypeFilter() writes and selectedProductType() looks
// for.
QList<FilterFieldConfig> productFilterFields() {
  const auto& f = productsAreaTexts().productsView().filters();
  const auto& status = productsAreaTexts().productsView().filterOptions().status();
  const QColor ink = currentTheme().colorScheme.onSurface;
  const auto icon = [&](LineIcon glyph) { return lineIcon(glyph, ink, 18); };
  using T = FilterFieldType;
  QList<FilterFieldOption> statuses{{QStringLiteral("published"), status.published()},
                                    {QStringLiteral("draft"), status.draft()},
                                    {QStringLiteral("unlisted"), status.unlisted()},
                                    {QStringLiteral("archived"), status.archived()}};
  QList<FilterFieldOption> types;
  // The option values come from enumText(), the same text selectedProductType() compares with.
  for (const ProductType type : productsAreaTypes()) types.append({quelva::enumText(type), productsAreaTypeLabel(type)});
  return {
      {QStringLiteral("status"), f.status(), icon(LineIcon::filter), T::select, statuses},
      {QStringLiteral("type"), f.type(), icon(LineIcon::category), T::select, types},
      {QStringLiteral("category_id"), f.category(), icon(LineIcon::category), T::text, std::nullopt},
      {QStringLiteral("price"), f.price(), icon(LineIcon::store), T::number, std::nullopt},
      {QStringLiteral("stock"), f.stock(), icon(LineIcon::box), T::number, std::nullopt},
      {QStringLiteral("sold"), f.sold(), icon(LineIcon::store), T::number, std::nullopt},
      {QStringLiteral("sku"), f.sku(), icon(LineIcon::qrCode), T::text, std::nullopt},
      {QStringLiteral("barcode"), f.barcode(), icon(LineIcon::qrCode), T::text, std::nullopt},
      {QStringLiteral("name"), f.name(), icon(LineIcon::edit), T::text, std::nullopt},
      {QStringLiteral("description"), f.description(), icon(LineIcon::file), T::text, std::nullopt},
      {QStringLiteral("slug"), f.link(), icon(LineIcon::copy), T::text, std::nullopt},
      {QStringLiteral("in_stock"), f.inStock(), icon(LineIcon::checkCircleOutline), T::boolean, std::nullopt},
      {QStringLiteral("has_media"), f.hasMedia(), icon(LineIcon::image), T::boolean, std::nullopt},
      {QStringLiteral("has_photo"), f.hasImage(), icon(LineIcon::image), T::boolean, std::nullopt},
      {QStringLiteral("variant"), f.hasOptions(), icon(LineIcon::filter), T::boolean, std::nullopt},
      {QStringLiteral("created_at"), f.createdAt(), icon(LineIcon::calendar), T::dateTime, std::nullopt},
      {QStringLiteral("updated_at"), f.updatedAt(), icon(LineIcon::systemUpdate), T::dateTime, std::nullopt},
  };
}

// Reads back what productTypeFilter() writes, but accepts any saved filter whose first condition
// is on "type" with a known value. A filter that starts with a price condition and has the type
// second gives nullopt, and the type menu then marks "all".
std::optional<ProductType> selectedProductType(const ProductListFilters& filters) {
  const std::optional<Json> first = productsAreaFirstCondition(filters);
  if (!first) return std::nullopt;
  const Json field = first->value(QStringLiteral("field"));
  if (!field.isString() || field.toString() != u"type") return std::nullopt;
  // The operation is not looked at: "not physical" still names physical.
  const Json value = first->value(QStringLiteral("value"));
  if (!value.isString()) return std::nullopt;
  // A string that names none of the listed types ends as nullopt, the same as no type filter.
  for (const ProductType type : productsAreaTypes())
    if (value.toString() == quelva::enumText(type)) return type;
  return std::nullopt;
}

// Builds the query from the inside out: one condition, in a list, under "filtering". For digital
// the list holds field "type", operation "equals" and the type's enum text as value. The nesting
// must match the path productsAreaFirstCondition() walks, or the chosen type would no longer be
// marked in the menu.
SavedFilter productTypeFilter(ProductType type) {
  Json condition = Json::object();
  condition.set(QStringLiteral("field"), QStringLiteral("type"));
  condition.set(QStringLiteral("operation"), QStringLiteral("equals"));
  condition.set(QStringLiteral("value"), quelva::enumText(type));
  Json conditions = Json::array();
  conditions.append(condition);
  Json filtering = Json::object();
  filtering.set(QStringLiteral("condition"), QStringLiteral("and"));
  filtering.set(QStringLiteral("filters"), conditions);
  Json query = Json::object();
  query.set(QStringLiteral("filtering"), filtering);
  // The id depends on the type alone, so choosing the same type twice gives filters with equal
  // ids, and two different types never share one.
  return SavedFilter(QStringLiteral("temp_type_") + quelva::enumText(type), productsAreaTypeLabel(type), query);
}

// An open end stays blank: with only a start on 5 March the label is "03/05 - ". With neither end
// it would be a bare dash, so buildInlineControl() asks for a label only when at least one is set.
QString productsDateFilterLabel(const ProductListFilters& filters) {
  const auto day = [](const std::optional<quelva::DateTime>& value) {
    return value ? productsAreaLocal(*value).toString(QStringLiteral("MM/dd")) : QString();
  };
  return day(filters.createdAfter()) + QStringLiteral(" - ") + day(filters.createdBefore());
}

// No range means the dates are to be cleared, not left as they were. With a range both ends are
// replaced together and the other filters are carried over by copyWith().
ProductListFilters withProductsDateRange(const ProductListFilters& filters, const std::optional<DateRange>& range) {
  if (!range) return filters.clearDates();
  ProductListFiltersChange change;
  change.createdAfter = quelva::DateTime::fromQDateTime(range->first);
  change.createdBefore = quelva::DateTime::fromQDateTime(range->second);
  return filters.copyWith(change);
}

ProductsFilterArea::ProductsFilterArea(ProductsBloc& bloc, PreferencesStore* preferences, QWidget* parent)
    : FilterFaces(parent), bloc_(bloc), preferences_(preferences) {
  setObjectName(QStringLiteral("productsFilterArea"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  // The row chooses its form by the width it is given, so what it holds in
  // the wide form must not hold it wide.
  stack().setSizeConstraint(QLayout::SetNoConstraint);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // ---- selection bar ----
  selectionBar_ = new QWidget(this);
  selectionBar_->setObjectName(QStringLiteral("productsSelectionBar"));
  auto* selection = new QHBoxLayout(selectionBar_);
  selection->setContentsMargins(0, 0, 0, 0);
  selection->setSpacing(scale.px(8));
  clearSelection_ = new QToolButton(selectionBar_);
  clearSelection_->setObjectName(QStringLiteral("productsClearSelection"));
  clearSelection_->setAutoRaise(true);
  connect(clearSelection_, &QToolButton::clicked, this, [this] { bloc_.add(products_event::ClearSelection{}); });
  selection->addWidget(clearSelection_);
  selectionCount_ = new QLabel(selectionBar_);
  selectionCount_->setObjectName(QStringLiteral("productsSelectionCount"));
  selection->addWidget(selectionCount_);
  selection->addStretch(1);
  const auto chip = [&](const QString& name, LineIcon icon) {
    auto* button = new QPushButton(QString(), selectionBar_);
    button->setObjectName(name);
    // The icon's number is kept on the button so that drawIcons can draw the same icon again later
    // in another colour or size.
    button->setProperty("lineIcon", int(icon));
    setThemeRole(button, ThemeRole::outlinedButton);
    selection->addWidget(button);
    return button;
  };
  // While a bulk action runs: its progress and its stop, where the chips were.
  bulkProgressText_ = new QLabel(selectionBar_);
  bulkProgressText_->setObjectName(QStringLiteral("productsBulkProgressText"));
  selection->addWidget(bulkProgressText_);
  bulkProgressBar_ = new QProgressBar(selectionBar_);
  bulkProgressBar_->setObjectName(QStringLiteral("productsBulkProgressBar"));
  bulkProgressBar_->setTextVisible(false);
  bulkProgressBar_->setFixedSize(scale.px(80), scale.px(4));
  selection->addWidget(bulkProgressBar_);
  stopBulk_ = new QPushButton(QString(), selectionBar_);
  stopBulk_->setObjectName(QStringLiteral("productsStopBulk"));
  setThemeRole(stopBulk_, ThemeRole::outlinedButton);
  connect(stopBulk_, &QPushButton::clicked, this, [this] { bloc_.add(products_event::StopBulk{}); });
  selection->addWidget(stopBulk_);
  deleteChip_ = chip(QStringLiteral("productsBulkDelete"), LineIcon::trash);
  statusChip_ = chip(QStringLiteral("productsBulkStatus"), LineIcon::checkCircleOutline);
  // The first and last steps of a run, and a request to stop, are passed on at once; the steps
  // between go through request(). With 50 products, 0 of 50 takes now(), 1 of 50 takes request(),
  // and the reset to a total of 0 takes now() again.
  connect(&bloc_, &ProductsBloc::bulkProgressChanged, this, [this] {
    const ProductsBulkProgress progress = bloc_.bulkProgress();
    if (progress.total == 0 || progress.done == 0 || progress.stopping) {
      bulkProgressPace_.now();
    } else {
      bulkProgressPace_.request();
    }
  });
  deleteMenu_ = new QMenu(this);
  deleteMenu_->setObjectName(QStringLiteral("productsBulkDeleteMenu"));
  QAction* deleteEntry = deleteMenu_->addAction(QString());
  connect(deleteEntry, &QAction::triggered, this, [this] { confirmBulkDelete(); });
  statusMenu_ = new QMenu(this);
  statusMenu_->setObjectName(QStringLiteral("productsBulkStatusMenu"));
  // The bulk menu's colours are the table's status colours.
  for (const quelva::ProductStatus status : productStatusTabOrder()) {
    QAction* entry = statusMenu_->addAction(lineIcon(productStatusTabConfig(status).icon, productStatusColour(status), 18), QString());
    // The entry is made without a text. Its status is stored as data so that the bindTexts block
    // can find the matching label for each language.
    entry->setData(quelva::enumText(status));
    connect(entry, &QAction::triggered, this, [this, status] { bloc_.add(products_event::BulkUpdateStatus{status}); });
  }
  // A visible menu is closed, otherwise it opens with its corner at the bottom left of its button.
  // The layout direction is copied at each opening, so a change between left-to-right and
  // right-to-left since the last one is taken up.
  const auto toggleMenu = [this](QMenu* menu, QWidget* anchor) {
    if (menu->isVisible()) {
      menu->close();
      return;
    }
    menu->setLayoutDirection(layoutDirection());
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
  };
  connect(deleteChip_, &QPushButton::clicked, this, [this, toggleMenu] { toggleMenu(deleteMenu_, deleteChip_); });
  connect(statusChip_, &QPushButton::clicked, this, [this, toggleMenu] { toggleMenu(statusMenu_, statusChip_); });
  setSelectionFace(selectionBar_);

  // ---- filter row ----
  filterRow_ = new QWidget(this);
  filterRow_->setObjectName(QStringLiteral("productsFilterRow"));
  auto* row = new QHBoxLayout(filterRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(scale.px(4));
  // The constructor's parameter hides the method of the same name, so "this->" is needed: the
  // parameter may be null, while the method falls back to a private store.
  bar_ = new ProductsSmartFilterBar({}, PinnedFiltersService(this->preferences()), filterRow_);
  row->addWidget(bar_, 1);

  wideSearch_ = new QLineEdit;
  wideSearch_->setObjectName(QStringLiteral("productsSearch"));
  wideSearch_->setFrame(false);
  QAction* wideMark = wideSearch_->addAction(QIcon(), QLineEdit::LeadingPosition);
  auto* card = new QuelvaCard(wideSearch_, filterRow_);
  wideSearchCard_ = card;
  card->setMaximumHeight(scale.px(38));
  row->addWidget(card);
  searchButton_ = new QToolButton(filterRow_);
  searchButton_->setObjectName(QStringLiteral("productsSearchOpen"));
  searchButton_->setAutoRaise(true);
  connect(searchButton_, &QToolButton::clicked, this, &ProductsFilterArea::openSearch);
  row->addWidget(searchButton_);

  compactSearch_ = new QWidget(filterRow_);
  auto* compact = new QHBoxLayout(compactSearch_);
  compact->setContentsMargins(0, 0, 0, 0);
  compactField_ = new QLineEdit(compactSearch_);
  compactField_->setObjectName(QStringLiteral("productsSearchCompact"));
  QAction* compactMark = compactField_->addAction(QIcon(), QLineEdit::LeadingPosition);
  compact->addWidget(compactField_, 1);
  compactClose_ = new QToolButton(compactSearch_);
  compactClose_->setObjectName(QStringLiteral("productsSearchClose"));
  compactClose_->setAutoRaise(true);
  connect(compactClose_, &QToolButton::clicked, this, &ProductsFilterArea::closeSearch);
  compact->addWidget(compactClose_);
  row->addWidget(compactSearch_, 1);
  setFilterFace(filterRow_);

  // The icons are drawn in the theme's colours at the zoom's sizes.
  const auto drawIcons = [this, deleteEntry, wideMark, compactMark] {
    // Scale and theme are fetched inside, as this runs again after the constructor has returned
    // and its local values would be out of date. The three actions are captured as pointers by
    // value for the same reason.
    const UiScale& scale = UiScale::instance();
    const QColor ink = currentTheme().colorScheme.onSurface;
    clearSelection_->setIcon(lineIcon(LineIcon::close, ink, scale.px(20)));
    for (QPushButton* button : {deleteChip_, statusChip_})
      button->setIcon(lineIcon(LineIcon(button->property("lineIcon").toInt()), ink, scale.px(18)));
    deleteEntry->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18));
    wideMark->setIcon(lineIcon(LineIcon::search, ink, scale.px(16)));
    searchButton_->setIcon(lineIcon(LineIcon::search, ink, scale.px(20)));
    compactMark->setIcon(lineIcon(LineIcon::search, ink, scale.px(16)));
    compactClose_->setIcon(lineIcon(LineIcon::close, ink, scale.px(18)));
  };
  UiScale::instance().bind(this, drawIcons);
  onThemeChanged(this, drawIcons);

  // Typing narrows the loaded products at once; the server is asked on
  // Enter, or when the box is emptied.
  for (QLineEdit* field : {wideSearch_, compactField_}) {
    // The style is a copy of the theme's body text with only the size changed, so the theme itself
    // stays as it is.
    field->setFont(scale.font([&] {
      TextStyle style = theme.textTheme.bodyMedium;
      style.size = 14;
      return style;
    }()));
    // textEdited fires for the user's edits but not for setText() or clear(), so render() can
    // write into the boxes without sending a search event back. Emptying the box by hand sends
    // both events, the typed one first.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
      bloc_.add(products_event::SearchTyped{text});
      if (text.isEmpty()) bloc_.add(products_event::SearchSubmitted{text});
    });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { bloc_.add(products_event::SearchSubmitted{field->text()}); });
  }

  // The widgets above are built without texts and get them here, so a new label needs its line in
  // this block too. The block touches nearly all of them and therefore stands after they are
  // created.
  bindTexts(this, [this] {
    const auto& texts = productsAreaTexts().productsView();
    clearSelection_->setToolTip(texts.bulkActions().clearSelection());
    deleteChip_->setText(texts.general().delete_());
    statusChip_->setText(texts.bulkActions().changeStatus());
    stopBulk_->setText(texts.bulkActions().stop());
    // The progress label's fixed width is measured from its wording, so a running action has to be
    // measured and written again in the new language.
    showBulkProgress();
    deleteMenu_->actions().first()->setText(texts.bulkActions().deleteSelected());
    for (QAction* entry : statusMenu_->actions())
      if (const auto status = quelva::enumFromText<quelva::ProductStatus>(entry->data().toString()))
        entry->setText(productStatusTabConfig(*status).label);
    wideSearch_->setPlaceholderText(texts.search().hint());
    compactField_->setPlaceholderText(texts.search().hint());
    // The wide box is 200 wide unless its hint needs more in the language
    // shown (the icon, the field's margins and the card's around it).
    const UiScale& scale = UiScale::instance();
    // With a zoom of 1 a hint 100 wide leaves the box at 200, as 100 + 64 is less; a hint 180 wide
    // makes it 244. Minimum and maximum are set alike, so the box keeps that width while the
    // filter bar takes the rest.
    const int hintWidth = QFontMetrics(wideSearch_->font()).horizontalAdvance(texts.search().hint());
    wideSearchCard_->setMaximumWidth(std::max(scale.px(200), hintWidth + scale.px(16 + 48)));
    wideSearchCard_->setMinimumWidth(wideSearchCard_->maximumWidth());
    searchButton_->setToolTip(texts.search().search());
    selectionCount_->setText(fillTextMarkers(texts.bulkActions().selectedCount(),
                                             {{u"count", QString::number(state_.selection.size())}}));
    // The bar's field names and inline controls carry translated strings from the moment they were
    // built, so the whole set is handed over again.
    pushBarParams();
  });
  // Gives the row a consistent form from the start, before a first resize arrives.
  layoutRow();
}

// Defined in this file, where QTemporaryDir and PreferencesStore are complete types, which
// destroying the owned objects requires.
ProductsFilterArea::~ProductsFilterArea() = default;

// A store passed to the constructor wins. Otherwise a private one is made on first use and kept
// for later calls. Its file lies in a QTemporaryDir, which deletes its folder when destroyed, so
// what is stored there lasts no longer than this widget. The folder must be made first, because
// the file's path comes from it.
PreferencesStore& ProductsFilterArea::preferences() {
  if (preferences_) return *preferences_;
  if (!privatePreferences_) {
    privateDir_ = std::make_unique<QTemporaryDir>();
    privatePreferences_ = std::make_unique<PreferencesStore>(privateDir_->filePath(QStringLiteral("products_filters.ini")));
  }
  return *privatePreferences_;
}

// The limit itself counts as wide: only a width below the scaled value is compact.
bool ProductsFilterArea::isCompact() const { return width() < UiScale::instance().px(kProductsFilterRowWideFrom); }

bool ProductsFilterArea::selectionBarShown() const { return selectionShown(); }

// The box the user can type in now. It is null while the row is compact and its search is closed,
// so callers must check it.
QLineEdit* ProductsFilterArea::searchField() const {
  return isCompact() ? (searchOpen_ ? compactField_ : nullptr) : wideSearch_;
}

// A total above zero is what counts as running here. The chips and the progress widgets swap
// places in the same spot, so exactly one of the two sets is switched on.
void ProductsFilterArea::showBulkProgress() {
  const ProductsBulkProgress progress = bloc_.bulkProgress();
  const bool running = progress.total > 0;
  deleteChip_->setVisible(!running);
  statusChip_->setVisible(!running);
  bulkProgressText_->setVisible(running);
  bulkProgressBar_->setVisible(running);
  stopBulk_->setVisible(running);
  // The hidden widgets keep the last run's numbers, which are overwritten before the next run is
  // read.
  if (!running) return;
  const QString progressText = productsAreaTexts().productsView().bulkActions().progress();
  const QString total = QString::number(progress.total);
  // The label gets its fixed size before its text, so that the text change below finds the size
  // already settled.
  sizeBulkProgressText(progressText, total);
  bulkProgressText_->setText(fillTextMarkers(progressText, {{u"done", QString::number(progress.done)}, {u"total", total}}));
  // The range has to come before the value: QProgressBar ignores a value outside its range, so
  // after a run of 10 products a value of 12 would be dropped if the old range still stood.
  bulkProgressBar_->setRange(0, int(progress.total));
  bulkProgressBar_->setValue(int(progress.done));
  // Asked once: it stops before the next request.
  stopBulk_->setEnabled(!progress.stopping);
}

void ProductsFilterArea::sizeBulkProgressText(const QString& progressText, const QString& total) {
  // A label of one fixed size asks no layout when its text changes; one
  // that may grow asks its bar's, and that one the window's, each frame.
  const QString sizedFor = progressText + QLatin1Char('\n') + total + QLatin1Char('\n') + bulkProgressText_->font().key();
  // Called on each progress update, but wording, total and font stay the same through a run, so
  // normally only the first call measures. The line breaks between the parts keep different
  // combinations from joining into the same key.
  if (sizedFor == bulkProgressSizedFor_) return;
  bulkProgressSizedFor_ = sizedFor;
  // The widest count of as many digits as the total's.
  const QFontMetrics metrics(bulkProgressText_->font());
  int widest = 0;
  for (const QChar digit : QStringLiteral("0123456789")) {
    // For a total of 120 this measures "000", "111" and so on up to "999" in place of the count.
    // Digits can differ in width, and the marker's place in the sentence differs by language, so
    // the whole text is measured each time.
    const QString text = fillTextMarkers(progressText, {{u"done", QString(total.size(), digit)}, {u"total", total}});
    widest = std::max(widest, metrics.boundingRect(QRect(0, 0, 4000, 400), Qt::TextSingleLine, text).width());
  }
  const QMargins margins = bulkProgressText_->contentsMargins();
  const int around = margins.left() + margins.right() + 2 * bulkProgressText_->margin();
  // The label still holds its earlier text here, and none before the first run, so the font's
  // height is the lower limit. The extra pixel keeps the widest text from filling the label to its
  // very edge.
  bulkProgressText_->setFixedSize(widest + around + 1, std::max(bulkProgressText_->sizeHint().height(), metrics.height()));
}

// Changes are worked out against the previous state, so the comparisons must stay above the
// assignment to state_; below it they would all come out false. The selection is compared by size
// alone, as only its count is shown here.
void ProductsFilterArea::render(const ProductsState& state, std::optional<qsizetype> shown) {
  const bool filtersChanged = state.filters != state_.filters || state.savedFilters != state_.savedFilters ||
                              state.categories != state_.categories;
  const bool countsChanged = state.selection.size() != state_.selection.size() || state.products != state_.products ||
                             state.searchText != state_.searchText;
  const bool bulkChanged = state.bulkRunning != state_.bulkRunning;
  state_ = state;
  shown_ = shown;
  showSelection(!state.selection.isEmpty());
  selectionCount_->setText(fillTextMarkers(productsAreaTexts().productsView().bulkActions().selectedCount(),
                                           {{u"count", QString::number(state.selection.size())}}));
  // One bulk action at a time: a second would interleave its requests.
  deleteChip_->setEnabled(!state.bulkRunning);
  statusChip_->setEnabled(!state.bulkRunning);
  // A batch written mid-way moves the progress with the frame's showing,
  // not on its own; a start or an end shows at once.
  if (bulkChanged)
    bulkProgressPace_.now();
  else
    bulkProgressPace_.request();
  // Both boxes are kept on the same text, so switching between the wide and compact forms doesn't
  // lose it. Equal text is left alone because setText() would move the cursor to the end while the
  // user is typing.
  for (QLineEdit* field : {wideSearch_, compactField_})
    if (field->text() != state.searchText) field->setText(state.searchText);
  if (filtersChanged) {
    // Changed filters, saved filters or categories need the full set of parameters, which includes
    // the counts. When only the counts moved, the lighter setCounts() below is enough.
    pushBarParams();
  } else if (countsChanged) {
    bar_->bar()->setCounts(shown ? std::optional<int>(int(*shown)) : std::nullopt, int(state.selection.size()));
  }
}

void ProductsFilterArea::updateFilters(const ProductListFilters& filters) {
  bloc_.add(products_event::UpdateFilters{filters});
}

// Reads state_ and shown_, so render() must have stored both before calling it. The callbacks
// capture "this" and not a copy of the state, and so use the state of the moment they are called.
void ProductsFilterArea::pushBarParams() {
  ProductsSmartFilterBarParams params;
  params.filters = state_.filters;
  params.onFiltersChanged = [this](const ProductListFilters& filters) { updateFilters(filters); };
  params.savedFilters = state_.savedFilters;
  params.onSavedFiltersChanged = [this](const QList<SavedFilter>& filters) {
    bloc_.add(products_event::SavedFiltersChanged{filters});
  };
  params.filterFields = productFilterFields();
  // An unknown number is passed on as unknown, not as zero.
  params.itemCount = shown_ ? std::optional<int>(int(*shown_)) : std::nullopt;
  params.selectedCount = int(state_.selection.size());
  params.onSelectionChanged = [this](bool all) { bloc_.add(products_event::SelectAll{all}); };
  params.onSavedFilterToggled = [this](const SavedFilter& filter, bool on) {
    // Switching off needs its own flag: a change whose savedFilter is merely left unset doesn't
    // ask for removal.
    ProductListFiltersChange change;
    if (on)
      change.savedFilter = filter;
    else
      change.resetSavedFilter = true;
    updateFilters(state_.filters.copyWith(change));
  };
  params.buildFilter = [this](const QString& key) { return buildInlineControl(key); };
  params.buildSubmenuItems = [this](const QString& key, QMenu* menu) { return submenuEntries(key, menu); };
  bar_->setParams(std::move(params));
}

// Makes a new control without a parent for the bar to take in; keys other than "date" and "type"
// give null. The object names set here are what dateControl() and typeControl() search for, so
// they must be changed together.
QWidget* ProductsFilterArea::buildInlineControl(const QString& key) {
  const ProductListFilters filters = state_.filters;
  if (key == u"date") {
    DateFilterControlSpec spec;
    spec.start = filters.createdAfter();
    spec.end = filters.createdBefore();
    if (spec.start || spec.end) spec.label = productsDateFilterLabel(filters);
    spec.tooltip = productsAreaTexts().productsView().dateLabels().createdAt();
    spec.options = &productsDateRangeOptions;
    // The sheet may report after this control was rebuilt: the holder is
    // asked with the filters of the moment the chooser opened.
    QPointer<ProductsBloc> bloc(&bloc_);
    spec.onRange = [bloc, filters](const std::optional<DateRange>& range) {
      if (bloc) bloc->add(products_event::UpdateFilters{withProductsDateRange(filters, range)});
    };
    auto* control = new DateFilterControl(std::move(spec));
    control->setObjectName(QStringLiteral("productsFilter_date"));
    return control;
  }
  if (key == u"type") {
    const QColor ink = currentTheme().colorScheme.onSurface;
    std::optional<FilterMenuButton::Chip> chip;
    // The chip reads the saved filter's name directly, so it relies on the checker being true only
    // when a saved filter is set.
    if (productFilterChecker(QStringLiteral("type"), filters))
      chip = FilterMenuButton::Chip{lineIcon(LineIcon::category, ink, 16),
                                    shownSavedFilterName(*filters.savedFilter()), [this, filters] {
                                      // Removing the chip empties the whole saved-filter place,
                                      // further conditions included, and leaves the other filters
                                      // as they were when the control was built.
                                      ProductListFiltersChange change;
                                      change.resetSavedFilter = true;
                                      updateFilters(filters.copyWith(change));
                                    }};
    auto* control = new FilterMenuButton(lineIcon(LineIcon::category, ink, 20),
                                         productsAreaTexts().productsView().filters().type(),
                                         [this](QMenu* menu) { return typeEntries(menu); }, chip);
    control->setObjectName(QStringLiteral("productsFilter_type"));
    return control;
  }
  return nullptr;
}

// An unknown key gives an empty list. Note that the submenu's key is "category", while the field
// of the filter builder is "category_id".
QList<QAction*> ProductsFilterArea::submenuEntries(const QString& key, QMenu* menu) {
  if (key == u"category") return categoryEntries(menu);
  if (key == u"status")
    return productStatusMenuEntries(state_.filters, [this](const ProductListFilters& f) { updateFilters(f); }, menu);
  if (key == u"type") return typeEntries(menu);
  return {};
}

// The filters are copied once and captured by value, so each entry applies its choice to the
// filters the menu was built from.
QList<QAction*> ProductsFilterArea::categoryEntries(QMenu* menu) {
  const ProductListFilters filters = state_.filters;
  auto* group = new QActionGroup(menu);
  QList<QAction*> entries;
  QAction* all = productsAreaRadio(productsAreaTexts().productsView().filterOptions().all(), !filters.categoryId(), menu, group);
  all->setData(QStringLiteral("all"));
  connect(all, &QAction::triggered, this, [this, filters] { updateFilters(filters.clearCategories()); });
  entries.append(all);
  // Categories not yet known and an empty list look the same to the user: "all" followed by a
  // disabled line saying there are none.
  if (state_.categories && !state_.categories->isEmpty()) {
    for (const quelva::Category& category : *state_.categories) {
      QAction* entry = productsAreaRadio(dataMenuText(category.name, menu->fontMetrics(), UiScale::instance().px(280)), filters.categoryId() == category.id, menu, group);
      entry->setData(category.id);
      // A new change is made in each round and captured by value, so every entry keeps its own
      // category id.
      ProductListFiltersChange change;
      change.categoryId = category.id;
      connect(entry, &QAction::triggered, this, [this, filters, change] { updateFilters(filters.copyWith(change)); });
      entries.append(entry);
    }
  } else {
    auto* none = new QAction(productsAreaTexts().productsView().noCategories(), menu);
    none->setEnabled(false);
    none->setData(QStringLiteral("none"));
    entries.append(none);
  }
  return entries;
}

// Serves both the inline type button and the type submenu, so the two offer the same entries with
// the same marks.
QList<QAction*> ProductsFilterArea::typeEntries(QMenu* menu) {
  const ProductListFilters filters = state_.filters;
  const std::optional<ProductType> active = selectedProductType(filters);
  auto* group = new QActionGroup(menu);
  QList<QAction*> entries;
  QAction* all = productsAreaRadio(productsAreaTexts().productsView().filterOptions().all(), !active, menu, group);
  all->setData(QStringLiteral("all"));
  connect(all, &QAction::triggered, this, [this, filters] {
    ProductListFiltersChange change;
    // Choosing "all" empties the saved-filter place even when the filter there is not about the
    // type, just as choosing a type replaces it.
    change.resetSavedFilter = true;
    updateFilters(filters.copyWith(change));
  });
  entries.append(all);
  for (const ProductType type : productsAreaTypes()) {
    QAction* entry = productsAreaRadio(productsAreaTypeLabel(type), active == type, menu, group);
    entry->setIcon(productsAreaTypeIcon(type));
    entry->setData(quelva::enumText(type));
    connect(entry, &QAction::triggered, this, [this, filters, type] {
      // The choice takes the one saved-filter place, whatever held it.
      ProductListFiltersChange change;
      change.savedFilter = productTypeFilter(type);
      updateFilters(filters.copyWith(change));
    });
    entries.append(entry);
  }
  return entries;
}

// Null when the bar holds no such control at the moment. A pointer from here should not be kept,
// since the bar may rebuild its controls.
DateFilterControl* ProductsFilterArea::dateControl() const {
  return bar_->findChild<DateFilterControl*>(QStringLiteral("productsFilter_date"));
}

FilterMenuButton* ProductsFilterArea::typeControl() const {
  return bar_->findChild<FilterMenuButton*>(QStringLiteral("productsFilter_type"));
}

void ProductsFilterArea::openSearch() {
  searchOpen_ = true;
  // The row is laid out first so that the field is already shown when it is given the focus.
  layoutRow();
  compactField_->setFocus();
}

// clear() doesn't fire textEdited, so the handlers of the boxes stay silent and the empty search
// has to be submitted here. Both boxes are emptied, or the wide one would bring the old text back
// after a widening.
void ProductsFilterArea::closeSearch() {
  searchOpen_ = false;
  compactField_->clear();
  wideSearch_->clear();
  bloc_.add(products_event::SearchSubmitted{QString()});
  layoutRow();
}

IconDialog* ProductsFilterArea::confirmBulkDelete() {
  // The menu entry can be triggered with nothing selected or during a running action; in both
  // cases no dialog opens and the caller gets null.
  if (state_.selection.isEmpty() || state_.bulkRunning) return nullptr;
  const auto& texts = productsAreaTexts().productsView();
  auto* title = new QLabel(texts.bulkActions().deleteSelected());
  TextStyle titleStyle = currentTheme().textTheme.titleMedium;
  titleStyle.weight = 700;
  title->setFont(UiScale::instance().font(titleStyle));
  auto* text = new QLabel(fillTextMarkers(texts.bulkActions().deleteConfirm(),
                                          {{u"count", QString::number(state_.selection.size())}}));
  text->setObjectName(QStringLiteral("productsBulkDeleteText"));
  text->setWordWrap(true);
  auto* cancel = new QPushButton(texts.general().cancel());
  cancel->setObjectName(QStringLiteral("productsBulkDeleteCancel"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* confirm = new QPushButton(texts.general().delete_());
  confirm->setObjectName(QStringLiteral("productsBulkDeleteConfirm"));
  setThemeRole(confirm, ThemeRole::textButton);
  confirm->setStyleSheet(QStringLiteral("color:%1;").arg(currentTheme().colorScheme.error.name()));
  IconDialog* dialog = SnackbarContextX::showIconDialog(window(), title, text, {cancel, confirm});
  dialog->setObjectName(QStringLiteral("productsBulkDeleteDialog"));
  connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  // The dialog belongs to the window and not to this widget, so the bloc is held through a
  // QPointer and checked before use.
  QPointer<ProductsBloc> bloc(&bloc_);
  connect(confirm, &QPushButton::clicked, dialog, [dialog, bloc] {
    // A second click on a dialog already dismissed stops here, so one dialog sends at most one
    // delete.
    if (dialog->isClosed()) return;
    dialog->dismiss();
    if (bloc) bloc->add(products_event::BulkDelete{});
  });
  return dialog;
}

void ProductsFilterArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The horizontal size policy is Ignored, so showing or hiding parts of the row doesn't change
  // the width it asks for and can't set off a chain of resizes.
  layoutRow();
}

// The one place that decides which parts of the filter row are visible. Wide shows the bar and the
// search card; compact shows the bar and the search button; compact with search open shows the
// search field alone. It must be called after each change of width or of searchOpen_.
void ProductsFilterArea::layoutRow() {
  const bool compact = isCompact();
  // The flag outlives a widening: only the compact row reads it.
  const bool searching = compact && searchOpen_;
  bar_->setVisible(!searching);
  wideSearchCard_->setVisible(!compact);
  searchButton_->setVisible(compact && !searchOpen_);
  compactSearch_->setVisible(searching);
}

}  // namespace ravureda

#include "moc_products_filter_area.cpp"
