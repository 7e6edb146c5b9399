#pragma once
#include "transmit_client/transmit_http_client.h"

namespace quelva {

class HttpClient;

// Sends the realtime service's subscribe and unsubscribe requests through the
// platform client's HTTP client, so they carry its default headers and, once
// signed in, the bearer token (same origin as the API). Every status is a
// reply; only an unreachable server throws.
transmit::TransmitRequestSender platformRequestSender(HttpClient& client);

}  // namespace quelva
