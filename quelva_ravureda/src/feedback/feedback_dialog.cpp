#include "quelva_ravureda/src/feedback/feedback_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using namespace SnackbarContextX;

QString lastSegment(const QString& url) { return url.section(u'/', -1); }

QLabel* boldLabel(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A round dark button with a white icon, laid over the screenshot.
QToolButton* overlayButton(LineIcon icon, const QString& tooltip, QWidget* parent) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QToolButton(parent);
  button->setIcon(lineIcon(icon, Qt::white, scale.px(20)));
  button->setIconSize(scale.size(20, 20));
  button->setFixedSize(scale.size(36, 36));
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 178); border: none; border-radius: %1px; }")
                            .arg(scale.px(18)));
  return button;
}

QToolButton* iconButton(LineIcon icon, const QString& tooltip, const QColor& color) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QToolButton;
  button->setIcon(lineIcon(icon, color, scale.px(20)));
  button->setIconSize(scale.size(20, 20));
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoRaise(true);
  return button;
}

// The whole screenshot scaled to the width, at most 200 high, in a light
// grey rounded frame.
class ScreenshotPreview final : public QWidget {
 public:
  explicit ScreenshotPreview(const QByteArray& png) {
    image_.loadFromData(png);
    setObjectName(QStringLiteral("screenshotPreview"));
    setMinimumHeight(UiScale::instance().px(60));
  }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override {
    const int cap = UiScale::instance().px(200);
    if (image_.isNull() || image_.width() == 0) return cap;
    return std::min(cap, width * image_.height() / image_.width());
  }
  [[nodiscard]] QSize sizeHint() const override { return {UiScale::instance().px(452), heightForWidth(452)}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = UiScale::instance().px(8);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.save();
    painter.setClipPath(outline);
    if (!image_.isNull()) {
      const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
      const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
      painter.drawImage(target, image_);
    }
    painter.restore();
    painter.setPen(QPen(QColor::fromRgba(0xFFE0E0E0), 1));
    painter.drawPath(outline);
  }

 private:
  QImage image_;
};

// 60 by 60, cover, corners of 4; a grey box with a broken picture until the
// picture arrives or when it does not.
class Thumbnail final : public QWidget {
 public:
  Thumbnail() {
    setObjectName(QStringLiteral("attachmentThumbnail"));
    setFixedSize(UiScale::instance().size(60, 60));
  }
  void setImage(const QImage& image) {
    image_ = image;
    update();
  }
  [[nodiscard]] bool hasImage() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = UiScale::instance().px(4);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(clip);
    if (image_.isNull()) {
      painter.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
      paintLineIcon(painter, QRectF(rect()).adjusted(16, 16, -16, -16), LineIcon::brokenImage, QColor(0x9E, 0x9E, 0x9E));
      return;
    }
    const QSize cover = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), image_);
  }

 private:
  QImage image_;
};

}  // namespace

FeedbackDialog::FeedbackDialog(QWidget* context, std::optional<QByteArray> screenshot, SubmitCallback submit,
                               FeedbackServices services)
    : ModalOverlay(context),
      screenshot_(std::move(screenshot)),
      submitCallback_(std::move(submit)),
      services_(std::move(services)) {
  setObjectName(QStringLiteral("feedbackDialog"));
  const UiScale& scale = UiScale::instance();
  const Theme theme = SnackBarQueue::instance().theme();
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();

  auto* outer = new QVBoxLayout(card());
  outer->setContentsMargins(scale.margins(24));
  outer->setSpacing(scale.px(16));

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(scale.px(8));
  titleRow->addWidget(new LineIconWidget(LineIcon::feedback, theme.colorScheme.primary, 24));
  auto* title = new QLabel(QStringLiteral("إرسال ملاحظات"));
  title->setObjectName(QStringLiteral("feedbackTitle"));
  title->setFont(scale.font(theme.textTheme.titleLarge));
  titleRow->addWidget(title, 1);
  outer->addLayout(titleRow);

  submitError_ = new QLabel;
  submitError_->setObjectName(QStringLiteral("feedbackSubmitError"));
  submitError_->setWordWrap(true);
  submitError_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: %4px; }")
                                  .arg(theme.colorScheme.onErrorContainer.name(), theme.colorScheme.errorContainer.name())
                                  .arg(scale.px(8))
                                  .arg(scale.px(8)));
  submitError_->hide();
  outer->addWidget(submitError_);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFixedSize(scale.size(500, 500));
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("feedbackContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, scale.px(8), 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);

  screenshotHolder_ = new QVBoxLayout;
  screenshotHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(screenshotHolder_);

  column->addWidget(boldLabel(QStringLiteral("اوصف ملاحظاتك:")));
  column->addSpacing(scale.px(8));
  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("feedbackDescription"));
  description_->setPlaceholderText(
      QStringLiteral("ما الذي يدور في ذهنك؟ يرجى وصف أي مشاكل أو اقتراحات أو ملاحظات..."));
  description_->setFixedHeight(scale.px(100));
  description_->setStyleSheet(
      QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: %2px; padding: %3px %4px; }")
          .arg(theme.colorScheme.outline.name())
          .arg(scale.px(4))
          .arg(scale.px(12))
          .arg(scale.px(16)));
  column->addWidget(description_);
  auto* underField = new QHBoxLayout;
  fieldError_ = new QLabel;
  fieldError_->setObjectName(QStringLiteral("feedbackFieldError"));
  setThemeRole(fieldError_, ThemeRole::fieldErrorText);
  fieldError_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.error.name()));
  underField->addWidget(fieldError_, 1);
  counter_ = new QLabel(QStringLiteral("0/%1").arg(kMaxLength));
  counter_->setObjectName(QStringLiteral("feedbackCounter"));
  underField->addWidget(counter_);
  column->addLayout(underField);

  column->addSpacing(scale.px(16));
  column->addWidget(boldLabel(QStringLiteral("مرفقات إضافية:")));
  column->addSpacing(scale.px(8));
  attachmentHolder_ = new QVBoxLayout;
  attachmentHolder_->setContentsMargins(0, 0, 0, 0);
  attachmentHolder_->setSpacing(scale.px(8));
  column->addLayout(attachmentHolder_);
  addFiles_ = new QPushButton(lineIcon(LineIcon::attachFile, theme.colorScheme.primary, scale.px(18)),
                              QStringLiteral("إضافة ملفات"));
  addFiles_->setObjectName(QStringLiteral("feedbackAddFiles"));
  setThemeRole(addFiles_, ThemeRole::outlinedButton);
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(addFiles_);
  addRow->addStretch(1);
  column->addLayout(addRow);
  scroll->setWidget(content);
  outer->addWidget(scroll);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  cancel_ = new QPushButton(general.cancel());
  cancel_->setObjectName(QStringLiteral("feedbackCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  submit_ = new QPushButton(general.save());
  submit_->setObjectName(QStringLiteral("feedbackSubmit"));
  setThemeRole(submit_, ThemeRole::filledButton);
  bar->addWidget(cancel_);
  bar->addWidget(submit_);
  outer->addLayout(bar);

  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    QString text = description_->toPlainText();
    if (text.size() > kMaxLength) {
      // The field takes no more than the limit; what was typed beyond it is cut.
      const QSignalBlocker block(description_);
      QTextCursor cursor = description_->textCursor();
      const int at = std::min<int>(cursor.position(), kMaxLength);
      text.truncate(kMaxLength);
      description_->setPlainText(text);
      cursor = description_->textCursor();
      cursor.setPosition(at);
      description_->setTextCursor(cursor);
    }
    counter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxLength));
    touched_ = true;
    showFieldError();
  });
  connect(cancel_, &QPushButton::clicked, this, &ModalOverlay::dismiss);
  connect(submit_, &QPushButton::clicked, this, [this] { this->submit(); });
  connect(addFiles_, &QPushButton::clicked, this, [this] { this->addFiles(); });
  rebuild();
  description_->setFocus();
}

std::optional<QString> FeedbackDialog::validateDescription(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("يرجى تقديم بعض الملاحظات");
  if (trimmed.size() < 10) return QStringLiteral("يرجى تقديم 10 أحرف على الأقل من الملاحظات");
  if (trimmed.size() > kMaxLength) return QStringLiteral("يجب أن تكون الملاحظات أقل من 1000 حرف");
  return std::nullopt;
}

bool FeedbackDialog::isImageAddress(const QString& url) {
  static const QStringList kinds{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                 QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
  const qsizetype dot = url.lastIndexOf(u'.');
  return dot >= 0 && kinds.contains(url.mid(dot + 1).toLower());
}

void FeedbackDialog::showFieldError() {
  const std::optional<QString> error = touched_ ? validateDescription(description_->toPlainText()) : std::nullopt;
  fieldError_->setText(error.value_or(QString()));
  setFieldError(description_, error.has_value());
}

QWidget* FeedbackDialog::buildScreenshotSection() {
  const UiScale& scale = UiScale::instance();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("screenshotSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, scale.px(16));
  column->setSpacing(scale.px(8));
  column->addWidget(boldLabel(QStringLiteral("لقطة الشاشة:")));
  auto* preview = new ScreenshotPreview(*screenshot_);
  column->addWidget(preview);
  auto* edit = overlayButton(LineIcon::edit, QStringLiteral("تعديل الصورة"), preview);
  edit->setObjectName(QStringLiteral("screenshotEdit"));
  auto* remove = overlayButton(LineIcon::trash, QStringLiteral("حذف الصورة"), preview);
  remove->setObjectName(QStringLiteral("screenshotDelete"));
  // Kept at the top right corner, 8 from the edges, 8 apart.
  const auto place = [preview, edit, remove] {
    const UiScale& s = UiScale::instance();
    const int top = s.px(8);
    remove->move(preview->width() - s.px(8) - remove->width(), top);
    edit->move(remove->x() - s.px(8) - edit->width(), top);
  };
  class Placer final : public QObject {
   public:
    Placer(QObject* parent, std::function<void()> place) : QObject(parent), place_(std::move(place)) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place_();
      return false;
    }

   private:
    std::function<void()> place_;
  };
  preview->installEventFilter(new Placer(preview, place));
  connect(edit, &QToolButton::clicked, this, [this] { editScreenshot(); });
  connect(remove, &QToolButton::clicked, this, &FeedbackDialog::deleteScreenshot);
  return section;
}

QWidget* FeedbackDialog::buildAttachmentCard(int position, const QString& url) {
  const UiScale& scale = UiScale::instance();
  const Theme theme = SnackBarQueue::instance().theme();
  const bool image = isImageAddress(url);
  auto* cardWidget = new QFrame;
  cardWidget->setObjectName(QStringLiteral("attachmentCard"));
  setThemeRole(cardWidget, ThemeRole::card);
  auto* row = new QHBoxLayout(cardWidget);
  row->setContentsMargins(scale.margins(8));
  row->setSpacing(scale.px(12));
  if (image) {
    auto* thumbnail = new Thumbnail;
    row->addWidget(thumbnail);
    if (services_.download) {
      [](QPointer<Thumbnail> target, FeedbackServices services, QString address) -> QCoro::Task<void> {
        try {
          const QByteArray bytes = co_await services.download(address);
          QImage picture;
          if (target && picture.loadFromData(bytes)) target->setImage(picture);
        } catch (...) {
          // The grey box stays.
        }
      }(thumbnail, services_, url);
    }
  } else {
    row->addWidget(new LineIconWidget(LineIcon::file, theme.colorScheme.onSurfaceVariant, 40));
  }
  auto* name = new QLabel(lastSegment(url));
  name->setObjectName(QStringLiteral("attachmentName"));
  name->setTextFormat(Qt::PlainText);
  row->addWidget(name, 1);
  auto* edit = iconButton(LineIcon::edit, image ? QStringLiteral("تعديل الصورة") : QStringLiteral("تعديل الملف"),
                          theme.colorScheme.primary);
  edit->setObjectName(QStringLiteral("attachmentEdit"));
  auto* remove = iconButton(LineIcon::trash, image ? QStringLiteral("حذف الصورة") : QStringLiteral("حذف الملف"),
                            theme.colorScheme.error);
  remove->setObjectName(QStringLiteral("attachmentDelete"));
  row->addWidget(edit);
  row->addWidget(remove);
  connect(edit, &QToolButton::clicked, this, [this, position] { editAttachment(position); });
  connect(remove, &QToolButton::clicked, this, [this, position] { removeAttachment(position); });
  return cardWidget;
}

void FeedbackDialog::rebuild() {
  const auto clear = [](QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
  };
  clear(screenshotHolder_);
  clear(attachmentHolder_);
  if (screenshot_) screenshotHolder_->addWidget(buildScreenshotSection());
  for (int i = 0; i < attachments_.size(); ++i) attachmentHolder_->addWidget(buildAttachmentCard(i, attachments_[i]));
  emit rebuilt();
}

QCoro::Task<void> FeedbackDialog::addFiles() {
  QPointer<FeedbackDialog> self = this;
  try {
    if (!services_.pickAttachments) co_return;
    const QStringList picked = co_await services_.pickAttachments(this);
    if (!self || picked.isEmpty()) co_return;
    attachments_ << picked;
    rebuild();
  } catch (...) {
    if (self) showErrorSnackBar(this, QStringLiteral("فشل في إضافة المرفق: ") + feedbackErrorText(std::current_exception()));
  }
}

QCoro::Task<void> FeedbackDialog::editAttachment(int position) {
  QPointer<FeedbackDialog> self = this;
  if (position < 0 || position >= attachments_.size()) co_return;
  const QString url = attachments_[position];
  std::optional<QByteArray> edited;
  try {
    const QByteArray original = co_await services_.download(url);
    if (!self) co_return;
    edited = co_await services_.editImage(this, original);
  } catch (...) {
    if (self) showErrorSnackBar(this, QStringLiteral("فشل في تعديل الصورة: ") + feedbackErrorText(std::current_exception()));
    co_return;
  }
  if (!self || !edited) co_return;
  QString uploaded;
  try {
    uploaded = co_await services_.uploadBytes(*edited, QStringLiteral("edited_") + lastSegment(url),
                                              QString::fromLatin1(kFeedbackAttachmentsFolder));
  } catch (...) {
    if (self)
      showErrorSnackBar(this, QStringLiteral("فشل في تحميل الصورة المعدلة: ") +
                                  feedbackErrorText(std::current_exception()));
    co_return;
  }
  if (!self) co_return;
  // In place, so the order of the list is kept; the entry may have moved
  // while the editor was open.
  const int at = position < attachments_.size() && attachments_[position] == url ? position
                                                                                  : int(attachments_.indexOf(url));
  if (at < 0) co_return;
  attachments_[at] = uploaded;
  rebuild();
  showSuccessSnackBar(this, QStringLiteral("تم تعديل وتحميل الصورة بنجاح"));
}

void FeedbackDialog::removeAttachment(int position) {
  if (position < 0 || position >= attachments_.size()) return;
  attachments_.removeAt(position);
  rebuild();
  showSuccessSnackBar(this, QStringLiteral("تم حذف المرفق"));
}

QCoro::Task<void> FeedbackDialog::editScreenshot() {
  QPointer<FeedbackDialog> self = this;
  if (!screenshot_) co_return;
  try {
    const std::optional<QByteArray> edited = co_await services_.editImage(this, *screenshot_);
    if (!self || !edited) co_return;
    screenshot_ = *edited;
    rebuild();
    showSuccessSnackBar(this, QStringLiteral("تم تعديل لقطة الشاشة بنجاح"));
  } catch (...) {
    if (self) showErrorSnackBar(this, QStringLiteral("فشل في تعديل لقطة الشاشة: ") + feedbackErrorText(std::current_exception()));
  }
}

void FeedbackDialog::deleteScreenshot() {
  screenshot_.reset();
  rebuild();
  showSuccessSnackBar(this, QStringLiteral("تم حذف لقطة الشاشة"));
}

void FeedbackDialog::setSubmitting(bool running) {
  submitting_ = running;
  submit_->setEnabled(!running);
  cancel_->setEnabled(!running);
  if (running) {
    auto* logo = new QuelvaAnimatedLogo(submit_);
    logo->setObjectName(QStringLiteral("submitBusy"));
    logo->setColor(Qt::white);
    logo->setFixedSize(UiScale::instance().size(16, 16));
    logo->move((submit_->width() - logo->width()) / 2, (submit_->height() - logo->height()) / 2);
    logo->show();
    submit_->setProperty("savedText", submit_->text());
    submit_->setText(QString());
  } else {
    if (auto* logo = submit_->findChild<QuelvaAnimatedLogo*>(QStringLiteral("submitBusy"))) logo->deleteLater();
    submit_->setText(submit_->property("savedText").toString());
  }
}

QCoro::Task<void> FeedbackDialog::submit() {
  // A press while a submit runs is ignored.
  if (submitting_ || isClosed()) co_return;
  QPointer<FeedbackDialog> self = this;
  touched_ = true;
  showFieldError();
  if (validateDescription(description_->toPlainText())) {
    submitError_->setText(QStringLiteral("يرجى تصحيح الأخطاء أعلاه"));
    submitError_->show();
    co_return;
  }
  submitError_->hide();
  setSubmitting(true);
  bool sent = false;
  try {
    sent = co_await submitCallback_(description_->toPlainText().trimmed(), attachments_, screenshot_);
  } catch (...) {
    sent = false;
  }
  if (!self) co_return;
  setSubmitting(false);
  if (sent) {
    dismiss();
    co_return;
  }
  // Everything the user typed, attached and kept stays for another try.
  submitError_->setText(QStringLiteral("فشل في إرسال الملاحظات"));
  submitError_->show();
}

}  // namespace ravureda
