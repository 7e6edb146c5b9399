/*
 * Draws a modal dialog from the state of a bloc: clicks go out as events through bloc_.add, and
 * stateChanged brings the new state back to render. The constructor builds the parts that stay,
 * and render then picks one of five store areas, has showArea rebuild it only when it must change,
 * and updates the rest in place. The widgets hold no selection of their own; the check boxes are
 * set from the state. The second showCopyProductDialog ties the lifetimes together: the bloc
 * belongs to the context widget and not to the dialog, so a run can go on after the dialog has
 * closed.
 */
#include "quelva_ravureda/src/stores/views/copy_product_dialog.h"

#include "quelva/products/product.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/products/copy/copy_product_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

const auto& copyDialogTexts() {
  return LocaleSettings::instance().currentTranslations().productsView().copyProductDialog();
}

// The failures, worded in the language of the moment: the platform's own
// refusal as it came, any other failure inside the dialog's own sentence.
QString loadFailureText(const FailureReason& reason) {
  return copyDialogTexts().loadStoresFailed(failureText(reason, LocaleSettings::instance().currentTranslations()));
}

// A validation failure is shown as its own sentence. Any other kind is worded first and then put
// in place of the "error" marker of the copyFailed sentence.
QString pasteFailureText(const FailureReason& reason) {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  if (reason.kind == FailureKind::validation) return failureText(reason, texts);
  return fillTextMarkers(texts.productsView().errors().copyFailed(), {{u"error", failureText(reason, texts)}});
}

// Plain text format shows markup characters in a text as they are instead of interpreting them.
// The label has no parent yet; the layout it is added to gives it one.
QLabel* copyDialogLabel(const QString& text, const TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
  return label;
}

// Text from data keeps its own direction, and a label aligns by it: a Latin
// name would sit at the far edge of a right-to-left row. This puts it at the
// leading edge of the interface instead.
void alignCopyDialogDataLabel(QLabel* label) {
  label->setAlignment(startSide(QGuiApplication::layoutDirection()) | Qt::AlignVCenter);
}

// A tinted box with rounded corners around a row.
QWidget* copyDialogTintedBox(const QString& name, const QColor& fill, const QColor& border, QLayout* content) {
  // The selector names the object because QLabel is itself a QFrame: a bare QFrame rule would also
  // draw the border and fill around the labels inside. `name` must therefore be usable as a style
  // sheet id. The box takes over `content` as its layout.
  auto* box = new QFrame;
  box->setObjectName(name);
  const UiScale& scale = UiScale::instance();
  box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                         .arg(name, cssColor(fill), cssColor(border))
                         .arg(scale.px(12)));
  box->setLayout(content);
  return box;
}

// `picture` cropped to fill a square of `side` with rounded corners.
QPixmap copyDialogRoundedPicture(const QImage& picture, int side, int radius) {
  // Expanding makes the shorter side fit and lets the longer one overflow, and the negative offset
  // below centres the overflow. A 200 x 100 picture for a side of 48 is scaled to 96 x 48 and
  // drawn at x = (48 - 96) / 2 = -24, so its middle half is seen.
  const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPixmap out(side, side);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
  painter.setClipPath(clip);
  painter.drawImage(QPoint((side - scaled.width()) / 2, (side - scaled.height()) / 2), scaled);
  return out;
}

// Shows the picture at `url` in `label` once it has come, in place of
// `placeholder` (which stays when the picture fails).
QCoro::Task<void> loadCopyDialogPicture(QPointer<QLabel> label, QPointer<QWidget> placeholder, QString url, int side,
                                        int radius) {
  // The coroutine pauses here, and the dialog or the row may be destroyed before it goes on, so
  // both widgets are held by QPointer and tested afterwards. The parameters are taken by value for
  // the same reason: a reference could outlive what the caller passed.
  const QImage picture = co_await NetworkImageCache::instance().load(QUrl(url));
  if (!label || picture.isNull()) co_return;
  label->setPixmap(copyDialogRoundedPicture(picture, side, radius));
  label->show();
  if (placeholder) placeholder->hide();
}

// The bordered box of the store area: the list or the progress panel.
QFrame* copyDialogOutlinedBox(const QString& name) {
  auto* box = new QFrame;
  box->setObjectName(name);
  box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: %3px; }")
                         .arg(name, cssColor(withOpacity(currentTheme().colorScheme.outline, 30)))
                         .arg(UiScale::instance().px(12)));
  return box;
}

// One store of the list: the box, the store's glyph and its name; a click
// anywhere on the row toggles it.
class CopyStoreRow final : public QWidget {
 public:
  // `toggle` runs for a click on the box as well as for a press elsewhere on the row. It only
  // reports the wish; the tick that stays is the one render sets from the state.
  CopyStoreRow(const quelva::Store& store, std::function<void()> toggle) : toggle_(std::move(toggle)) {
    const Theme& theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(scale.px(12), scale.px(8), scale.px(12), scale.px(8));
    row->setSpacing(scale.px(12));
    check_ = new QCheckBox;
    check_->setObjectName(QStringLiteral("copyStore_") + store.id);
    check_->setAccessibleName(store.name);
    // clicked and not toggled: clicked comes from the user alone, while toggled would also fire
    // when render calls setChecked, and each redraw would send a new toggle event.
    connect(check_, &QCheckBox::clicked, this, [this] { toggle_(); });
    row->addWidget(check_);
    if (store.iconUrl && !store.iconUrl->isEmpty()) {
      // Nothing in its place until the icon has come, nor when it cannot.
      auto* icon = new QLabel;
      icon->setFixedSize(scale.px(20), scale.px(20));
      row->addWidget(icon);
      loadCopyDialogPicture(icon, nullptr, *store.iconUrl, scale.px(20), scale.px(4));
    } else {
      row->addWidget(new LineIconWidget(LineIcon::store, theme.colorScheme.onSurfaceVariant, 20));
    }
    auto* name = new DataLabel(store.name, 1);
    name->setFont(scale.font(theme.textTheme.bodyMedium));
    alignCopyDialogDataLabel(name);
    row->addWidget(name, 1);
  }
  [[nodiscard]] QCheckBox* check() const { return check_; }

 protected:
  // A left press that hits the check box is accepted there and does not reach the row, so one
  // click never toggles twice. Outside the box the row reacts to the press, not to the release.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && isEnabled()) toggle_();
  }

 private:
  std::function<void()> toggle_;
  QCheckBox* check_;
};

}  // namespace

// Builds the column from top to bottom once. The store area and the paste error get empty holder
// layouts, which keep their places in the column until render fills them. The first render comes
// after all of this because it uses the buttons, the chip and the spacer without testing them for
// null.
CopyProductDialog::CopyProductDialog(QWidget* context, CopyProductBloc& bloc) : ModalOverlay(context), bloc_(bloc) {
  setObjectName(QStringLiteral("copyProductDialog"));
  nameDraft([] { return copyDialogTexts().title(); });
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = copyDialogTexts();
  const quelva::Product& product = bloc.source();
  // The 48 is the card's margin of 24 on both sides, so the content itself gets kContentWidth.
  card()->setMaximumWidth(scale.px(kContentWidth + 48));
  // The card takes its full width where the window allows it, and otherwise the window's width
  // less 80. Unscaled, a window of 600 gives min(498, 520) = 498 and one of 400 gives min(498,
  // 320) = 320. The max with 0 keeps a very narrow window from giving a negative width.
  card()->setMinimumWidth(
      std::min(scale.px(kContentWidth + 48), std::max(0, context->window()->width() - scale.px(80))));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(16));

  auto* title = new QHBoxLayout;
  title->setSpacing(scale.px(12));
  title->addWidget(new LineIconWidget(LineIcon::copy, theme.colorScheme.primary, 24));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  QLabel* titleText = copyDialogLabel(texts.title(), titleStyle, theme.colorScheme.onSurface);
  title->addWidget(titleText, 1);
  column->addLayout(title);

  // The product: its glyph, its name on two lines at most, its description on one.
  auto* productRow = new QHBoxLayout;
  productRow->setContentsMargins(scale.margins(12));
  productRow->setSpacing(scale.px(12));
  auto* photo = new QFrame;
  photo->setObjectName(QStringLiteral("copyProductPhoto"));
  photo->setFixedSize(scale.px(48), scale.px(48));
  photo->setStyleSheet(QStringLiteral("QFrame#copyProductPhoto { background: %1; border-radius: %2px; }")
                           .arg(cssColor(theme.pictures.placeholder))
                           .arg(scale.px(8)));
  auto* photoLayout = new QVBoxLayout(photo);
  photoLayout->setContentsMargins(0, 0, 0, 0);
  auto* glyph = new LineIconWidget(LineIcon::image, theme.pictures.onPlaceholder, 24);
  photoLayout->addWidget(glyph, 0, Qt::AlignCenter);
  // Glyph and picture share the layout, but a hidden widget takes no room in it, so the visible
  // one sits in the centre. The picture starts hidden and changes places with the glyph only when
  // the load succeeds.
  if (product.photoUrl && !product.photoUrl->isEmpty()) {
    auto* picture = new QLabel;
    picture->setFixedSize(scale.px(48), scale.px(48));
    picture->hide();
    photoLayout->addWidget(picture, 0, Qt::AlignCenter);
    loadCopyDialogPicture(picture, glyph, *product.photoUrl, scale.px(48), scale.px(8));
  }
  productRow->addWidget(photo, 0, Qt::AlignTop);
  auto* productTexts = new QVBoxLayout;
  productTexts->setSpacing(scale.px(4));
  auto* name = new DataLabel(product.name, 2);
  name->setObjectName(QStringLiteral("copyProductName"));
  TextStyle nameStyle = theme.textTheme.titleMedium;
  nameStyle.weight = 600;
  name->setFont(scale.font(nameStyle));
  alignCopyDialogDataLabel(name);
  productTexts->addWidget(name);
  if (product.description && !product.description->isEmpty()) {
    auto* description = new DataLabel(*product.description, 1);
    description->setFont(scale.font(theme.textTheme.bodySmall));
    description->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.roles.mutedText)));
    alignCopyDialogDataLabel(description);
    productTexts->addWidget(description);
  }
  productTexts->addStretch(1);
  productRow->addLayout(productTexts, 1);
  column->addWidget(copyDialogTintedBox(QStringLiteral("copyProductCard"),
                                        withOpacity(theme.colorScheme.surfaceVariant, 40),
                                        withOpacity(theme.colorScheme.outline, 20), productRow));

  QLabel* selectStores = copyDialogLabel(texts.selectStores(), theme.textTheme.bodyMedium, theme.colorScheme.onSurface);
  column->addWidget(selectStores);
  // The two at the row's end; one under the other where a narrow window
  // would cut their labels ("Tout désélectionner").
  auto* prompt = new StackingRow;
  prompt->setSpacing(scale.px(8));
  prompt->addWidget(new QWidget, 1);
  selectAll_ = new QPushButton(texts.selectAll());
  setThemeRole(selectAll_, ThemeRole::textButton);
  connect(selectAll_, &QPushButton::clicked, this, [this] { bloc_.add(copy_product_event::SelectAll{}); });
  deselectAll_ = new QPushButton(texts.deselectAll());
  setThemeRole(deselectAll_, ThemeRole::textButton);
  connect(deselectAll_, &QPushButton::clicked, this, [this] { bloc_.add(copy_product_event::DeselectAll{}); });
  prompt->addWidget(selectAll_);
  prompt->addWidget(deselectAll_);
  column->addLayout(prompt);

  // Marks the place of the store area between the selection buttons and the chip, so that showArea
  // can exchange the widget without knowing its position in the column.
  areaHolder_ = new QVBoxLayout;
  areaHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(areaHolder_);

  auto* chipRow = new QHBoxLayout;
  chipRow->setContentsMargins(scale.px(12), scale.px(6), scale.px(12), scale.px(6));
  chipRow->setSpacing(scale.px(6));
  chipRow->addWidget(new LineIconWidget(LineIcon::check, theme.colorScheme.primary, 16));
  chipText_ = copyDialogLabel(QString(), theme.textTheme.labelLarge, theme.colorScheme.primary);
  chipText_->setWordWrap(false);
  // As tall empty as worded, so the chip's kept room is the chip's.
  chipText_->setMinimumHeight(chipText_->fontMetrics().height());
  chipRow->addWidget(chipText_);
  chipBox_ = copyDialogTintedBox(QStringLiteral("copySelectionChip"), withOpacity(theme.colorScheme.primary, 10),
                                 withOpacity(theme.colorScheme.primary, 40), chipRow);
  // The chip keeps its room while hidden: the first tick shows it without
  // pushing Paste down under the pointer.
  QSizePolicy chipPolicy = chipBox_->sizePolicy();
  chipPolicy.setRetainSizeWhenHidden(true);
  chipBox_->setSizePolicy(chipPolicy);
  column->addWidget(chipBox_, 0, Qt::AlignLeading);

  pasteErrorHolder_ = new QVBoxLayout;
  pasteErrorHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(pasteErrorHolder_);

  auto* actions = new QHBoxLayout;
  actions->setSpacing(scale.px(12));
  actions->addStretch(1);
  cancel_ = new QPushButton(texts.cancel());
  cancel_->setObjectName(QStringLiteral("copyCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  actions->addWidget(cancel_);
  paste_ = new QPushButton;
  paste_->setObjectName(QStringLiteral("copyPaste"));
  setThemeRole(paste_, ThemeRole::filledButton);
  paste_->setIcon(lineIcon(LineIcon::file, theme.colorScheme.onPrimary, scale.px(18)));
  // The logo takes the glyph's place while copying: centred like the glyph
  // and the text together, with room for the text after it.
  auto* pasteLayout = new QHBoxLayout(paste_);
  pasteLayout->setContentsMargins(0, 0, 0, 0);
  pasteLayout->setSpacing(0);
  pasteLayout->addStretch(1);
  auto* spinnerBox = new QWidget;
  spinnerBox->setFixedSize(scale.px(18), scale.px(18));
  auto* spinnerLayout = new QVBoxLayout(spinnerBox);
  spinnerLayout->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new QuelvaAnimatedLogo;
  spinner->setFixedSize(scale.px(16), scale.px(16));
  spinner->setColor(theme.colorScheme.onPrimary);
  spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
  pasteSpinner_ = spinnerBox;
  pasteLayout->addWidget(spinnerBox, 0, Qt::AlignVCenter);
  // Starts at zero and is sized by render, which knows the text. The layout owns it, so the plain
  // pointer is good as long as the button keeps this layout.
  pasteTextRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  pasteLayout->addSpacerItem(pasteTextRoom_);
  pasteLayout->addStretch(1);
  connect(paste_, &QPushButton::clicked, this, [this] { bloc_.add(copy_product_event::Paste{}); });
  actions->addWidget(paste_);
  column->addLayout(actions);

  // The signal tells only of later changes, so the state the bloc already has is drawn by hand
  // straight after connecting.
  connect(&bloc_, &CopyProductBloc::stateChanged, this, [this] { render(bloc_.state()); });
  render(bloc_.state());
  // Words set in the constructor are set again here. The chip, the Paste label and the failure
  // texts are left to render, which words them anew on each call.
  onLanguageChange(this, [this, titleText, selectStores] {
    const auto& now = copyDialogTexts();
    titleText->setText(now.title());
    selectStores->setText(now.selectStores());
    selectAll_->setText(now.selectAll());
    deselectAll_->setText(now.deselectAll());
    cancel_->setText(now.cancel());
    // The empty area's words are set once: it is built again.
    if (area_ == Area::empty) area_.reset();
    render(bloc_.state());
  });
}

CopyProductDialog::~CopyProductDialog() = default;

// Gives null for an id that is not listed, and also for a box that has been destroyed meanwhile,
// since the map holds QPointers.
QCheckBox* CopyProductDialog::storeCheckBox(const QString& storeId) const {
  const auto it = checks_.constFind(storeId);
  return it == checks_.cend() ? nullptr : it->data();
}

// isVisibleTo asks whether a label would show if the area did, so the answer does not depend on
// the dialog being on screen. Labels that carry only a picture have no text and are left out, as
// is the failure count while it is hidden.
QStringList CopyProductDialog::storeAreaTexts() const {
  QStringList texts;
  if (!areaWidget_) return texts;
  for (const QLabel* label : areaWidget_->findChildren<QLabel*>())
    if (label->isVisibleTo(areaWidget_) && !label->text().isEmpty()) texts.append(label->text());
  return texts;
}

std::optional<QString> CopyProductDialog::pasteErrorText() const { return pasteErrorShown_; }

// Brings every part of the dialog in line with `state` and may be called any number of times. The
// order of the tests matters: while loading, the list of stores may still be empty, and testing
// that first would announce that there is no store before the answer has come.
void CopyProductDialog::render(const CopyProductState& state) {
  const auto& texts = copyDialogTexts();
  Area area = Area::list;
  if (state.loading) {
    area = Area::loading;
  } else if (state.loadFailure) {
    area = Area::failed;
  } else if (state.copying) {
    area = Area::progress;
  } else if (state.stores.isEmpty()) {
    area = Area::empty;
  }
  // The list is rebuilt only when the stores themselves differ. Ticking a box leaves area_ and
  // listed_ equal to the state, so the rows and the scroll position stay and just the ticks below
  // change.
  if (area_ != area || (area == Area::list && listed_ != state.stores)) showArea(state, area);
  if (auto* failed = qobject_cast<AlertCard*>(areaWidget_.data()); area == Area::failed && failed && state.loadFailure)
    if (QLabel* text = failed->titleLabel()) text->setText(loadFailureText(*state.loadFailure));
  if (area == Area::list) {
    for (auto it = checks_.cbegin(); it != checks_.cend(); ++it)
      if (it.value()) it.value()->setChecked(state.selection.contains(it.key()));
  }
  // buildProgress sets both labels and showArea clears both, so testing one of them covers the
  // other.
  if (area == Area::progress && progressText_) {
    progressText_->setText(fillTextMarkers(texts.progress(), {{u"pastedCount", QString::number(state.copiedCount)},
                                                               {u"total", QString::number(state.total)}}));
    failedText_->setText(fillTextMarkers(texts.failedCount(), {{u"count", QString::number(state.failedCount)}}));
    failedText_->setVisible(state.failedCount > 0);
  }

  selectAll_->setVisible(state.canSelect());
  deselectAll_->setVisible(state.canSelect());
  chipBox_->setVisible(!state.selection.isEmpty() && !state.copying);
  chipText_->setText(texts.selectedCount(QString::number(state.selection.size())));

  // The comparison is on the worded text, not on the reason. The same failure in the same language
  // leaves the card alone, a language change replaces it, and a failure that is gone gives
  // nullopt, which removes it.
  const std::optional<QString> pasteError =
      state.pasteFailure ? std::optional(pasteFailureText(*state.pasteFailure)) : std::nullopt;
  if (pasteErrorShown_ != pasteError) {
    if (pasteError_) pasteError_->deleteLater();
    pasteErrorShown_ = pasteError;
    if (pasteError) {
      const Theme& theme = currentTheme();
      auto* card = new AlertCard(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 20),
                                 theme.colorScheme.error, *pasteError);
      card->setObjectName(QStringLiteral("copyPasteError"));
      pasteError_ = card;
      pasteErrorHolder_->addWidget(card);
    }
  }

  cancel_->setEnabled(!state.copying);
  paste_->setEnabled(state.canPaste());
  const auto pasteLabel = [&](qsizetype count) {
    return count == 0 ? texts.paste() : fillTextMarkers(texts.pasteCount(), {{u"count", QString::number(count)}});
  };
  // As wide as its widest label (every store ticked) from the start: a tick
  // that lengthens the label moves nothing beside it (Cancel).
  int widest = 0;
  // sizeHint measures the text the button has at that moment, so each candidate is really set, and
  // the true label is put back after the loop. With 12 boxes the counts tried are 0 and 12; with
  // none they are 0 and 1. This has to follow showArea, which fills checks_.
  for (const qsizetype count : {qsizetype(0), std::max<qsizetype>(1, checks_.size())}) {
    paste_->setText(pasteLabel(count));
    widest = std::max(widest, paste_->sizeHint().width());
  }
  paste_->setMinimumWidth(widest);
  paste_->setText(pasteLabel(state.selection.size()));
  // Transparent while copying, so that the text stays where it was.
  paste_->setIcon(lineIcon(LineIcon::file, state.copying ? QColor(Qt::transparent) : currentTheme().colorScheme.onPrimary,
                           UiScale::instance().px(18)));
  // Reads the button's text, so it must come after the final setText. A spacer's changeSize does
  // not tell its layout, hence the invalidate that follows.
  pasteTextRoom_->changeSize(UiScale::instance().px(4) + paste_->fontMetrics().horizontalAdvance(paste_->text()), 0,
                             QSizePolicy::Fixed, QSizePolicy::Minimum);
  if (paste_->layout()) paste_->layout()->invalidate();
  pasteSpinner_->setVisible(state.copying);
}

// Replaces the widget of the store area and records what it was built for, which render compares
// next time. The old widget goes by deleteLater, because the change may come while one of its rows
// is still handling a click. The label pointers are plain and point into the old panel, so they
// are cleared before it goes.
void CopyProductDialog::showArea(const CopyProductState& state, Area area) {
  if (areaWidget_) areaWidget_->deleteLater();
  checks_.clear();
  progressText_ = nullptr;
  failedText_ = nullptr;
  area_ = area;
  listed_ = state.stores;
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& texts = copyDialogTexts();
  QWidget* widget = nullptr;
  switch (area) {
    case Area::loading: {
      widget = new QWidget;
      auto* box = new QVBoxLayout(widget);
      box->setContentsMargins(scale.margins(24));
      auto* logo = new QuelvaAnimatedLogo;
      logo->setFixedSize(scale.px(48), scale.px(48));
      box->addWidget(logo, 0, Qt::AlignCenter);
      break;
    }
    case Area::failed:
      // Worded again by render on a language change.
      widget = new AlertCard(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 20),
                             theme.colorScheme.error,
                             state.loadFailure ? loadFailureText(*state.loadFailure) : QString());
      widget->setObjectName(QStringLiteral("copyLoadError"));
      break;
    case Area::empty: {
      auto* row = new QHBoxLayout;
      row->setContentsMargins(scale.margins(16));
      row->setSpacing(scale.px(12));
      row->addWidget(new LineIconWidget(LineIcon::infoOutline, theme.colorScheme.primary, 20), 0, Qt::AlignTop);
      row->addWidget(copyDialogLabel(texts.noStoreAvailable(), theme.textTheme.bodyMedium, theme.colorScheme.onSurface), 1);
      widget = copyDialogTintedBox(QStringLiteral("copyNoStores"), withOpacity(theme.colorScheme.primary, 8),
                                   withOpacity(theme.colorScheme.primary, 25), row);
      break;
    }
    case Area::list: widget = buildStoreList(state); break;
    case Area::progress: widget = buildProgress(state); break;
  }
  areaWidget_ = widget;
  areaHolder_->addWidget(widget);
}

QWidget* CopyProductDialog::buildStoreList(const CopyProductState& state) {
  const UiScale& scale = UiScale::instance();
  QFrame* frame = copyDialogOutlinedBox(QStringLiteral("copyStoreList"));
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(scale.margins(1));
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The rows take the width of the viewport, so with the horizontal bar off a long name has to fit
  // the row instead of widening it.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* rows = new QWidget;
  rows->setAutoFillBackground(false);
  auto* list = new QVBoxLayout(rows);
  list->setContentsMargins(0, scale.px(4), 0, scale.px(4));
  list->setSpacing(0);
  for (const quelva::Store& store : state.stores) {
    // The row's callback outlives this loop and possibly the state's list, so it keeps a copy of
    // the id and not a reference to the store.
    const QString id = store.id;
    auto* row = new CopyStoreRow(store, [this, id] { bloc_.add(copy_product_event::ToggleStore{id}); });
    checks_.insert(id, row->check());
    list->addWidget(row);
  }
  list->addStretch(1);
  // Called once the layout and its rows are in place, as QScrollArea requires for a widget with a
  // layout; the height below is read from the finished rows too.
  scroll->setWidget(rows);
  // As high as its rows, up to 300.
  const int rowsHeight = rows->sizeHint().height();
  // Unscaled, rows that add up to 208 give an area of 208 without scrolling, while 408 is cut to
  // 300 and scrolls.
  scroll->setFixedHeight(std::min(rowsHeight, scale.px(300)));
  frameLayout->addWidget(scroll);
  return frame;
}

// The counts are not read here: the two labels start empty, and render fills them right after
// showArea returns, in the same call.
QWidget* CopyProductDialog::buildProgress(const CopyProductState& state) {
  Q_UNUSED(state);
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  QFrame* panel = copyDialogOutlinedBox(QStringLiteral("copyProgress"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(scale.px(8));
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(scale.px(48), scale.px(48));
  column->addWidget(logo, 0, Qt::AlignHCenter);
  TextStyle copyingStyle = theme.textTheme.titleMedium;
  copyingStyle.weight = 600;
  auto* copying = copyDialogLabel(copyDialogTexts().copying(), copyingStyle, theme.colorScheme.onSurface);
  copying->setAlignment(Qt::AlignCenter);
  column->addWidget(copying);
  progressText_ = copyDialogLabel(QString(), theme.textTheme.bodyMedium, theme.roles.mutedText);
  progressText_->setAlignment(Qt::AlignCenter);
  column->addWidget(progressText_);
  failedText_ = copyDialogLabel(QString(), theme.textTheme.bodyMedium, theme.colorScheme.error);
  failedText_->setAlignment(Qt::AlignCenter);
  column->addWidget(failedText_);
  return panel;
}

CopyProductDialog* showCopyProductDialog(QWidget* context, const quelva::Product& product) {
  return showCopyProductDialog(context, CopyProductBloc::forSignedInMerchant(product));
}

// Takes a bloc made with new. As a child of `context` it outlives the dialog, yet goes with the
// context if that is destroyed first.
CopyProductDialog* showCopyProductDialog(QWidget* context, CopyProductBloc* bloc) {
  bloc->setParent(context);
  auto* dialog = new CopyProductDialog(context, *bloc);
  QPointer<CopyProductDialog> shown(dialog);
  QPointer<QWidget> notices(context);
  QObject::connect(bloc, &CopyProductBloc::stateChanged, context, [bloc, shown, notices] {
    const std::optional<CopyProductNotice>& notice = bloc->state().notice;
    // Changes without a notice, such as progress, need nothing here; the notice marks the end of
    // the bloc's work.
    if (!notice) return;
    // Dismissing may raise closed, whose handler below sees the notice and leaves the bloc alone.
    // The bloc is released only at the end, and by deleteLater, since this runs inside its own
    // signal and still reads the notice.
    if (shown) shown->dismiss();
    if (notices) {
      switch (notice->kind) {
        case CopyProductNotice::Kind::success: SnackbarContextX::showSuccessSnackBar(notices, notice->text); break;
        case CopyProductNotice::Kind::error: SnackbarContextX::showErrorSnackBar(notices, notice->text); break;
        case CopyProductNotice::Kind::info: SnackbarContextX::showInfoSnackBar(notices, notice->text); break;
      }
    }
    bloc->deleteLater();
  });
  QObject::connect(dialog, &ModalOverlay::closed, bloc, [bloc] {
    // Three cases: with a notice the handler above already releases the bloc; during a run the
    // bloc is told that the dialog has closed and lives on until its notice comes; otherwise
    // nothing is left to wait for and it is released here.
    if (bloc->state().notice) return;
    if (bloc->state().copying) {
      bloc->add(copy_product_event::DialogClosed{});
    } else {
      bloc->deleteLater();
    }
  });
  return dialog;
}

}  // namespace ravureda

#include "moc_copy_product_dialog.cpp"
