#pragma once
// The test side of the AI image generations: what the image service does
// when a run ends, done on demand.

#include "testing/fake_platform/http_message.h"

#include <QString>

#include <optional>

namespace fake_platform {

class FakePlatform;

// The realtime channel of a user's generations.
[[nodiscard]] QString userImageGenerationsChannelOf(const QString& userId);

// Ends the current run of generation `id`: its status becomes `status`;
// with an image address, that address becomes its "generatedImageUrl" and a
// new result (its own id, the address and the run's settings) is appended to
// its "generations"; with `error`, the run's "configs"."error" is set. The
// changed generation is then pushed as an "updated" message on its owner's
// channel. Gives the generation, or null for an unknown id.
Json finishImageGeneration(FakePlatform& platform, const QString& id, const QString& status,
                           const std::optional<QString>& imageUrl, const std::optional<QString>& error = std::nullopt);

// What a generation reads as when it is next asked for by its id, for
// screens that poll rather than listen: each member that is set replaces
// the generation's own ("error" at the top level, as the logo pipeline
// reports it). No realtime message goes out.
struct ImageGenerationOutcome {
  QString status;
  std::optional<QString> generatedImageUrl;
  std::optional<Json> generations;
  std::optional<QString> error;
};
// Gives the changed generation, or null for an unknown id.
Json setImageGenerationOutcome(FakePlatform& platform, const QString& id, const ImageGenerationOutcome& outcome);

// From now on the merchant's list of generations answers its first page as
// usual and every later page empty, while its total still says
// `promisedTotal` (a platform whose count runs ahead of its pages); none
// puts the list back.
void setImageGenerationsEmptyAfterFirstPage(FakePlatform& platform, std::optional<int> promisedTotal);

}  // namespace fake_platform
