/*
 * Lays a picture over a blurred copy of the window and turns a tap on it into one action. The
 * constructor builds the picture view and the close button, then starts the load, which reports
 * back through image_, loading_ and the view's refresh(). The view keeps no picture of its own: it
 * reads the dialog's fields when it paints and passes a tap inside the fitted picture to
 * tapImage(). A completed tap ends the dialog as Accepted, the button as Rejected.
 */
#include "quelva_ravureda/src/remote_config/popup_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/remote_config/popup_rules.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// The window shows through, blurred, under black at 10 % opacity.
const QColor kTint(0, 0, 0, 26);
constexpr double kBlurSigma = 3.0;

}  // namespace

// The picture, fitted inside its area: a busy bar while it loads, the
// broken-picture sign when it could not be had.
class PopupDialog::ImageView final : public QWidget {
 public:
  explicit ImageView(PopupDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("popupImage"));
    setCursor(Qt::PointingHandCursor);
    busy_ = new QProgressBar(this);
    // An equal minimum and maximum put the bar into its endless busy mode.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
  }

  void refresh() {
    busy_->setVisible(dialog_.loading_);
    update();
  }

  // Painting and the hit test share this rectangle, so the area that answers is the area drawn. A
  // 400 by 200 picture in a 300 by 300 view is scaled to 300 by 150 and placed at (0, 75). Without
  // a picture the rectangle is empty and contains no point, so taps do nothing.
  [[nodiscard]] QRect imageRect() const {
    if (dialog_.image_.isNull()) return {};
    QSize fitted = dialog_.image_.deviceIndependentSize().toSize();
    fitted.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int w = UiScale::instance().px(48);
    busy_->setGeometry((width() - w) / 2, (height() - 4) / 2, w, 4);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!dialog_.image_.isNull()) {
      painter.drawImage(imageRect(), dialog_.image_);
    } else if (!dialog_.loading_) {
      const int size = UiScale::instance().px(48);
      paintLineIcon(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size), LineIcon::brokenImage,
                    currentTheme().pictures.onOverlay);
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    // Only the picture itself answers; around it is the barrier.
    if (imageRect().contains(event->position().toPoint())) {
      dialog_.tapImage();
    }
    event->accept();
  }

  // An ignored press would travel up to the dialog, which treats it as a tap on the barrier.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }

 private:
  PopupDialog& dialog_;
  QProgressBar* busy_ = nullptr;
};

PopupDialog::PopupDialog(QWidget* window, quelva::PopupConfig popup, QMap<QString, QString> pathParameters,
                         PopupDialogActions actions, std::function<void()> interacted)
    : WindowOverlayDialog(window, kTint),
      popup_(std::move(popup)),
      parameters_(std::move(pathParameters)),
      actions_(std::move(actions)),
      interacted_(std::move(interacted)) {
  setObjectName(QStringLiteral("popupDialog"));
  setBarrierDismisses(false);
  // The copy is taken while the dialog is still hidden, so the popup does not appear in its own
  // backdrop.
  if (window) setBackdrop(blurredPictureOf(window->window(), kBlurSigma * UiScale::instance().zoom()));

  auto* column = new QVBoxLayout(this);
  view_ = new ImageView(*this);
  column->addWidget(view_, 1);
  close_ = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().close(), this);
  close_->setObjectName(QStringLiteral("popupCloseButton"));
  setThemeRole(close_, ThemeRole::filledButton);
  connect(close_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  column->addWidget(close_, 0, Qt::AlignHCenter);
  UiScale::instance().bind(this, [this, column] {
    UiScale& scale = UiScale::instance();
    column->setContentsMargins(scale.margins(24));
    column->setSpacing(scale.px(16));
    close_->setIcon(lineIcon(LineIcon::close, currentTheme().colorScheme.onPrimary, scale.px(18)));
  });
  view_->refresh();
  // This comes last because the coroutine runs at once and, with no loader set, finishes inside
  // this call, using view_.
  loadImage();
}

PopupDialog::~PopupDialog() = default;

QCoro::Task<void> PopupDialog::loadImage() {
  QPointer<PopupDialog> self(this);
  QImage image;
  if (actions_.loadImage) image = co_await actions_.loadImage(QUrl(popup_.imageUrl));
  // The dialog may be deleted while the picture is on its way; its members are then left alone.
  if (!self) co_return;
  image_ = std::move(image);
  loading_ = false;
  view_->refresh();
}

void PopupDialog::tapImage() {
  // Placeholders are filled before the checks, so the text tested is the text opened:
  // "/stores/:id" with id 7 is judged as "/stores/7".
  const QString target = injectParams(popup_.action.value, parameters_);
  if (popup_.action.type == quelva::PopupActionType::externalUrl) {
    // Strict parsing refuses a malformed address instead of repairing it, and one without a host
    // is refused even when its scheme fits.
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return;
    if (actions_.openExternal) actions_.openExternal(url);
  } else {
    if (!isInAppLocation(target)) return;
    if (actions_.goTo) actions_.goTo(target);
  }
  // The interaction and the chosen action are set before done(), which emits the dialog's finished
  // signal: a listener there already finds both.
  if (interacted_) interacted_();
  chosen_ = popup_.action;
  done(QDialog::Accepted);
}

}  // namespace ravureda

#include "moc_popup_dialog.cpp"
