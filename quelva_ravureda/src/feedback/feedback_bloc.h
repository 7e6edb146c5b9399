#pragma once
// The holder behind the feedback dialog: the screenshot and the attachments
// the user keeps, their thumbnails, and the sending of the report through
// the feedback services.
//
// Events are handled in order: an edit that waits for its upload holds back
// a later removal, so positions always name the entries the user saw. A
// submit while another is queued or running is ignored; a failed submit
// keeps everything for another try.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/feedback/feedback_event.h"
#include "quelva_ravureda/src/feedback/feedback_state.h"
#include "quelva_ravureda/src/feedback/feedback_submission.h"

#include <QSet>
#include <QSizeF>

#include <functional>

namespace ravureda {

class FeedbackBloc final : public Bloc<FeedbackState, FeedbackEvent> {
  Q_OBJECT

 public:
  // `areaSize` gives the application area's logical size when a report is
  // sent, for its device description.
  FeedbackBloc(std::optional<QByteArray> screenshot, FeedbackServices services, std::function<QSizeF()> areaSize,
               QObject* parent = nullptr);
  ~FeedbackBloc() override;

 protected:
  QCoro::Task<void> handle(FeedbackEvent event, Run run) override;
  bool admit(const FeedbackEvent& event) override;

 private:
  QCoro::Task<void> onAddFiles(Run run, QPointer<QWidget> context);
  QCoro::Task<void> onEditAttachment(Run run, int position, QPointer<QWidget> context);
  void onRemoveAttachment(const Run& run, int position);
  QCoro::Task<void> onEditScreenshot(Run run, QPointer<QWidget> context);
  void onDeleteScreenshot(const Run& run);
  QCoro::Task<void> onSubmit(Run run, QString text);

  // `state` with a new message of `kind`.
  [[nodiscard]] FeedbackState noticed(FeedbackState state, FeedbackNotice::Kind kind, QString detail = {});
  // Starts the download of every attachment picture not asked for yet.
  void loadThumbnails();
  QCoro::Task<void> loadThumbnail(Run guard, QString url);

  FeedbackServices services_;
  std::function<QSizeF()> areaSize_;
  quint64 notices_ = 0;
  bool submitAdmitted_ = false;
  QSet<QString> thumbnailsAsked_;
};

}  // namespace ravureda
