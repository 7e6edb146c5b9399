#pragma once
#include <QMetaType>
#include <QString>

#include <optional>

namespace transmit {

// One assembled server-sent-event message. `data` is absent for a comment
// line (a keep-alive) and for a message whose data is blank after trimming.
struct MessageEvent {
  std::optional<QString> data;
};

}  // namespace transmit

Q_DECLARE_METATYPE(transmit::MessageEvent)
