#pragma once
// The centre of the template editor: the page at the breakpoint being edited
// as an outline (layout rows of section cards, each listing its components as
// cards, with slot areas and layout children areas) and every drop target
// and draggable of it. Root component tiles are kept by instance id across
// rebuilds, so that their expanded flags survive moves and an edit redraws
// only the tiles whose component changed.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/template/models/template_data.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace ravureda {

class TemplateDragManager;
class TemplateEditorController;
class TemplateRootTile;
class TemplateSectionCard;

// What the AI component dialog starts from and what it gives back.
struct TemplateAiComponentRequest {
  std::optional<QString> currentCode;
  quelva::Json propsSchema = quelva::Json::object();
  quelva::Json props = quelva::Json::object();
};
struct TemplateAiComponentResult {
  QString code;
  quelva::Json propsSchema = quelva::Json::object();
  quelva::Json props = quelva::Json::object();
  std::optional<QString> title;
  std::optional<quelva::Json> slotsSchema;
  std::optional<quelva::Json> slotComponents;  // "slots" (a name Qt keeps for itself)
  std::optional<quelva::Json> slotsLayout;
};

// Opens the AI component dialog over `over`; `onResult` runs when it gives a
// component (never when it is dismissed).
class TemplateAiComponentOpener {
 public:
  virtual ~TemplateAiComponentOpener() = default;
  virtual void open(QWidget* over, TemplateAiComponentRequest request,
                    std::function<void(TemplateAiComponentResult)> onResult) = 0;
};

// Writes a generated component into the selected one: code, its schema, its
// props in order, then the title (when not blank) and the slots (when given).
void applyAiComponentResult(TemplateEditorController& editor, const TemplateAiComponentResult& result);
// The same steps through any writer of one key of the component.
void applyAiComponentResultThrough(const std::function<void(const QString&, const quelva::Json&)>& write,
                                   const TemplateAiComponentResult& result);

// Layout children areas: a prop is a value or a map of breakpoint to values,
// tried in the order current, "lg", "md", "sm".
[[nodiscard]] int templateLayoutColumns(const TemplateComponent& component, const QString& breakpoint);
[[nodiscard]] double templateLayoutGap(const TemplateComponent& component, const QString& breakpoint);
[[nodiscard]] bool templateLayoutRowDirection(const TemplateComponent& component, const QString& breakpoint);
// Whether a slot of `owner` has reached its "maxChildren".
[[nodiscard]] bool templateSlotFull(const TemplateComponent& owner, const QString& slotKey);

struct TemplateCanvasHooks {
  std::function<void()> showComponentsTab;  // the section card's components button
  TemplateAiComponentOpener* aiOpener = nullptr;
};

class TemplateCanvas final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kNarrowWidth = 600;

  TemplateCanvas(TemplateEditorController& controller, TemplateDragManager& drags, TemplateCanvasHooks hooks,
                 QWidget* parent = nullptr);
  ~TemplateCanvas() override;

  // Follows the controller; `windowWidth` sets the frame's width.
  void rebuild();
  void setWindowWidth(int width);
  [[nodiscard]] QWidget* frame() const { return frame_; }
  // The frame width for a window and breakpoint.
  [[nodiscard]] static int frameWidth(int windowWidth, const QString& breakpoint);
  // How many tiles drew their content again in the last rebuild.
  [[nodiscard]] int redrawnTiles() const { return redrawnTiles_; }

  // For the tiles and cards.
  [[nodiscard]] TemplateEditorController& controller() const { return controller_; }
  [[nodiscard]] TemplateDragManager& drags() const { return drags_; }
  [[nodiscard]] const TemplateCanvasHooks& hooks() const { return hooks_; }
  [[nodiscard]] bool narrow() const { return windowWidth_ < kNarrowWidth; }
  // The tile of `key`, made when missing; counted as used in this rebuild.
  TemplateRootTile* tileFor(const QString& key);
  void countRedraw() { ++redrawnTiles_; }
  // The AI edit of the selected "custom" component.
  void openAiEdit(QWidget* over);

 private:
  void dropRows();

  TemplateEditorController& controller_;
  TemplateDragManager& drags_;
  TemplateCanvasHooks hooks_;
  int windowWidth_ = 1400;
  QWidget* frame_ = nullptr;
  QVBoxLayout* frameColumn_ = nullptr;
  QString shownShape_;
  QList<TemplateSectionCard*> cards_;
  QHash<QString, QPointer<TemplateRootTile>> tiles_;
  QHash<QString, bool> usedTiles_;
  int redrawnTiles_ = 0;
};

}  // namespace ravureda
