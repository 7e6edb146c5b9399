#pragma once
// The holder of the template editor screen: where the template comes from
// (the template service's defaults with the store's saved template laid
// over them, or the caller's own controller), its save and its reset.
//
// It writes only what it read: its load needs the current store (as read
// from the platform) and fails without one, showing the error rather than
// the defaults; a save is taken only after a load succeeded (or on the
// caller's own controller, which the caller read) and goes to the
// store that load read.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quelva {
struct Store;
}

namespace ravureda {

class IntegrationSaver;

enum class TemplateEditorStatus { loading, ready, failed };

// One message for the screen to show once; `serial` tells a new one from the last.
struct TemplateEditorNotice {
  enum class Kind { none, saved, saveFailed, resetDone, resetFailed };
  Kind kind = Kind::none;
  QString text;  // the failure's text
  quint64 serial = 0;
  friend bool operator==(const TemplateEditorNotice&, const TemplateEditorNotice&) = default;
};

struct TemplateEditorState {
  TemplateEditorStatus status = TemplateEditorStatus::loading;
  std::optional<FailureReason> error;  // the last load's failure, worded when shown
  bool saving = false;
  bool resetting = false;
  // Counts the controllers the holder has handed out, so that a reload shows.
  quint64 controllerGeneration = 0;
  TemplateEditorNotice notice;
  friend bool operator==(const TemplateEditorState&, const TemplateEditorState&) = default;
};

namespace template_editor_event {
struct Load {};
struct Save {};
struct Reset {};
}  // namespace template_editor_event
using TemplateEditorEvent =
    std::variant<template_editor_event::Load, template_editor_event::Save, template_editor_event::Reset>;

struct TemplateEditorServices {
  // The open store as the stores holder has it now; none without one.
  std::function<std::optional<quelva::Store>()> currentStore;
  IntegrationSaver* saver = nullptr;  // the stores' one writer; outlives the holder
  QUrl templateServiceUrl;            // empty: the deployment's
};

// A caller that keeps the template elsewhere: its controller (which it owns)
// and, usually, its own save.
struct TemplateEditorHosting {
  QPointer<TemplateEditorController> controller;
  std::function<QCoro::Task<void>(TemplateData)> onSave;
};

class TemplateEditorBloc final : public Bloc<TemplateEditorState, TemplateEditorEvent> {
  Q_OBJECT

 public:
  TemplateEditorBloc(TemplateEditorServices services, TemplateEditorHosting hosting = {}, QObject* parent = nullptr);
  ~TemplateEditorBloc() override;

  // The caller's controller, or the one the last load made; null until loaded.
  [[nodiscard]] TemplateEditorController* controller() const;
  [[nodiscard]] bool hosted() const { return hosted_; }

 protected:
  QCoro::Task<void> handle(TemplateEditorEvent event, Run run) override;
  bool admit(const TemplateEditorEvent& event) override;

 private:
  QCoro::Task<void> load(Run run);
  QCoro::Task<void> save(Run run);
  void reset(const Run& run);
  void notify(const Run& run, TemplateEditorState next, TemplateEditorNotice::Kind kind, QString text = {});

  TemplateEditorServices services_;
  bool hosted_ = false;
  QPointer<TemplateEditorController> hostedController_;
  std::function<QCoro::Task<void>(TemplateData)> onSave_;
  std::unique_ptr<TemplateEditorController> owned_;
  QString loadedStoreId_;  // the store whose template the last good load read
  quint64 noticeSerial_ = 0;
};

// The stored template of a store's metadata: none without the key; a value
// that is not an object is a failure the screen reports.
[[nodiscard]] std::optional<quelva::Json> storedTemplateOf(const quelva::Store& store);

}  // namespace ravureda
