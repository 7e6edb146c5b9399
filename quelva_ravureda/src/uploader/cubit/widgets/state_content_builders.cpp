#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_app_uploader.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/glass_components.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <QUrl>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

const TranslationsAppUploaderFieldAr& uploaderCardTexts() {
  return LocaleSettings::instance().currentTranslations().app().uploader().field();
}

QLabel* uploaderCardLabel(const QString& text, const TextStyle& style, const QColor& color, const char* name) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(UiScale::instance().font(style));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

// Keeps `button` in the top right corner of `card`, `gap` inside.
class CardCornerPin final : public QObject {
 public:
  CardCornerPin(QWidget* card, QWidget* button, int gap) : QObject(card), card_(card), button_(button), gap_(gap) {
    card->installEventFilter(this);
    button->setParent(card);
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == card_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
    return false;
  }

 private:
  // The gap counts from the card's face, inside the room of its shadow.
  void place() {
    const UiScale& scale = UiScale::instance();
    button_->move(card_->width() - scale.px(GlassContainer::kShadowSide) - button_->width() - gap_,
                  scale.px(GlassContainer::kShadowTop) + gap_);
    button_->raise();
  }
  QWidget* card_;
  QWidget* button_;
  int gap_;
};

// The uploaded card: the picture, a shaded band at the top and the row of
// edit, replace and remove laid over it.
class UploadedCard final : public QWidget {
 public:
  UploadedCard(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
               const UploaderCardActions& actions) {
    setObjectName(QStringLiteral("uploadedCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    picture_ = new UploadedPictureView(url, maxWidth, maxHeight);
    // The picture takes the width it is given, up to its own bound, centred.
    layout->addWidget(picture_, 0, maxWidth ? Qt::AlignHCenter : Qt::Alignment());
    picture_->setOnSettled([this] { placeOverPicture(); });
    band_ = new QWidget(this);
    band_->setAttribute(Qt::WA_TransparentForMouseEvents);
    band_->installEventFilter(this);
    row_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(row_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(UiScale::instance().px(6));
    const auto& texts = uploaderCardTexts();
    auto* edit = new GlassButton(texts.edit(), [edit = actions.edit, url] {
      if (edit) edit(url);
    });
    edit->setObjectName(QStringLiteral("uploaderEdit"));
    auto* replace = new GlassButton(texts.replace(), actions.pick);
    replace->setObjectName(QStringLiteral("uploaderReplace"));
    auto* remove = new GlassIconButton(LineIcon::trash, texts.remove(), actions.remove);
    remove->setObjectName(QStringLiteral("uploaderRemove"));
    buttons->addWidget(edit);
    buttons->addWidget(replace);
    buttons->addStretch(1);
    buttons->addWidget(remove);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    placeOverPicture();
  }
  // The band and the buttons lie over the picture itself, not its box.
  void placeOverPicture() {
    const QRect shown = picture_->pictureBox().translated(picture_->pos());
    band_->setGeometry(shown.x(), shown.y(), shown.width(), std::min(shown.height(), UiScale::instance().px(100)));
    const int gap = UiScale::instance().px(16);
    row_->setGeometry(shown.x() + gap, shown.y() + gap, std::max(0, shown.width() - 2 * gap), row_->sizeHint().height());
    band_->raise();
    row_->raise();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == band_ && event->type() == QEvent::Paint) {
      QPainter painter(band_);
      painter.setRenderHint(QPainter::Antialiasing);
      QLinearGradient shade(0, 0, 0, band_->height());
      shade.setColorAt(0, QColor(0, 0, 0, 89));
      shade.setColorAt(1, QColor(0, 0, 0, 0));
      const double radius = UiScale::instance().scaled(GlassContainer::kRadius);
      QPainterPath clip;
      clip.addRoundedRect(QRectF(0, 0, band_->width(), band_->height() + radius), radius, radius);
      painter.setClipPath(clip);
      painter.fillRect(band_->rect(), shade);
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  UploadedPictureView* picture_;
  QWidget* band_;
  QWidget* row_;
};

}  // namespace

double clampUploadProgress(double progress) {
  if (!std::isfinite(progress)) return 0;
  return std::clamp(progress, 0.0, 1.0);
}

QString uploaderCardKey(const UploaderState& state) {
  switch (state.kind()) {
    case UploaderState::Kind::initial:
      return QStringLiteral("uploader-idle");
    case UploaderState::Kind::uploading:
      return QStringLiteral("uploader-uploading");
    case UploaderState::Kind::uploaded:
      return QStringLiteral("uploader-uploaded-") + state.urls().value(0);
    case UploaderState::Kind::error:
      break;
  }
  const QByteArray digest = QCryptographicHash::hash(state.message().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("uploader-error-") + QString::fromLatin1(digest);
}

namespace {

// The idle card's face: the upload mark over the invitation. In a card too
// short for both at full size (a picture box of 200), the mark shrinks and
// then goes, so the invitation is never cut.
class UploaderIdleFace final : public QWidget {
 public:
  UploaderIdleFace() {
    const Theme theme = currentTheme();
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The card's box decides the size; the face fits itself into it.
    column_->setSizeConstraint(QLayout::SetNoConstraint);
    column_->addStretch(1);
    icon_ = new LineIconWidget(LineIcon::upload, theme.colorScheme.primary, kFullIcon);
    column_->addWidget(icon_, 0, Qt::AlignHCenter);
    TextStyle style = theme.textTheme.titleMedium;
    style.weight = 600;
    text_ = uploaderCardLabel(uploaderCardTexts().dragOrTap(), style, theme.colorScheme.onSurface, "uploaderIdleText");
    fullFont_ = text_->font();
    smallFont_ = UiScale::instance().font(theme.textTheme.bodyMedium);
    tinyFont_ = UiScale::instance().font(theme.textTheme.bodySmall);
    column_->addWidget(text_);
    column_->addStretch(1);
    fit(QSize(0, QWIDGETSIZE_MAX));
  }

  [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    fit(size());
    QWidget::resizeEvent(event);
  }

 private:
  static constexpr int kFullIcon = 56;
  static constexpr int kSmallIcon = 32;

  [[nodiscard]] int textHeightIn(QSize room) const {
    return room.width() > 0 ? text_->heightForWidth(room.width()) : text_->sizeHint().height();
  }

  // The first look that fits, from the full one down: a smaller mark, then
  // smaller letters, then the text alone.
  void fit(QSize room) {
    const UiScale& scale = UiScale::instance();
    struct Look {
      const QFont* font;
      int icon;
      int gap;
    };
    const Look looks[] = {{&fullFont_, kFullIcon, 18}, {&fullFont_, kSmallIcon, 8}, {&smallFont_, kSmallIcon, 8},
                          {&fullFont_, 0, 0},          {&smallFont_, 0, 0},          {&tinyFont_, 0, 0}};
    for (const Look& look : looks) {
      text_->setFont(*look.font);
      const int side = scale.px(look.icon);
      const int gap = scale.px(look.gap);
      if (textHeightIn(room) + side + gap > room.height() && &look != &looks[std::size(looks) - 1]) continue;
      icon_->setFixedSize(std::max(side, 1), std::max(side, 1));
      icon_->setVisible(look.icon > 0);
      column_->setSpacing(gap);
      return;
    }
  }

  QVBoxLayout* column_;
  LineIconWidget* icon_;
  QLabel* text_;
  QFont fullFont_;
  QFont smallFont_;
  QFont tinyFont_;
};

}  // namespace

QWidget* buildIdleCard(double aspectRatio, const UploaderCardActions& actions) {
  auto* card = new GlassContainer(aspectRatio, new UploaderIdleFace, false);
  card->setObjectName(QStringLiteral("uploaderIdleCard"));
  card->setOnTap(actions.pick);
  return card;
}

QWidget* buildUploadingCard(double aspectRatio, double progress, const UploaderCardActions& actions) {
  const Theme theme = currentTheme();
  const double shown = clampUploadProgress(progress);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch(1);
  auto* logo = new QuelvaAnimatedLogo(nullptr, shown);
  logo->setFixedSize(UiScale::instance().size(34, 60));
  column->addWidget(logo, 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(18));
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.weight = 600;
  column->addWidget(uploaderCardLabel(uploaderCardTexts().uploading(), titleStyle, theme.colorScheme.onSurface,
                                      "uploaderUploadingTitle"));
  column->addSpacing(UiScale::instance().px(8));
  TextStyle percentStyle = theme.textTheme.headlineSmall;
  percentStyle.weight = 700;
  auto* percent = uploaderCardLabel(QStringLiteral("%1%").arg(std::lround(100 * shown)), percentStyle,
                                    theme.colorScheme.onSurface, "uploaderPercent");
  // A number with its sign reads the same in every language.
  percent->setLayoutDirection(Qt::LeftToRight);
  column->addWidget(percent);
  column->addSpacing(UiScale::instance().px(18));
  auto* bar = new QProgressBar;
  bar->setObjectName(QStringLiteral("uploaderProgressBar"));
  bar->setTextVisible(false);
  bar->setFixedHeight(UiScale::instance().px(6));
  if (std::isfinite(progress)) {
    bar->setRange(0, 1000);
    bar->setValue(int(std::lround(shown * 1000)));
  } else {
    bar->setRange(0, 0);  // no end: the total was not known
  }
  const int radius = UiScale::instance().px(3);
  bar->setStyleSheet(QStringLiteral("QProgressBar{border:none;border-radius:%1px;background:%2;}"
                                    "QProgressBar::chunk{border-radius:%1px;background:%3;}")
                         .arg(radius)
                         .arg(theme.colorScheme.surfaceContainerHighest.name(QColor::HexArgb),
                              theme.colorScheme.primary.name(QColor::HexArgb)));
  column->addWidget(bar);
  column->addStretch(1);
  auto* card = new GlassContainer(aspectRatio, content, true);
  card->setObjectName(QStringLiteral("uploaderUploadingCard"));
  auto* cancel = new GlassIconButton(LineIcon::close, uploaderCardTexts().cancelUpload(), actions.cancel);
  cancel->setObjectName(QStringLiteral("uploaderCancel"));
  new CardCornerPin(card, cancel, UiScale::instance().px(12));
  return card;
}

QWidget* buildUploadedCard(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
                           const UploaderCardActions& actions) {
  return new UploadedCard(url, maxWidth, maxHeight, actions);
}

QWidget* buildErrorCard(double aspectRatio, const QString& message, const UploaderCardActions& actions) {
  const Theme theme = currentTheme();
  const auto& texts = uploaderCardTexts();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch(1);
  column->addWidget(new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 56), 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(16));
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.weight = 600;
  column->addWidget(uploaderCardLabel(texts.failedTitle(), titleStyle, theme.colorScheme.onSurface, "uploaderErrorTitle"));
  column->addSpacing(UiScale::instance().px(12));
  QColor dim = theme.colorScheme.onSurface;
  dim.setAlphaF(0.85);
  QLabel* text = uploaderCardLabel(message, theme.textTheme.bodyMedium, dim, "uploaderErrorMessage");
  // At most three lines; a longer message ends in an ellipsis.
  const QFontMetrics metrics(text->font());
  text->setMaximumHeight(metrics.lineSpacing() * 3);
  text->setText(metrics.elidedText(message, Qt::ElideRight, metrics.averageCharWidth() * 40 * 3));
  column->addWidget(text);
  column->addSpacing(UiScale::instance().px(24));
  auto* retry = new QPushButton(lineIcon(LineIcon::refresh, theme.colorScheme.onPrimary, UiScale::instance().px(18)),
                                texts.retry());
  retry->setObjectName(QStringLiteral("uploaderRetry"));
  retry->setCursor(Qt::PointingHandCursor);
  retry->setProperty("filled", true);
  if (actions.pick) QObject::connect(retry, &QPushButton::clicked, retry, [pick = actions.pick] { pick(); });
  column->addWidget(retry, 0, Qt::AlignHCenter);
  column->addSpacing(UiScale::instance().px(8));
  auto* cancel = new QPushButton(texts.cancel());
  cancel->setObjectName(QStringLiteral("uploaderErrorCancel"));
  cancel->setFlat(true);
  cancel->setCursor(Qt::PointingHandCursor);
  if (actions.remove) QObject::connect(cancel, &QPushButton::clicked, cancel, [remove = actions.remove] { remove(); });
  column->addWidget(cancel, 0, Qt::AlignHCenter);
  column->addStretch(1);
  auto* card = new GlassContainer(aspectRatio, content, true);
  card->setObjectName(QStringLiteral("uploaderErrorCard"));
  card->setOnTap(actions.pick);
  return card;
}

UploadedPictureView::UploadedPictureView(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
                                         QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth), maxHeight_(maxHeight) {
  setObjectName(QStringLiteral("uploadedPicture"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (maxWidth_) setMaximumWidth(UiScale::instance().px(*maxWidth_));
  if (maxHeight_) setMaximumHeight(UiScale::instance().px(*maxHeight_));
  auto* spinner = new ProgressSpinner(UiScale::instance().px(32), this);
  spinner_ = spinner;
  QPointer<UploadedPictureView> self(this);
  [](QPointer<UploadedPictureView> view, QUrl address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(address);
    const QImage image = co_await std::move(loading);
    if (!view) co_return;
    view->image_ = image;
    view->status_ = image.isNull() ? Status::failed : Status::shown;
    view->spinner_->hide();
    view->updateGeometry();
    view->update();
    if (view->onSettled_) view->onSettled_();
  }(self, QUrl(url));
}

int UploadedPictureView::heightForWidth(int width) const {
  int height = image_.isNull() ? width * 9 / 16 : int(std::lround(width * double(image_.height()) / image_.width()));
  if (maxHeight_) height = std::min(height, UiScale::instance().px(*maxHeight_));
  return std::max(height, UiScale::instance().px(120));
}

QRect UploadedPictureView::pictureBox() const {
  if (status_ != Status::shown || image_.isNull()) return rect();
  const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
  return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

QSize UploadedPictureView::sizeHint() const {
  const int width = maxWidth_ ? UiScale::instance().px(*maxWidth_) : UiScale::instance().px(320);
  return {width, heightForWidth(width)};
}

void UploadedPictureView::paintEvent(QPaintEvent*) {
  const Theme theme = currentTheme();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const double radius = UiScale::instance().scaled(GlassContainer::kRadius);
  const QRectF box(pictureBox());
  QPainterPath clip;
  clip.addRoundedRect(box, radius, radius);
  painter.setClipPath(clip);
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
  if (status_ == Status::shown) {
    painter.drawImage(box, image_);
  } else if (status_ == Status::failed) {
    const QColor back = theme.colorScheme.errorContainer.isValid() ? theme.colorScheme.errorContainer : theme.colorScheme.error;
    painter.fillRect(rect(), back);
    const double side = UiScale::instance().scaled(48);
    paintLineIcon(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), LineIcon::brokenImage,
                  theme.colorScheme.onErrorContainer);
  } else {
    QColor faint = theme.colorScheme.onSurface;
    faint.setAlphaF(0.06);
    painter.fillRect(rect(), faint);
  }
}

}  // namespace ravureda

#include "moc_state_content_builders.cpp"
