#pragma once
// The Google Analytics settings form: the measurement id (required, saved
// trimmed) and the service's switch. It saves nothing itself: the panel that
// hosts it reads the record it makes. Its texts follow a change of language;
// the id keeps what was typed.

#include <QWidget>

#include <optional>

namespace quelva {
struct GoogleAnalyticsIntegration;
}

namespace ravureda {

class FormKey;
class FormTextField;
class ToggleSwitch;

class GoogleAnalyticsDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // Starts from `integration` (an empty id and the switch off without one).
  GoogleAnalyticsDialogContent(FormKey& key, const std::optional<quelva::GoogleAnalyticsIntegration>& integration,
                               QWidget* parent = nullptr);

  // The record to save: the id trimmed, the switch, empty metadata.
  [[nodiscard]] quelva::GoogleAnalyticsIntegration integration() const;
  [[nodiscard]] FormTextField* idField() const { return id_; }
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }

 private:
  FormTextField* id_;
  ToggleSwitch* active_;
};

}  // namespace ravureda
