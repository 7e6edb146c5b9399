#pragma once
// The changes of one user's AI image generations, read once from the user's
// generations channel for every screen that follows them: the image studio,
// the landing-page wizard and the gallery listen to one UserImageGenerationEvents
// instead of each joining the channel (a second subscribe of a channel would
// replace the first screen's).

#include "quelva/core/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace transmit {
class Subscription;
}

namespace quelva {

class Realtime;

// Made only by Realtime::userImageGenerationEvents, which hands every caller
// for the same user the same stream while one of them holds it; the channel
// is joined when the stream is made and left when the last holder lets go.
class UserImageGenerationEvents final : public QObject {
  Q_OBJECT

 public:
  UserImageGenerationEvents(Realtime& realtime, QString userId);
  ~UserImageGenerationEvents() override;

  [[nodiscard]] const QString& userId() const { return userId_; }
  [[nodiscard]] bool isJoined() const;

  // Reads one channel message: the generation object of a change message is
  // announced; anything else (not a change, data that is no object) is
  // dropped. The channel's messages come through here.
  void receive(const Json& payload);

 signals:
  // The generation as the platform sent it (a JSON object); the kind of
  // change is not told, the listeners read the generation's own status.
  void changed(const quelva::Json& generation);

 private:
  static QCoro::Task<void> join(QPointer<UserImageGenerationEvents> self, QPointer<Realtime> realtime,
                                QString channel);

  QString userId_;
  std::shared_ptr<transmit::Subscription> subscription_;
  QMetaObject::Connection listener_;
};

}  // namespace quelva
