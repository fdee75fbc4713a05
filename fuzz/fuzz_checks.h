// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include <cstddef>
#include <cstdint>

// One check per fuzz target. Each runs one input and reports a broken promise through
// qm::fuzz::Fail; the fuzzers and the regression test over tests/data/regress call the same
// functions.
namespace qm::fuzz {

void CheckTemplateEngine(const std::uint8_t *data, std::size_t size);
void CheckCommandLine(const std::uint8_t *data, std::size_t size);
void CheckCliArguments(const std::uint8_t *data, std::size_t size);
void CheckChunkMap(const std::uint8_t *data, std::size_t size);
void CheckInfoList(const std::uint8_t *data, std::size_t size);
void CheckWriteReread(const std::uint8_t *data, std::size_t size);
void CheckTagTable(const std::uint8_t *data, std::size_t size);
void CheckJournal(const std::uint8_t *data, std::size_t size);

} // namespace qm::fuzz
