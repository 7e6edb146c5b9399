#pragma once
// What an AI generation's result holds of the reply itself. The results
// fill `message` with a stand-in of the client's when the reply gave none
// ("Unknown response", "Started", or nothing, as each generation's reply
// is read); a screen that tells the reply's own message tells only that.

#include <QString>

namespace quelva {

// Whether `message`, an AI result's "message", is the reply's own words
// rather than the client's stand-in for a reply without one.
[[nodiscard]] bool isAiReplyMessage(const QString& message);

}  // namespace quelva
