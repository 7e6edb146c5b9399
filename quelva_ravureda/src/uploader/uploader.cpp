/*
 * Ties an upload holder to two callbacks: every state change is drawn through render_, and an
 * uploaded state with a new revision goes to onUploaded_ first.
 */
#include "quelva_ravureda/src/uploader/uploader.h"

#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"

#include <QVBoxLayout>

namespace ravureda {

Uploader::Uploader(QWidget* content, Render render, OnUploaded onUploaded, quelva::StorageService* storage,
                   UploaderCubit::ImageFilePicker picker, QWidget* parent)
    : QWidget(parent),
      cubit_(std::make_unique<UploaderCubit>(storage, std::move(picker))),
      render_(std::move(render)),
      onUploaded_(std::move(onUploaded)) {
  setObjectName(QStringLiteral("uploader"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (content) layout->addWidget(content);
  connect(cubit_.get(), &BlocBase::stateChanged, this, [this] {
    const UploaderState& state = cubit_->state();
    if (state.kind() == UploaderState::Kind::uploaded && state.revision() != reportedRevision_) {
      // Recorded before the callback, so that a state change made inside it does not report the
      // same revision twice.
      reportedRevision_ = state.revision();
      if (onUploaded_) onUploaded_(state.urls());
    }
    if (render_) render_(cubit_->state());
  });
  // The starting state comes without a signal, so it is drawn here once.
  if (render_) render_(cubit_->state());
}

Uploader::~Uploader() { cubit_->close(); }

bool Uploader::isUploading() const {
  // Either sign is enough, as the holder may be busy before its state says uploading.
  return cubit_->isBusy() || cubit_->state().kind() == UploaderState::Kind::uploading;
}

UploaderCubit* Uploader::of(const QWidget* widget) {
  // The search starts at the widget itself; a null widget gives null.
  for (const QWidget* at = widget; at; at = at->parentWidget())
    if (const auto* uploader = qobject_cast<const Uploader*>(at)) return uploader->cubit_.get();
  return nullptr;
}

}  // namespace ravureda

#include "moc_uploader.cpp"
