/*
 * Runs the feedback form's state by handling one event at a time, in order. Each handler awaits
 * the services it needs, checks that its run still holds, then publishes a changed copy of the
 * current state. Editing an attachment downloads it, opens the editor and uploads the result,
 * while submitting checks the text and hands text, attachments and screenshot to sendFeedback.
 * Thumbnails load outside the event queue and can change the state during any await, so handlers
 * read state() again afterwards instead of keeping an older copy.
 */
#include "quelva_ravureda/src/feedback/feedback_bloc.h"

#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/picture_decoder.h"

#include <QImage>
#include <QWidget>

namespace ravureda {

using Kind = FeedbackNotice::Kind;

namespace {
FeedbackState feedbackStateWith(std::optional<QByteArray> screenshot) {
  FeedbackState state;
  state.screenshot = std::move(screenshot);
  return state;
}
}  // namespace

FeedbackBloc::FeedbackBloc(std::optional<QByteArray> screenshot, FeedbackServices services,
                           std::function<QSizeF()> areaSize, QObject* parent)
    : Bloc(feedbackStateWith(std::move(screenshot)), EventOrder::inOrder, parent),
      services_(std::move(services)),
      areaSize_(std::move(areaSize)) {}

FeedbackBloc::~FeedbackBloc() = default;

bool FeedbackBloc::admit(const FeedbackEvent& event) {
  // Events other than Submit always enter the queue.
  if (!std::holds_alternative<feedback_event::Submit>(event)) return true;
  // Ignored, not queued: a double press must not send twice.
  if (submitAdmitted_) return false;
  // Raised on admission, not when handling starts, so a second press is also dropped while the
  // first still waits behind earlier events.
  submitAdmitted_ = true;
  return true;
}

// `event` is taken by value, so it lives in the coroutine frame and the pointers from get_if stay
// valid across each co_await.
QCoro::Task<void> FeedbackBloc::handle(FeedbackEvent event, Run run) {
  using namespace feedback_event;
  if (const auto* add = std::get_if<AddFiles>(&event)) {
    co_await onAddFiles(run, add->context);
  } else if (const auto* edit = std::get_if<EditAttachment>(&event)) {
    co_await onEditAttachment(run, edit->position, edit->context);
  } else if (const auto* remove = std::get_if<RemoveAttachment>(&event)) {
    onRemoveAttachment(run, remove->position);
  } else if (const auto* editShot = std::get_if<EditScreenshot>(&event)) {
    co_await onEditScreenshot(run, editShot->context);
  } else if (std::holds_alternative<DeleteScreenshot>(event)) {
    onDeleteScreenshot(run);
  } else if (const auto* submit = std::get_if<Submit>(&event)) {
    co_await onSubmit(run, submit->text);
    // onSubmit also returns normally after a refused text or a failed send, so the user can submit
    // again in those cases too.
    if (run) submitAdmitted_ = false;
  }
}

// The rising number keeps two equal notices in a row distinct: removing two attachments gives,
// say, notices 4 and 5 of the same kind.
FeedbackState FeedbackBloc::noticed(FeedbackState state, Kind kind, QString detail) {
  state.notice = FeedbackNotice{kind, std::move(detail), ++notices_};
  return state;
}

QCoro::Task<void> FeedbackBloc::onAddFiles(Run run, QPointer<QWidget> context) {
  if (!services_.pickAttachments) co_return;
  QStringList picked;
  try {
    picked = co_await services_.pickAttachments(context.data(), run.token());
  } catch (...) {
    if (run) run.setState(noticed(state(), Kind::attachmentAddFailed, errorText(std::current_exception())));
    co_return;
  }
  if (!run || picked.isEmpty()) co_return;
  FeedbackState next = state();
  next.attachments << picked;
  run.setState(next);
  loadThumbnails();
}

QCoro::Task<void> FeedbackBloc::onEditAttachment(Run run, int position, QPointer<QWidget> context) {
  // Checked when the event is handled, since events ahead of it may have shortened the list.
  if (position < 0 || position >= state().attachments.size()) co_return;
  // Events run one at a time, so the entry stays at `position` throughout.
  const QString url = state().attachments.at(position);
  std::optional<QByteArray> edited;
  try {
    const QByteArray original = co_await services_.download(url, run.token());
    if (!run) co_return;
    // The QPointer is read after the download, so a widget destroyed meanwhile is passed as null,
    // not as a dangling pointer.
    edited = co_await services_.editImage(context.data(), original);
  } catch (...) {
    if (run) run.setState(noticed(state(), Kind::imageEditFailed, errorText(std::current_exception())));
    co_return;
  }
  // No value from the editor means there is nothing to upload, and the state stays as it was
  // without a notice.
  if (!run || !edited) co_return;
  const QString fileName = QStringLiteral("edited_") + feedbackFileName(url);
  const QString folder = QString::fromLatin1(kFeedbackAttachmentsFolder);
  QString uploaded;
  try {
    uploaded = co_await services_.uploadBytes(*edited, fileName, folder, run.token());
  } catch (...) {
    if (run)
      run.setState(noticed(state(), Kind::editedImageUploadFailed, errorText(std::current_exception())));
    co_return;
  }
  if (!run) co_return;
  FeedbackState next = state();
  // Replaced in place, so the other attachments keep their positions. The new address has no
  // thumbnail yet, hence the call below.
  next.attachments[position] = uploaded;
  run.setState(noticed(next, Kind::imageEdited));
  loadThumbnails();
}

void FeedbackBloc::onRemoveAttachment(const Run& run, int position) {
  // With three attachments and two removals of position 2 queued, the first leaves two entries and
  // the second is ignored because 2 >= 2.
  if (position < 0 || position >= state().attachments.size()) return;
  FeedbackState next = state();
  next.attachments.removeAt(position);
  run.setState(noticed(next, Kind::attachmentRemoved));
}

QCoro::Task<void> FeedbackBloc::onEditScreenshot(Run run, QPointer<QWidget> context) {
  if (!state().screenshot) co_return;
  std::optional<QByteArray> edited;
  try {
    // A copy, because a thumbnail arriving while the editor is open replaces the state.
    const QByteArray original = *state().screenshot;
    edited = co_await services_.editImage(context.data(), original);
  } catch (...) {
    if (run) run.setState(noticed(state(), Kind::screenshotEditFailed, errorText(std::current_exception())));
    co_return;
  }
  if (!run || !edited) co_return;
  FeedbackState next = state();
  next.screenshot = *edited;
  run.setState(noticed(next, Kind::screenshotEdited));
}

void FeedbackBloc::onDeleteScreenshot(const Run& run) {
  FeedbackState next = state();
  next.screenshot.reset();
  run.setState(noticed(next, Kind::screenshotDeleted));
}

QCoro::Task<void> FeedbackBloc::onSubmit(Run run, QString text) {
  // A value from the check means the text is refused; this shows in `sending` alone, without a
  // notice.
  if (checkFeedbackDescription(text)) {
    FeedbackState refused = state();
    refused.sending = FeedbackSending::invalid;
    run.setState(refused);
    co_return;
  }
  FeedbackState sending = state();
  sending.sending = FeedbackSending::sending;
  run.setState(noticed(sending, Kind::sending));
  const QString details = text.trimmed();
  const QStringList attachments = state().attachments;
  const std::optional<QByteArray> screenshot = state().screenshot;
  // Without an area function the size is a default QSizeF, which Qt counts as invalid.
  const QSizeF area = areaSize_ ? areaSize_() : QSizeF();
  try {
    co_await sendFeedback(services_, details, attachments, screenshot, area, run.token());
  } catch (...) {
    if (!run) co_return;
    // Everything the user typed, attached and kept stays for another try.
    FeedbackState failed = state();
    failed.sending = FeedbackSending::failed;
    run.setState(noticed(failed, Kind::sendFailed, errorText(std::current_exception())));
    co_return;
  }
  if (!run) co_return;
  FeedbackState sent = state();
  sent.sending = FeedbackSending::sent;
  run.setState(noticed(sent, Kind::sent));
}

void FeedbackBloc::loadThumbnails() {
  if (!services_.download) return;
  for (const QString& url : state().attachments) {
    if (!isFeedbackImageAddress(url) || state().thumbnails.contains(url) || thumbnailsAsked_.contains(url)) continue;
    // Marked before the download starts, so a later call does not fetch the same address twice.
    // The mark stays after a failure, so that address is not tried again.
    thumbnailsAsked_.insert(url);
    // Not an event: thumbnails arrive whenever they do, without holding
    // back what the user does meanwhile.
    loadThumbnail(guard(), url);
  }
}

// `url` is a copy because the coroutine outlives the caller's loop over the attachments.
QCoro::Task<void> FeedbackBloc::loadThumbnail(Run guard, QString url) {
  QByteArray bytes;
  try {
    bytes = co_await services_.download(url, guard.token());
  } catch (...) {
    // The grey box stays.
    co_return;
  }
  // Bytes that do not decode to a picture are dropped; those that do are stored still encoded,
  // under their address.
  if (!guard || decodePicture(bytes).image.isNull()) co_return;
  FeedbackState next = state();
  next.thumbnails.insert(url, bytes);
  guard.setState(next);
}

}  // namespace ravureda

#include "moc_feedback_bloc.cpp"
