#pragma once
// The state holder of the logo studio: it keeps the brand colours, the shape
// and the attachments, asks the platform for a logo, follows the generation
// by reading it every 2 s until it has a picture or has failed, and acts on
// the finished logo (download, apply to a store).
//
// The start, the readings, the download and the store update run beside the
// events, so the form stays live while they wait. Readings never overlap: a
// tick while one is under way is skipped. A new start ends the polling of
// the earlier generation, and a reading that answers for it afterwards
// changes nothing.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/tools/ai/generated_file_saver.h"
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_state.h"
#include "timing/clock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

namespace quelva {
class Actions;
class CancelToken;
class HttpClient;
class ImageGenerationsRepository;
}  // namespace quelva

namespace ravureda {

class FileShareService;
class IntegrationSaver;

struct LogoStudioServices {
  quelva::Actions* actions = nullptr;
  quelva::ImageGenerationsRepository* generations = nullptr;
  // A plain client (no platform headers) for the finished picture.
  quelva::HttpClient* images = nullptr;
  // The one writer of the stores; none: no store can take the logo.
  IntegrationSaver* storeSaver = nullptr;
  // Loads the merchant's stores again after one took the logo.
  std::function<void()> reloadStores;
  // Where a downloaded logo is handed over; none: the system's.
  FileShareService* share = nullptr;
  // Where the files handed over are written first; empty: the system's
  // temporary folder.
  QString shareFolder;
  // Downloads that grow beyond this are abandoned.
  qint64 maxImageBytes = 50LL * 1024 * 1024;
  std::chrono::milliseconds pollInterval{2000};
};

namespace logo_studio_event {
// `index` 1 or 2.
struct SetColor { int index = 1; quint32 color = 0; };
// An empty text stands for "1:1".
struct SetAspectRatio { QString ratio; };
struct SetAttachments { QList<quelva::Attachment> attachments; };
// The form passed its checks; the texts as typed.
struct Submit { QString logoName; QString description; };
// The result card's "Back": the form alone again.
struct ClearResult {};
// The logo's name as typed now names the file.
struct Download { QString logoName; };
struct ApplyToStore { QString storeId; };
}  // namespace logo_studio_event

using LogoStudioEvent =
    std::variant<logo_studio_event::SetColor, logo_studio_event::SetAspectRatio, logo_studio_event::SetAttachments,
                 logo_studio_event::Submit, logo_studio_event::ClearResult, logo_studio_event::Download,
                 logo_studio_event::ApplyToStore>;

class LogoStudioBloc final : public Bloc<LogoStudioState, LogoStudioEvent> {
  Q_OBJECT

 public:
  explicit LogoStudioBloc(LogoStudioServices services, QObject* parent = nullptr);
  ~LogoStudioBloc() override;

  // Whether the poll timer runs, and whether a reading is under way.
  [[nodiscard]] bool isPolling() const { return poll_.isActive(); }
  [[nodiscard]] bool isReading() const { return reading_.has_value(); }

 protected:
  QCoro::Task<void> handle(LogoStudioEvent event, Run run) override;

 private:
  void apply(LogoStudioState next) { guard().setState(std::move(next)); }
  void notify(LogoStudioState& next, LogoStudioNotice::Kind kind, LogoStudioNotice::Text text, QString detail = {});
  void stopPolling();
  void startPolling();
  void pollOnce();
  QCoro::Task<void> start(quint64 round, QString logoName, QString description);
  QCoro::Task<void> read(quint64 round, QString id, quelva::CancelToken token);
  QCoro::Task<void> download(QString logoName);
  QCoro::Task<void> applyToStore(QString storeId, QString url);

  LogoStudioServices services_;
  GeneratedFileSaver files_;
  timing::Timer poll_;
  // Grows with every start: what a reading or a start answers for.
  quint64 round_ = 0;
  // The round of the reading under way.
  std::optional<quint64> reading_;
  std::shared_ptr<quelva::CancelToken> readToken_;
};

}  // namespace ravureda
