/*
 * Shows the update dialog and drives it from a handful of flags: checking, downloading, ready to
 * restart, no update, failed. The handlers change the flags and call render, which redraws the
 * texts, the progress and the buttons from them; the coordinator's changed signal and a new zoom
 * lead to the same render. The main button runs the check and the download in one coroutine and,
 * once that has succeeded, becomes the restart button. Each coroutine watches the dialog through a
 * QPointer, because it can be destroyed during a wait.
 */
#include "quelva_ravureda/src/updater/merchant_desktop_update_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/self_update_facility.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

// Black at 60 % opacity.
const QColor kBarrier(0, 0, 0, 153);

// Looked up on each call rather than stored, so the next render picks up a changed language.
const Translations& texts() { return LocaleSettings::instance().currentTranslations(); }

// An 80 by 80 circle (`size` at the current zoom) holding a white glyph half
// its size.
QPixmap iconBadge(bool mandatory, const QColor& primary, int size, double ratio) {
  // The pixmap is allocated in device pixels but painted in logical ones: size 80 at ratio 2 gives
  // 160 by 160 pixels, while the circle is still drawn as 80 by 80 and the glyph as 40 by 40 from
  // (20, 20).
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, size, size);
  QColor faded = primary;
  faded.setAlphaF(0.7);
  gradient.setColorAt(0, primary);
  gradient.setColorAt(1, faded);
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawEllipse(QRectF(0, 0, size, size));
  paintLineIcon(p, QRectF(size / 4.0, size / 4.0, size / 2.0, size / 2.0),
                mandatory ? LineIcon::systemUpdate : LineIcon::download, currentTheme().roles.onAccent);
  return pixmap;
}

// The dialog's surface: the window colour with rounded corners, drawn here
// because the dialog itself is see-through.
class DialogCard final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentTheme().scaffoldBackgroundColor);
    const double radius = UiScale::instance().scaled(28);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
  }
};

// Filters links from remote text before they reach the system: file: or mailto: addresses are
// refused, and so is a relative link, whose scheme is empty.
bool isWebLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https");
}

}  // namespace

QString downloadPercentText(const Translations& texts, double progress) {
  // NaN needs its own case, since clamp would pass it through and lround has no defined result for
  // it. Because of the rounding, 0.996 already reads as 100 percent before the download is
  // complete.
  const double held = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
  const auto percent = static_cast<int>(std::lround(held * 100));
  return texts.app().desktopUpdate().progress(QString::number(percent));
}

// The coordinator's facility is made from services_, the member, because the parameter has been
// moved from by then. That relies on services_ being declared before coordinator_ in the class.
MerchantDesktopUpdateDialog::MerchantDesktopUpdateDialog(QWidget* window, quelva::UpdateConfig rule, bool mandatory,
                                                         std::function<void()> later, DesktopUpdateServices services)
    : WindowOverlayDialog(window, kBarrier),
      rule_(std::move(rule)),
      mandatory_(mandatory),
      later_(std::move(later)),
      services_(std::move(services)),
      coordinator_(std::make_unique<DesktopUpdateCoordinator>(services_.makeFacility(services_.manifestUrl))) {
  setObjectName(QStringLiteral("merchantDesktopUpdateDialog"));
  setDismissible(!mandatory_);

  auto* outer = new QVBoxLayout(this);
  outer->setAlignment(Qt::AlignCenter);
  card_ = new DialogCard(this);
  card_->setObjectName(QStringLiteral("updateDialogCard"));
  outer->addWidget(card_, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(card_);
  icon_ = new QLabel(card_);
  icon_->setAlignment(Qt::AlignCenter);
  column->addWidget(icon_, 0, Qt::AlignHCenter);

  title_ = new QLabel(card_);
  title_->setObjectName(QStringLiteral("updateDialogTitle"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  column->addWidget(title_);

  whatsNew_ = new QTextBrowser(card_);
  whatsNew_->setObjectName(QStringLiteral("updateWhatsNew"));
  whatsNew_->setFrameShape(QFrame::NoFrame);
  whatsNew_->setStyleSheet(QStringLiteral("QTextBrowser { border: none; background: transparent; }"));
  // The browser must not follow links itself, as it would try to load the target in place of the
  // text. anchorClicked is still emitted, and the handler below decides.
  whatsNew_->setOpenLinks(false);
  whatsNew_->viewport()->setAutoFillBackground(false);
  whatsNew_->setAutoFillBackground(false);
  connect(whatsNew_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // A link that is not a web link is ignored silently; the log line is written only when opening
    // a web link failed.
    if (isWebLink(url) && !services_.openExternal(url))
      qCDebug(lcApp).noquote() << "launchUrl:" << url.toDisplayString();
  });
  column->addWidget(whatsNew_, 1);

  progressArea_ = new QWidget(card_);
  auto* progressColumn = new QVBoxLayout(progressArea_);
  progressColumn->setContentsMargins(0, 0, 0, 0);
  auto* progressRow = new QHBoxLayout;
  progressLabel_ = new QLabel(progressArea_);
  percent_ = new QLabel(progressArea_);
  percent_->setObjectName(QStringLiteral("updatePercent"));
  progressRow->addWidget(progressLabel_, 1);
  progressRow->addWidget(percent_);
  progressColumn->addLayout(progressRow);
  progressBar_ = new QProgressBar(progressArea_);
  progressBar_->setTextVisible(false);
  progressColumn->addWidget(progressBar_);
  column->addWidget(progressArea_);

  message_ = new QLabel(card_);
  message_->setObjectName(QStringLiteral("updateMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  column->addWidget(message_);
  website_ = new QPushButton(card_);
  website_->setObjectName(QStringLiteral("updateOpenWebsite"));
  setThemeRole(website_, ThemeRole::textButton);
  connect(website_, &QPushButton::clicked, this, &MerchantDesktopUpdateDialog::openWebFallback);
  column->addWidget(website_, 0, Qt::AlignHCenter);

  auto* buttons = new QHBoxLayout;
  // For a mandatory update the button is never created and laterButton_ stays null, so later uses
  // have to test it.
  if (!mandatory_) {
    laterButton_ = new QPushButton(card_);
    laterButton_->setObjectName(QStringLiteral("updateLater"));
    setThemeRole(laterButton_, ThemeRole::outlinedButton);
    connect(laterButton_, &QPushButton::clicked, this, &MerchantDesktopUpdateDialog::pressLater);
    buttons->addWidget(laterButton_);
  }
  mainButton_ = new QPushButton(card_);
  mainButton_->setObjectName(QStringLiteral("updateMain"));
  setThemeRole(mainButton_, ThemeRole::filledButton);
  // Without an explicit alignment, Qt's style sheets push Arabic text to
  // one edge of a wide button, away from its icon.
  mainButton_->setStyleSheet(QStringLiteral("text-align: center;"));
  connect(mainButton_, &QPushButton::clicked, this, &MerchantDesktopUpdateDialog::pressMain);
  buttons->addWidget(mainButton_, 1);
  column->addLayout(buttons);

  UiScale::instance().bind(card_, [this, column, buttons, outer] {
    UiScale& scale = UiScale::instance();
    outer->setContentsMargins(scale.margins(24));
    column->setContentsMargins(scale.margins(24));
    column->setSpacing(scale.px(16));
    buttons->setSpacing(scale.px(12));
    card_->setMaximumWidth(scale.px(400));
    // Keeps the card between 280 and 400 wide, less 24 on either side of the window. At a zoom of
    // 1, a dialog 340 wide gives 292, one of 300 is held at 280 and one of 900 at 400.
    card_->setMinimumWidth(std::min(scale.px(400), std::max(scale.px(280), width() - scale.px(48))));
    whatsNew_->setMinimumHeight(scale.px(60));
    QFont font = scaledFont(card_->font(), 1.3);
    font.setBold(true);
    title_->setFont(font);
    // The badge and the button's icon are pixmaps drawn for one zoom, so they have to be drawn
    // again here; layouts and fonts alone would not refresh them.
    render();
  });
  connect(coordinator_.get(), &DesktopUpdateCoordinator::changed, this, &MerchantDesktopUpdateDialog::render);
  render();
}

// Defined here, where DesktopUpdateCoordinator is complete; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
MerchantDesktopUpdateDialog::~MerchantDesktopUpdateDialog() = default;

// May run at any time and any number of times, as it only reads the flags and the coordinator. It
// runs on each change the coordinator signals, so work added here is repeated throughout a
// download.
void MerchantDesktopUpdateDialog::render() {
  const auto& t = texts().app().desktopUpdate();
  const UiScale& scale = UiScale::instance();
  const double ratio = devicePixelRatioF();
  const QColor primary = currentTheme().colorScheme.primary;
  icon_->setPixmap(iconBadge(mandatory_, primary, scale.px(80), ratio));
  title_->setText(mandatory_ ? t.mandatoryUpdate() : t.updateAvailable());

  // Remote text: read as Markdown without raw HTML.
  const QString markdown = rule_.whatsnew.trimmed().isEmpty() ? t.newVersionAppAvailable() : rule_.whatsnew;
  // The shown source is remembered in a property, so the document is rebuilt only when the text
  // differs and not on each progress step. The fallback text varies with the language and is then
  // replaced as well.
  if (whatsNew_->property("shownMarkdown").toString() != markdown) {
    whatsNew_->document()->setMarkdown(
        markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    whatsNew_->setProperty("shownMarkdown", markdown);
  }

  const bool busy = checking_ || downloading_;
  progressArea_->setVisible(busy);
  if (busy) {
    progressLabel_->setText(checking_ ? t.checkingUpdate() : t.downloadingUpdate());
    const double progress = coordinator_->downloadProgress();
    percent_->setText(downloadPercentText(texts(), progress));
    if (checking_) {
      // An empty range makes Qt show a busy indicator, as the check has no measurable progress.
      progressBar_->setRange(0, 0);
    } else {
      progressBar_->setRange(0, 1000);
      // A thousand steps let the bar move more finely than the percent label: 0.456 sets it to
      // 456.
      progressBar_->setValue(static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * 1000)));
    }
  }

  if (const std::optional<QString> failure = errorText()) {
    message_->setText(*failure);
    setThemeRole(message_, ThemeRole::fieldErrorText);
  } else if (noUpdate_) {
    message_->setText(t.noUpdateAvailable());
    // An earlier failure may have left the error role on this label. Style sheets do not look at a
    // changed property by themselves, so the label is unpolished and polished to drop the error
    // look.
    message_->setProperty(kThemeRoleProperty, QVariant());
    message_->style()->unpolish(message_);
    message_->style()->polish(message_);
  }
  message_->setVisible(failure_ || noUpdate_);
  website_->setText(t.openWebsite());
  // The website is offered only after a failure, as another way to get the build; a plain "no
  // update" does not show it.
  website_->setVisible(failure_.has_value());

  if (laterButton_) laterButton_->setText(texts().app().general().later());
  if (readyToRestart_) {
    mainButton_->setText(t.restartUpdate());
    mainButton_->setIcon(QIcon());
  } else {
    mainButton_->setText(t.update());
    mainButton_->setIcon(lineIcon(LineIcon::download, currentTheme().colorScheme.onPrimary, scale.px(18)));
  }
  // Disabled during the check and the download, yet enabled when ready to restart, since both busy
  // flags are false by then.
  mainButton_->setEnabled(!busy);
}

void MerchantDesktopUpdateDialog::pressLater() {
  // Copied to the stack because closing may lead to the dialog's deletion. After done() no member
  // is touched, and the callback itself is free to delete the dialog.
  auto later = later_;
  done(QDialog::Rejected);
  if (later) later();
}

void MerchantDesktopUpdateDialog::pressMain() {
  // Tested first, because the same button restarts once a download is in place; otherwise a press
  // would begin the whole check again.
  if (readyToRestart_) {
    restart();
    return;
  }
  if (checking_ || downloading_) return;
  // The task is dropped here, which works because runUpdate catches its own exceptions and shows
  // them in the dialog.
  runUpdate();
}

QCoro::Task<void> MerchantDesktopUpdateDialog::restart() {
  // A second call while the leave question is open returns at once, so the question is asked only
  // once at a time.
  if (askingToQuit_) co_return;
  QPointer<MerchantDesktopUpdateDialog> self(this);
  // Handed to the quit service, which may run it after the dialog is gone; the QPointer then turns
  // it into a no-op.
  std::function<void()> apply = [self] {
    if (self) self->coordinator_->restartApp();
  };
  if (services_.quitWhenAllowed) {
    askingToQuit_ = true;
    // A screen's leave question shows in the window beneath the dialog,
    // which steps aside for it and comes back when the merchant stays.
    hide();
    auto asking = services_.quitWhenAllowed(std::move(apply));
    const bool quitting = co_await std::move(asking);
    if (!self) co_return;
    askingToQuit_ = false;
    // The dialog returns if the merchant stays or the restart failed. After a plain "stay",
    // readyToRestart_ is still true, so the button can be pressed again without another download.
    if (!quitting || coordinator_->lastError()) show();
  } else {
    apply();
  }
  if (coordinator_->lastError()) showFailure(coordinator_->lastFailure());
}

// The shared end of a failed check, download or restart. Clearing readyToRestart_ turns the main
// button back into "Update", so the next press starts over with a fresh check.
void MerchantDesktopUpdateDialog::showFailure(std::exception_ptr failure) {
  checking_ = false;
  downloading_ = false;
  readyToRestart_ = false;
  failure_ = failureReason(failure);
  render();
}

std::optional<QString> MerchantDesktopUpdateDialog::errorText() const {
  if (!failure_) return std::nullopt;
  // The update service's own failures (a missing hash list, a refused file)
  // are developer texts for the log; the merchant reads the download text.
  if (failure_->kind == FailureKind::unexpected) return texts().app().desktopUpdate().couldNotDownloadUpdate();
  return failureText(*failure_, texts());
}

QCoro::Task<void> MerchantDesktopUpdateDialog::runUpdate() {
  QPointer<MerchantDesktopUpdateDialog> self(this);
  try {
    checking_ = true;
    noUpdate_ = false;
    failure_.reset();
    // Drawn before the first wait, so the button is disabled and the progress shown as soon as the
    // press is handled.
    render();
    co_await coordinator_->checkForRemoteUpdate();
    if (!self) co_return;
    // The coordinator records failures in lastError instead of relying on exceptions alone, so it
    // is read after each step. "No newer build" can arrive as its own error code or as no error
    // with nothing found, and both end in the same message.
    const auto& error = coordinator_->lastError();
    // No newer build is not a failure: say so instead of offering the site.
    if ((error && *error == QLatin1String(DesktopUpdateCoordinator::kNoRemoteUpdate)) ||
        (!error && !coordinator_->hasRemoteUpdate())) {
      checking_ = false;
      noUpdate_ = true;
      render();
      co_return;
    }
    if (error) {
      showFailure(coordinator_->lastFailure());
      co_return;
    }
    // The two flags change with no wait between them, so a press can't slip in between the phases
    // and start a second run.
    checking_ = false;
    downloading_ = true;
    render();
    co_await coordinator_->startDownload();
    // Checked before the coordinator is read, since the dialog owns it and both are gone together.
    if (!self) co_return;
    if (coordinator_->lastError()) {
      showFailure(coordinator_->lastFailure());
      co_return;
    }
    downloading_ = false;
    readyToRestart_ = true;
    render();
  } catch (...) {
    // Covers whatever the coordinator threw rather than recorded. The failure is logged even if
    // the dialog has been destroyed; only showing it needs the dialog.
    const std::exception_ptr failure = std::current_exception();
    QUELVA_CO_DEBUG(lcApp).noquote() << "Desktop update failed:" << errorLogText(failure);
    if (self) showFailure(failure);
  }
}

void MerchantDesktopUpdateDialog::openWebFallback() {
  // A failed launch is only logged; the dialog stays as it was, and the button can be pressed
  // again.
  if (!services_.openExternal(services_.webFallbackUrl))
    qCDebug(lcApp).noquote() << "launchUrl: could not open" << services_.webFallbackUrl.toDisplayString();
}

}  // namespace ravureda

#include "moc_merchant_desktop_update_dialog.cpp"
