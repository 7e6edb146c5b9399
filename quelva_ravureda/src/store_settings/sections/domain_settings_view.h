#pragma once

namespace ravureda {}  // namespace ravureda
