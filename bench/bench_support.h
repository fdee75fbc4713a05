// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstdlib>

namespace qm::bench {

/// The positive count in the environment variable `name`, else `fallback`: lets a run pick its
/// number of files without a rebuild.
inline int CountFromEnvironment(const char *name, int fallback)
{
    const char *text = std::getenv(name);
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : fallback;
}

} // namespace qm::bench
