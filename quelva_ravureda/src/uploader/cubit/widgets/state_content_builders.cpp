#include "quelva_ravureda/src/uploader/cubit/widgets/state_content_builders.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_app_uploader.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/glass_components.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QCryptographicHash>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QTextLayout>
#include <QStyle>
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
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>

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

// `text` word-wrapped in `width` by `font`, kept to `lines` lines: past them
// the last line ends in an ellipsis, so a label never needs more room.
QString uploaderTextInLines(const QString& text, const QFont& font, int width, int lines) {
  if (lines <= 0 || width <= 0) return {};
  QTextLayout layout(text, font);
  layout.beginLayout();
  QList<std::pair<int, int>> spans;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    spans.append({line.textStart(), line.textLength()});
  }
  layout.endLayout();
  if (spans.size() <= lines) return text;
  const QFontMetrics metrics(font);
  const int last = spans[lines - 1].first;
  QString kept = text.left(last);
  kept += metrics.elidedText(text.mid(last).simplified(), Qt::ElideRight, width);
  return kept;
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
    button_->move(uploaderCardCorner(card_->size(), button_->size(), gap_).topLeft());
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
  UploadedCard(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight, double aspectRatio,
               const UploaderCardActions& actions)
      : aspectRatio_(aspectRatio) {
    setObjectName(QStringLiteral("uploadedCard"));
    picture_ = new UploadedPictureView(url, maxWidth, maxHeight);
    if (uploaderCardHeight(0, aspectRatio_)) {
      // The card's box is the other cards' (the field's aspect ratio): the
      // picture fills its face, up to its own bounds, centred (placePicture);
      // no layout hands the picture's own height up.
      picture_->setParent(this);
      QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      policy.setHeightForWidth(true);
      setSizePolicy(policy);
    } else {
      auto* layout = new QVBoxLayout(this);
      layout->setContentsMargins(0, 0, 0, 0);
      // The picture takes the width it is given, up to its own bound, centred.
      layout->addWidget(picture_, 0, maxWidth ? Qt::AlignHCenter : Qt::Alignment());
    }
    picture_->setOnSettled([this] { placeOverPicture(); });
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("uploadedShade"));
    band_->setAttribute(Qt::WA_TransparentForMouseEvents);
    band_->installEventFilter(this);
    const auto& texts = uploaderCardTexts();
    const std::function<void()> editNow = [edit = actions.edit, url] {
      if (edit) edit(url);
    };
    // Labelled where the picture is wide enough, else the same actions as
    // icons (their labels in the tooltips).
    edit_ = new GlassButton(texts.edit(), editNow, this);
    edit_->setObjectName(QStringLiteral("uploaderEdit"));
    replace_ = new GlassButton(texts.replace(), actions.pick, this);
    replace_->setObjectName(QStringLiteral("uploaderReplace"));
    editIcon_ = new GlassIconButton(LineIcon::edit, texts.edit(), editNow, this);
    editIcon_->setObjectName(QStringLiteral("uploaderEdit"));
    replaceIcon_ = new GlassIconButton(LineIcon::refresh, texts.replace(), actions.pick, this);
    replaceIcon_->setObjectName(QStringLiteral("uploaderReplace"));
    remove_ = new GlassIconButton(LineIcon::trash, texts.remove(), actions.remove, this);
    remove_->setObjectName(QStringLiteral("uploaderRemove"));
    // The picture's box moves when the picture has loaded and whenever the
    // layout gives the view another size.
    picture_->installEventFilter(this);
  }

 public:
  [[nodiscard]] bool hasHeightForWidth() const override {
    return uploaderCardHeight(0, aspectRatio_) ? true : QWidget::hasHeightForWidth();
  }
  [[nodiscard]] int heightForWidth(int width) const override {
    if (const std::optional<int> height = uploaderCardHeight(width, aspectRatio_)) return *height;
    return QWidget::heightForWidth(width);
  }
  [[nodiscard]] QSize sizeHint() const override {
    const int width = UiScale::instance().px(320);
    const std::optional<int> height = uploaderCardHeight(width, aspectRatio_);
    return height ? QSize(width, *height) : QWidget::sizeHint();
  }
  [[nodiscard]] QSize minimumSizeHint() const override {
    return uploaderCardHeight(0, aspectRatio_) ? QSize(0, 0) : QWidget::minimumSizeHint();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    placePicture();
    placeOverPicture();
  }
  // In a card of the rule, the picture's view is the face, within the
  // view's own bounds, centred in it.
  void placePicture() {
    if (!uploaderCardHeight(0, aspectRatio_)) return;
    const QRect face = uploaderCardFace(size());
    const QSize shown = face.size().boundedTo(picture_->maximumSize());
    picture_->setGeometry(QRect(QPoint(face.x() + (face.width() - shown.width()) / 2,
                                       face.y() + (face.height() - shown.height()) / 2),
                                shown));
  }
  // The three looks of the buttons, the first that fits the picture: Edit
  // and Replace labelled and Remove at the end of one row, the three as
  // icons in one row, or as icons in two rows (a portrait picture, a small
  // icon field), Remove at the end of the second.
  void placeOverPicture() {
    const UiScale& scale = UiScale::instance();
    QRect shown = picture_->pictureBox().translated(picture_->pos());
    // A picture too narrow or too low for the smallest look (a portrait
    // picture in a wide card) lends the buttons the whole box it is shown
    // in, shaded at the top like the picture.
    const int least = 2 * remove_->sizeHint().width() + scale.px(6) + 2 * scale.px(6);
    if (shown.width() < least || shown.height() < least) shown = picture_->geometry();
    band_->setGeometry(shown.x(), shown.y(), shown.width(), std::min(shown.height(), scale.px(100)));
    const int gap = std::clamp(std::min(shown.width(), shown.height()) / 10, scale.px(6), scale.px(16));
    const int spacing = scale.px(6);
    const QRect area(shown.x() + gap, shown.y() + gap, std::max(0, shown.width() - 2 * gap),
                     std::max(0, shown.height() - 2 * gap));
    const QSize icon = remove_->sizeHint();
    const QSize edit = edit_->sizeHint();
    const QSize replace = replace_->sizeHint();
    const bool labelled = edit.width() + replace.width() + icon.width() + 2 * spacing <= area.width();
    const bool oneRow = labelled || 3 * icon.width() + 2 * spacing <= area.width();
    const int rowHeight = labelled ? std::max(edit.height(), icon.height()) : icon.height();
    // Laid out from the start edge; mirrored in right-to-left text.
    const auto at = [&](QWidget* button, int x, int y, QSize size) {
      const QRect logical(area.x() + x, area.y() + y, size.width(), size.height());
      button->setGeometry(QStyle::visualRect(layoutDirection(), area, logical));
      button->show();
      button->raise();
    };
    for (QWidget* button : {edit_, replace_, editIcon_, replaceIcon_}) button->hide();
    if (labelled) {
      at(edit_, 0, (rowHeight - edit.height()) / 2, edit);
      at(replace_, edit.width() + spacing, (rowHeight - replace.height()) / 2, replace);
    } else {
      at(editIcon_, 0, 0, icon);
      at(replaceIcon_, icon.width() + spacing, 0, icon);
    }
    at(remove_, area.width() - icon.width(), oneRow ? (rowHeight - icon.height()) / 2 : rowHeight + spacing, icon);
    // Over a picture that did not show, the shade ends below the buttons and
    // the picture's note of why keeps below it.
    if (picture_->status() != UploadedPictureView::Status::shown) {
      const int rowsBottom = remove_->geometry().bottom() + 1;
      band_->setGeometry(shown.x(), shown.y(), shown.width(), std::min(shown.height(), rowsBottom + gap - shown.y()));
      picture_->setNoteTop(band_->geometry().bottom() + 1 - picture_->y());
    }
    band_->raise();
    for (QWidget* button : {edit_, replace_, editIcon_, replaceIcon_, remove_}) button->raise();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == picture_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) placeOverPicture();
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
  double aspectRatio_;
  UploadedPictureView* picture_;
  QWidget* band_;
  QWidget* edit_;
  QWidget* replace_;
  QWidget* editIcon_;
  QWidget* replaceIcon_;
  QWidget* remove_;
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

// The failure card's face: the mark, the title, the message and the Retry
// and Cancel buttons, in the first look that fits the card's box, from the
// full one down: a smaller mark, a shorter message, the buttons side by
// side, then as icons (their labels in the tooltips), then the title alone
// on one line. Nothing is laid over anything, and no text is cut: what is
// shortened ends in an ellipsis.
class UploaderErrorFace final : public QWidget {
 public:
  UploaderErrorFace(const QString& message, const UploaderCardActions& actions) : message_(message) {
    const Theme theme = currentTheme();
    const auto& texts = uploaderCardTexts();
    const UiScale& scale = UiScale::instance();
    icon_ = new LineIconWidget(LineIcon::errorOutline, theme.colorScheme.error, 56, this);
    TextStyle titleStyle = theme.textTheme.titleMedium;
    titleStyle.weight = 600;
    titleText_ = texts.failedTitle();
    title_ = uploaderCardLabel(titleText_, titleStyle, theme.colorScheme.onSurface, "uploaderErrorTitle");
    title_->setParent(this);
    QColor dim = theme.colorScheme.onSurface;
    dim.setAlphaF(0.85);
    text_ = uploaderCardLabel(message, theme.textTheme.bodyMedium, dim, "uploaderErrorMessage");
    text_->setParent(this);
    text_->setToolTip(message);
    retry_ = new QPushButton(lineIcon(LineIcon::refresh, theme.colorScheme.onPrimary, scale.px(18)), texts.retry(), this);
    retry_->setObjectName(QStringLiteral("uploaderRetry"));
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setProperty("filled", true);
    cancel_ = new QPushButton(texts.cancel(), this);
    cancel_->setObjectName(QStringLiteral("uploaderErrorCancel"));
    cancel_->setFlat(true);
    cancel_->setCursor(Qt::PointingHandCursor);
    retryIcon_ = new QToolButton(this);
    retryIcon_->setObjectName(QStringLiteral("uploaderRetry"));
    retryIcon_->setIcon(lineIcon(LineIcon::refresh, theme.colorScheme.primary, scale.px(20)));
    retryIcon_->setToolTip(texts.retry());
    retryIcon_->setAccessibleName(texts.retry());
    cancelIcon_ = new QToolButton(this);
    cancelIcon_->setObjectName(QStringLiteral("uploaderErrorCancel"));
    cancelIcon_->setIcon(lineIcon(LineIcon::close, theme.colorScheme.onSurface, scale.px(20)));
    cancelIcon_->setToolTip(texts.cancel());
    cancelIcon_->setAccessibleName(texts.cancel());
    for (QToolButton* button : {retryIcon_, cancelIcon_}) {
      button->setAutoRaise(true);
      button->setCursor(Qt::PointingHandCursor);
      button->setFixedSize(scale.px(32), scale.px(32));
      button->setIconSize(QSize(scale.px(20), scale.px(20)));
    }
    if (actions.pick)
      for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{retry_, retryIcon_})
        QObject::connect(button, &QAbstractButton::clicked, button, [pick = actions.pick] { pick(); });
    if (actions.remove)
      for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{cancel_, cancelIcon_})
        QObject::connect(button, &QAbstractButton::clicked, button, [remove = actions.remove] { remove(); });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    fit(QSize(scale.px(272), QWIDGETSIZE_MAX));
  }

  [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
  [[nodiscard]] QSize sizeHint() const override { return {UiScale::instance().px(272), natural_}; }
  // The card's shape decides the height (its aspect ratio), down to the
  // smallest look: the title on one line over the two icons.
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override {
    const UiScale& scale = UiScale::instance();
    const int smallest = QFontMetrics(title_->font()).lineSpacing() + scale.px(12) + retryIcon_->height();
    const auto* card = qobject_cast<const GlassContainer*>(parentWidget());
    if (!card || card->aspectRatio() <= 0) return std::max(natural_, smallest);
    const QMargins m = card->padding();
    return std::max(smallest, card->heightForWidth(width + m.left() + m.right()) - m.top() - m.bottom());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    fit(size());
    QWidget::resizeEvent(event);
  }

 private:
  struct Look {
    int icon;          // the mark's side, 0 for none
    int messageLines;  // 0: no message
    bool textButtons;  // labelled buttons, else icons
    bool stacked;      // labelled buttons one above the other
    bool titleWraps;   // else the title on one line
    bool title = true;  // off: the message alone, which says more, in a small card
  };

  void fit(QSize room) {
    const int width = std::max(0, room.width());
    static constexpr Look looks[] = {
        {56, 3, true, true, true},         {32, 3, true, true, true},         {32, 2, true, false, true},
        {0, 2, true, false, true},         {0, 2, false, false, true},        {0, 1, false, false, true},
        {0, 3, false, false, true, false}, {0, 2, false, false, true, false}, {0, 1, false, false, false},
        {0, 0, false, false, false},
    };
    for (const Look& look : looks) {
      if (place(look, width, room.height(), &looks[std::size(looks) - 1] == &look)) return;
    }
  }

  // Lays the face out in `look`; false, laying out nothing, when it does not
  // fit and `anyway` is not set.
  bool place(const Look& look, int width, int height, bool anyway) {
    const UiScale& scale = UiScale::instance();
    const int iconGap = scale.px(look.icon >= 56 ? 16 : 8);
    const int textGap = scale.px(8);
    const int buttonGap = scale.px(look.icon >= 56 ? 24 : 12);
    const QString title =
        look.titleWraps ? titleText_ : QFontMetrics(title_->font()).elidedText(titleText_, Qt::ElideRight, width);
    title_->setText(title);
    title_->setVisible(look.title);
    const int titleHeight = look.title ? title_->heightForWidth(width) : 0;
    const QString message = uploaderTextInLines(message_, text_->font(), width, look.messageLines);
    text_->setText(message);
    const int messageHeight = message.isEmpty() ? 0 : text_->heightForWidth(width);
    const QSize retry = retry_->sizeHint();
    const QSize cancel = cancel_->sizeHint();
    const int side = retryIcon_->width();
    int buttonsWidth = 0;
    int buttonsHeight = 0;
    if (look.textButtons && look.stacked) {
      buttonsWidth = std::max(retry.width(), cancel.width());
      buttonsHeight = retry.height() + scale.px(8) + cancel.height();
    } else if (look.textButtons) {
      buttonsWidth = retry.width() + scale.px(8) + cancel.width();
      buttonsHeight = std::max(retry.height(), cancel.height());
    } else {
      buttonsWidth = 2 * side + scale.px(8);
      buttonsHeight = side;
    }
    const int total = (look.icon ? scale.px(look.icon) + iconGap : 0) + titleHeight +
                      (messageHeight ? (look.title ? textGap : 0) + messageHeight : 0) + buttonGap + buttonsHeight;
    // A wrapped title breaks between words only: its longest word must fit.
    bool titleFits = true;
    if (look.title && look.titleWraps) {
      const QFontMetrics metrics(title_->font());
      for (const QString& word : titleText_.split(u' ', Qt::SkipEmptyParts))
        titleFits = titleFits && metrics.horizontalAdvance(word) <= width;
    }
    if (!anyway && (total > height || buttonsWidth > width || !titleFits)) return false;
    natural_ = total;
    int y = std::max(0, (height - total) / 2);
    icon_->setVisible(look.icon > 0);
    if (look.icon) {
      const int iconSide = scale.px(look.icon);
      icon_->setFixedSize(iconSide, iconSide);
      icon_->move((width - iconSide) / 2, y);
      y += iconSide + iconGap;
    }
    if (look.title) title_->setGeometry(0, y, width, titleHeight);
    y += titleHeight;
    text_->setVisible(messageHeight > 0);
    if (messageHeight) {
      if (look.title) y += textGap;
      text_->setGeometry(0, y, width, messageHeight);
      y += messageHeight;
    }
    y += buttonGap;
    retry_->setVisible(look.textButtons);
    cancel_->setVisible(look.textButtons);
    retryIcon_->setVisible(!look.textButtons);
    cancelIcon_->setVisible(!look.textButtons);
    // Retry first in the reading order: at the left, at the right in Arabic.
    const auto at = [&](QWidget* button, int x, int top, QSize size) {
      button->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(QPoint(x, top), size)));
    };
    if (look.textButtons && look.stacked) {
      at(retry_, (width - retry.width()) / 2, y, retry);
      at(cancel_, (width - cancel.width()) / 2, y + retry.height() + scale.px(8), cancel);
    } else {
      QWidget* first = look.textButtons ? static_cast<QWidget*>(retry_) : retryIcon_;
      QWidget* second = look.textButtons ? static_cast<QWidget*>(cancel_) : cancelIcon_;
      const QSize a = look.textButtons ? retry : QSize(side, side);
      const QSize b = look.textButtons ? cancel : QSize(side, side);
      const int x = (width - buttonsWidth) / 2;
      at(first, x, y + (buttonsHeight - a.height()) / 2, a);
      at(second, x + a.width() + scale.px(8), y + (buttonsHeight - b.height()) / 2, b);
    }
    return true;
  }

  QString message_;
  QString titleText_;
  LineIconWidget* icon_;
  QLabel* title_;
  QLabel* text_;
  QPushButton* retry_;
  QPushButton* cancel_;
  QToolButton* retryIcon_;
  QToolButton* cancelIcon_;
  int natural_ = 0;
};

QWidget* buildIdleCard(double aspectRatio, const UploaderCardActions& actions) {
  auto* card = new GlassContainer(aspectRatio, new UploaderIdleFace, false);
  card->setObjectName(QStringLiteral("uploaderIdleCard"));
  card->setOnTap(actions.pick);
  return card;
}

namespace {

// The uploading card's face: the logo, "Uploading...", the percentage and
// the bar, in the first look that fits the card's box, from the full one
// down: a smaller logo, no logo, then the percentage and the bar alone.
// Nothing lies under the card's cancel button in its corner: a look that
// would reach under it is laid out again below it.
class UploaderUploadingFace final : public QWidget {
 public:
  UploaderUploadingFace(double progress, QWidget* corner, int cornerGap) : corner_(corner), cornerGap_(cornerGap) {
    const Theme theme = currentTheme();
    const UiScale& scale = UiScale::instance();
    const double shown = clampUploadProgress(progress);
    logo_ = new QuelvaAnimatedLogo(this, shown);
    TextStyle titleStyle = theme.textTheme.titleMedium;
    titleStyle.weight = 600;
    title_ = uploaderCardLabel(uploaderCardTexts().uploading(), titleStyle, theme.colorScheme.onSurface,
                               "uploaderUploadingTitle");
    title_->setParent(this);
    TextStyle percentStyle = theme.textTheme.headlineSmall;
    percentStyle.weight = 700;
    percent_ = uploaderCardLabel(QStringLiteral("%1%").arg(std::lround(100 * shown)), percentStyle,
                                 theme.colorScheme.onSurface, "uploaderPercent");
    percent_->setParent(this);
    // A number with its sign reads the same in every language.
    percent_->setLayoutDirection(Qt::LeftToRight);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("uploaderProgressBar"));
    bar_->setTextVisible(false);
    if (std::isfinite(progress)) {
      bar_->setRange(0, 1000);
      bar_->setValue(int(std::lround(shown * 1000)));
    } else {
      bar_->setRange(0, 0);  // no end: the total was not known
    }
    const int radius = scale.px(3);
    bar_->setStyleSheet(QStringLiteral("QProgressBar{border:none;border-radius:%1px;background:%2;}"
                                       "QProgressBar::chunk{border-radius:%1px;background:%3;}")
                            .arg(radius)
                            .arg(theme.colorScheme.surfaceContainerHighest.name(QColor::HexArgb),
                                 theme.colorScheme.primary.name(QColor::HexArgb)));
    place(QSize(scale.px(272), scale.px(272)));
  }

  [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }
  [[nodiscard]] QSize sizeHint() const override { return {UiScale::instance().px(272), natural_}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    place(size());
    QWidget::resizeEvent(event);
  }

 private:
  struct Look {
    int logoHeight;  // 0: none (the logo is 34 wide for 60 high)
    bool title;
    int gap;  // between the parts
  };

  // Where the corner button lies in this face's coordinates; empty when none.
  [[nodiscard]] QRect cornerRect(QSize room) const {
    const auto* card = qobject_cast<const GlassContainer*>(parentWidget());
    if (!corner_ || !card) return {};
    // Where the card's pin puts it once the card has this face's size.
    const QMargins m = card->padding();
    const QSize cardSize(room.width() + m.left() + m.right(), room.height() + m.top() + m.bottom());
    return uploaderCardCorner(cardSize, corner_->size(), cornerGap_).translated(-m.left(), -m.top());
  }

  // The parts' boxes in `look` from `top`, centred in `room`; empty when it
  // does not fit (unless `anyway`).
  [[nodiscard]] std::optional<std::array<QRect, 4>> boxes(const Look& look, QSize room, int top, bool anyway) const {
    const UiScale& scale = UiScale::instance();
    const int width = room.width();
    const QSize logo(look.logoHeight ? scale.px(look.logoHeight * 34 / 60) : 0, look.logoHeight ? scale.px(look.logoHeight) : 0);
    bool titleFits = look.title;
    if (look.title) {
      const QFontMetrics metrics(title_->font());
      for (const QString& word : title_->text().split(u' ', Qt::SkipEmptyParts))
        titleFits = titleFits && metrics.horizontalAdvance(word) <= width;
    }
    if (look.title && !titleFits && !anyway) return std::nullopt;
    const int titleHeight = look.title ? title_->heightForWidth(width) : 0;
    const int percentHeight = percent_->sizeHint().height();
    const int barHeight = scale.px(6);
    const int gap = scale.px(look.gap);
    const int total = (logo.height() ? logo.height() + gap : 0) + (look.title ? titleHeight + scale.px(4) : 0) +
                      percentHeight + gap + barHeight;
    if (!anyway && total > room.height() - top) return std::nullopt;
    int y = top + std::max(0, (room.height() - top - total) / 2);
    std::array<QRect, 4> out;
    if (logo.height()) {
      out[0] = QRect((width - logo.width()) / 2, y, logo.width(), logo.height());
      y += logo.height() + gap;
    }
    if (look.title) {
      out[1] = QRect(0, y, width, titleHeight);
      y += titleHeight + scale.px(4);
    }
    const int percentWidth = std::min(width, percent_->sizeHint().width());
    out[2] = QRect((width - percentWidth) / 2, y, percentWidth, percentHeight);
    y += percentHeight + gap;
    out[3] = QRect(0, y, width, barHeight);
    return out;
  }

  void place(QSize room) {
    static constexpr Look looks[] = {{60, true, 18}, {36, true, 8}, {0, true, 8}, {0, false, 8}};
    const QRect corner = cornerRect(room);
    const int below = corner.isEmpty() ? 0 : std::max(0, corner.bottom() + 1 + UiScale::instance().px(4));
    std::optional<std::array<QRect, 4>> chosen;
    // First in the whole face, clear of the corner; then below the corner.
    for (const int top : {0, below}) {
      for (const Look& look : looks) {
        const auto laid = boxes(look, room, top, false);
        if (!laid) continue;
        const bool clear = std::none_of(laid->begin(), laid->end(), [&](const QRect& box) {
          return !box.isEmpty() && box.intersects(corner);
        });
        if (clear) {
          chosen = laid;
          break;
        }
      }
      if (chosen) break;
    }
    if (!chosen) chosen = boxes(looks[std::size(looks) - 1], room, below, true);
    const std::array<QWidget*, 4> parts{logo_, title_, percent_, bar_};
    QRect span;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const QRect& box = (*chosen)[i];
      parts[i]->setVisible(!box.isEmpty());
      if (!box.isEmpty()) {
        parts[i]->setGeometry(box);
        span = span.united(box);
      }
    }
    // Without an aspect ratio the card is as tall as what it shows.
    natural_ = span.height();
  }

  QWidget* corner_;
  int cornerGap_;
  QuelvaAnimatedLogo* logo_;
  QLabel* title_;
  QLabel* percent_;
  QProgressBar* bar_;
  int natural_ = 0;
};

}  // namespace

QWidget* buildUploadingCard(double aspectRatio, double progress, const UploaderCardActions& actions) {
  const int gap = UiScale::instance().px(12);
  auto* cancel = new GlassIconButton(LineIcon::close, uploaderCardTexts().cancelUpload(), actions.cancel);
  cancel->setObjectName(QStringLiteral("uploaderCancel"));
  auto* card = new GlassContainer(aspectRatio, new UploaderUploadingFace(progress, cancel, gap), true);
  card->setObjectName(QStringLiteral("uploaderUploadingCard"));
  new CardCornerPin(card, cancel, gap);
  return card;
}

QWidget* buildUploadedCard(const QString& url, std::optional<int> maxWidth, std::optional<int> maxHeight,
                           double aspectRatio, const UploaderCardActions& actions) {
  return new UploadedCard(url, maxWidth, maxHeight, aspectRatio, actions);
}

QWidget* buildErrorCard(double aspectRatio, const QString& message, const UploaderCardActions& actions) {
  auto* card = new GlassContainer(aspectRatio, new UploaderErrorFace(message, actions), true);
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
  const Theme theme = currentTheme();
  note_ = uploaderCardLabel(pictureUnreadableText(), theme.textTheme.bodyMedium, theme.colorScheme.onErrorContainer,
                            "uploadedPictureUnreadable");
  note_->setParent(this);
  note_->hide();
  QPointer<UploadedPictureView> self(this);
  [](QPointer<UploadedPictureView> view, QUrl address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(address);
    const QImage image = co_await std::move(loading);
    if (!view) co_return;
    view->image_ = image;
    view->status_ = image.isNull() ? Status::failed : Status::shown;
    // Bytes that came but are no picture are told as such, not as a
    // broken picture alone.
    if (image.isNull() && NetworkImageCache::instance().unreadable(address)) {
      view->note_->setVisible(true);
      view->placeNote();
    }
    view->spinner_->hide();
    view->updateGeometry();
    view->update();
    if (view->onSettled_) view->onSettled_();
  }(self, QUrl(url));
}

void UploadedPictureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeNote();
}

int UploadedPictureView::noteIconSide() const {
  const UiScale& scale = UiScale::instance();
  const int room = height() - noteTop_;
  if (!note_->isVisible() || room >= scale.px(120)) return scale.px(48);
  // The mark gives way to the note's first line in a low box.
  const int line = QFontMetrics(note_->font()).lineSpacing();
  return room >= scale.px(24) + 4 * scale.px(8) + line ? scale.px(24) : 0;
}

void UploadedPictureView::setNoteTop(int top) {
  top = std::clamp(top, 0, height());
  if (top == noteTop_) return;
  noteTop_ = top;
  placeNote();
  update();
}

void UploadedPictureView::placeNote() {
  if (!note_->isVisible()) return;
  const UiScale& scale = UiScale::instance();
  const int pad = scale.px(8);
  const int side = noteIconSide();
  const int width = std::max(0, this->width() - 2 * pad);
  const QFontMetrics metrics(note_->font());
  // Under the mark, below what lies over the top, in as many lines as the
  // box has room for.
  const int room = height() - noteTop_;
  const int markRoom = side > 0 ? side + pad : 0;
  const int lines = std::max(1, (room - 2 * pad - markRoom) / metrics.lineSpacing());
  // A little narrower than the label: shaped text measured at its very
  // edge may wrap once more in the label.
  note_->setText(uploaderTextInLines(pictureUnreadableText(), note_->font(), std::max(0, width - scale.px(4)), lines));
  const int noteHeight = note_->heightForWidth(width);
  const int top = noteTop_ + std::max(side > 0 ? pad : 0, (room - markRoom - noteHeight) / 2 + markRoom);
  note_->setGeometry(pad, top, width, std::min(noteHeight, std::max(0, height() - top)));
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
    const double side = note_->isVisible() ? noteIconSide() : UiScale::instance().scaled(48);
    // With the note under it, the mark rises above the note.
    const double top = note_->isVisible() ? note_->y() - UiScale::instance().px(8) - side : (height() - side) / 2;
    if (side > 0)
      paintLineIcon(painter, QRectF((width() - side) / 2, std::max(0.0, top), side, side),
                    note_->isVisible() ? LineIcon::errorOutline : LineIcon::brokenImage,
                    theme.colorScheme.onErrorContainer);
  } else {
    QColor faint = theme.colorScheme.onSurface;
    faint.setAlphaF(0.06);
    painter.fillRect(rect(), faint);
  }
}

}  // namespace ravureda

#include "moc_state_content_builders.cpp"
