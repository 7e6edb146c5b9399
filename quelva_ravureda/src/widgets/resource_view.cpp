/*
 * Frames a list of records with a filter row or search field above it and a stack that shows one
 * page at a time: loading, error, empty or the records. Typed searches and filter queries go out
 * through the functions of source_, and the outcome comes back through render(), which picks the
 * page and takes over the content widget. The selection is a set of record ids; the methods that
 * change it end in selectionUpdated(), which brings the filter bar, the count and the visible face
 * in step before it emits selectionChanged(). Saved and pinned filters are read from the
 * preferences before the filter row is built and written back on change.
 */
#include "quelva_ravureda/src/widgets/resource_view.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_resource_filter.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/filter_faces.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter/saved_filters_store.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// The filter row is laid out wide from this width of the view on.
constexpr double kResourceViewWideRowMinWidth = 600;
constexpr int kResourceViewSearchMaxWidth = 200;
constexpr int kResourceViewSearchHeight = 38;

// Asked for on each use instead of being kept, so that the callers get the texts of the language
// now in force.
const auto& resourceViewTexts() { return LocaleSettings::instance().currentTranslations().resourceFilter().view(); }

int resourceViewPx(double logical) { return UiScale::instance().px(logical); }

// A centred panel: a large icon, a title and, when given, a muted line.
QWidget* resourceViewPanel(LineIcon icon, bool errorColour, QLabel** title, QLabel** detail) {
  // The items stand in the order stretch, icon, title, detail if asked for, stretch; the
  // constructor inserts the retry button by that order. The labels go back through the pointers
  // without text, for the caller to fill. `title` must not be null, while a null `detail` leaves
  // that line out.
  auto* panel = new QWidget;
  auto* column = new QVBoxLayout(panel);
  column->addStretch();
  auto* mark = new LineIconWidget(icon, QColor(), 48, panel);
  // The icon is made with an invalid colour and takes its real one from this binding.
  bindTheme(mark, [mark, errorColour] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    mark->setColor(errorColour ? scheme.error : scheme.onSurfaceVariant);
  });
  column->addWidget(mark, 0, Qt::AlignCenter);
  *title = new QLabel(panel);
  (*title)->setAlignment(Qt::AlignCenter);
  (*title)->setWordWrap(true);
  QFont big = (*title)->font();
  big = scaledFont(big, 1.35);
  big.setWeight(QFont::DemiBold);
  (*title)->setFont(big);
  column->addWidget(*title);
  if (detail) {
    *detail = new QLabel(panel);
    (*detail)->setAlignment(Qt::AlignCenter);
    (*detail)->setWordWrap(true);
    bindTheme(*detail, [label = *detail] {
      label->setStyleSheet(QStringLiteral("color:%1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
    });
    column->addWidget(*detail);
  }
  column->addStretch();
  return panel;
}

QToolButton* resourceViewIconButton(LineIcon icon, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  bindTheme(button, [button, icon] {
    button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurface, resourceViewPx(20)));
  });
  button->setIconSize(QSize(resourceViewPx(20), resourceViewPx(20)));
  return button;
}

}  // namespace

ResourceView::ResourceView(const QString& searchHint, Source source, std::optional<ResourceViewFilters> filters,
                           QWidget* parent, Options options)
    : QWidget(parent), source_(std::move(source)), filters_(std::move(filters)), options_(std::move(options)) {
  // The top of the column takes one of three forms: the screen's own filter area, the filter row
  // paired with the selection bar, or a plain search field.
  auto* column = new QVBoxLayout(this);
  // Clear of the rounded corners of the card the view usually sits in.
  const int margin = resourceViewPx(16);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(resourceViewPx(8));

  // A filterBuilder wins over filters_ even when it returns null. No filter bar, selection bar or
  // search field is made then, which is why selectionUpdated() and the text binding test for them.
  if (options_.filterBuilder) {
    // The screen's own filter area: no selection bar either.
    if (QWidget* area = options_.filterBuilder()) column->addWidget(area);
  } else if (filters_) {
    if (filters_->preferences) {
      // Both lists must be in place before buildFilterRow(), because filterParams() copies them
      // into the new filter bar.
      loadPinnedFilters();
      savedFilters_ = loadSavedFilters(*filters_->preferences, filter_preferences::kResourceSavedFilters, this);
    }
    buildFilterRow(searchHint);
    buildSelectionBar();
    // The selection bar stands in the filter row's place while records
    // are selected.
    faces_ = new FilterFaces(this);
    faces_->setObjectName(QStringLiteral("resourceFilterFaces"));
    faces_->setFilterFace(filterRow_);
    faces_->setSelectionFace(selectionBar_);
    column->addWidget(faces_);
    // A selection is of the records shown: a start-over (another search or
    // filter) must not leave hidden records selected for a bulk action.
    if (source_.controller)
      connect(source_.controller, &BlocBase::stateChanged, this, [this] {
        // loadedIds() without a value means that nothing is loaded yet; an empty list is a value
        // and does not count as starting over. The test on the selection keeps ordinary state
        // changes from emitting selectionChanged().
        const bool startedOver = source_.loadedIds && !source_.loadedIds();
        if (startedOver && (allSelected_ || !selectedIds_.isEmpty())) onSelectAllChanged(false);
      });
  } else {
    // The pickers: a plain search field above the records.
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("resourceSearch"));
    search_->setPlaceholderText(searchHint);
    search_->setClearButtonEnabled(true);
    setThemeRole(search_, ThemeRole::searchBar);
    column->addWidget(search_);
  }
  if (search_) {
    // Runs on every change of the text, clear() included. Blank text means no search: "  " sends
    // nullopt and " ab " sends "ab".
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
      const QString trimmed = text.trimmed();
      if (source_.setSearch) source_.setSearch(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    });
    // Return sends the search again even when the text has not changed since the last one.
    connect(search_, &QLineEdit::returnPressed, this, [this] {
      const QString text = search_->text().trimmed();
      if (source_.setSearch) source_.setSearch(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
  }

  unreadable_ = new UnreadableRecordsView(this);
  // Stands outside the stack, so it does not depend on which page is current.
  column->addWidget(unreadable_);
  stack_ = new QStackedLayout;
  column->addLayout(stack_, options_.expand ? 1 : 0);
  // Without expand this stretch takes the spare height, and the pages stay at the top.
  if (!options_.expand) column->addStretch(1);

  if (options_.loadingBuilder) loading_ = options_.loadingBuilder();
  // Covers both a missing loadingBuilder and one that returned null.
  if (!loading_) {
    loading_ = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading_);
    auto* logo = new QuelvaAnimatedLogo(loading_);
    logo->setObjectName(QStringLiteral("resourceLoading"));
    logo->setFixedSize(resourceViewPx(20), resourceViewPx(20));
    loadingColumn->addStretch();
    loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
    loadingColumn->addStretch();
  }
  stack_->addWidget(loading_);

  QLabel* failed = nullptr;
  error_ = resourceViewPanel(LineIcon::errorOutline, true, &failed, nullptr);
  retry_ = new QPushButton(error_);
  retry_->setObjectName(QStringLiteral("resourceRetry"));
  // The error panel has no detail line, so its items are stretch 0, icon 1, title 2 and stretch 3.
  // Inserting at 3 puts the button right under the title; another item in resourceViewPanel()
  // would shift this index.
  static_cast<QVBoxLayout*>(error_->layout())->insertWidget(3, retry_, 0, Qt::AlignCenter);
  connect(retry_, &QPushButton::clicked, this, [this] {
    // A refresh is preferred; load serves sources that offer no refresh.
    if (source_.refresh) source_.refresh();
    else if (source_.load) source_.load();
  });
  stack_->addWidget(error_);

  QLabel* emptyTitle = nullptr;
  QLabel* emptyDetail = nullptr;
  if (options_.emptyState) empty_ = options_.emptyState();
  // Only the built-in panel sets emptyTitle and emptyDetail. With the screen's own empty state
  // both stay null and the binding below leaves its texts alone.
  if (!empty_) empty_ = resourceViewPanel(LineIcon::searchOff, false, &emptyTitle, &emptyDetail);
  empty_->setObjectName(QStringLiteral("resourceEmpty"));
  stack_->addWidget(empty_);
  // Comes after the bars and the error and empty pages, since the lambda writes to their controls.
  // `failed`, `emptyTitle` and `emptyDetail` are captured as pointers to labels that live in those
  // pages.
  bindTexts(this, [this, failed, emptyTitle, emptyDetail] {
    const auto& texts = resourceViewTexts();
    retry_->setText(texts.retry());
    failed->setText(texts.failedToLoad());
    if (emptyTitle) emptyTitle->setText(texts.noItems());
    if (emptyDetail) emptyDetail->setText(texts.tryAdjusting());
    if (search_) search_->setAccessibleName(texts.search());
    if (searchOpen_) searchOpen_->setToolTip(texts.search());
    if (searchClose_) searchClose_->setToolTip(texts.closeSearch());
    if (more_) {
      more_->setToolTip(texts.more());
      // The refresh action is found by its position, so it has to remain the first entry of the
      // menu made in buildFilterRow().
      more_->menu()->actions().value(0)->setText(texts.refresh());
    }
    if (selectionBar_) {
      // The button is looked up by the object name that buildSelectionBar() gives it; the two
      // names must change together.
      selectionBar_->findChild<QToolButton*>(QStringLiteral("resourceCancelSelection"))->setToolTip(texts.cancelSelection());
      selectionCount_->setText(texts.selected(int(selectedIds_.size())));
    }
  });

  // A fixed page for content that comes and goes: render() swaps widgets inside it, and the stack
  // keeps its four pages.
  contentHolder_ = new QWidget;
  auto* contentLayout = new QVBoxLayout(contentHolder_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(contentHolder_);
}

void ResourceView::setSearchHint(const QString& hint) {
  if (search_) search_->setPlaceholderText(hint);
}

void ResourceView::buildFilterRow(const QString& searchHint) {
  filterRow_ = new QWidget(this);
  filterRow_->setObjectName(QStringLiteral("resourceFilterRow"));
  auto* row = new QHBoxLayout(filterRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(resourceViewPx(4));
  // The stretch factor gives the bar the width that the search field and the buttons leave over.
  filterBar_ = new ResourceFilter(filterParams(), filterRow_);
  row->addWidget(filterBar_, 1);

  searchFrame_ = new QFrame(filterRow_);
  searchFrame_->setObjectName(QStringLiteral("resourceSearchFrame"));
  auto* frameRow = new QHBoxLayout(searchFrame_);
  frameRow->setContentsMargins(0, 0, 0, 0);
  frameRow->setSpacing(0);
  search_ = new QLineEdit(searchFrame_);
  search_->setObjectName(QStringLiteral("resourceSearch"));
  search_->setPlaceholderText(searchHint);
  // Added without an icon; the theme binding further down supplies it in the current colour.
  QAction* searchMark = search_->addAction(QIcon(), QLineEdit::LeadingPosition);
  search_->setFixedHeight(resourceViewPx(kResourceViewSearchHeight));
  setThemeRole(search_, ThemeRole::searchBar);
  frameRow->addWidget(search_, 1);
  searchClose_ = resourceViewIconButton(LineIcon::close, QStringLiteral("resourceSearchClose"), searchFrame_);
  connect(searchClose_, &QToolButton::clicked, this, [this] { setSearchExpanded(false); });
  frameRow->addWidget(searchClose_);
  row->addWidget(searchFrame_);

  searchOpen_ = resourceViewIconButton(LineIcon::search, QStringLiteral("resourceSearchOpen"), filterRow_);
  connect(searchOpen_, &QToolButton::clicked, this, [this] { setSearchExpanded(true); });
  row->addWidget(searchOpen_);

  more_ = resourceViewIconButton(LineIcon::moreVertical, QStringLiteral("resourceMore"), filterRow_);
  // QToolButton::setMenu() does not take ownership, so the menu is made a child of the button.
  auto* menu = new QMenu(more_);
  QAction* refresh = menu->addAction(QString());
  bindTheme(filterRow_, [searchMark, refresh] {
    const ColorScheme& scheme = currentTheme().colorScheme;
    searchMark->setIcon(lineIcon(LineIcon::search, scheme.onSurfaceVariant, resourceViewPx(18)));
    refresh->setIcon(lineIcon(LineIcon::refresh, scheme.onSurface, resourceViewPx(18)));
  });
  refresh->setObjectName(QStringLiteral("resourceRefresh"));
  connect(refresh, &QAction::triggered, this, [this] {
    if (source_.refresh) source_.refresh();
  });
  more_->setMenu(menu);
  more_->setPopupMode(QToolButton::InstantPopup);
  row->addWidget(more_);
}

void ResourceView::buildSelectionBar() {
  selectionBar_ = new QWidget(this);
  selectionBar_->setObjectName(QStringLiteral("resourceSelectionBar"));
  auto* row = new QHBoxLayout(selectionBar_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(resourceViewPx(4));
  QToolButton* cancel = resourceViewIconButton(LineIcon::close, QStringLiteral("resourceCancelSelection"), selectionBar_);
  connect(cancel, &QToolButton::clicked, this, [this] { clearSelection(); });
  row->addWidget(cancel);
  selectionCount_ = new QLabel(selectionBar_);
  selectionCount_->setObjectName(QStringLiteral("resourceSelectionCount"));
  row->addWidget(selectionCount_);
  row->addStretch(1);
  for (const Action& action : options_.selectionActions) {
    QToolButton* button = resourceViewIconButton(action.icon, QStringLiteral("resourceAction"), selectionBar_);
    // The button's first binding uses the plain surface colour; this one lets a destructive action
    // take the error colour.
    bindTheme(button, [button, icon = action.icon, destructive = action.destructive] {
      const ColorScheme& scheme = currentTheme().colorScheme;
      button->setIcon(lineIcon(icon, destructive ? scheme.error : scheme.onSurface, resourceViewPx(20)));
    });
    button->setToolTip(action.label);
    button->setAccessibleName(action.label);
    // `run` is copied into the connection, and an action without one leaves the click without
    // effect.
    connect(button, &QToolButton::clicked, this, [run = action.run] {
      if (run) run();
    });
    row->addWidget(button);
    actionButtons_.append(button);
  }
}

// Builds the filter bar's whole state afresh from the members, so a changed selection, saved or
// pinned list reaches the bar only through another setParams(filterParams()). The callbacks lead
// back into this view. filters_ must have a value here.
ResourceFilterParams ResourceView::filterParams() {
  ResourceFilterParams p;
  p.fields = filters_->fields;
  p.onFilteratorChanged = source_.applyQuery;
  p.showSelectAll = filters_->showSelectAll;
  p.allSelected = allSelected_;
  p.onSelectAllChanged = [this](bool all) { onSelectAllChanged(all); };
  p.controller = source_.controller;
  if (source_.loadedIds)
    p.loadedItemCount = [ids = source_.loadedIds]() -> std::optional<qsizetype> {
      // Nothing loaded yet stays nullopt instead of becoming 0, so the bar can tell it from an
      // empty result.
      const std::optional<QStringList> loaded = ids();
      return loaded ? std::optional<qsizetype>(loaded->size()) : std::nullopt;
    };
  p.customFilters = filters_->customFilters;
  p.savedFilters = savedFilters_;
  p.onSavedFiltersChanged = [this](const QList<SavedFilter>& list) { onSavedFiltersChanged(list); };
  p.pinnedFilters = pinnedFilters_;
  p.onPinnedFiltersChanged = [this](const QList<quelva::Json>& list) { onPinnedFiltersChanged(list); };
  return p;
}

void ResourceView::selectionUpdated() {
  if (filterBar_) filterBar_->setParams(filterParams());
  if (selectionBar_) {
    // The bar, the count and the face are brought up to date before the signal, so a listener that
    // looks at the view finds it in step with the selection.
    selectionCount_->setText(resourceViewTexts().selected(int(selectedIds_.size())));
    const bool selecting = !selectedIds_.isEmpty();
    faces_->showSelection(selecting);
  }
  emit selectionChanged();
}

void ResourceView::onSelectAllChanged(bool all) {
  if (all) {
    selectAll();
  } else {
    clearSelection();
  }
}

void ResourceView::toggleSelection(const QString& id, std::optional<bool> selected) {
  // Without `selected` the id's state flips; with it the state is set, so repeating the same call
  // leaves the set as it is.
  const bool on = selected.value_or(!selectedIds_.contains(id));
  if (on)
    selectedIds_.insert(id);
  else
    selectedIds_.remove(id);
  const std::optional<QStringList> loaded = source_.loadedIds ? source_.loadedIds() : std::nullopt;
  // Works on counts, not ids: with 20 records loaded, ticking the twentieth makes it true and
  // unticking any makes it false again.
  allSelected_ = selectedIds_.size() == (loaded ? loaded->size() : 0);
  selectionUpdated();
}

void ResourceView::selectAll() {
  selectedIds_.clear();
  const std::optional<QStringList> ids = source_.loadedIds ? source_.loadedIds() : std::nullopt;
  // Takes the ids loaded at this moment; records of a page that arrives later are not added here.
  for (const auto& id : ids.value_or(QStringList{})) selectedIds_.insert(id);
  allSelected_ = true;
  selectionUpdated();
}

void ResourceView::clearSelection() {
  selectedIds_.clear();
  allSelected_ = false;
  selectionUpdated();
}

void ResourceView::forget(const QStringList& ids) {
  bool changed = false;
  // remove() must stand before `|| changed`: the other way round, the first hit would
  // short-circuit the rest and leave their ids selected.
  for (const QString& id : ids) changed = selectedIds_.remove(id) || changed;
  // Ids that were not selected cause no update and no signal.
  if (!changed) return;
  // While some ids remain, the flag keeps its value: if all 5 records were selected and 2 are
  // forgotten, the other 3 still count as all.
  if (selectedIds_.isEmpty()) allSelected_ = false;
  selectionUpdated();
}

void ResourceView::setSearchExpanded(bool expanded) {
  // Opening an open search or closing a closed one must not clear the text or move the focus.
  if (expanded == searchExpanded_) return;
  searchExpanded_ = expanded;
  if (!expanded && search_) {
    // Clearing the text sends the empty search through textChanged.
    search_->clear();
    // An already empty field emits no textChanged, so the search is also dropped directly.
    if (source_.setSearch) source_.setSearch(std::nullopt);
  }
  placeFilterRow();
  // Focus is given only after placeFilterRow() has had the chance to make the field visible.
  if (expanded && search_) search_->setFocus();
}

void ResourceView::onSavedFiltersChanged(const QList<SavedFilter>& filters) {
  // The member changes first, because filterParams() copies it into the bar. Without preferences
  // the list lasts only as long as the view.
  savedFilters_ = filters;
  filterBar_->setParams(filterParams());
  if (!filters_->preferences) return;
  storeSavedFilters(*filters_->preferences, filter_preferences::kResourceSavedFilters, filters);
  // A failed write is logged and nothing more; the filters on show keep the change.
  filters_->preferences->onWriteFailure(this, [](const QString& reason) {
    qWarning().noquote() << QStringLiteral("❌ Failed to save saved filters: ") + reason;
  });
}

void ResourceView::onPinnedFiltersChanged(const QList<quelva::Json>& entries) {
  pinnedFilters_ = entries;
  filterBar_->setParams(filterParams());
  if (!filters_->preferences) return;
  // The entries are stored as the text of one JSON array, the form loadPinnedFilters() expects.
  quelva::Json array = quelva::Json::array();
  for (const auto& entry : entries) array.append(entry);
  filters_->preferences->set(filter_preferences::kResourcePinnedFilters, array.dumpString());
  filters_->preferences->onWriteFailure(this, [](const QString& reason) {
    qWarning().noquote() << QStringLiteral("❌ Failed to save pinned filters: ") + reason;
  });
}

void ResourceView::loadPinnedFilters() {
  // Needs filters_ with preferences, which the constructor checks. It sets pinnedFilters_
  // directly, as there is no filter bar yet to tell.
  PreferencesStore& store = *filters_->preferences;
  const std::optional<QString> text = store.get(filter_preferences::kResourcePinnedFilters);
  // Missing or blank text simply means no pinned filters, so nothing is logged or removed.
  if (!text || text->trimmed().isEmpty()) return;
  // A removal that fails too leaves the text for the next start to try again.
  const auto forget = [this, &store] {
    // Used for bare keys as well as for text that does not parse, so that the next start does not
    // meet the same entry again.
    store.remove(filter_preferences::kResourcePinnedFilters);
    store.onWriteFailure(this, [](const QString& reason) {
      qWarning().noquote() << QStringLiteral("❌ Failed to load pinned filters: ") + reason;
    });
  };
  try {
    const quelva::Json array = quelva::Json::parse(*text);
    if (!array.isArray()) throw quelva::FormatException(QStringLiteral("not a JSON array"));
    // Earlier versions kept bare keys; they carry no label to show.
    if (array.size() > 0 && array.at(0).isString()) return forget();
    // Collected apart and moved into pinnedFilters_ only when every element has passed, so one bad
    // element leaves no half-read list behind.
    QList<quelva::Json> entries;
    for (qsizetype i = 0; i < array.size(); ++i) {
      const quelva::Json entry = array.at(i);
      if (!entry.isObject()) throw quelva::FormatException(QStringLiteral("element %1 is not an object").arg(i));
      entries.append(entry);
    }
    pinnedFilters_ = std::move(entries);
  } catch (const quelva::FormatException& error) {
    // Catches the exceptions thrown above for a wrong shape as well as FormatException from the
    // parser; the view then starts without pinned filters.
    qWarning().noquote() << QStringLiteral("❌ Failed to load pinned filters: ") + error.message();
    forget();
  }
}

void ResourceView::placeFilterRow() {
  if (!filterRow_) return;
  // Compared in logical pixels: a width of 700 at zoom 1.25 is 560, below 600 and so narrow.
  narrow_ = width() / UiScale::instance().zoom() < kResourceViewWideRowMinWidth;
  // A wide row shows the bar and the field together. A narrow one shows the bar with the open
  // button, or the field with the close button. searchExpanded_ is left untouched, so a search
  // opened while narrow is open again after widening and narrowing the view.
  const bool open = narrow_ && searchExpanded_;
  filterBar_->setVisible(!open);
  searchFrame_->setVisible(!narrow_ || open);
  searchClose_->setVisible(open);
  searchOpen_->setVisible(narrow_ && !open);
  // An open search on a narrow row may take the full width, since the filter bar is hidden then.
  searchFrame_->setMaximumWidth(open ? QWIDGETSIZE_MAX : resourceViewPx(kResourceViewSearchMaxWidth));
}

void ResourceView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFilterRow();
}

void ResourceView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  placeFilterRow();
}

// Takes ownership of `content`, which may be null, new, or the widget given last time.
void ResourceView::render(ResourceStatus status, std::optional<qsizetype> itemCount, QWidget* content) {
  // The builder may hand back the content it gave before, updated in place.
  const bool same = content && content == content_;
  // The old content goes by deleteLater(), as this call may come from one of its own signals.
  // Handing back the same widget skips the removal, so it is neither rebuilt nor taken out of the
  // layout.
  if (content_ && !same) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // An error wins over any count. Next, no count, or a count of 0 while loading, shows the loading
  // page; 0 otherwise shows the empty page. Loading with 20 records already there keeps them on
  // show.
  if (status == ResourceStatus::error) {
    shown_ = Shown::error;
    stack_->setCurrentWidget(error_);
  } else if (!itemCount || (status == ResourceStatus::loading && *itemCount == 0)) {
    shown_ = Shown::loading;
    stack_->setCurrentWidget(loading_);
  } else if (*itemCount == 0) {
    shown_ = Shown::empty;
    stack_->setCurrentWidget(empty_);
  } else {
    shown_ = Shown::items;
    content_ = content;
    // Content updated in place is already in the layout and is not added twice.
    if (content_ && !same) contentHolder_->layout()->addWidget(content_);
    stack_->setCurrentWidget(contentHolder_);
  }
  // Content built for a state that shows none is not kept.
  if (content != content_) delete content;
}

void ResourceView::setUnreadable(const QList<quelva::UnreadableRecord>& records) { unreadable_->setRecords(records); }

QWidget* resourceDefaultList(const QList<ResourceDefaultRow>& rows, bool selectable, ResourceView* view, bool hasMore,
                             std::function<void()> loadMore) {
  // Has no parent yet; the caller takes the finished list over.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("resourceDefaultList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  const ColorScheme& scheme = currentTheme().colorScheme;
  for (const ResourceDefaultRow& record : rows) {
    auto* row = new QWidget(body);
    auto* line = new QHBoxLayout(row);
    if (selectable) {
      auto* box = new QCheckBox(row);
      box->setObjectName(QStringLiteral("resourceRowCheck_") + record.id);
      // Set before the signal is connected, so that building a ticked row does not call
      // toggleSelection().
      box->setChecked(view && view->isSelected(record.id));
      // The view is held through a QPointer, since it may be gone before the row is. Passing `on`
      // sets the state outright, so box and selection cannot drift apart by a flip.
      QObject::connect(box, &QCheckBox::toggled, row, [view = QPointer<ResourceView>(view), id = record.id](bool on) {
        if (view) view->toggleSelection(id, on);
      });
      line->addWidget(box);
    }
    auto* texts = new QVBoxLayout;
    texts->addWidget(new DataLabel(record.title, 1, row));
    auto* subtitle = new DataLabel(resourceViewTexts().recordId(record.id), 1, row);
    subtitle->setStyleSheet(QStringLiteral("color:%1;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto* chevron = new LineIconWidget(LineIcon::chevron, scheme.onSurfaceVariant, 16, row);
    line->addWidget(chevron);
    column->addWidget(row);
  }
  if (hasMore) {
    // The last row asks for the next page as soon as it is built.
    auto* tail = new QuelvaAnimatedLogo(body);
    tail->setObjectName(QStringLiteral("resourceLoadMore"));
    tail->setFixedSize(resourceViewPx(20), resourceViewPx(20));
    column->addWidget(tail, 0, Qt::AlignCenter);
    // The zero timer waits until control returns to the event loop, so loadMore cannot re-enter
    // the caller while the list is still being built. With the tail as context, the call is
    // dropped if the list is deleted first.
    QTimer::singleShot(0, tail, [loadMore = std::move(loadMore)] {
      if (loadMore) loadMore();
    });
  }
  // Keeps a few rows at the top instead of spreading them over the height of the scroll area.
  column->addStretch(1);
  scroll->setWidget(body);
  return scroll;
}

}  // namespace ravureda

#include "moc_resource_view.cpp"
