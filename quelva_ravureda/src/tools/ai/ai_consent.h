#pragma once
// The one-time consent to sending the merchant's content to the outside AI
// service, asked before any AI tool shows. The answer lives on this machine
// only; agreeing once, through any tool, holds for all of them, and a
// refusal is not stored, so the next visit asks again.
//
// The gate builds its tool only once consent is known, so no request of the
// tool runs before. A store that cannot be read counts as no consent (the
// question shows); a failed write keeps the question open with the failure
// in a snack bar, so the tool never shows as agreed when nothing was kept.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <variant>

class QStackedLayout;

namespace ravureda {

class PageRegistry;
class UrlLauncher;

namespace ai_preferences {
// True once the merchant agreed; nothing stores false or clears it.
inline const PreferenceKey<bool> kAiThirdPartyConsent{QStringLiteral("ai_third_party_consent_v1")};
}  // namespace ai_preferences

// Whether the merchant agreed; an absent or unreadable value is no.
[[nodiscard]] QCoro::Task<bool> hasAiThirdPartyConsent(PreferencesStore& store);
// Keeps the agreement; throws PreferencesException when it cannot be written.
[[nodiscard]] QCoro::Task<void> setAiThirdPartyConsent(PreferencesStore& store);

// The platform's public privacy page, opened from the consent question; a
// setting of the deployment.
[[nodiscard]] QString aiPrivacyPolicyUrl();
void setAiPrivacyPolicyUrl(const QString& address);

// Where the gate reads and keeps the answer: the preferences store in the
// program, any pair of steps in tests.
struct AiConsentStorage {
  std::function<QCoro::Task<bool>()> read;
  std::function<QCoro::Task<void>()> write;

  // Over `store`, which outlives every gate.
  [[nodiscard]] static AiConsentStorage over(PreferencesStore& store);
};

struct AiConsentState {
  enum class Phase {
    checking,   // the stored answer is being read
    asking,     // the question is open
    saving,     // the merchant agreed; the answer is being kept
    consented,  // the tool shows
    declined,   // the merchant refused; the gate leaves the tool
  };
  Phase phase = Phase::checking;
  // Why the answer could not be kept the last time, worded when shown;
  // counted so that a second failure of the same kind is a new state.
  std::optional<FailureReason> failure;
  int failures = 0;
  bool operator==(const AiConsentState&) const = default;
};

namespace ai_consent_event {
struct Check {};
struct Agree {};
struct Decline {};
}  // namespace ai_consent_event
using AiConsentEvent = std::variant<ai_consent_event::Check, ai_consent_event::Agree, ai_consent_event::Decline>;

class AiConsentBloc final : public Bloc<AiConsentState, AiConsentEvent> {
  Q_OBJECT

 public:
  explicit AiConsentBloc(AiConsentStorage storage, QObject* parent = nullptr);

 protected:
  QCoro::Task<void> handle(AiConsentEvent event, Run run) override;
  bool admit(const AiConsentEvent& event) override;

 private:
  AiConsentStorage storage_;
};

// The question: what is sent where, the privacy page, Decline and Agree.
// Neither a tap beside it nor Escape closes it: only an answer does. Agree
// does not close it by itself: the gate does once the answer is kept.
struct AiThirdPartyConsentDialog {
  IconDialog* dialog = nullptr;
  QPushButton* agree = nullptr;
  QPushButton* decline = nullptr;
  QPushButton* privacy = nullptr;

  // Opens it over `context`; the privacy button opens `privacyUrl` in the
  // browser when it is a web address and leaves the question open.
  [[nodiscard]] static AiThirdPartyConsentDialog show(QWidget* context, const QString& privacyUrl,
                                                      UrlLauncher& launcher);
};

class AiConsentGate final : public QWidget {
  Q_OBJECT

 public:
  // Builds the tool inside the gate (`parent`).
  using ContentBuilder = std::function<QWidget*(QWidget* parent)>;

  // `child` builds the tool once consent is known; `goHome` leaves the tool
  // after a refusal (the router's replacing navigation to "/"). Starts
  // reading at once.
  AiConsentGate(ContentBuilder child, AiConsentStorage storage, UrlLauncher& launcher, QString privacyUrl,
                std::function<void()> goHome, QWidget* parent = nullptr);
  ~AiConsentGate() override;

  [[nodiscard]] const AiConsentBloc& bloc() const { return *bloc_; }
  // The tool, once built.
  [[nodiscard]] QWidget* child() const { return child_; }
  // The open question, or null.
  [[nodiscard]] IconDialog* dialog() const { return dialog_; }
  [[nodiscard]] QPushButton* agreeButton() const { return agree_; }
  [[nodiscard]] QPushButton* declineButton() const { return decline_; }
  [[nodiscard]] QPushButton* privacyButton() const { return privacy_; }

 private:
  void render();
  void openDialog();

  ContentBuilder build_;
  UrlLauncher* launcher_;
  QString privacyUrl_;
  std::function<void()> goHome_;
  AiConsentBloc* bloc_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QWidget* child_ = nullptr;
  QPointer<IconDialog> dialog_;
  QPointer<QPushButton> agree_;
  QPointer<QPushButton> decline_;
  QPointer<QPushButton> privacy_;
  int shownFailures_ = 0;
};

// Registers the gate under the name the route table gives the AI tools.
// `store` and `launcher` outlive every gate.
void registerAiConsentGate(PageRegistry& pages, PreferencesStore& store, UrlLauncher& launcher);

}  // namespace ravureda
