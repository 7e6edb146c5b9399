#pragma once
// A view with a picture slot of its own: it makes one upload holder for the
// content it wraps, which reaches the holder through Uploader::of (to call
// upload), draws the content again on every state and reports each newly
// uploaded picture before that state is drawn. The holder goes with the view.

#include "quelva_ravureda/src/uploader/cubit/uploader_cubit.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace quelva {
class StorageService;
}

namespace ravureda {

class UploaderState;

class Uploader final : public QWidget {
  Q_OBJECT

 public:
  using Render = std::function<void(const UploaderState&)>;
  using OnUploaded = std::function<void(const QStringList& urls)>;

  // Takes `content`. `storage` and `picker` as UploaderCubit takes them.
  Uploader(QWidget* content, Render render, OnUploaded onUploaded, quelva::StorageService* storage = nullptr,
           UploaderCubit::ImageFilePicker picker = {}, QWidget* parent = nullptr);
  ~Uploader() override;

  [[nodiscard]] UploaderCubit& cubit() const { return *cubit_; }
  // True from the moment an upload is asked for until it has ended.
  [[nodiscard]] bool isUploading() const;

  // The holder of the nearest Uploader that holds `widget`; none outside one.
  [[nodiscard]] static UploaderCubit* of(const QWidget* widget);

 private:
  std::unique_ptr<UploaderCubit> cubit_;
  Render render_;
  OnUploaded onUploaded_;
  // The revision last reported: a picker closed without a choice gives the
  // slot back its earlier picture, which is no new upload.
  int reportedRevision_ = 0;
};

}  // namespace ravureda
