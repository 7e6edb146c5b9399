#pragma once
// What the feedback dialog asks of its holder. The file chooser and the image
// editor open over `context`, the view that asked.

#include <QPointer>
#include <QString>

#include <variant>

class QWidget;

namespace ravureda::feedback_event {

struct AddFiles {
  QPointer<QWidget> context;
};

struct EditAttachment {
  int position = 0;
  QPointer<QWidget> context;
};

struct RemoveAttachment {
  int position = 0;
};

struct EditScreenshot {
  QPointer<QWidget> context;
};

struct DeleteScreenshot {};

// The description as typed.
struct Submit {
  QString text;
};

}  // namespace ravureda::feedback_event

namespace ravureda {

using FeedbackEvent =
    std::variant<feedback_event::AddFiles, feedback_event::EditAttachment, feedback_event::RemoveAttachment,
                 feedback_event::EditScreenshot, feedback_event::DeleteScreenshot, feedback_event::Submit>;

}  // namespace ravureda
