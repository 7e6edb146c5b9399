/*
 * Draws a text as a QR code image and shows it in a modal card with a title, an optional info box,
 * a readable value and buttons. The constructor builds the whole card from top to bottom and makes
 * the image once, from options_.data. The small copy icon and the large copy button both lead to
 * copy(), which takes the same encoded text rather than the value on screen. Closing goes through
 * dismiss() from either close button.
 */
#include "quelva_ravureda/src/widgets/qr_code_dialog.h"

#include "modules/qr_codes/qr_codes_module.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/on_demand_module.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace ravureda {
namespace {

// Builds a row of an optional icon, a text that takes the spare width, and an optional trailing
// widget. The layout makes the text and trailing widgets children of the box; the box itself has
// no parent until the caller adds it to a layout. The style rule names the object, so the
// background and radius do not spread to the children, and a caller that renames the box must
// rename the selector too.
QWidget* roundedInfoBox(std::optional<LineIcon> icon, QLabel* text, QWidget* trailing, const Theme& theme) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("qrInfoBox"));
  box->setAttribute(Qt::WA_StyledBackground);
  const UiScale& scale = UiScale::instance();
  box->setStyleSheet(QStringLiteral("QWidget#qrInfoBox { background: %1; border-radius: %2px; }")
                         .arg(cssColor(withOpacity(theme.colorScheme.surfaceVariant, 50)))
                         .arg(scale.px(12)));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(scale.margins(12));
  row->setSpacing(scale.px(8));
  if (icon) row->addWidget(new LineIconWidget(*icon, theme.colorScheme.primary, 18));
  row->addWidget(text, 1);
  if (trailing != nullptr) row->addWidget(trailing);
  return box;
}

}  // namespace

// The code is fitted into what the quiet zone leaves, so a module may be a fraction of a pixel
// wide and its edges are rounded one by one. With size 250, quiet zone 10 and 21 modules, a module
// is 230 / 21 = 10.95 pixels: module 0 spans 10 to 21 (11 wide), module 10 spans 120 to 130 (10
// wide). Each right edge is computed as the next module's left edge is.
QImage qrCodeImage(const QString& data, int size, int quietZone, const QColor& color) {
  auto* codes = onDemandModule<quelva_modules::QrCodes>();
  if (codes == nullptr) return {};
  const quelva_modules::QrCodes::Matrix code = codes->encode(data.toUtf8());
  // Width 0 means that there is no code; returning here also keeps the division by the module
  // count below from dividing by zero.
  if (code.width == 0) return {};
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before only the dark modules are
  // drawn.
  image.fill(Qt::transparent);
  const int modules = code.width;
  const double module = double(size - 2 * quietZone) / modules;
  QPainter painter(&image);
  // With a pen, drawRect would add an outline and make each module larger than its computed edges.
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules; ++x) {
      // The matrix is stored row by row: in a code 21 wide, column 3 of row 2 is entry 2 * 21 + 3
      // = 45. Light modules are skipped and stay transparent.
      if (code.dark[qsizetype(y) * modules + x] == 0) continue;
      // Edges on whole pixels, so neighbouring modules leave no seams.
      const int left = quietZone + int(std::lround(x * module));
      const int top = quietZone + int(std::lround(y * module));
      const int right = quietZone + int(std::lround((x + 1) * module));
      const int bottom = quietZone + int(std::lround((y + 1) * module));
      painter.drawRect(left, top, right - left, bottom - top);
    }
  }
  return image;
}

// The options are moved into options_ first, and everything below reads them from there. The theme
// is copied once, so the style sheets, icons and code image carry the colours of the moment the
// dialog is built.
QRCodeDialog::QRCodeDialog(QWidget* context, QRCodeDialogOptions options)
    : ModalOverlay(context), options_(std::move(options)) {
  setObjectName(QStringLiteral("qrCodeDialog"));
  // A code shown, to scan or copy: nothing to change.
  holdsNoDraft();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  card()->setMaximumWidth(scale.px(400));
  card()->setStyleSheet(QStringLiteral("QFrame#modalCard { border-radius: %1px; }").arg(scale.px(20)));
  auto* column = new QVBoxLayout(card());
  column->setContentsMargins(scale.margins(24));
  column->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setSpacing(scale.px(12));
  auto* badge = new QWidget;
  badge->setObjectName(QStringLiteral("qrBadge"));
  badge->setAttribute(Qt::WA_StyledBackground);
  badge->setStyleSheet(QStringLiteral("QWidget#qrBadge { background: %1; border-radius: %2px; }")
                           .arg(cssColor(theme.colorScheme.primaryContainer))
                           .arg(scale.px(12)));
  auto* badgeLayout = new QVBoxLayout(badge);
  badgeLayout->setContentsMargins(scale.margins(10));
  badgeLayout->addWidget(new LineIconWidget(LineIcon::qrCode, theme.colorScheme.primary, 24));
  header->addWidget(badge);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(scale.px(2));
  title_ = new DataLabel(options_.title, 1);
  title_->setObjectName(QStringLiteral("qrTitle"));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  title_->setFont(scale.font(titleStyle));
  titles->addWidget(title_);
  auto* subtitle = new QLabel(options_.subtitle);
  subtitle->setTextFormat(Qt::PlainText);
  subtitle->setFont(scale.font(theme.textTheme.bodySmall));
  subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(theme.colorScheme.onSurface, 60))));
  titles->addWidget(subtitle);
  header->addLayout(titles, 1);
  auto* close = new QToolButton;
  close->setObjectName(QStringLiteral("qrCloseIcon"));
  setThemeRole(close, ThemeRole::iconButton);
  close->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
  connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
  header->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(header);
  column->addSpacing(scale.px(24));

  // Without a value there is no box at all: preInfo_ stays null, so preInfoBox() returns null, and
  // a preInfoIcon given alone is ignored.
  if (options_.preInfoValue) {
    auto* text = new DataLabel(*options_.preInfoValue, 2);
    TextStyle style = theme.textTheme.titleMedium;
    style.weight = 600;
    text->setFont(scale.font(style));
    preInfo_ = roundedInfoBox(options_.preInfoIcon, text, nullptr, theme);
    preInfo_->setObjectName(QStringLiteral("qrPreInfo"));
    // The sheet made by roundedInfoBox selects by object name, so after the rename above its
    // selector has to change as well, or the box would lose its background and rounded corners.
    preInfo_->setStyleSheet(preInfo_->styleSheet().replace(QStringLiteral("#qrInfoBox"), QStringLiteral("#qrPreInfo")));
    column->addWidget(preInfo_);
    column->addSpacing(scale.px(16));
  }

  // At a scale of 1 this is a 250 pixel square with 230 pixels for the modules. If no code can be
  // made the image is null and the frame stays empty, while the value and the copy buttons still
  // work.
  code_ = qrCodeImage(options_.data, scale.px(250), scale.px(10), theme.colorScheme.onSurface);
  auto* frame = new QLabel;
  frame->setObjectName(QStringLiteral("qrFrame"));
  frame->setPixmap(QPixmap::fromImage(code_));
  frame->setAlignment(Qt::AlignCenter);
  frame->setStyleSheet(QStringLiteral("QLabel#qrFrame { border: %1px solid %2; padding: %3px; }")
                           .arg(scale.px(2))
                           .arg(cssColor(withOpacity(theme.colorScheme.outline, 20)))
                           .arg(scale.px(20)));
  column->addWidget(frame, 0, Qt::AlignHCenter);
  column->addSpacing(scale.px(16));

  value_ = new DataLabel(options_.value, 2);
  value_->setObjectName(QStringLiteral("qrValue"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed font brings its own size, so the scaled theme size is set on it to match
  // the small body text.
  mono.setPixelSize(scale.px(theme.textTheme.bodySmall.size));
  value_->setFont(mono);
  copyIcon_ = new QToolButton;
  copyIcon_->setObjectName(QStringLiteral("qrCopyIcon"));
  setThemeRole(copyIcon_, ThemeRole::iconButton);
  copyIcon_->setToolTip(general.copy());
  copyIcon_->setIcon(lineIcon(LineIcon::copy, theme.colorScheme.onSurface, scale.px(18)));
  connect(copyIcon_, &QToolButton::clicked, this, &QRCodeDialog::copy);
  column->addWidget(roundedInfoBox(options_.valueIcon, value_, copyIcon_, theme));
  column->addSpacing(scale.px(24));

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(scale.px(12));
  // A custom label applies to this button only; the icon's tooltip keeps the general word.
  copyButton_ = new QPushButton(options_.copyButtonLabel.value_or(general.copy()));
  copyButton_->setObjectName(QStringLiteral("qrCopyButton"));
  setThemeRole(copyButton_, ThemeRole::outlinedButton);
  copyButton_->setIcon(lineIcon(LineIcon::copy, theme.colorScheme.primary, scale.px(18)));
  connect(copyButton_, &QPushButton::clicked, this, &QRCodeDialog::copy);
  closeButton_ = new QPushButton(general.close());
  closeButton_->setObjectName(QStringLiteral("qrCloseButton"));
  setThemeRole(closeButton_, ThemeRole::filledButton);
  connect(closeButton_, &QPushButton::clicked, this, [this] { dismiss(); });
  // Equal stretch factors let the two buttons share the row's width evenly.
  buttons->addWidget(copyButton_, 1);
  buttons->addWidget(closeButton_, 1);
  column->addLayout(buttons);
}

void QRCodeDialog::copy() {
  // On failure the error message is shown and the method returns, so the success message appears
  // only after a copy that worked.
  if (!copyToClipboard(nativeClipboard(), options_.data)) {
    SnackbarContextX::showErrorSnackBar(this, copyFailedText());
    return;
  }
  // The default message is looked up at the moment of copying, not when the dialog was built, so
  // it is in the language current by then.
  const QString message = options_.copiedMessage.value_or(
      LocaleSettings::instance().currentTranslations().app().general().copiedSuccessfully());
  SnackbarContextX::showSnackBar(this, message);
}

// The caller does not own the result. Since the dialog deletes itself on closing, a pointer kept
// for longer needs a guard such as QPointer.
QRCodeDialog* showQRCodeDialog(QWidget* context, QRCodeDialogOptions options) {
  return new QRCodeDialog(context, std::move(options));
}

}  // namespace ravureda

#include "moc_qr_code_dialog.cpp"
