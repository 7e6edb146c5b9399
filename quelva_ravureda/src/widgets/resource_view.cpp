#include "quelva_ravureda/src/widgets/resource_view.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/filter_preferences.h"
#include "quelva_ravureda/src/widgets/filter/saved_filters_store.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ravureda {

namespace {

QLabel* resourceViewCentredLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// The filter bars sit in the row above the list from this window width on.
constexpr double kResourceViewFilterRowMinWidth = 600;

}  // namespace

ResourceView::ResourceView(const QString& searchHint, Source source, std::optional<ResourceViewFilters> filters,
                           QWidget* parent)
    : QWidget(parent), source_(std::move(source)), filters_(std::move(filters)) {
  auto* column = new QVBoxLayout(this);
  // Clear of the rounded corners of the card the view usually sits in.
  const int margin = UiScale::instance().px(16);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(UiScale::instance().px(8));

  auto* searchLabel = new QLabel;
  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("resourceSearch"));
  search_->setPlaceholderText(searchHint);
  search_->setClearButtonEnabled(true);
  setThemeRole(search_, ThemeRole::searchBar);
  searchLabel->setBuddy(search_);
  column->addWidget(searchLabel);
  column->addWidget(search_);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString trimmed = text.trimmed();
    if (source_.setSearch) source_.setSearch(trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
  });

  if (filters_) {
    if (filters_->preferences) {
      loadPinnedFilters();
      savedFilters_ = loadSavedFilters(*filters_->preferences, filter_preferences::kResourceSavedFilters, this);
    }
    filterBar_ = new ResourceFilter(filterParams(), this);
    column->addWidget(filterBar_);
    // A selection is of the records shown: a start-over (another search or
    // filter) must not leave hidden records selected for a bulk action.
    if (source_.controller)
      connect(source_.controller, &BlocBase::stateChanged, this, [this] {
        const bool startedOver = source_.loadedIds && !source_.loadedIds();
        if (startedOver && (allSelected_ || !selectedIds_.isEmpty())) onSelectAllChanged(false);
      });
  }

  stack_ = new QStackedLayout;
  column->addLayout(stack_, 1);

  loading_ = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* busy = new QProgressBar;
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumWidth(160);
  loadingColumn->addStretch();
  loadingColumn->addWidget(busy, 0, Qt::AlignCenter);
  loadingColumn->addStretch();
  stack_->addWidget(loading_);

  error_ = new QWidget;
  auto* errorColumn = new QVBoxLayout(error_);
  retry_ = new QPushButton;
  retry_->setObjectName(QStringLiteral("resourceRetry"));
  errorColumn->addStretch();
  QLabel* failed = resourceViewCentredLabel(QString());
  errorColumn->addWidget(failed);
  errorColumn->addWidget(retry_, 0, Qt::AlignCenter);
  errorColumn->addStretch();
  connect(retry_, &QPushButton::clicked, this, [this] {
    if (source_.load) source_.load();
  });
  stack_->addWidget(error_);

  empty_ = resourceViewCentredLabel(QString());
  stack_->addWidget(empty_);
  bindTexts(this, [this, searchLabel, failed] {
    const auto& texts = LocaleSettings::instance().currentTranslations();
    searchLabel->setText(texts.app().general().search());
    retry_->setText(texts.app().general().retry());
    failed->setText(texts.recordPickers().failedToLoadData());
    empty_->setText(texts.app().general().noResultsFound());
  });

  contentHolder_ = new QWidget;
  auto* contentLayout = new QVBoxLayout(contentHolder_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(contentHolder_);
}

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

void ResourceView::onSelectAllChanged(bool all) {
  selectedIds_.clear();
  allSelected_ = false;
  if (all) {
    const std::optional<QStringList> ids = source_.loadedIds ? source_.loadedIds() : std::nullopt;
    for (const auto& id : ids.value_or(QStringList{})) selectedIds_.insert(id);
    allSelected_ = true;
  }
  if (filterBar_) filterBar_->setParams(filterParams());
  emit selectionChanged();
}

void ResourceView::onSavedFiltersChanged(const QList<SavedFilter>& filters) {
  savedFilters_ = filters;
  filterBar_->setParams(filterParams());
  if (!filters_->preferences) return;
  try {
    storeSavedFilters(*filters_->preferences, filter_preferences::kResourceSavedFilters, filters);
  } catch (const PreferencesException& error) {
    qWarning().noquote() << QStringLiteral("❌ Failed to save saved filters: ") + QString::fromUtf8(error.what());
  }
}

void ResourceView::onPinnedFiltersChanged(const QList<quelva::Json>& entries) {
  pinnedFilters_ = entries;
  filterBar_->setParams(filterParams());
  if (!filters_->preferences) return;
  quelva::Json array = quelva::Json::array();
  for (const auto& entry : entries) array.append(entry);
  try {
    filters_->preferences->set(filter_preferences::kResourcePinnedFilters, array.dumpString());
  } catch (const PreferencesException& error) {
    qWarning().noquote() << QStringLiteral("❌ Failed to save pinned filters: ") + QString::fromUtf8(error.what());
  }
}

void ResourceView::loadPinnedFilters() {
  PreferencesStore& store = *filters_->preferences;
  const std::optional<QString> text = store.get(filter_preferences::kResourcePinnedFilters);
  if (!text || text->trimmed().isEmpty()) return;
  // A removal that fails too leaves the text for the next start to try again.
  const auto forget = [&store] {
    try {
      store.remove(filter_preferences::kResourcePinnedFilters);
    } catch (const PreferencesException& error) {
      qWarning().noquote() << QStringLiteral("❌ Failed to load pinned filters: ") + QString::fromUtf8(error.what());
    }
  };
  try {
    const quelva::Json array = quelva::Json::parse(*text);
    if (!array.isArray()) throw quelva::FormatException(QStringLiteral("not a JSON array"));
    // Earlier versions kept bare keys; they carry no label to show.
    if (array.size() > 0 && array.at(0).isString()) return forget();
    QList<quelva::Json> entries;
    for (qsizetype i = 0; i < array.size(); ++i) {
      const quelva::Json entry = array.at(i);
      if (!entry.isObject()) throw quelva::FormatException(QStringLiteral("element %1 is not an object").arg(i));
      entries.append(entry);
    }
    pinnedFilters_ = std::move(entries);
  } catch (const quelva::FormatException& error) {
    qWarning().noquote() << QStringLiteral("❌ Failed to load pinned filters: ") + error.message();
    forget();
  }
}

void ResourceView::placeFilterRow() {
  if (!filterBar_) return;
  const double width = window()->width() / UiScale::instance().zoom();
  filterBar_->setVisible(width >= kResourceViewFilterRowMinWidth);
}

void ResourceView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFilterRow();
}

void ResourceView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  placeFilterRow();
}

void ResourceView::render(ResourceStatus status, std::optional<qsizetype> itemCount, QWidget* content) {
  if (content_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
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
    if (content_) contentHolder_->layout()->addWidget(content_);
    stack_->setCurrentWidget(contentHolder_);
  }
  // Content built for a state that shows none is not kept.
  if (content != content_) delete content;
}

}  // namespace ravureda

#include "moc_resource_view.cpp"
