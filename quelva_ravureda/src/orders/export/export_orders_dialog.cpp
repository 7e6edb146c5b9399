/*
 * Shows a modal dialog that writes a set of orders to a CSV or JSON file and hands that file to a
 * share service. The choice tiles set scope_ and format_, and render() brings the widgets in line
 * with those members and with the state of a running export. The runExport() coroutine gathers the
 * orders, lets a worker thread encode and write them into a temporary folder, then waits for the
 * share step. The dialog can be destroyed during a wait, so the coroutine holds a QPointer and
 * tests it after each co_await. A stop request travels through cancelled_, token_ and the stop
 * flag of writing_.
 */
#include "quelva_ravureda/src/orders/export/export_orders_dialog.h"

#include "quelva/core/date_time.h"
#include "quelva/core/http_client.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/export/order_export_loader.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace ravureda {

namespace {

// Looked up on every call, so a language change shows in the next text read. runExport() calls it
// again after its waits instead of keeping the reference.
const auto& exportTexts() { return LocaleSettings::instance().currentTranslations().ordersView().exportDialog(); }

// A bordered choice: icon, title, subtitle and a radio mark; the whole tile
// answers a press.
class ExportChoiceTile final : public QFrame {
 public:
  // Builds the parts only; border, title weight, radio mark and fading come from present(), which
  // render() calls for each tile.
  ExportChoiceTile(LineIcon icon, const QString& title, const QString& subtitle, std::function<void()> onChoose)
      : onChoose_(std::move(onChoose)) {
    setObjectName(QStringLiteral("exportChoiceTile"));
    setCursor(Qt::PointingHandCursor);
    const UiScale& scale = UiScale::instance();
    const Theme theme = currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(scale.margins(12, 8, 12, 8));
    row->setSpacing(scale.px(10));
    icon_ = new LineIconWidget(icon, theme.colorScheme.primary, 22);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    title_ = new QLabel(title);
    // Plain text keeps QLabel from interpreting characters such as "<" in a text as markup.
    title_->setTextFormat(Qt::PlainText);
    texts->addWidget(title_);
    auto* sub = new QLabel(subtitle);
    sub->setTextFormat(Qt::PlainText);
    sub->setWordWrap(true);
    sub->setFont(scale.font(theme.textTheme.bodySmall));
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(theme.colorScheme.onSurface, 60))));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    radio_ = new QRadioButton;
    // The mark follows chosen_ alone, so Qt's own exclusivity between radio buttons is switched
    // off.
    radio_->setAutoExclusive(false);
    connect(radio_, &QRadioButton::clicked, this, [this] {
      // The click has already toggled the radio. Put it back to the presented state first; if the
      // choice is accepted, onChoose_ leads to render(), which checks it through present().
      radio_->setChecked(chosen_);
      if (onChoose_) onChoose_();
    });
    row->addWidget(radio_, 0, Qt::AlignVCenter);
  }

  // `enabled` says whether the choice can be made at all, `reacts` whether it may change right
  // now. During an export an enabled tile stops reacting but is not faded; only a disabled one is.
  void present(bool chosen, bool enabled, bool reacts) {
    chosen_ = chosen;
    reacts_ = enabled && reacts;
    const UiScale& scale = UiScale::instance();
    const Theme theme = currentTheme();
    const QColor border = chosen ? theme.colorScheme.primary : withOpacity(theme.colorScheme.outline, 40);
    const QString background = chosen ? cssColor(withOpacity(theme.colorScheme.primary, 8)) : QStringLiteral("transparent");
    // The selector names the tile because QLabel is a QFrame too: a bare QFrame rule would also
    // draw the border around the title and subtitle.
    setStyleSheet(QStringLiteral("QFrame#exportChoiceTile { border: %1px solid %2; border-radius: %3px; background: %4; }")
                      .arg(scale.px(chosen ? 2 : 1))
                      .arg(cssColor(border))
                      .arg(scale.px(12))
                      .arg(background));
    TextStyle style = theme.textTheme.titleSmall;
    style.weight = chosen ? 700 : 500;
    title_->setFont(scale.font(style));
    radio_->setChecked(chosen);
    radio_->setEnabled(reacts_);
    // Half opacity for a choice that cannot be made.
    if (!enabled) {
      // A new effect on each call is no leak: setGraphicsEffect() takes ownership and deletes the
      // effect installed before, and passing null removes it.
      auto* fade = new QGraphicsOpacityEffect(this);
      fade->setOpacity(0.5);
      setGraphicsEffect(fade);
    } else {
      setGraphicsEffect(nullptr);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The tile itself stays enabled as a widget, so reacts_ has to be tested here; disabling the
    // radio does not stop a press on the rest of the tile.
    if (event->button() == Qt::LeftButton && reacts_ && onChoose_) onChoose_();
    QFrame::mousePressEvent(event);
  }

 private:
  std::function<void()> onChoose_;
  LineIconWidget* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QRadioButton* radio_ = nullptr;
  bool chosen_ = false;
  bool reacts_ = true;
};

// As tall as its content wants, so the dialog grows before it scrolls.
class ExportBodyScrollArea final : public QScrollArea {
 public:
  [[nodiscard]] QSize sizeHint() const override {
    QSize hint = QScrollArea::sizeHint();
    // QScrollArea limits its own hint, so the height is taken from the content plus the frame on
    // both sides. render() calls updateGeometry() on the area because this value changes when the
    // error or progress box appears.
    if (widget() != nullptr) hint.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
    return hint;
  }
};

QLabel* exportHeading(const QString& text) {
  const Theme theme = currentTheme();
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  TextStyle style = theme.textTheme.titleSmall;
  style.weight = 600;
  label->setFont(UiScale::instance().font(style));
  return label;
}

// A folder only this user can enter, under `root`, with a name nobody can
// guess; removed with everything in it when the handle goes.
std::unique_ptr<QTemporaryDir> privateExportFolder(const QString& root) {
  const QString base = root.isEmpty() ? QDir::tempPath() : root;
  // QTemporaryDir replaces the six X characters with random ones and creates the folder at once.
  // An empty root means the system's temporary path.
  auto folder = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("orders-export-XXXXXX")));
  if (!folder->isValid())
    throw FileSaveException(QStringLiteral("Cannot create a folder in %1: %2").arg(base, folder->errorString()).toStdString());
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  // The result of this call is not used; the permissions are read back below instead, and any
  // remaining group or other bit ends in an exception. The unique_ptr then removes the folder, and
  // runExport() reports the failure in the error box.
  QFile::setPermissions(folder->path(), ownerOnly);
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  if ((QFileInfo(folder->path()).permissions() & others) != 0)
    throw FileSaveException(QStringLiteral("Cannot make %1 private").arg(folder->path()).toStdString());
  return folder;
}

}  // namespace

// Builds every widget once and leaves the changing state to render(). Tiles, boxes, buttons and
// busy mark must all exist before the first render() at the end, since it uses them without null
// checks.
ExportOrdersDialog::ExportOrdersDialog(QWidget* context, ExportOrdersParams params)
    : ModalOverlay(context), params_(std::move(params)) {
  setObjectName(QStringLiteral("exportOrdersDialog"));
  // Its choices are the export's only: nothing of the store changes, and an
  // export stopped by closing writes no file.
  holdsNoDraft();
  // With orders selected the dialog opens on the selection; otherwise scope_ keeps its initial
  // value.
  if (!params_.selected.isEmpty()) scope_ = ExportScope::selection;
  const QWidget* screen = context ? context->window() : nullptr;
  // Decided once, from the window's width at opening: 599 gives the bottom sheet, 600 the centred
  // card. Without a context there is no window to measure and the card is used.
  isBottomSheet_ = screen && screen->width() < 600;
  const auto& t = exportTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();

  if (isBottomSheet_) {
    setPlacement(Placement::bottom);
  } else {
    card()->setMaximumSize(scale.px(450), scale.px(600));
    card()->setMinimumWidth(scale.px(420));
  }
  // The texts are Arabic in every interface language, so the dialog reads
  // from the right in every language too.
  card()->setLayoutDirection(Qt::RightToLeft);
  card()->setStyleSheet(QStringLiteral("QFrame#modalCard { border-radius: %1px; }").arg(scale.px(20)));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(20, 16, 20, 16));
  column->setSpacing(scale.px(10));

  auto* header = new QHBoxLayout;
  header->setSpacing(scale.px(10));
  header->addWidget(new LineIconWidget(LineIcon::upload, theme.colorScheme.primary, 24));
  auto* title = new QLabel(t.title());
  title->setObjectName(QStringLiteral("exportTitle"));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  title->setFont(scale.font(titleStyle));
  header->addWidget(title, 1);
  // The bottom sheet gets no close button, so code using closeButton_ must allow for that layout;
  // the Cancel button exists in both.
  if (!isBottomSheet_) {
    closeButton_ = new QToolButton;
    closeButton_->setObjectName(QStringLiteral("exportCloseButton"));
    setThemeRole(closeButton_, ThemeRole::iconButton);
    closeButton_->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
    connect(closeButton_, &QToolButton::clicked, this, [this] { dismiss(); });
    header->addWidget(closeButton_);
  }
  column->addLayout(header);

  auto* body = new QWidget;
  // Narrower than its parts would like rather than cut off: the subtitles wrap.
  body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* middle = new QVBoxLayout(body);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(scale.px(6));
  middle->addWidget(exportHeading(t.whatToExport()));
  // No visible list counts as 0 here, and isScopeEnabled() disables the tile for a missing list as
  // well as for an empty one.
  const qsizetype visibleCount = params_.visible ? params_.visible->size() : 0;
  // Files each tile under the integer value of its scope, the index render() and scopeTile() use.
  // A new scope therefore needs a slot in the array, a tile here and an entry in render()'s loop.
  const auto scopeTile = [this](ExportScope scope, LineIcon icon, const QString& name, const QString& sub) {
    auto* tile = new ExportChoiceTile(icon, name, sub, [this, scope] { setScope(scope); });
    scopeTiles_[int(scope)] = tile;
    return tile;
  };
  middle->addWidget(scopeTile(ExportScope::selection, LineIcon::checkCircleOutline, t.selectedOrders(),
                              t.selectedCount(QString::number(params_.selected.size()))));
  middle->addWidget(scopeTile(ExportScope::current, LineIcon::file, t.currentOrders(),
                              t.currentCount(QString::number(visibleCount))));
  middle->addWidget(scopeTile(ExportScope::all, LineIcon::download, t.allOrders(), t.allOrdersHint()));
  middle->addSpacing(scale.px(6));
  middle->addWidget(exportHeading(t.formatHeading()));
  auto* formats = new QHBoxLayout;
  formats->setSpacing(scale.px(8));
  const auto formatTile = [this](ExportFormat format, const QString& name, const QString& sub) {
    auto* tile = new ExportChoiceTile(LineIcon::file, name, sub, [this, format] { setFormat(format); });
    formatTiles_[int(format)] = tile;
    return tile;
  };
  formats->addWidget(formatTile(ExportFormat::csv, t.csv(), t.csvHint()), 1);
  formats->addWidget(formatTile(ExportFormat::json, t.json(), t.jsonHint()), 1);
  middle->addLayout(formats);

  errorBox_ = new QWidget;
  errorBox_->setObjectName(QStringLiteral("exportErrorBox"));
  errorBox_->setAttribute(Qt::WA_StyledBackground);
  errorBox_->setStyleSheet(QStringLiteral("QWidget#exportErrorBox { background: %1; border-radius: %2px; }")
                               .arg(cssColor(theme.colorScheme.errorContainer))
                               .arg(scale.px(8)));
  auto* errorRow = new QHBoxLayout(errorBox_);
  errorRow->setContentsMargins(scale.margins(12));
  errorRow->setSpacing(scale.px(8));
  errorRow->addWidget(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.onErrorContainer, 20), 0, Qt::AlignTop);
  errorLabel_ = new QLabel;
  errorLabel_->setTextFormat(Qt::PlainText);
  errorLabel_->setWordWrap(true);
  errorLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onErrorContainer)));
  errorRow->addWidget(errorLabel_, 1);
  middle->addWidget(errorBox_);

  progressBox_ = new QWidget;
  auto* progressColumn = new QVBoxLayout(progressBox_);
  progressColumn->setContentsMargins(0, 0, 0, 0);
  progressColumn->setSpacing(scale.px(6));
  auto* progressLine = new QHBoxLayout;
  auto* loading = new QLabel(t.loading());
  progressLine->addWidget(loading, 1);
  progressCount_ = new QLabel;
  progressCount_->setObjectName(QStringLiteral("exportProgressCount"));
  progressLine->addWidget(progressCount_);
  progressColumn->addLayout(progressLine);
  progressBar_ = new QProgressBar;
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(scale.px(6));
  progressColumn->addWidget(progressBar_);
  middle->addWidget(progressBox_);
  middle->addStretch(1);

  auto* scroll = new ExportBodyScrollArea;
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(body);
  // Lets the card's background show through both the viewport and the body.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  column->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout;
  footer->setSpacing(scale.px(8));
  footer->addStretch(1);
  cancelButton_ = new QPushButton(t.cancel());
  cancelButton_->setObjectName(QStringLiteral("exportCancelButton"));
  setThemeRole(cancelButton_, ThemeRole::textButton);
  // One button with two roles: during an export it asks for a stop and leaves the dialog open,
  // otherwise it closes the dialog.
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    if (exporting_)
      cancelExport();
    else
      dismiss();
  });
  footer->addWidget(cancelButton_);
  exportButton_ = new QPushButton;
  exportButton_->setObjectName(QStringLiteral("exportButton"));
  setThemeRole(exportButton_, ThemeRole::filledButton);
  connect(exportButton_, &QPushButton::clicked, this, &ExportOrdersDialog::startExport);
  // The busy logo takes the icon's place while an export runs.
  busyMark_ = new QuelvaAnimatedLogo(exportButton_);
  busyMark_->setFixedSize(scale.px(16), scale.px(16));
  // The mark is a child placed over the button by hand, not by a layout, so mouse events have to
  // pass through it to the button.
  busyMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  busyMark_->hide();
  footer->addWidget(exportButton_);
  column->addLayout(footer);
  // The count of orders written, a few times a second while the worker
  // writes.
  writingPoll_ = new QTimer(this);
  // Ten redraws a second. runExport() starts the timer once writing_ is set and stops it after the
  // worker has finished.
  writingPoll_->setInterval(100);
  connect(writingPoll_, &QTimer::timeout, this, [this] { render(); });

  render();
  // The failure is worded in the language of the moment.
  onLanguageChange(this, [this] { render(); });
}

// Raises the same three stop signals as cancelExport(), without asking whether an export runs. The
// worker shares ownership of the writing's state, so it can still read the stop flag after this
// dialog is gone.
ExportOrdersDialog::~ExportOrdersDialog() {
  cancelled_ = true;
  if (token_) token_->cancel();
  if (writing_) writing_->stop = true;
}

// A scope is enabled only when it has a source: selected orders, a non-empty visible list, or a
// repository to load from. setScope() and the tiles both rely on this answer.
bool ExportOrdersDialog::isScopeEnabled(ExportScope scope) const {
  switch (scope) {
    case ExportScope::selection: return !params_.selected.isEmpty();
    case ExportScope::current: return params_.visible && !params_.visible->isEmpty();
    case ExportScope::all: return params_.repository != nullptr;
  }
  return false;
}

void ExportOrdersDialog::setScope(ExportScope scope) {
  // scope_ must not change while an export runs: render() reads it to decide whether the progress
  // box shows and whether Cancel is enabled.
  if (exporting_ || !isScopeEnabled(scope)) return;
  scope_ = scope;
  render();
}

void ExportOrdersDialog::setFormat(ExportFormat format) {
  if (exporting_) return;
  format_ = format;
  render();
}

// The orders already in memory for the scope. For ExportScope::all the result is empty, and
// runExport() loads through the repository instead of calling this.
OrderList ExportOrdersDialog::localOrders() const {
  if (scope_ == ExportScope::selection) return params_.selected;
  if (scope_ == ExportScope::current) return params_.visible.value_or(OrderList{});
  return {};
}

QWidget* ExportOrdersDialog::scopeTile(ExportScope scope) const { return scopeTiles_[int(scope)]; }
QWidget* ExportOrdersDialog::formatTile(ExportFormat format) const { return formatTiles_[int(format)]; }

// Derives the changing parts from the members and can be called at any time after construction.
// Code that changes the export's state calls it afterwards; nothing else updates these widgets.
void ExportOrdersDialog::render() {
  const auto& t = exportTexts();
  // The casts below hold because the constructor stores nothing but ExportChoiceTile objects in
  // the two arrays.
  for (const ExportScope scope : {ExportScope::selection, ExportScope::current, ExportScope::all})
    static_cast<ExportChoiceTile*>(scopeTiles_[int(scope)])->present(scope == scope_, isScopeEnabled(scope), !exporting_);
  for (const ExportFormat format : {ExportFormat::csv, ExportFormat::json})
    static_cast<ExportChoiceTile*>(formatTiles_[int(format)])->present(format == format_, true, !exporting_);
  errorBox_->setVisible(exportFailure_.has_value());
  errorLabel_->setText(exportError().value_or(QString()));
  // Selected and visible orders need no loading, so for them the box appears only while the file
  // is written.
  progressBox_->setVisible(exporting_ && (scope_ == ExportScope::all || writing_ != nullptr));
  // Writing is tested before loading, because totalCount_ still holds the loader's total when the
  // write begins. The relaxed load suffices for a number that is only displayed and guards no
  // other data.
  if (writing_) {
    // The file being written: the orders in it of all.
    const qsizetype written = std::min(writing_->written.load(std::memory_order_relaxed), writingTotal_);
    progressCount_->setText(QString::number(written) + QStringLiteral(" / ") + QString::number(writingTotal_));
    progressBar_->setRange(0, 1000);
    // In thousandths, multiplying before the integer division: 250 of 2000 gives 250000 / 2000 =
    // 125. Dividing first would give 0 until the end.
    progressBar_->setValue(writingTotal_ > 0 ? int(written * 1000 / writingTotal_) : 0);
  } else if (totalCount_) {
    progressCount_->setText(QString::number(loadedCount_) + QStringLiteral(" / ") + QString::number(*totalCount_));
    progressBar_->setRange(0, 1000);
    // The fraction from the last page report, on the same scale of 1000: 300 of 1200 loaded is
    // 0.25, so 250.
    progressBar_->setValue(int(exportProgress_ * 1000));
  } else {
    progressCount_->setText(QString::number(loadedCount_) + QStringLiteral(" / ?"));
    // No total yet: the bar runs without a value.
    progressBar_->setRange(0, 0);
  }
  // While all orders load or the file is written, Cancel stops the export;
  // otherwise it is disabled during an export.
  cancelButton_->setEnabled(!exporting_ || scope_ == ExportScope::all || writing_ != nullptr);
  exportButton_->setEnabled(!exporting_);
  exportButton_->setText(exporting_ ? t.exporting() : t.export_());
  const Theme theme = currentTheme();
  const int iconSize = UiScale::instance().px(16);
  // An empty icon of the same size keeps the label where it was.
  QPixmap blank(iconSize, iconSize);
  blank.fill(Qt::transparent);
  exportButton_->setIconSize(QSize(iconSize, iconSize));
  exportButton_->setIcon(exporting_ ? QIcon(blank) : lineIcon(LineIcon::upload, theme.colorScheme.onPrimary, iconSize));
  busyMark_->setVisible(exporting_);
  if (exporting_) {
    placeBusyMark();
    // Again once the longer label has been laid out.
    QTimer::singleShot(0, this, [this] { placeBusyMark(); });
  }
  // The boxes may have appeared or gone, so the layout must ask the scroll area for its height
  // again.
  scroll_->updateGeometry();
}

// At a scale of 1, a right-to-left button 140 wide and 40 high puts the 16-pixel mark at x = 140 -
// 16 - 16 = 108 and y = 12; left to right, x is 16.
void ExportOrdersDialog::placeBusyMark() {
  // Where the button's icon is: at its start, after the padding.
  const int inset = UiScale::instance().px(16);
  const int size = busyMark_->width();
  const bool rtl = exportButton_->layoutDirection() == Qt::RightToLeft;
  busyMark_->move(rtl ? exportButton_->width() - inset - size : inset, (exportButton_->height() - size) / 2);
}

void ExportOrdersDialog::startExport() {
  if (exporting_) return;
  // A QCoro task starts at once and keeps running when the returned object is dropped, so nothing
  // waits here. The exporting_ test above keeps a second run from starting beside it.
  runExport(this);
}

// Only requests the stop. exporting_ stays true until runExport() resumes and clears it, so the
// dialog looks busy until then. The flag and the token serve the loader, the stop flag the worker.
void ExportOrdersDialog::cancelExport() {
  if (!exporting_) return;
  cancelled_ = true;
  if (token_) token_->cancel();
  if (writing_) writing_->stop = true;
}

// Words the stored failure at the moment of the call, which is why the failure is kept as kind,
// page and reason rather than as finished text. Empty when there is no failure.
std::optional<QString> ExportOrdersDialog::exportError() const {
  if (!exportFailure_) return std::nullopt;
  const auto& t = exportTexts();
  switch (exportFailure_->kind) {
    case ExportFailure::Kind::noOrders:
      return t.noOrders();
    case ExportFailure::Kind::page:
      return t.pageFailed(QString::number(exportFailure_->page),
                          failureText(exportFailure_->reason, LocaleSettings::instance().currentTranslations()));
    case ExportFailure::Kind::other:
      break;
  }
  return failureText(exportFailure_->reason, LocaleSettings::instance().currentTranslations());
}

void ExportOrdersDialog::finishWithError(ExportFailure failure) {
  exportFailure_ = std::move(failure);
  exporting_ = false;
  render();
}

// `self` must be alive on entry, as it is used untested up to the first co_await. After each wait
// it may be null, and members may be touched only once it has been tested again.
QCoro::Task<void> ExportOrdersDialog::runExport(QPointer<ExportOrdersDialog> self) {
  self->exporting_ = true;
  self->cancelled_ = false;
  self->exportFailure_.reset();
  self->exportProgress_ = 0;
  self->loadedCount_ = 0;
  self->unreadableCount_ = 0;
  self->totalCount_.reset();
  // A fresh token for each run, so a cancel from an earlier one does not carry over.
  self->token_ = std::make_shared<quelva::CancelToken>();
  self->render();
  // The texts are read where used: the language may change during an export.
  std::optional<ExportFailure> failure;
  try {
    OrderList orders;
    if (self->scope_ == ExportScope::all) {
      quelva::OrderRepository& repository = *self->params_.repository;
      // This callback and the next are named locals, so they live in the coroutine's frame for as
      // long as the loader is awaited. Both test `self` because they may be called after the
      // dialog has gone.
      const std::function onPage = [self](const ExportLoadProgress& progress) {
        if (!self) return;
        self->loadedCount_ = progress.loaded;
        self->unreadableCount_ = progress.unreadable;
        self->totalCount_ = progress.total;
        self->exportProgress_ =
            progress.total && *progress.total > 0 ? double(progress.loaded) / double(*progress.total) : 0.0;
        self->render();
      };
      const std::function stopped = [self] { return !self || self->cancelled_; };
      auto loading = loadAllOrdersForExport(repository, self->params_.storeId, self->params_.filters, onPage, stopped,
                                            *self->token_);
      QList<quelva::Order> loaded = co_await std::move(loading);
      if (!self) co_return;
      orders = shareOrders(std::move(loaded));
    } else {
      orders = self->localOrders();
    }
    // Reached by every scope, before any folder is created: an empty result ends in the error box
    // and leaves no file.
    if (orders.isEmpty()) {
      self->finishWithError(ExportFailure{ExportFailure::Kind::noOrders, 0, {}});
      co_return;
    }

    // Still the format chosen at the start, since setFormat() refuses changes while exporting_ is
    // true.
    const ExportFormat format = self->format_;
    const QString fileName = exportFileName(quelva::DateTime::now(), format);
    // Removed with the file once the share step is done or has failed, or
    // the export stopped.
    const std::unique_ptr<QTemporaryDir> folder = privateExportFolder(self->params_.temporaryRoot);
    const QString path = folder->filePath(fileName);
    auto writing = std::make_shared<ExportWriting>();
    // Set before the timer starts and before render(), which shows the writing progress only when
    // this pointer is set.
    self->writing_ = writing;
    self->writingTotal_ = orders.size();
    self->writingPoll_->start();
    self->render();
    // The worker holds its own copies: the list of shared orders, which
    // nothing changes, the path and the writing's state.
    const std::function write = [orders, format, path, writing]() -> std::exception_ptr {
      // A failure in the worker is handed back as a value and rethrown in the coroutine, so it
      // reaches the same handlers as a failure of the other steps.
      try {
        const std::optional<QByteArray> bytes = exportFileContent(orders, format, *writing);
        // Without bytes, or with the stop flag already set, no file is written. A stop that comes
        // after this test is caught by the coroutine once the worker returns.
        if (bytes && !writing->stop) writeFileReplacing(path, *bytes);
      } catch (...) {
        return std::current_exception();
      }
      return {};
    };
    QFuture<std::exception_ptr> written = QtConcurrent::run(write);
    // Awaited even if the dialog closes meanwhile: the folder belongs to this coroutine, and must
    // not be removed while the worker may still write into it.
    const std::exception_ptr writeFailure = co_await written;
    if (!self) co_return;
    // Cleared before the failure is rethrown, so the error is not drawn with a running timer and a
    // writing progress bar.
    self->writing_.reset();
    self->writingPoll_->stop();
    if (writeFailure) std::rethrow_exception(writeFailure);
    if (self->cancelled_ || writing->stop) {
      // Stopped: the folder goes with whatever was written.
      self->exporting_ = false;
      self->render();
      co_return;
    }

    FileShareService& share = fileShareOrNative(self->params_.share);
    SharedFile file;
    file.path = path;
    file.mimeType = exportMimeType(format);
    file.subject = exportTexts().title();
    auto sharing = share.share(file);
    const std::optional<QString> saved = co_await std::move(sharing);
    if (!self) co_return;
    if (!saved) {
      // The user closed the save dialog: nothing went out, the choices stay.
      self->exporting_ = false;
      self->render();
      co_return;
    }
    const qsizetype count = orders.size();
    const QString savedPath = *saved;
    std::optional<SnackBarAction> openFolder;
    // The snack bar is shown as the dialog closes, so its action holds its own copy of the path.
    // The share service is held by reference and must live as long as the action can be pressed.
    openFolder = SnackBarAction{exportTexts().openFolder(), [&share, savedPath] { share.openContainingFolder(savedPath); }};
    QString done = exportTexts().exported(QString::number(count));
    // Orders the reader refused are not in the file: the merchant must not
    // take it for the whole store.
    if (self->unreadableCount_ > 0)
      done += QLatin1Char('\n') + exportTexts().leftOutUnreadable(QString::number(self->unreadableCount_));
    // Shown on the parent, because this dialog is dismissed two steps later.
    SnackbarContextX::showSuccessSnackBar(self->parentWidget(), done, openFolder);
    emit self->exported(count);
    self->dismiss();
    co_return;
  } catch (const ExportCancelledException&) {
    if (!self) co_return;
    // A cancelled load is not a failure: the dialog returns to its choices with no error box.
    self->exporting_ = false;
    self->render();
    co_return;
  } catch (const ExportPageException& page) {
    // Keeps the page number and the cause apart, so exportError() can name both in the current
    // language.
    failure = ExportFailure{ExportFailure::Kind::page, page.page(), page.cause()};
  } catch (...) {
    failure = ExportFailure{ExportFailure::Kind::other, 0, failureReason(std::current_exception())};
  }
  // Only the two failure handlers above get here; success, cancelling and an empty result have
  // already returned. The dialog may have gone by the time the exception arrived, hence the test.
  if (self && failure) self->finishWithError(*failure);
}

ExportOrdersDialog* showExportOrdersDialog(QWidget* context, ExportOrdersParams params) {
  return new ExportOrdersDialog(context, std::move(params));
}

// Takes the selection, visible list, store and filters from the bloc's state as they are now;
// later changes of the list do not reach the open dialog. The repository is passed as a pointer
// and must outlive the export. As it is never null here, exporting all orders is enabled.
ExportOrdersDialog* showExportOrdersDialog(QWidget* context, OrdersBloc& bloc) {
  const OrdersState& state = bloc.state();
  ExportOrdersParams params;
  params.selected = state.selected;
  params.visible = state.visible;
  params.storeId = state.storeId;
  params.filters = state.filters;
  params.repository = &bloc.repository();
  return showExportOrdersDialog(context, std::move(params));
}

}  // namespace ravureda

#include "moc_export_orders_dialog.cpp"
