#pragma once
// Json with the whole of nlohmann's API for its raw() value: for the files that
// read or build values through nlohmann directly (codecs, record readers).
// Everything else includes "quelva/core/json.h", which only declares it.
#include "quelva/core/json.h"

#include <nlohmann/json.hpp>
