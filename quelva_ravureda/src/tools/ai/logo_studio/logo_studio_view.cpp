/*
 * Builds the studio's widgets once and then keeps them in step with the bloc's state. User actions
 * become bloc events; the bloc's stateChanged signal calls render(), which writes the whole state
 * into the widgets and so must be harmless when repeated. For that it remembers what is already
 * shown (the price, the picture's address, the last notice) and rebuilds those parts only when
 * they differ. Texts are set in retranslate(), which runs at construction and again when the
 * language or layout direction changes. The colour chip and the two dialogs hand their outcome
 * back through callbacks or the overlay's result.
 */
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_view.h"

#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva/ai/ai_calculator.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

namespace logoev = logo_studio_event;

int logoPx(double logical) { return UiScale::instance().px(logical); }

const Translations& logoTranslations() { return LocaleSettings::instance().currentTranslations(); }
const auto& logoTexts() { return logoTranslations().app().stores().views().aiTools().logoStudioScreen(); }

// The column never grows wider than this on wide windows.
constexpr int kLogoColumnWidth = 720;
// The finished logo is shown at most this wide.
constexpr int kLogoImageWidth = 420;

// The icon is drawn once in a fixed ink, so its colour has to be picked here from the role: the
// filled button's foreground on a filled button, the primary colour on the others. The name
// becomes the object name.
QPushButton* logoButton(LineIcon icon, ThemeRole role, const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  setThemeRole(button, role);
  button->setCursor(Qt::PointingHandCursor);
  const QColor ink = role == ThemeRole::filledButton ? filledButtonForeground(currentTheme())
                                                     : currentTheme().colorScheme.primary;
  button->setIcon(lineIcon(icon, ink, logoPx(18)));
  button->setIconSize(QSize(logoPx(18), logoPx(18)));
  return button;
}

QLabel* logoCaption(QWidget* parent) {
  auto* caption = new QLabel(parent);
  // Without this QLabel guesses the format, and a text that looks like markup would be rendered as
  // rich text.
  caption->setTextFormat(Qt::PlainText);
  return caption;
}

// The swatch of a chip: the colour on a rounded square with a thin border
// and a light shadow under it.
class LogoSwatch final : public QWidget {
 public:
  explicit LogoSwatch(const quint32* color, QWidget* parent) : QWidget(parent), color_(color) {
    // The box starts at 1,1 to leave room for its border, and the extra pixel of height is for the
    // shadow. At scale 1 the box ends at 45, its shadow, moved down by 1.5, at 46.5, and the
    // widget is 47 high.
    setFixedSize(logoPx(44) + 2, logoPx(44) + 3);
    // Presses go through to the chip underneath, which treats them as a tap on itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, logoPx(44), logoPx(44));
    const double radius = UiScale::instance().scaled(8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawRoundedRect(box.translated(0, 1.5), radius, radius);
    // Transparency shows on a light check pattern.
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setClipPath(clip);
    // Cells are laid from the box's corner until they cover it, and the clip cuts off what sticks
    // out. At scale 1, 7-pixel cells on a 44-pixel box give 7 columns, the last one cut. The
    // colour is painted over them, so an opaque one hides the pattern and 0x80FF0000 lets it
    // through.
    const int cell = logoPx(7);
    for (int y = 0; y * cell < box.height(); ++y)
      for (int x = 0; x * cell < box.width(); ++x)
        painter.fillRect(QRectF(box.left() + x * cell, box.top() + y * cell, cell, cell),
                         (x + y) % 2 ? QColor(0xFFE0E0E0) : QColor(0xFFFFFFFF));
    // fromRgba() keeps the alpha byte; the QColor constructor that takes the same kind of number
    // would make the colour opaque.
    painter.fillRect(box, QColor::fromRgba(*color_));
    painter.restore();
    painter.setPen(QPen(withOpacity(currentTheme().colorScheme.outline, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);
  }

 private:
  // Not owned. It points at the chip's own colour, so the swatch paints the current value without
  // being told it, but the chip has to call update() after a change.
  const quint32* color_;
};

}  // namespace

// ---- colour chip -------------------------------------------------------------

LogoColorChip::LogoColorChip(std::function<void()> onTap, std::function<void()> onEditHex, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint the chip when the pointer enters or leaves; paintEvent() picks its background
  // from underMouse() and would otherwise show a stale one.
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(logoPx(10), logoPx(8), logoPx(6), logoPx(8));
  row->setSpacing(logoPx(10));
  // The swatch keeps this address, so color_ must stay a member of the chip and not become a
  // temporary value.
  swatch_ = new LogoSwatch(&color_, this);
  row->addWidget(swatch_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(logoPx(2));
  label_ = logoCaption(this);
  // Lets a press on the caption count as a tap on the chip. The code below it is left out of this,
  // because its text can be selected with the mouse.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hex_ = new QLabel(this);
  hex_->setObjectName(QStringLiteral("logoColorHex"));
  hex_->setTextFormat(Qt::PlainText);
  hex_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A colour code reads left to right in every language.
  hex_->setLayoutDirection(Qt::LeftToRight);
  hex_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  texts->addWidget(label_);
  texts->addWidget(hex_);
  row->addLayout(texts, 1);
  edit_ = new QToolButton(this);
  edit_->setObjectName(QStringLiteral("logoColorEdit"));
  edit_->setAutoRaise(true);
  edit_->setIcon(lineIcon(LineIcon::edit, currentTheme().colorScheme.onSurfaceVariant, logoPx(18)));
  edit_->setIconSize(QSize(logoPx(18), logoPx(18)));
  connect(edit_, &QToolButton::clicked, this, [onEditHex = std::move(onEditHex)] { onEditHex(); });
  row->addWidget(edit_);
  bindTexts(edit_, [this] { edit_->setToolTip(logoTexts().editHex()); });
}

void LogoColorChip::setLabel(const QString& label) { label_->setText(label); }
QString LogoColorChip::label() const { return label_->text(); }

// The one place where the chip's colour changes: the stored value, the written code and the swatch
// have to move together, as the swatch reads color_ only when it paints.
void LogoColorChip::setColor(quint32 color) {
  color_ = color;
  hex_->setText(colorToHex(color));
  swatch_->update();
}

void LogoColorChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme& theme = currentTheme();
  const double radius = UiScale::instance().scaled(12);
  painter.setPen(QPen(withOpacity(theme.colorScheme.outline, 60), 1));
  painter.setBrush(underMouse() ? theme.colorScheme.surfaceContainerHigh : theme.colorScheme.surfaceContainerLow);
  // Moved in by half a pixel so that the 1-pixel border falls on whole pixels and is not cut off
  // at the widget's edge. The width shrinks by 1 in all.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void LogoColorChip::mouseReleaseEvent(QMouseEvent* event) {
  // The tap counts on release and only inside the chip, so a press can be taken back by dragging
  // off it. The callback may be empty.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  QWidget::mouseReleaseEvent(event);
}

// ---- hex dialog ----------------------------------------------------------------

LogoHexDialog::LogoHexDialog(QWidget* context, const QString& title, const QString& hex) : ModalOverlay(context) {
  setObjectName(QStringLiteral("logoHexDialog"));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(logoPx(20), logoPx(20), logoPx(20), logoPx(16));
  column->setSpacing(logoPx(14));
  auto* heading = new QLabel(title, card());
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(UiScale::instance().font(currentTheme().textTheme.titleMedium));
  column->addWidget(heading);
  nameDraft(heading);
  field_ = new QLineEdit(hex, card());
  field_->setObjectName(QStringLiteral("logoHexField"));
  // As on the chip, a code is written from left to right even when the interface runs the other
  // way.
  field_->setLayoutDirection(Qt::LeftToRight);
  field_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  field_->setPlaceholderText(logoTexts().hexHint());
  field_->setMinimumWidth(logoPx(260));
  column->addWidget(field_);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  cancel_ = new QPushButton(logoTranslations().app().general().cancel(), card());
  cancel_->setObjectName(QStringLiteral("logoHexCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  apply_ = new QPushButton(logoTexts().apply(), card());
  apply_->setObjectName(QStringLiteral("logoHexApply"));
  setThemeRole(apply_, ThemeRole::filledButton);
  actions->addWidget(cancel_);
  actions->addWidget(apply_);
  column->addLayout(actions);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  connect(apply_, &QPushButton::clicked, this, &LogoHexDialog::applyText);
  // Enter in the field does the same as the button, including staying open when the text is not
  // accepted.
  connect(field_, &QLineEdit::returnPressed, this, &LogoHexDialog::applyText);
  field_->setFocus();
}

void LogoHexDialog::applyText() {
  // A text of the wrong length, such as "FFF", does nothing: the dialog stays open with the text
  // as typed, so it can be corrected.
  if (const std::optional<QString> accepted = acceptedHexText(field_->text())) dismissWith(*accepted);
}

// ---- store dialog ----------------------------------------------------------------

LogoStoreDialog::LogoStoreDialog(QWidget* context, const QList<quelva::Store>& stores) : ModalOverlay(context) {
  setObjectName(QStringLiteral("logoStoreDialog"));
  // A row pressed closes it with its store at once: nothing is held.
  holdsNoDraft();
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(logoPx(20), logoPx(20), logoPx(20), logoPx(12));
  column->setSpacing(logoPx(6));
  auto* heading = new QLabel(logoTexts().selectStore(), card());
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(UiScale::instance().font(currentTheme().textTheme.titleMedium));
  column->addWidget(heading);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(logoPx(2));
  for (const quelva::Store& store : stores) {
    auto* row = new QPushButton(list);
    // The store's id makes the name unique, so a single row can be found among the list's
    // children.
    row->setObjectName(QStringLiteral("logoStoreRow_") + store.id);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(logoPx(12), logoPx(8), logoPx(12), logoPx(8));
    lines->setSpacing(logoPx(2));
    auto* name = new DataLabel(store.name, 1, row);
    // The labels lie on top of the button and would otherwise take the press meant for it.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(name);
    const QString title = store.title.value_or(QString()).trimmed();
    // A title that is missing or only blanks adds no second line, so such a row is lower than its
    // neighbours.
    if (!title.isEmpty()) {
      auto* subtitle = new DataLabel(title, 1, row);
      subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
      subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.onSurfaceVariant)));
      lines->addWidget(subtitle);
    }
    // A QPushButton works out its size from its own text and icon, both absent here, and not from
    // a layout placed inside it. Without this minimum the rows would be too low for their lines.
    row->setMinimumHeight(lines->sizeHint().height());
    // The id is captured by value: the loop's reference to the store is gone long before a row is
    // pressed.
    connect(row, &QPushButton::clicked, this, [this, id = store.id] { dismissWith(id); });
    rows->addWidget(row);
    rows_.append(row);
  }
  auto* scroll = new QScrollArea(card());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list);
  scroll->setMinimumWidth(logoPx(320));
  scroll->setMaximumHeight(logoPx(360));
  // As high as its rows, up to a limit; beyond it the list scrolls.
  int rowsHeight = 0;
  for (QPushButton* row : rows_) rowsHeight += row->minimumHeight() + rows->spacing();
  // At scale 1, three rows of 50 with a spacing of 2 give 156, plus 24 makes 180. Ten such rows
  // would need 544 and are held at 360, the same limit as the maximum height above.
  scroll->setMinimumHeight(std::min(logoPx(360), rowsHeight + logoPx(24)));
  column->addWidget(scroll);
  cancel_ = new QPushButton(logoTranslations().app().general().cancel(), card());
  cancel_->setObjectName(QStringLiteral("logoStoreCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  connect(cancel_, &QPushButton::clicked, this, [this] { dismiss(); });
  column->addWidget(cancel_, 0, Qt::AlignTrailing);
}

// ---- the screen ----------------------------------------------------------------

LogoStudioView::LogoStudioView(LogoStudioViewServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("logoStudio"));
  // What the merchant writes or chooses here is a draft until it goes into
  // a generation.
  OpenDrafts::instance().watch(this, this, [] {
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().aiStudio();
  });
  // The bloc has to exist before build(), whose callbacks send events to it. The signal is
  // connected after build(), so render() never meets widgets that are not there yet.
  bloc_ = new LogoStudioBloc(services_.studio, this);
  build();
  connect(bloc_, &BlocBase::stateChanged, this, &LogoStudioView::render);
  retranslate();
  render();
}

// The bloc is a child, which Qt deletes only after this class's own members are gone. Closing it
// here ends its work while the view is still whole.
LogoStudioView::~LogoStudioView() {
  if (loader_) loader_->dismiss();
  bloc_->close();
}

void LogoStudioView::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // App bar.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("logoStudioAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(logoPx(8), logoPx(6), logoPx(8), logoPx(6));
  leading_ = new QToolButton(bar);
  leading_->setObjectName(QStringLiteral("logoStudioBack"));
  leading_->setAutoRaise(true);
  leading_->setFixedSize(logoPx(36), logoPx(36));
  leading_->setIconSize(QSize(logoPx(20), logoPx(20)));
  connect(leading_, &QToolButton::clicked, this, [this] {
    if (services_.back) services_.back();
  });
  barRow->addWidget(leading_);
  title_ = new QLabel(bar);
  title_->setFont(UiScale::instance().font(currentTheme().textTheme.titleLarge));
  barRow->addWidget(title_, 1);
  // Each of the three makers may be unset, and a maker may return null; the bar then simply goes
  // without that widget.
  for (const auto& make : {services_.walletBadge, services_.languageButton, services_.profileButton})
    if (make)
      if (QWidget* widget = make()) barRow->addWidget(widget);
  outer->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("logoStudioScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* pageRow = new QHBoxLayout(page);
  pageRow->setContentsMargins(logoPx(16), logoPx(16), logoPx(16), logoPx(16));
  column_ = new QWidget(page);
  // On a narrow window the column shrinks with the page, since this sets only an upper limit.
  column_->setMaximumWidth(logoPx(kLogoColumnWidth));
  pageRow->addWidget(column_);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(logoPx(16));
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);

  // 1. The finished logo.
  result_ = new QuelvaCard(nullptr, column_);
  result_->setObjectName(QStringLiteral("logoStudioResult"));
  QVBoxLayout* resultColumn = result_->contentLayout();
  resultColumn->setContentsMargins(logoPx(16), logoPx(16), logoPx(16), logoPx(12));
  resultColumn->setSpacing(logoPx(12));
  image_ = new QLabel(result_);
  image_->setObjectName(QStringLiteral("logoStudioImage"));
  image_->setAlignment(Qt::AlignCenter);
  image_->setMinimumHeight(logoPx(120));
  resultColumn->addWidget(image_);
  // A child of the picture label and in no layout, so nothing places it by itself: paintLogo()
  // centres it by hand.
  imageSpinner_ = new ProgressSpinner(logoPx(32), image_);
  auto* actions = new QWidget(result_);
  auto* actionsRow = new QHBoxLayout(actions);
  actionsRow->setContentsMargins(0, 0, 0, 0);
  actionsRow->setSpacing(logoPx(8));
  download_ = logoButton(LineIcon::download, ThemeRole::filledButton, "logoStudioDownload", actions);
  copyLink_ = logoButton(LineIcon::copy, ThemeRole::outlinedButton, "logoStudioCopyLink", actions);
  apply_ = logoButton(LineIcon::store, ThemeRole::outlinedButton, "logoStudioApply", actions);
  for (QPushButton* button : {download_, copyLink_, apply_}) actionsRow->addWidget(button);
  actionsRow->addStretch(1);
  resultColumn->addWidget(actions);
  back_ = new QPushButton(result_);
  back_->setObjectName(QStringLiteral("logoStudioResultBack"));
  setThemeRole(back_, ThemeRole::textButton);
  resultColumn->addWidget(back_, 0, Qt::AlignLeading);
  connect(download_, &QPushButton::clicked, this, &LogoStudioView::download);
  connect(copyLink_, &QPushButton::clicked, this, &LogoStudioView::copyLink);
  connect(apply_, &QPushButton::clicked, this, [this] { (void)applyToStore(); });
  // Only the result is cleared. The name, description, colours and attachments stay, so another
  // logo can be asked for with small changes.
  connect(back_, &QPushButton::clicked, this, [this] { bloc_->add(logoev::ClearResult{}); });
  column->addWidget(result_);

  // 2. The generation under way, and the failure under it.
  auto* progressHolder = new QWidget(column_);
  auto* progressColumn = new QVBoxLayout(progressHolder);
  progressColumn->setContentsMargins(0, 0, 0, 0);
  progressColumn->setSpacing(logoPx(8));
  progress_ = new QuelvaCard(nullptr, progressHolder);
  progress_->setObjectName(QStringLiteral("logoStudioProgress"));
  auto* progressRow = new QHBoxLayout;
  progressRow->setSpacing(logoPx(16));
  progressRow->addWidget(new ProgressSpinner(logoPx(32), progress_));
  progressText_ = new QLabel(progress_);
  progressText_->setFont(UiScale::instance().font(currentTheme().textTheme.bodyLarge));
  progressRow->addWidget(progressText_, 1);
  progress_->contentLayout()->setContentsMargins(logoPx(16), logoPx(16), logoPx(16), logoPx(16));
  progress_->contentLayout()->addLayout(progressRow);
  progressColumn->addWidget(progress_);
  error_ = new QLabel(progressHolder);
  error_->setObjectName(QStringLiteral("logoStudioError"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  // A failure the platform words in English still starts at the reading side.
  placeDataTextAtStart(*error_);
  error_->setFont(UiScale::instance().font(currentTheme().textTheme.bodySmall));
  error_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error)));
  progressColumn->addWidget(error_);
  column->addWidget(progressHolder);

  // 3. The form.
  auto* form = new QuelvaCard(nullptr, column_);
  form->setObjectName(QStringLiteral("logoStudioForm"));
  QVBoxLayout* fields = form->contentLayout();
  fields->setContentsMargins(logoPx(16), logoPx(16), logoPx(16), logoPx(16));
  fields->setSpacing(logoPx(12));
  formKey_ = new FormKey(this);
  // Blanks alone count as empty, which agrees with the bloc: it trims both texts before sending
  // them. The wording is looked up at each check, so it follows the current language.
  const auto required = [](const QString& text) -> std::optional<QString> {
    if (text.trimmed().isEmpty()) return logoTexts().required();
    return std::nullopt;
  };
  name_ = new FormTextField(*formKey_, QString(), QStringLiteral("logoName"), required, form);
  fields->addWidget(name_);

  auto* descriptionBox = new QWidget(form);
  descriptionBox->setObjectName(QStringLiteral("formField_description"));
  auto* descriptionColumn = new QVBoxLayout(descriptionBox);
  descriptionColumn->setContentsMargins(0, 0, 0, 0);
  descriptionCaption_ = logoCaption(descriptionBox);
  descriptionColumn->addWidget(descriptionCaption_);
  description_ = new QPlainTextEdit(descriptionBox);
  description_->setObjectName(QStringLiteral("logoStudioDescription"));
  // Otherwise Tab would be typed into the description, and the keyboard could not move on to the
  // next field.
  description_->setTabChangesFocus(true);
  // Up to 4 lines high; longer texts scroll.
  const int lineHeight = description_->fontMetrics().lineSpacing();
  // With a line spacing of 17 at scale 1 this is 4 * 17 + 14 = 82; the 14 leaves room for the
  // frame and the inner margins.
  description_->setFixedHeight(lineHeight * 4 + logoPx(14));
  descriptionColumn->addWidget(description_);
  descriptionMessage_ = new QLabel(descriptionBox);
  descriptionMessage_->setObjectName(QStringLiteral("formFieldMessage"));
  descriptionMessage_->setTextFormat(Qt::PlainText);
  setThemeRole(descriptionMessage_, ThemeRole::fieldErrorText);
  descriptionMessage_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().colorScheme.error)));
  descriptionMessage_->hide();
  descriptionColumn->addWidget(descriptionMessage_);
  // The description is a multi-line box and not a FormTextField, so its check and its message are
  // wired to the form by hand. The returned value tells validate() whether the field passed, and
  // descriptionChecked_ tells retranslate() that a message may be there to word again.
  formKey_->addValidator([this, required] {
    descriptionChecked_ = true;
    const std::optional<QString> message = required(description_->toPlainText());
    descriptionMessage_->setText(message.value_or(QString()));
    descriptionMessage_->setVisible(message.has_value());
    return !message;
  });
  fields->addWidget(descriptionBox);

  auto* ratioBox = new QWidget(form);
  auto* ratioColumn = new QVBoxLayout(ratioBox);
  ratioColumn->setContentsMargins(0, 0, 0, 0);
  ratioCaption_ = logoCaption(ratioBox);
  ratioColumn->addWidget(ratioCaption_);
  ratio_ = new QComboBox(ratioBox);
  ratio_->setObjectName(QStringLiteral("logoStudioAspectRatio"));
  ratio_->addItems(logoStudioAspectRatios());
  ratioColumn->addWidget(ratio_);
  // Connected after the items were added: adding the first one selects it and would already send
  // an event.
  connect(ratio_, &QComboBox::currentTextChanged, this,
          [this](const QString& ratio) { bloc_->add(logoev::SetAspectRatio{ratio}); });
  fields->addWidget(ratioBox);

  auto* chips = new QHBoxLayout;
  chips->setSpacing(logoPx(12));
  // Each chip carries its own index, 1 or 2, into both actions. The same index goes out with
  // SetColor, where 2 means the second colour and anything else the first.
  chip1_ = new LogoColorChip([this] { (void)pickColor(1); }, [this] { showHexEditDialog(1); }, form);
  chip1_->setObjectName(QStringLiteral("logoStudioColor1"));
  chip2_ = new LogoColorChip([this] { (void)pickColor(2); }, [this] { showHexEditDialog(2); }, form);
  chip2_->setObjectName(QStringLiteral("logoStudioColor2"));
  chips->addWidget(chip1_, 1);
  chips->addWidget(chip2_, 1);
  fields->addLayout(chips);
  colorsHint_ = new QLabel(form);
  colorsHint_->setWordWrap(true);
  colorsHint_->setTextFormat(Qt::PlainText);
  colorsHint_->setFont(UiScale::instance().font(currentTheme().textTheme.bodySmall));
  fields->addWidget(colorsHint_);

  AttachmentStripOptions stripOptions;
  stripOptions.types = AttachmentPresets::landingPage();
  stripOptions.itemSize = 36;
  stripOptions.padding = QMargins(8, 8, 8, 8);
  stripOptions.showRecordButton = false;
  // The strip reports its whole list at each change, and that list replaces the one in the state.
  // render() then compares the two before it writes anything back.
  stripOptions.onChanged = [this](QList<quelva::Attachment> attachments) {
    bloc_->add(logoev::SetAttachments{std::move(attachments)});
  };
  strip_ = new AttachmentStrip(std::move(stripOptions), services_.strip, form);
  fields->addWidget(strip_);

  generate_ = new QPushButton(form);
  generate_->setObjectName(QStringLiteral("logoStudioGenerate"));
  setThemeRole(generate_, ThemeRole::filledButton);
  generate_->setCursor(Qt::PointingHandCursor);
  generate_->setMinimumHeight(logoPx(44));
  auto* generateRow = new QHBoxLayout(generate_);
  generateRow->setContentsMargins(logoPx(16), 0, logoPx(16), 0);
  generateRow->setSpacing(logoPx(8));
  generateRow->addStretch(1);
  generateIcon_ = new QLabel(generate_);
  generateIcon_->setPixmap(lineIcon(LineIcon::sparkle, filledButtonForeground(currentTheme()), logoPx(20))
                               .pixmap(logoPx(20), logoPx(20)));
  generateSpinner_ = new ProgressSpinner(logoPx(20), generate_);
  // An empty holder for the caption and price. render() replaces what is inside when the price
  // changes, while the holder keeps its place in the row.
  generateLabelHolder_ = new QWidget(generate_);
  generateLabelHolder_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* holderRow = new QHBoxLayout(generateLabelHolder_);
  holderRow->setContentsMargins(0, 0, 0, 0);
  generateRow->addWidget(generateIcon_);
  generateRow->addWidget(generateSpinner_);
  generateRow->addWidget(generateLabelHolder_);
  generateRow->addStretch(1);
  connect(generate_, &QPushButton::clicked, this, [this] {
    OpenDrafts::instance().remove(this);
    submit();
  });
  fields->addWidget(generate_);
  column->addWidget(form);
  column->addStretch(1);
}

// Sets the texts and whatever depends on the layout direction, then renders. It may run any number
// of times, so it must only set values and never add widgets.
void LogoStudioView::retranslate() {
  const auto& texts = logoTexts();
  title_->setText(texts.title());
  leading_->setToolTip(logoTranslations().app().general().back());
  // The chevron points ahead; back is the other way.
  const QColor ink = leading_->palette().color(QPalette::WindowText);
  QImage backIcon = lineIcon(LineIcon::chevron, ink, logoPx(20)).pixmap(logoPx(20), logoPx(20)).toImage();
  // In a left-to-right layout the chevron is flipped to point left. In a right-to-left one it is
  // used as drawn, because back is to the right there.
  if (layoutDirection() == Qt::LeftToRight) backIcon = backIcon.mirrored(true, false);
  leading_->setIcon(QIcon(QPixmap::fromImage(backIcon)));
  download_->setText(texts.download());
  copyLink_->setText(texts.copyLink());
  apply_->setText(texts.applyToStore());
  back_->setText(logoTranslations().app().general().back());
  progressText_->setText(texts.generating());
  name_->setLabel(texts.logoName());
  descriptionCaption_->setText(texts.description());
  // Only a message on screen is worded again; a field that passed or was never checked must not
  // gain one through a language switch.
  if (descriptionChecked_ && descriptionMessage_->isVisible()) descriptionMessage_->setText(texts.required());
  ratioCaption_->setText(texts.aspectRatio());
  chip1_->setLabel(texts.color1());
  chip2_->setLabel(texts.color2());
  colorsHint_->setText(texts.colorsHint());
  // The price itself has not changed, so render() would keep the old button label with its caption
  // and currency in the earlier language. Forgetting the price makes it build a new one.
  shownPrice_.reset();
  render();
}

void LogoStudioView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The direction matters for the back arrow, which is a drawn picture and does not turn by
  // itself.
  if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
}

void LogoStudioView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The picture is scaled to the card's width and the spinner is centred by hand, so both have to
  // be worked out again for the new size.
  paintLogo();
}

// Works out the price on the button from the number of attached pictures, with the other inputs
// fixed. Pictures still uploading are counted too, so the price does not jump when an upload ends.
double LogoStudioView::estimatedCostDzd() const {
  const quelva::AiCalculator calculator{quelva::AiCalculatorConfig{}};
  return calculator
      .estimateImageGeneration(logoPricedImageCount(bloc_->state().attachments), QStringLiteral("2K"),
                               QStringLiteral("MEDIA_RESOLUTION_HIGH"), QStringLiteral("gemini-3.1-flash-image-preview"))
      .userCostDzd;
}

QWidget* LogoStudioView::resultCard() const { return result_; }
QWidget* LogoStudioView::progressCard() const { return progress_; }

// Writes the state into the widgets, with no event sent back for values the state already holds.
// It runs after each state change and from retranslate(), so the costly or visible steps below are
// guarded by a comparison with what is shown.
void LogoStudioView::render() {
  const LogoStudioState& now = bloc_->state();
  result_->setVisible(now.showsResult());
  progress_->setVisible(now.showsProgress());
  error_->setVisible(now.error.has_value() && !now.showsResult());
  error_->setText(now.error ? logoStudioFailureText(*now.error) : QString());
  // isVisibleTo() asks whether the child would show if the holder did. isVisible() would be false
  // for as long as the holder is hidden, and the holder would then never come back. An empty
  // holder is hidden so that it takes no spacing between the cards.
  error_->parentWidget()->setVisible(progress_->isVisibleTo(error_->parentWidget()) ||
                                     error_->isVisibleTo(error_->parentWidget()));
  renderResultImage();

  chip1_->setColor(now.color1);
  chip2_->setColor(now.color2);
  if (ratio_->currentText() != now.aspectRatio) {
    // Keeps the box from reporting this change as the user's choice, which would send the state's
    // own value back as a new event.
    const QSignalBlocker blocker(ratio_);
    ratio_->setCurrentText(now.aspectRatio);
  }
  // Usually the strip itself reported this list a moment ago; setting it again would be needless
  // work on its items.
  if (strip_->attachments() != now.attachments) strip_->setAttachments(now.attachments);

  generate_->setEnabled(!now.generating);
  generateIcon_->setVisible(!now.generating);
  generateSpinner_->setVisible(now.generating);
  const double price = estimatedCostDzd();
  // An empty shownPrice_ differs from any number, so the label is built at the first render and
  // after each retranslate().
  if (shownPrice_ != price) {
    shownPrice_ = price;
    if (QLayoutItem* item = generateLabelHolder_->layout()->takeAt(0)) delete item;
    // Deleting the layout item above does not delete the widget it stood for, so the old label is
    // deleted here. Only direct children are taken: the label deletes its own children, and
    // listing those too would delete them twice.
    qDeleteAll(generateLabelHolder_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* label = new AiGenerateLabelWithPrice(logoTexts().generate(), price, logoTranslations().app().wallet().dzd(),
                                               false, AiPriceBadgeTone::onFilled, 8, generateLabelHolder_);
    label->setObjectName(QStringLiteral("logoStudioGenerateLabel"));
    // The label covers the button's middle and would otherwise catch the clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    generateLabelHolder_->layout()->addWidget(label);
  }

  // The overlay follows the downloading flag. The bloc drops that flag before the save dialog
  // opens, so the overlay does not lie over the window while the file's place is chosen.
  if (now.downloading && !loader_) {
    // A tap outside does not close it: the download ends it.
    loader_ = new ModalOverlay(this, false);
    loader_->setObjectName(QStringLiteral("logoStudioLoader"));
    loader_->holdsNoDraft();
    auto* cardLayout = new QVBoxLayout(loader_->card());
    cardLayout->setContentsMargins(logoPx(24), logoPx(24), logoPx(24), logoPx(24));
    cardLayout->addWidget(new ProgressSpinner(logoPx(32), loader_->card()));
    loader_->show();
  } else if (!now.downloading && loader_) {
    loader_->dismiss();
  }
  download_->setEnabled(!now.downloading);
  apply_->setEnabled(!now.applying);
  if (now.notice.serial != seenNotice_) {
    // Noted before the notice is shown, so a render that happens meanwhile does not show it again.
    // Comparing serials and not texts lets the same message appear twice when it was sent twice.
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
}

// Follows the result address: none clears the picture, the same one is just painted again, and a
// new one starts a load. Only the last case reaches the network cache, however often render()
// runs.
void LogoStudioView::renderResultImage() {
  const std::optional<QString> url = bloc_->state().resultUrl;
  if (!url) {
    shownImageUrl_.reset();
    logo_ = QImage();
    image_->clear();
    imageSpinner_->hide();
    return;
  }
  if (shownImageUrl_ == url) {
    paintLogo();
    return;
  }
  // Set before the load starts, so that renders during the wait take the branch above and do not
  // start a second load for the same picture.
  shownImageUrl_ = url;
  logo_ = QImage();
  logoLoading_ = true;
  paintLogo();
  // The coroutine outlives this function, so it gets the view and the address as parameters, which
  // are kept in its own frame. Captures would live in the temporary lambda, which is gone at the
  // end of the statement.
  QPointer<LogoStudioView> self(this);
  (void)[](QPointer<LogoStudioView> view, QString shown) -> QCoro::Task<void> {
    const QUrl picture(shown);
    auto loading = NetworkImageCache::instance().load(picture);
    const QImage image = co_await std::move(loading);
    // The view may have been deleted during the wait, or may show another logo or none by now. A
    // late picture must not replace the current one, so it is dropped.
    if (!view || view->shownImageUrl_ != shown) co_return;
    view->logo_ = image;
    view->logoLoading_ = false;
    view->paintLogo();
  }(self, *url);
}

// Draws the label for one of three cases: loading, no usable picture, or the logo itself. It
// always starts from the full-size logo_, so repeated resizing does not wear the picture down.
void LogoStudioView::paintLogo() {
  // Resizing calls this at any time, also when there is no result and renderResultImage() has
  // emptied the label.
  if (!shownImageUrl_) return;
  imageSpinner_->setVisible(logoLoading_);
  if (logoLoading_) {
    image_->clear();
    imageSpinner_->move((image_->width() - imageSpinner_->width()) / 2, (image_->height() - imageSpinner_->height()) / 2);
    return;
  }
  // Loading has ended without an image, so a symbol takes the logo's place. The buttons under it
  // keep working from the address.
  if (logo_.isNull()) {
    image_->setPixmap(lineIcon(LineIcon::brokenImage, currentTheme().colorScheme.onSurfaceVariant, logoPx(48))
                          .pixmap(logoPx(48), logoPx(48)));
    return;
  }
  // Inside the card's width, never wider than the column's picture.
  const int width = std::clamp(result_->contentsRect().width() - logoPx(40), logoPx(80), logoPx(kLogoImageWidth));
  // The width decides for ordinary shapes: 1024 by 1024 at width 400 becomes 400 by 400. The
  // height limit of four widths only catches very tall ones: 100 by 1000 becomes 160 by 1600.
  const QImage scaled = logo_.scaled(QSize(width, width * 4), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap rounded(scaled.size());
  // A new pixmap's contents are undefined, and the corners outside the clip are never painted, so
  // they have to be made transparent first.
  rounded.fill(Qt::transparent);
  QPainter painter(&rounded);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  const double radius = UiScale::instance().scaled(8);
  clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(scaled.size())), radius, radius);
  painter.setClipPath(clip);
  painter.drawImage(0, 0, scaled);
  // Painting has to be finished before the label takes the pixmap.
  painter.end();
  image_->setPixmap(rounded);
}

// Turns a notice into a snack bar. The texts are looked up now, in the current language, except
// for a failure's detail, which the bloc has already worded.
void LogoStudioView::showNotice(const LogoStudioNotice& notice) {
  using Text = LogoStudioNotice::Text;
  const auto& texts = logoTexts();
  QString text;
  switch (notice.text) {
    // The value a new state starts with; there is nothing to tell.
    case Text::none: return;
    case Text::started: text = texts.successStarted(); break;
    case Text::startFailed:
      if (!notice.reason) {
        text = texts.errorFailed();
        break;
      }
      // Worded when shown, and again on a language switch while it shows.
      SnackbarContextX::showErrorSnackBar(this, SnackBarTextSource([reason = *notice.reason] {
        return failureText(reason, LocaleSettings::instance().currentTranslations());
      }));
      // Leaves the function at once: this case has shown its own snack bar, and going on would
      // show a second, empty one.
      return;
    case Text::downloaded: text = texts.download(); break;
    case Text::failedLoadImage: text = texts.failedLoadImage(); break;
    case Text::applied: text = texts.successApplied(); break;
    case Text::failure: text = notice.detail; break;
  }
  if (notice.kind == LogoStudioNotice::Kind::success) {
    SnackbarContextX::showSuccessSnackBar(this, text);
  } else {
    SnackbarContextX::showErrorSnackBar(this, text);
  }
}

bool LogoStudioView::validateForm() { return formKey_->validate(); }

void LogoStudioView::submit() {
  // The form is checked first, so its messages are brought up to date even if a generation is
  // running. The texts go out as typed, and the bloc trims them.
  if (!validateForm() || bloc_->state().generating) return;
  bloc_->add(logoev::Submit{name_->text(), description_->toPlainText()});
}

void LogoStudioView::copyLink() {
  const std::optional<QString> url = bloc_->state().resultUrl;
  if (!url) return;
  ClipboardService& clipboard = clipboardOrNative(services_.clipboard);
  copyAndTell(this, clipboard, *url, logoTexts().linkCopied());
}

void LogoStudioView::download() {
  if (!bloc_->state().resultUrl) return;
  // The name is read from the field at this moment, so a logo can be renamed after it was
  // generated and is saved under the new name.
  bloc_->add(logoev::Download{name_->text()});
}

// Lets the user pick a store and passes the choice on. Without a result it does nothing, and
// without stores it says so and opens no dialog.
QCoro::Task<void> LogoStudioView::applyToStore() {
  if (!bloc_->state().resultUrl) co_return;
  const QList<quelva::Store> stores = services_.stores ? services_.stores() : QList<quelva::Store>{};
  if (stores.isEmpty()) {
    SnackbarContextX::showErrorSnackBar(this, logoTexts().selectStoreFirst());
    co_return;
  }
  QPointer<LogoStudioView> self(this);
  QPointer<LogoStoreDialog> dialog(new LogoStoreDialog(this, stores));
  dialog->show();
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // Either may have been deleted during the wait, for instance when the page was left with the
  // dialog open. Both are therefore held by QPointer and tested before use.
  if (!self || !dialog) co_return;
  const std::optional<QVariant> chosen = dialog->result();
  if (!chosen) co_return;
  // Only the store goes along. The bloc takes the address from its own state when it handles the
  // event, and ignores the event if the result has been cleared since.
  bloc_->add(logoev::ApplyToStore{chosen->toString()});
}

QCoro::Task<void> LogoStudioView::pickColor(int index) {
  QPointer<LogoStudioView> self(this);
  // A reference into the bloc's state, used only before the wait below; afterwards the state may
  // have changed.
  const LogoStudioState& now = bloc_->state();
  const QColor start = QColor::fromRgba(index == 2 ? now.color2 : now.color1);
  ColorPickerOptions options;
  options.primarySwatches = true;
  options.accentSwatches = true;
  options.blackWhite = true;
  options.custom = true;
  options.wheel = true;
  options.copyPaste = true;
  options.clipboard = services_.clipboard;
  options.title = colorChip(index)->label();
  // The qualified name is needed: inside the class, pickColor alone means this method and not the
  // free function that opens the picker.
  auto picking = ravureda::pickColor(this, start, std::move(options));
  const QColor picked = co_await std::move(picking);
  if (!self) co_return;
  // rgba() packs the colour as ARGB, the same layout the state uses, so a transparency chosen in
  // the picker is kept.
  bloc_->add(logoev::SetColor{index, quint32(picked.rgba())});
}

// Opens the dialog with the colour's current 8 digits and returns it at once; the result is
// handled when it closes.
LogoHexDialog* LogoStudioView::showHexEditDialog(int index) {
  const LogoStudioState& now = bloc_->state();
  auto* dialog = new LogoHexDialog(this, colorChip(index)->label(), colorToHex(index == 2 ? now.color2 : now.color1));
  // With the view as the context object, Qt drops this connection when the view is destroyed, so
  // the handler cannot run on a view that is gone.
  connect(dialog, &ModalOverlay::closed, this, [this, dialog, index] {
    if (const std::optional<QVariant> text = dialog->result()) {
      markEdited(colorChip(index));
      // A 6-digit entry becomes opaque: "00FF00" is stored as 0xFF00FF00, and the chip then shows
      // "FF00FF00". A cancelled dialog has no result and leaves the colour alone.
      bloc_->add(logoev::SetColor{index, parseHexToColor(text->toString())});
    }
  });
  dialog->show();
  dialog->field()->setFocus();
  return dialog;
}

void registerLogoStudioPage(PageRegistry& pages, std::function<LogoStudioViewServices()> services) {
  // The services are asked for at each page request and not at registration, so a page gets those
  // that are current when it opens. The view is created as a child of the parent in the request.
  pages.registerPage(QStringLiteral("LogoStudioView"), [services = std::move(services)](const PageRequest& request) {
    return new LogoStudioView(services(), request.parent);
  });
}

}  // namespace ravureda

#include "moc_logo_studio_view.cpp"
