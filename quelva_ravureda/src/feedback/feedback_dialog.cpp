/*
 * Builds the feedback dialog's widgets once, then keeps them in step with the holder's state.
 * Clicks become events sent to bloc_, and none of them changes the dialog's content directly. The
 * change comes back through stateChanged to render(), which compares the new state with shown_ and
 * redraws only the parts that differ. The screenshot section and the attachment cards are thrown
 * away and built again when their data changes, while the description field lives as long as the
 * dialog, so typed text and cursor survive a rebuild.
 */
#include "quelva_ravureda/src/feedback/feedback_dialog.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_feedback.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/feedback/feedback_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

using namespace SnackbarContextX;

// Looked up on each call rather than kept, so a message shown later uses the translations that are
// current at that moment.
const auto& feedbackTexts() { return LocaleSettings::instance().currentTranslations().app().feedback(); }

QLabel* feedbackBoldLabel(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A round button with an icon, laid over the screenshot.
QToolButton* overlayButton(LineIcon icon, const QString& tooltip, QWidget* parent) {
  const UiScale& scale = UiScale::instance();
  const PictureColors& colors = currentTheme().pictures;
  auto* button = new QToolButton(parent);
  button->setIcon(lineIcon(icon, colors.onOverlay, scale.px(20)));
  button->setIconSize(scale.size(20, 20));
  button->setFixedSize(scale.size(36, 36));
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  // The radius of 18 is half the fixed side of 36, which turns the square background into a
  // circle.
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }")
                            .arg(cssColor(colors.overlay))
                            .arg(scale.px(18)));
  return button;
}

// Created without a parent: the card's row layout gives it one when the button is added.
QToolButton* cardIconButton(LineIcon icon, const QString& tooltip, const QColor& color) {
  const UiScale& scale = UiScale::instance();
  auto* button = new QToolButton;
  button->setIcon(lineIcon(icon, color, scale.px(20)));
  button->setIconSize(scale.size(20, 20));
  button->setToolTip(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoRaise(true);
  return button;
}

// The whole screenshot scaled to the width, at most 200 high, in a rounded
// frame.
class ScreenshotPreview final : public QWidget {
 public:
  // The picture is decoded once here and reused by each paint. Bytes that cannot be decoded leave
  // image_ null, and the preview then paints only its frame.
  explicit ScreenshotPreview(const QByteArray& png) {
    image_ = decodePicture(png).image;
    setObjectName(QStringLiteral("screenshotPreview"));
    setMinimumHeight(UiScale::instance().px(60));
  }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  // Gives the height that keeps the picture's proportions, up to the cap. With px(200) equal to
  // 200, a 1000 by 300 picture at width 452 gets 452 * 300 / 1000 = 135, while a 1920 by 1080 one
  // would need 254 and is held at 200.
  [[nodiscard]] int heightForWidth(int width) const override {
    const int cap = UiScale::instance().px(200);
    // A picture that failed to decode has no proportions to follow, and a zero width would divide
    // by zero below.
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
    // A pen of width 1 is centred on its path, so moving the path in by half a pixel keeps the
    // whole line inside the widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.save();
    painter.setClipPath(outline);
    if (!image_.isNull()) {
      // When the height was capped, the picture is narrower than the widget and is centred. A 1920
      // by 1080 picture in 452 by 200 becomes 355 by 200 and starts at x = (452 - 355) / 2 = 48.
      const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
      const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
      painter.drawImage(target, image_);
    }
    // Takes the clip off before the frame is drawn. With the clip still set, the outer half of the
    // line would be cut away along the outline.
    painter.restore();
    painter.setPen(QPen(currentTheme().pictures.frame, 1));
    painter.drawPath(outline);
  }

 private:
  QImage image_;
};

// Keeps the screenshot's two buttons at its top right corner, 8 from the
// edges and 8 apart, whatever its size.
class CornerPlacer final : public QObject {
 public:
  // The preview is the parent, so the placer needs no other owner and goes away together with the
  // preview, which is also the parent of both buttons.
  CornerPlacer(QWidget* preview, QWidget* edit, QWidget* remove)
      : QObject(preview), preview_(preview), edit_(edit), remove_(remove) {
    preview->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      const UiScale& scale = UiScale::instance();
      const int top = scale.px(8);
      // The remove button is placed first because the edit button's position is derived from it.
      // At scale 1 and a preview 452 wide, remove lands at 452 - 8 - 36 = 408 and edit at 408 - 8
      // - 36 = 364.
      remove_->move(preview_->width() - scale.px(8) - remove_->width(), top);
      edit_->move(remove_->x() - scale.px(8) - edit_->width(), top);
    }
    // The event is only watched; returning false lets the preview handle its own resize and show
    // as usual.
    return false;
  }

 private:
  QWidget* preview_;
  QWidget* edit_;
  QWidget* remove_;
};

}  // namespace

// 60 by 60, cover, corners of 4; a grey box with a broken picture until the
// picture arrives or when it does not.
class FeedbackDialog::Thumbnail final : public QWidget {
 public:
  Thumbnail() {
    setObjectName(QStringLiteral("attachmentThumbnail"));
    setFixedSize(UiScale::instance().size(60, 60));
  }
  // showThumbnails() calls this again for pictures that arrived earlier, so the first line keeps a
  // decoded image from being decoded each time. Bytes that fail to decode leave image_ null: the
  // box stays grey and a later call may try again.
  void setImage(const QByteArray& bytes) {
    if (!image_.isNull()) return;
    image_ = decodePicture(bytes).image;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = UiScale::instance().px(4);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(clip);
    if (image_.isNull()) {
      const PictureColors& colors = currentTheme().pictures;
      painter.fillRect(rect(), colors.placeholder);
      paintLineIcon(painter, QRectF(rect()).adjusted(16, 16, -16, -16), LineIcon::brokenImage, colors.onPlaceholder);
      return;
    }
    // Scales until both sides cover the box and centres the result, leaving the clip to cut what
    // sticks out. A 1920 by 1080 picture in 60 by 60 becomes 106 by 60 and starts at x = (60 -
    // 106) / 2 = -23.
    const QSize cover = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), image_);
  }

 private:
  QImage image_;
};

// Builds the fixed widgets first, connects them next and draws the holder's state last. The two
// holder layouts start out empty and mark the places that rebuild() fills, so sections can come
// and go without moving the widgets around them.
FeedbackDialog::FeedbackDialog(QWidget* context, FeedbackBloc& bloc) : ModalOverlay(context), bloc_(bloc) {
  setObjectName(QStringLiteral("feedbackDialog"));
  nameDraft([] { return feedbackTexts().sendFeedback(); });
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  const auto& texts = feedbackTexts();

  auto* outer = new QVBoxLayout(card());
  outer->setContentsMargins(scale.margins(24));
  outer->setSpacing(scale.px(16));

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(scale.px(8));
  titleRow->addWidget(new LineIconWidget(LineIcon::feedback, theme.colorScheme.primary, 24));
  auto* title = new QLabel(texts.sendFeedback());
  title->setObjectName(QStringLiteral("feedbackTitle"));
  title->setFont(scale.font(theme.textTheme.titleLarge));
  titleRow->addWidget(title, 1);
  outer->addLayout(titleRow);

  // Sits above the scroll area and not inside it, so the message stays in view however far the
  // content is scrolled. It is hidden until render() sees a refused or failed submit.
  submitError_ = new QLabel;
  submitError_->setObjectName(QStringLiteral("feedbackSubmitError"));
  submitError_->setWordWrap(true);
  submitError_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; padding: %4px; }")
                                  .arg(cssColor(theme.colorScheme.onErrorContainer),
                                       cssColor(theme.colorScheme.errorContainer))
                                  .arg(scale.px(8))
                                  .arg(scale.px(8)));
  submitError_->hide();
  outer->addWidget(submitError_);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The size is fixed, so further attachments make the content scroll instead of making the dialog
  // grow.
  scroll->setFixedSize(scale.size(500, 500));
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("feedbackContent"));
  auto* column = new QVBoxLayout(content);
  // The right margin keeps the content clear of the vertical scroll bar.
  column->setContentsMargins(0, 0, scale.px(8), 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);

  screenshotHolder_ = new QVBoxLayout;
  screenshotHolder_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(screenshotHolder_);

  column->addWidget(feedbackBoldLabel(texts.describeFeedback()));
  column->addSpacing(scale.px(8));
  description_ = new QPlainTextEdit;
  description_->setObjectName(QStringLiteral("feedbackDescription"));
  description_->setPlaceholderText(texts.descriptionHint());
  description_->setFixedHeight(scale.px(100));
  // The inner space lives in the document, so the whole outlined box stays one surface.
  description_->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: %2px; }")
                                  .arg(cssColor(theme.colorScheme.outline))
                                  .arg(scale.px(4)));
  description_->document()->setDocumentMargin(scale.px(12));
  // The plain text layout does not mirror its alignment for right-to-left
  // text: without this, Arabic sits at the left of a right-to-left dialog.
  const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
  // The option is a copy, so it has to be handed back to the document below for the changes to
  // count.
  QTextOption paragraphs = description_->document()->defaultTextOption();
  paragraphs.setTextDirection(direction);
  paragraphs.setAlignment(startSide(direction));
  description_->document()->setDefaultTextOption(paragraphs);
  column->addWidget(description_);
  auto* underField = new QHBoxLayout;
  fieldError_ = new QLabel;
  fieldError_->setObjectName(QStringLiteral("feedbackFieldError"));
  setThemeRole(fieldError_, ThemeRole::fieldErrorText);
  fieldError_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.error)));
  underField->addWidget(fieldError_, 1);
  counter_ = new QLabel(QStringLiteral("0/%1").arg(kMaxLength));
  counter_->setObjectName(QStringLiteral("feedbackCounter"));
  underField->addWidget(counter_);
  column->addLayout(underField);

  column->addSpacing(scale.px(16));
  column->addWidget(feedbackBoldLabel(texts.additionalAttachments()));
  column->addSpacing(scale.px(8));
  attachmentHolder_ = new QVBoxLayout;
  attachmentHolder_->setContentsMargins(0, 0, 0, 0);
  attachmentHolder_->setSpacing(scale.px(8));
  column->addLayout(attachmentHolder_);
  addFiles_ = new QPushButton(lineIcon(LineIcon::attachFile, theme.colorScheme.primary, scale.px(18)), texts.addFiles());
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

  // Runs on each edit: cuts the text to the limit, then updates the counter and the error from the
  // text that is left. It is connected after the field has been set up, so touched_ is still false
  // when the dialog opens and no error greets the user.
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    QString text = description_->toPlainText();
    if (text.size() > kMaxLength) {
      // The field takes no more than the limit; what was typed beyond it is cut.
      const QSignalBlocker block(description_);
      // setPlainText() puts the cursor back at the start, so its position is remembered and
      // restored. The cut falls at the end of the text: ten characters pasted at position 5 of a
      // full field leave the cursor at 15 and drop the last ten. A cursor at 1003 is held at 1000,
      // as a later position no longer exists. The blocker keeps setPlainText() from running this
      // handler again inside itself.
      QTextCursor cursor = description_->textCursor();
      const int at = std::min<int>(cursor.position(), kMaxLength);
      text.truncate(kMaxLength);
      description_->setPlainText(text);
      cursor = description_->textCursor();
      cursor.setPosition(at);
      description_->setTextCursor(cursor);
    }
    // Uses the shortened text, since the blocked signal gives no second run that would correct the
    // counter.
    counter_->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxLength));
    touched_ = true;
    showFieldError();
  });
  connect(cancel_, &QPushButton::clicked, this, &ModalOverlay::dismiss);
  connect(submit_, &QPushButton::clicked, this, &FeedbackDialog::submit);
  connect(addFiles_, &QPushButton::clicked, this, &FeedbackDialog::addFiles);
  connect(&bloc_, &FeedbackBloc::stateChanged, this, [this] { render(bloc_.state()); });
  // Calls rebuild() directly because render() would find a state without screenshot and
  // attachments equal to the default shown_ and build nothing. Setting shown_ afterwards makes
  // this state the base for later comparisons, so a notice already in it counts as shown and does
  // not pop up.
  rebuild(bloc_.state());
  shown_ = bloc_.state();
  description_->setFocus();
}

FeedbackDialog::~FeedbackDialog() = default;

// Turns the first broken rule into its message. Spaces at the ends do not count: two letters with
// blanks around them are still too short. The switch names each problem and has no default, so a
// compiler that checks enum switches can point out a newly added one. The too long case leaves the
// switch for the last return.
std::optional<QString> FeedbackDialog::validateDescription(const QString& text) {
  const std::optional<FeedbackDescriptionProblem> problem = checkFeedbackDescription(text);
  if (!problem) return std::nullopt;
  const auto& texts = feedbackTexts();
  switch (*problem) {
    case FeedbackDescriptionProblem::empty: return texts.provideSomeFeedback();
    case FeedbackDescriptionProblem::tooShort: return texts.atLeastTenCharacters();
    case FeedbackDescriptionProblem::tooLong: break;
  }
  return texts.lessThanThousandCharacters();
}

// This and the two getters below read the holder's state and not shown_, so they do not depend on
// render() having run.
const QStringList& FeedbackDialog::attachments() const { return bloc_.state().attachments; }

const std::optional<QByteArray>& FeedbackDialog::screenshot() const { return bloc_.state().screenshot; }

bool FeedbackDialog::isSubmitting() const { return bloc_.state().sending == FeedbackSending::sending; }

// The event holds the dialog in a QPointer, which turns null if the dialog is destroyed before the
// event is handled.
void FeedbackDialog::addFiles() { bloc_.add(feedback_event::AddFiles{this}); }

// The position is an index into the attachments as they are on screen, counted from 0.
void FeedbackDialog::editAttachment(int position) { bloc_.add(feedback_event::EditAttachment{position, this}); }

void FeedbackDialog::removeAttachment(int position) { bloc_.add(feedback_event::RemoveAttachment{position}); }

void FeedbackDialog::editScreenshot() { bloc_.add(feedback_event::EditScreenshot{this}); }

void FeedbackDialog::deleteScreenshot() { bloc_.add(feedback_event::DeleteScreenshot{}); }

// A description that breaks a rule is still sent: the field error appears here at once, and the
// holder's answer, the invalid state, brings up the message at the top. Setting touched_ first
// matters for an untouched field, whose error would otherwise stay hidden.
void FeedbackDialog::submit() {
  if (isSubmitting() || isClosed()) return;
  touched_ = true;
  showFieldError();
  bloc_.add(feedback_event::Submit{description_->toPlainText()});
}

// Each part is compared with shown_, so shown_ may be replaced only after the last comparison. A
// change of thumbnails alone fills the existing cards, while a change of screenshot or attachments
// needs a rebuild, which fills the thumbnails itself.
void FeedbackDialog::render(const FeedbackState& state) {
  if (state.screenshot != shown_.screenshot || state.attachments != shown_.attachments) {
    rebuild(state);
  } else if (state.thumbnails != shown_.thumbnails) {
    showThumbnails(state);
  }
  if (state.sending != shown_.sending) {
    setSubmitting(state.sending == FeedbackSending::sending);
    const auto& texts = feedbackTexts();
    // Only a change of the sending value gets here, so a refusal that follows a refusal leaves the
    // message standing. Any move to another value, such as a new attempt, hides it.
    if (state.sending == FeedbackSending::invalid || state.sending == FeedbackSending::failed) {
      submitError_->setText(state.sending == FeedbackSending::invalid ? texts.fixErrorsAbove() : texts.sendFailed());
      submitError_->show();
    } else {
      submitError_->hide();
    }
  }
  if (state.notice != shown_.notice) showNotice(state.notice);
  shown_ = state;
  // Closing comes last, so a notice that arrives in the same state is still shown from the open
  // dialog.
  if (state.sending == FeedbackSending::sent) dismiss();
}

// The detail goes into the failure messages only; the other kinds have fixed texts.
void FeedbackDialog::showNotice(const FeedbackNotice& notice) {
  const auto& texts = feedbackTexts();
  switch (notice.kind) {
    case FeedbackNotice::Kind::none: return;
    case FeedbackNotice::Kind::attachmentAddFailed:
      showErrorSnackBar(this, texts.addAttachmentFailed(notice.detail));
      return;
    case FeedbackNotice::Kind::imageEditFailed:
      showErrorSnackBar(this, texts.editImageFailed(notice.detail));
      return;
    case FeedbackNotice::Kind::editedImageUploadFailed:
      showErrorSnackBar(this, texts.uploadEditedImageFailed(notice.detail));
      return;
    case FeedbackNotice::Kind::imageEdited: return showSuccessSnackBar(this, texts.imageEditedAndUploaded());
    case FeedbackNotice::Kind::attachmentRemoved: return showSuccessSnackBar(this, texts.attachmentDeleted());
    case FeedbackNotice::Kind::screenshotEdited: return showSuccessSnackBar(this, texts.screenshotEdited());
    case FeedbackNotice::Kind::screenshotEditFailed:
      showErrorSnackBar(this, texts.editScreenshotFailed(notice.detail));
      return;
    case FeedbackNotice::Kind::screenshotDeleted: return showSuccessSnackBar(this, texts.screenshotDeleted());
    case FeedbackNotice::Kind::sending:
      showLoadingSnackBar(this, texts.sending());
      return;
    case FeedbackNotice::Kind::sendFailed:
      showErrorSnackBar(this, texts.sendFailedWithError(notice.detail));
      return;
    case FeedbackNotice::Kind::sent: return showSuccessSnackBar(this, texts.thanks());
  }
}

void FeedbackDialog::showFieldError() {
  // Until the user has typed or tried to submit, the description counts as correct. The lines
  // below run in both cases, because a repaired description must also lose its old message and
  // mark.
  const std::optional<QString> error = touched_ ? validateDescription(description_->toPlainText()) : std::nullopt;
  fieldError_->setText(error.value_or(QString()));
  setFieldError(description_, error.has_value());
}

QWidget* FeedbackDialog::buildScreenshotSection(const QByteArray& png) {
  const UiScale& scale = UiScale::instance();
  const auto& texts = feedbackTexts();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("screenshotSection"));
  auto* column = new QVBoxLayout(section);
  // The space below belongs to the section itself, so it disappears together with the screenshot.
  column->setContentsMargins(0, 0, 0, scale.px(16));
  column->setSpacing(scale.px(8));
  column->addWidget(feedbackBoldLabel(texts.screenshot()));
  auto* preview = new ScreenshotPreview(png);
  column->addWidget(preview);
  auto* edit = overlayButton(LineIcon::edit, texts.editImage(), preview);
  edit->setObjectName(QStringLiteral("screenshotEdit"));
  auto* remove = overlayButton(LineIcon::trash, texts.deleteImage(), preview);
  remove->setObjectName(QStringLiteral("screenshotDelete"));
  // Not leaked: the placer's constructor makes it a child of the preview. The buttons are in no
  // layout, and without it both would stay at the preview's top left corner.
  new CornerPlacer(preview, edit, remove);
  connect(edit, &QToolButton::clicked, this, &FeedbackDialog::editScreenshot);
  connect(remove, &QToolButton::clicked, this, &FeedbackDialog::deleteScreenshot);
  return section;
}

// Makes the card for one attachment, with a picture box for image addresses and a file icon for
// others. Each image box is also entered in thumbnails_, which is how showThumbnails() finds it
// later.
QWidget* FeedbackDialog::buildAttachmentCard(int position, const QString& url) {
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  const auto& texts = feedbackTexts();
  const bool image = isFeedbackImageAddress(url);
  auto* cardWidget = new QFrame;
  cardWidget->setObjectName(QStringLiteral("attachmentCard"));
  setThemeRole(cardWidget, ThemeRole::card);
  auto* row = new QHBoxLayout(cardWidget);
  row->setContentsMargins(scale.margins(8));
  row->setSpacing(scale.px(12));
  if (image) {
    auto* thumbnail = new Thumbnail;
    row->addWidget(thumbnail);
    // A list of pairs and not a map: if the same address is attached twice, both cards get an
    // entry and both are filled when the picture arrives.
    thumbnails_.emplace_back(url, thumbnail);
  } else {
    row->addWidget(new LineIconWidget(LineIcon::file, theme.colorScheme.onSurfaceVariant, 40));
  }
  auto* name = new QLabel(feedbackFileName(url));
  name->setObjectName(QStringLiteral("attachmentName"));
  // A label guesses the format by default, so a file name that looks like rich text would be
  // rendered instead of shown as written.
  name->setTextFormat(Qt::PlainText);
  row->addWidget(name, 1);
  auto* edit = cardIconButton(LineIcon::edit, image ? texts.editImage() : texts.editFile(), theme.colorScheme.primary);
  edit->setObjectName(QStringLiteral("attachmentEdit"));
  auto* remove =
      cardIconButton(LineIcon::trash, image ? texts.deleteImage() : texts.deleteFile(), theme.colorScheme.error);
  remove->setObjectName(QStringLiteral("attachmentDelete"));
  row->addWidget(edit);
  row->addWidget(remove);
  // The captured position stays right because a change to the attachments replaces all cards, each
  // with its new index.
  connect(edit, &QToolButton::clicked, this, [this, position] { editAttachment(position); });
  connect(remove, &QToolButton::clicked, this, [this, position] { removeAttachment(position); });
  return cardWidget;
}

// Replaces the screenshot section and all cards with new ones for the given state. It also runs
// when only one of the two has changed.
void FeedbackDialog::rebuild(const FeedbackState& state) {
  const auto clear = [](QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
      // Deleting a layout item does not delete its widget, so both need their own step.
      // deleteLater() waits for the event loop, which keeps a button alive while its own click is
      // still being handled.
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
  };
  clear(screenshotHolder_);
  clear(attachmentHolder_);
  // The old boxes exist until the event loop deletes them, so their pointers are not null yet and
  // would still be filled next to the new ones.
  thumbnails_.clear();
  // 8 between the last card and the button that adds more.
  attachmentHolder_->setContentsMargins(0, 0, 0, state.attachments.isEmpty() ? 0 : UiScale::instance().px(8));
  if (state.screenshot) screenshotHolder_->addWidget(buildScreenshotSection(*state.screenshot));
  for (int i = 0; i < state.attachments.size(); ++i)
    attachmentHolder_->addWidget(buildAttachmentCard(i, state.attachments.at(i)));
  // New boxes start out grey. Pictures that arrived earlier must be put in now, or they would be
  // missing until the next change of thumbnails.
  showThumbnails(state);
  emit rebuilt();
}

// Fills the boxes whose pictures have arrived and leaves the others grey. An entry whose widget is
// already gone is skipped.
void FeedbackDialog::showThumbnails(const FeedbackState& state) {
  for (const auto& [url, thumbnail] : thumbnails_) {
    if (!thumbnail) continue;
    if (const auto bytes = state.thumbnails.constFind(url); bytes != state.thumbnails.constEnd())
      thumbnail->setImage(*bytes);
  }
}

// The savedText property is both the store for the button's label and the sign that the busy look
// is on. A repeated call with the same value must therefore do nothing: a second start would save
// the emptied label over the real one.
void FeedbackDialog::setSubmitting(bool running) {
  if (running == submit_->property("savedText").isValid()) return;
  submit_->setEnabled(!running);
  cancel_->setEnabled(!running);
  if (running) {
    auto* logo = new QuelvaAnimatedLogo(submit_);
    logo->setObjectName(QStringLiteral("submitBusy"));
    logo->setColor(currentTheme().colorScheme.onPrimary);
    logo->setFixedSize(UiScale::instance().size(16, 16));
    logo->move((submit_->width() - logo->width()) / 2, (submit_->height() - logo->height()) / 2);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    logo->show();
    submit_->setProperty("savedText", submit_->text());
    submit_->setText(QString());
  } else {
    if (auto* logo = submit_->findChild<QuelvaAnimatedLogo*>(QStringLiteral("submitBusy"))) logo->deleteLater();
    submit_->setText(submit_->property("savedText").toString());
    // Setting an invalid value removes the property, so the check at the top sees the button as
    // idle again.
    submit_->setProperty("savedText", QVariant());
  }
}

}  // namespace ravureda

#include "moc_feedback_dialog.cpp"
