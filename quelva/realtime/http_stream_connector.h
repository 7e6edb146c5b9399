#pragma once
#include "transmit_client/stream_connection.h"

namespace quelva {

class HttpClient;

// Opens the realtime client's event streams through `client`, which should
// be a plain client: the stream carries no platform headers or token. The
// client must outlive the connections it opens.
transmit::StreamConnector httpStreamConnector(HttpClient& client);

}  // namespace quelva
