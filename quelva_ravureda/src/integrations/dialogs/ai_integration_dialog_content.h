#pragma once
// The store's own AI settings form: the Google AI Studio key (masked, and
// editable only while the integration is switched on), the text, planning
// and image models out of the active models of the remote configuration,
// and the switch. It saves nothing itself: the panel that hosts it reads
// the record it makes. A held model that the configuration does not list
// is kept until the merchant picks another. Its captions follow a change of
// language in place and the key keeps what was typed; the pickers, which
// hold only the ids, are drawn again in the new language.

#include "quelva/integrations/analytics_integrations.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quelva {
struct AIModel;
struct AppConfig;
}  // namespace quelva

namespace ravureda {

class FormKey;
class FormTextField;
class MenuController;
class ToggleSwitch;
class UrlLauncher;

// Google AI Studio's host and its API key page.
inline constexpr const char* kAiStudioHost = "aistudio.google.com";
inline constexpr const char* kAiStudioKeyPage = "https://aistudio.google.com/apikey";

enum class AiModelPicker { text, planning, image };

// The models a picker lists: the active ones with its capability.
[[nodiscard]] QList<quelva::AIModel> aiIntegrationModels(const quelva::AppConfig* config, AiModelPicker picker);

class AiIntegrationDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // The configuration as the program holds it now (null until loaded).
  using ConfigSource = std::function<const quelva::AppConfig*()>;

  // Starts from the store's record, or a new one: no key, switched off, the
  // default models. `launcher` opens the key page (the system's when null).
  AiIntegrationDialogContent(FormKey& key, const std::optional<quelva::AiIntegration>& integration,
                             ConfigSource config, UrlLauncher* launcher = nullptr, QWidget* parent = nullptr);
  ~AiIntegrationDialogContent() override;

  // The record to save: the key trimmed (none when the field is empty),
  // the three ids as held, empty metadata.
  [[nodiscard]] quelva::AiIntegration integration() const;
  // Why the record cannot be saved now, in the interface language: switched
  // on without a key. None: it can.
  [[nodiscard]] std::optional<QString> refusal() const;

  [[nodiscard]] FormTextField* keyField() const { return key_; }
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }
  [[nodiscard]] const QString& modelId(AiModelPicker picker) const;
  // Picks a model, when the picker takes input (switched on, a key typed).
  void pickModel(AiModelPicker picker, const QString& id);
  [[nodiscard]] bool pickersTakeInput() const;
  // Draws the pickers again from the configuration (after it changed).
  void refreshModels();
  void openKeyPage();

 private:
  [[nodiscard]] QWidget* picker(AiModelPicker picker);
  [[nodiscard]] MenuController* menuOf(AiModelPicker picker) const;

  ConfigSource config_;
  UrlLauncher* launcher_;
  QString text_;
  QString planning_;
  QString image_;
  FormTextField* key_;
  ToggleSwitch* active_;
  QVBoxLayout* pickers_;
  MenuController* textMenu_;
  MenuController* planningMenu_;
  MenuController* imageMenu_;
};

}  // namespace ravureda
