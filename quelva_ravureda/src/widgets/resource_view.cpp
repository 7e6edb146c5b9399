#include "quelva_ravureda/src/widgets/resource_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"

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

}  // namespace

ResourceView::ResourceView(const QString& searchHint, Source source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
  const auto& texts = LocaleSettings::instance().currentTranslations();
  auto* column = new QVBoxLayout(this);
  // Clear of the rounded corners of the card the view usually sits in.
  const int margin = UiScale::instance().px(16);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(UiScale::instance().px(8));

  auto* searchLabel = new QLabel(texts.app().general().search());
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
  retry_ = new QPushButton(texts.app().general().retry());
  retry_->setObjectName(QStringLiteral("resourceRetry"));
  errorColumn->addStretch();
  errorColumn->addWidget(resourceViewCentredLabel(texts.recordPickers().failedToLoadData()));
  errorColumn->addWidget(retry_, 0, Qt::AlignCenter);
  errorColumn->addStretch();
  connect(retry_, &QPushButton::clicked, this, [this] {
    if (source_.load) source_.load();
  });
  stack_->addWidget(error_);

  empty_ = resourceViewCentredLabel(texts.app().general().noResultsFound());
  stack_->addWidget(empty_);

  contentHolder_ = new QWidget;
  auto* contentLayout = new QVBoxLayout(contentHolder_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(contentHolder_);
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
