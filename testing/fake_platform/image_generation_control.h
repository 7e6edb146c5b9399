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

}  // namespace fake_platform
