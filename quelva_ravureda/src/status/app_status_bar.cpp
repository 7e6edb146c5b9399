/*
 * Assembles the bar around a request view that takes the full width, and inserts the realtime and
 * version items into that view's two groups. The version item starts in a loading look and is
 * filled in once the event loop runs, whether the read succeeds or fails. Its drawing goes through
 * renderVersion(), which is repeated after a language or palette change and depends only on the
 * loading flag and the stored package information.
 */
#include "quelva_ravureda/src/status/app_status_bar.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_status_bar.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/status/realtime_status_item.h"
#include "quelva_ravureda/src/status/request_status_view.h"
#include "quelva_ravureda/src/updater/installed_program.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

QString orDashes(const std::optional<PackageInfo>& info, QString PackageInfo::*part) {
  // Missing information and an empty part read the same, so callers need not tell them apart.
  if (!info || ((*info).*part).isEmpty()) return QStringLiteral("--");
  return (*info).*part;
}

}  // namespace

std::optional<PackageInfo> runningPackageInfo() {
  QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty()) version = QStringLiteral(QUELVA_APP_VERSION);
  // A missing build number is passed on as an empty string, which orDashes() later shows as
  // dashes.
  return PackageInfo{version, InstalledProgram::running().buildNumber().value_or(QString())};
}

QString versionLabel(const std::optional<PackageInfo>& info) {
  // With version 1.2.0 and no build number this gives "v1.2.0+--"; with no information at all,
  // "v--+--".
  return u'v' + orDashes(info, &PackageInfo::version) + u'+' + orDashes(info, &PackageInfo::buildNumber);
}

AppStatusBar::AppStatusBar(StatusMonitor& monitor, quelva::Realtime* realtime, PackageInfoReader readPackageInfo,
                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("appStatusBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(UiScale::instance().px(2));
  requests_ = new RequestStatusView(monitor, this);
  row->addWidget(requests_, 1);
  if (realtime) {
    realtime_ = new RealtimeStatusItem(*realtime, this);
    // Goes in ahead of the environment item, with a divider between them.
    requests_->insertLeading(realtime_);
  }
  version_ = new QToolButton(this);
  version_->setObjectName(QStringLiteral("versionItem"));
  requests_->insertBeforeReport(version_);

  connect(version_, &QToolButton::clicked, this, [this] {
    // Until the read has finished there is nothing to copy, so clicks are ignored.
    if (loading_) return;
    // The clipboard text is in English in every language and has two lines, "Version: 1.2.0" and
    // "Build: 118". The success message appears only if the copy worked.
    if (!copyToClipboard(nativeClipboard(), QStringLiteral("Version: ") + orDashes(package_, &PackageInfo::version) +
                                                QStringLiteral("\nBuild: ") +
                                                orDashes(package_, &PackageInfo::buildNumber))) {
      SnackbarContextX::showErrorSnackBar(this, copyFailedText());
      return;
    }
    SnackbarContextX::showSnackBar(
        this, LocaleSettings::instance().currentTranslations().statusBar().versionInfoCopied(), std::nullopt,
        std::nullopt, 2s);
  });
  onLanguageChange(this, [this] { renderVersion(); });
  renderVersion();
  // The bar is the timer's context object, so the read is dropped if the bar is destroyed first.
  // The reader is moved into the callback because the constructor's argument is gone by then.
  QTimer::singleShot(0, this, [this, read = std::move(readPackageInfo)] {
    try {
      // An empty reader is allowed and counts as no information.
      package_ = read ? read() : std::nullopt;
    } catch (const std::exception&) {
      // Unreadable package information shows as "--".
      package_.reset();
    }
    // Set after both outcomes, so a failed read also ends the loading look and makes the item
    // clickable.
    loading_ = false;
    renderVersion();
  });
}

void AppStatusBar::changeEvent(QEvent* event) {
  // Icon and text colours are fixed when the look is applied, so a new theme needs a fresh
  // drawing.
  if (event->type() == QEvent::PaletteChange) renderVersion();
  QWidget::changeEvent(event);
}

void AppStatusBar::renderVersion() {
  const auto& translations = LocaleSettings::instance().currentTranslations();
  const auto& texts = translations.statusBar();
  if (loading_) {
    applyStatusItemLook(*version_, LineIcon::systemUpdate, ThemeRoles::tint(currentTheme().roles.info, 70));
    // Must follow applyStatusItemLook(), which sets the pointing hand; the arrow shows that a
    // click does nothing yet. The loaded branch gets the hand back through the same call.
    version_->setCursor(Qt::ArrowCursor);
    version_->setText(translations.g().loading());
    version_->setToolTip(texts.loadingVersionInfo());
    return;
  }
  applyStatusItemLook(*version_, LineIcon::infoOutline, currentTheme().roles.mutedText);
  version_->setText(versionLabel(package_) + QChar(0x200E));
  version_->setToolTip(texts.versionTooltip(orDashes(package_, &PackageInfo::version),
                                            orDashes(package_, &PackageInfo::buildNumber)));
}

}  // namespace ravureda

#include "moc_app_status_bar.cpp"
