#pragma once
#include "transmit_client/transmit_http_client.h"
#include "transmit_client/transmit_options.h"

namespace quelva {

class HttpClient;

// Sends the realtime service's subscribe and unsubscribe requests through the
// platform client's HTTP client, so they carry its default headers and, once
// signed in, the bearer token (same origin as the API). Every status is a
// reply; only an unreachable server throws.
transmit::TransmitRequestSender platformRequestSender(HttpClient& client);

// Both network paths of the realtime client: its requests through
// `requests` (platformRequestSender), its event streams through `streams`, a
// plain client (httpStreamConnector). Both must outlive the connection.
void useHttpClients(transmit::TransmitOptions& options, HttpClient& requests, HttpClient& streams);

// The messages of the channels that carry storefront templates (a store's,
// its landing pages') are read to a template's depth, every other one within
// the general limit.
void readTemplateChannelsDeep(transmit::TransmitOptions& options);

}  // namespace quelva
