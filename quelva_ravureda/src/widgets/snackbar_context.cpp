/*
 * Builds snack bar items and modal dialogs from the current theme, the interface zoom and the
 * calling widget's window width. The coloured kinds pick a background, wrap icon and text in a row
 * builder and hand both to showSnackBar, where snackBarItem fills in the defaults before the queue
 * takes the item. The QString overloads turn their text into a source or a content and go on to
 * the fuller overload. Both confirmations open the same dialog through openConfirmDialog and
 * differ in how the answer comes back: a callback or an awaited bool. No state is kept here
 * between calls; it lives in the queue, the theme, the scale and the dialogs.
 */
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/screen_messages.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ravureda::SnackbarContextX {
namespace {

// Every channel, opacity included, 70 % `shade` and 30 % `toward`.
QColor blend30(const QColor& shade, const QColor& toward) {
  // The difference is signed, so a channel moves up or down alike: 200 towards 100 gives 200 - 30
  // = 170, and 0 towards 10 gives 3.
  const auto mix = [](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * 0.3)); };
  return QColor(mix(shade.red(), toward.red()), mix(shade.green(), toward.green()), mix(shade.blue(), toward.blue()),
                mix(shade.alpha(), toward.alpha()));
}

// The window's width in logical pixels; not a number without a window.
double logicalWindowWidth(QWidget* context) {
  // NaN compares false with everything, so a caller has to test for it with std::isnan before any
  // width comparison; snackBarItem does.
  if (context == nullptr) return std::numeric_limits<double>::quiet_NaN();
  return context->window()->width() / UiScale::instance().zoom();
}

// The source gives the same string at each reading, so a snack bar built from it keeps its words
// through a language switch.
SnackBarTextSource fixedSnackText(QString text) {
  return [text = std::move(text)] { return text; };
}

// The row of a kind operation: the leading element, 12 of space, the text
// taking the rest; 4 of padding above and below.
SnackBarContent kindRow(std::function<QWidget*()> leading, SnackBarTextSource text, bool textInContrast) {
  // Nothing is built yet: the returned function makes the widgets when it is called and reads
  // scale and theme at that moment. It leaves its captures in place, so it can run more than once,
  // and `leading` must therefore return a new widget each time.
  return [leading = std::move(leading), text = std::move(text), textInContrast](const SnackBarLook& look) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("snackBarRow"));
    auto* layout = new QHBoxLayout(row);
    const UiScale& scale = UiScale::instance();
    layout->setContentsMargins(0, scale.px(4), 0, scale.px(4));
    layout->setSpacing(scale.px(12));
    layout->addWidget(leading(), 0, Qt::AlignVCenter);
    TextStyle style = currentTheme().textTheme.bodyMedium;
    style.weight = 500;
    // The inner builder gets a look of its own in place of the caller's: weight 500, and the snack
    // bar's foreground only where the row lies on a kind's colour. Otherwise the text takes
    // onSurface.
    QWidget* label = textContent(text)(SnackBarLook{
        textInContrast ? look.foreground : currentTheme().colorScheme.onSurface, style});
    layout->addWidget(label, 1);
    return row;
  };
}

// The icon's colour is worked out here, from the background given, and captured by value. The
// caller must therefore pass the same background to the snack bar itself, or the icon is matched
// to a ground that is not shown.
SnackBarContent iconRow(LineIcon icon, const QColor& background, SnackBarTextSource text) {
  const QColor color = getContrastColor(background);
  return kindRow([icon, color] { return new LineIconWidget(icon, color, 24); }, std::move(text), true);
}

// Plain text is set because QLabel by default guesses the format: a message holding something like
// markup would be rendered as rich text instead of shown as written.
QLabel* textLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// An icon, 16 of space and a text in the headline style, in one colour.
QWidget* titleRow(LineIcon icon, const QColor& color, const QString& text) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("dialogTitleRow"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(UiScale::instance().px(16));
  layout->addWidget(new LineIconWidget(icon, color, 24));
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("dialogTitle"));
  label->setFont(UiScale::instance().font(currentTheme().textTheme.headlineMedium));
  // A long title in a narrow window goes on to a second line.
  label->setWordWrap(true);
  // The icon in its colour; the words in its shade that reads on the dialog.
  label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(currentTheme().readable(color))));
  layout->addWidget(label, 1);
  return row;
}

}  // namespace

// The background's own opacity is dropped first, so both candidates are measured on its opaque
// value. The 87 % black has alpha 222 (0.87 * 255 = 221.85, rounded) and is laid over the ground
// before measuring, since the eye sees that mixture and not pure black.
QColor getContrastColor(const QColor& background) {
  const QColor ground(background.red(), background.green(), background.blue());
  const QColor black87(0, 0, 0, static_cast<int>(std::lround(0.87 * 255)));
  const QColor white(Qt::white);
  // The luminance rule alone leaves white on mid greens and oranges (the
  // success green reads 2.4 to 1 in white): the one that reads more wins,
  // and where neither reaches body-text contrast, full black does.
  const double onBlack = contrastRatio(laidOver(black87, ground), ground);
  const double onWhite = contrastRatio(white, ground);
  // The test takes the better of the two ratios, so full black comes in only when both fall short.
  // Past it, a tie goes to white.
  if (std::max(onBlack, onWhite) < kTextContrast) return QColor(Qt::black);
  return onBlack > onWhite ? black87 : white;
}

namespace {

// A kind's shade blended towards the primary container, laid on the surface
// where the container is see-through (the white accents of a very dark
// brand colour): the snack bar shows one ground whatever lies beneath it.
QColor kindBackground(const QColor& shade, const Theme& theme) {
  // The blend covers opacity too: an opaque shade with a container of alpha 55 gives 255 - 60 =
  // 195, which is not 255 and so goes on to be laid over the surface.
  const QColor blended = blend30(shade, theme.colorScheme.primaryContainer);
  if (blended.alpha() == 255) return blended;
  // Rebuilding the colour from its three channels below gives it full alpha, which keeps the
  // promise that kind backgrounds are opaque.
  const QColor opaque = laidOver(blended, theme.colorScheme.surface).toRgb();
  return QColor(opaque.red(), opaque.green(), opaque.blue());
}

}  // namespace

QColor successBackground(const Theme& theme) { return kindBackground(theme.roles.successSnackBar, theme); }

QColor warningBackground(const Theme& theme) { return kindBackground(theme.roles.warningSnackBar, theme); }

SnackBarItem snackBarItem(QWidget* context, SnackBarContent content, std::optional<SnackBarAction> action,
                          std::optional<QColor> background, std::chrono::milliseconds duration) {
  // Theme and window width are read once, when the item is made. The item carries the resolved
  // values, so a later resize or theme change does not alter them here.
  const Theme theme = currentTheme();
  const SnackBarTheme snack = snackBarThemeOf(theme);
  SnackBarItem item;
  item.content = std::move(content);
  item.duration = duration;
  const double width = logicalWindowWidth(context);
  // A window 600 wide or more, or no window at all, gives 400; below that the bar leaves 32 in
  // total, so a window 360 wide gives 328. The NaN test is needed because NaN >= 600 is false and
  // would lead to NaN - 32.
  item.maxWidth = (std::isnan(width) || width >= 600) ? 400.0 : width - 32;
  // The caller's colour comes first, then the snack bar theme's, then the colour scheme's.
  item.background = background.value_or(snack.background.value_or(theme.colorScheme.surfaceContainerHighest));
  item.shape = snack.shape.value_or(RoundedShape{CornerRadii::circular(8), std::nullopt});
  item.elevation = snack.elevation.value_or(6);
  // An action rules out the close icon even where the theme asks for one; without an action the
  // theme decides, and the icon is shown if it says nothing.
  item.showCloseIcon = action ? false : snack.showCloseIcon.value_or(true);
  item.closeIconColor = snack.closeIconColor;
  item.insetPadding = snack.insetPadding;
  item.action = std::move(action);
  return item;
}

SnackBarId showSnackBar(QWidget* context, SnackBarContent content, std::optional<SnackBarAction> action,
                        std::optional<QColor> background, std::chrono::milliseconds duration) {
  return SnackBarQueue::instance().enqueue(
      context, snackBarItem(context, std::move(content), std::move(action), background, duration));
}

void showSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action,
                  std::optional<QColor> background, std::chrono::milliseconds duration) {
  // Wrapping the text as a content selects the overload above, which does the queueing; its id is
  // dropped here.
  showSnackBar(context, textContent(text), std::move(action), background, duration);
}

SnackBarId showErrorSnackBar(QWidget* context, SnackBarTextSource text) {
  // One colour serves both the row and the item, so that the icon's contrast is worked out for the
  // ground it lies on.
  const QColor background = currentTheme().colorScheme.error;
  // Told at once on the screen it happened on (screen_messages.h).
  const ErrorSnackBarScope error;
  // The `error` scope lives until this expression has been evaluated, so the item is queued while
  // the scope is in force. A temporary without a name would end before this line.
  return showSnackBar(context, iconRow(LineIcon::errorOutline, background, std::move(text)), std::nullopt, background, 10s);
}

SnackBarId showErrorSnackBar(QWidget* context, const QString& text) {
  return showErrorSnackBar(context, fixedSnackText(text));
}

void showSuccessSnackBar(QWidget* context, SnackBarTextSource text, std::optional<SnackBarAction> action) {
  // The background comes from the theme at the call, and the row and the item share it, as for an
  // error. When an action is given, snackBarItem drops the close icon.
  const QColor background = successBackground(currentTheme());
  showSnackBar(context, iconRow(LineIcon::checkCircleOutline, background, std::move(text)), std::move(action), background,
               3s);
}

void showSuccessSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action) {
  showSuccessSnackBar(context, fixedSnackText(text), std::move(action));
}

void showInfoSnackBar(QWidget* context, SnackBarTextSource text, std::optional<SnackBarAction> action) {
  const QColor background = currentTheme().colorScheme.primary;
  showSnackBar(context, iconRow(LineIcon::infoOutline, background, std::move(text)), std::move(action), background, 3s);
}

void showInfoSnackBar(QWidget* context, const QString& text, std::optional<SnackBarAction> action) {
  showInfoSnackBar(context, fixedSnackText(text), std::move(action));
}

void showWarningSnackBar(QWidget* context, SnackBarTextSource text, std::chrono::milliseconds duration) {
  const QColor background = warningBackground(currentTheme());
  showSnackBar(context, iconRow(LineIcon::warning, background, std::move(text)), std::nullopt, background, duration);
}

void showWarningSnackBar(QWidget* context, const QString& text, std::chrono::milliseconds duration) {
  showWarningSnackBar(context, fixedSnackText(text), duration);
}

SnackBarId showLoadingSnackBar(QWidget* context, const QString& text) {
  auto leading = [] {
    auto* logo = new QuelvaAnimatedLogo;
    UiScale::instance().bind(logo, [logo] { logo->setFixedSize(UiScale::instance().size(24, 24)); });
    return logo;
  };
  // No background is passed, so the item takes the theme's default ground. For the same reason
  // `textInContrast` is false: the text uses onSurface and not a colour matched to a kind.
  return showSnackBar(context, kindRow(leading, fixedSnackText(text), false), std::nullopt, std::nullopt, 30s);
}

IconDialog* showIconDialog(QWidget* context, QWidget* title, QWidget* content, QList<QWidget*> actions) {
  return new IconDialog(context, title, content, actions);
}

IconDialog* showSuccessAlertDialog(QWidget* context, const QString& text) {
  const QColor green = currentTheme().roles.success;
  return showIconDialog(context, titleRow(LineIcon::check, green, QStringLiteral("Done")), textLabel(text));
}

// Not in the anonymous namespace: the confirmation's coroutine frame, a type
// with linkage, holds one.
struct ConfirmDialogParts {
  // Plain pointers that own nothing: the buttons belong to the dialog, which deletes itself once
  // closed. Use them right after opening, to connect signals, and guard whatever is kept longer.
  IconDialog* dialog;
  QPushButton* cancel;
  QPushButton* confirm;
};

namespace {

// The one look of a confirmation: orange warning, title, text, Cancel and
// Confirm; Cancel closes it.
ConfirmDialogParts openConfirmDialog(QWidget* context, const ConfirmTexts& texts) {
  // The translations are read once, at opening, and an empty field in `texts` falls back to them.
  // With only the text set, as showConfirmDialog does, title and confirm button both read
  // general.confirm().
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  const QColor orange = currentTheme().roles.warning;
  auto* cancel = new QPushButton(texts.cancel.isEmpty() ? general.cancel() : texts.cancel);
  cancel->setObjectName(QStringLiteral("confirmDialogCancel"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* confirm = new QPushButton(texts.confirm.isEmpty() ? general.confirm() : texts.confirm);
  confirm->setObjectName(QStringLiteral("confirmDialogConfirm"));
  setThemeRole(confirm, ThemeRole::filledButton);
  IconDialog* dialog =
      showIconDialog(context, titleRow(LineIcon::warning, orange, texts.title.isEmpty() ? general.confirm() : texts.title),
                     textLabel(texts.text), {cancel, confirm});
  // Cancel closes without setting a result, which the awaited confirm() reads as no.
  QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  return {dialog, cancel, confirm};
}

}  // namespace

IconDialog* showConfirmDialog(QWidget* context, const QString& text, std::function<void()> onConfirm) {
  ConfirmTexts texts;
  texts.text = text;
  const ConfirmDialogParts parts = openConfirmDialog(context, texts);
  IconDialog* dialog = parts.dialog;
  // The dialog is the connection's context, so the connection goes with it and the captured raw
  // pointer is not used after its deletion. The isClosed() test keeps a second click from running
  // `onConfirm` twice, and dismissing first means the callback can open another dialog with this
  // one already closed.
  QObject::connect(parts.confirm, &QPushButton::clicked, dialog, [dialog, onConfirm = std::move(onConfirm)] {
    if (dialog->isClosed()) return;
    dialog->dismiss();
    if (onConfirm) onConfirm();
  });
  return dialog;
}

// `texts` is taken by value so that it lives in the coroutine's frame and not in the caller's.
// `context` is used only before the first suspension.
QCoro::Task<bool> confirm(QWidget* context, ConfirmTexts texts) {
  const ConfirmDialogParts parts = openConfirmDialog(context, texts);
  // The guard turns null if the dialog is deleted, and a null dialog, a missing result and a false
  // one all give false below.
  QPointer<IconDialog> dialog(parts.dialog);
  // This is the one place that sets a true result; the other ways of closing leave it unset, which
  // is how the answers are told apart.
  QObject::connect(parts.confirm, &QPushButton::clicked, parts.dialog, [dialog] {
    if (dialog && !dialog->isClosed()) dialog->dismissWith(QVariant(true));
  });
  // The state is tested before waiting, because closed() is a signal and not a lasting state: had
  // the dialog closed already, the wait would be for an emission that has passed.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // closed() comes before the dialog deletes itself, so its result is still there.
  const bool confirmed = dialog && dialog->result() && dialog->result()->toBool();
  co_return confirmed;
}

}  // namespace ravureda::SnackbarContextX
