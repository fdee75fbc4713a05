// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "editor/core/template_engine.h"

#include <optional>

namespace qm::editor {

/// Why the template of `field` (0 to 5) must not be expanded for one file, worked out without
/// expanding it: it could make a value longer than a tag can hold (16 MiB), given the file's
/// `baseName` and its old value of the field. `oldValue` is asked only when the template takes
/// old values ("{N"). Empty when the template may be expanded; translated.
QString OversizeTemplateRefusal(const ExpansionSettings &settings, int field,
                                const QString &baseName, const OldValueSource &oldValue);

/// Why a file is not written when there was not enough memory to work out its new values;
/// translated.
QString OutOfMemoryRefusal();

/// The new values of the file at `path`, the `position`-th of the batch, as ExpandTags() works
/// them out for a write. None, with `reason` set, when a template could make a value longer
/// than a tag holds (nothing is expanded then), when a value takes a file name that is not
/// UTF-8, or when memory ran out on the way. quillmark-cli's set works out each file here.
std::optional<TagTexts> ExpandForWrite(const ExpansionSettings &settings, const QString &path,
                                       int position, const OldValueSource &oldValue,
                                       QString &reason);

/// The new value of `field` of one file for the editor's preview, through ExpandTemplate()
/// (with its `nameRefused`) behind the same size guard and memory check as ExpandForWrite().
/// None, with `reason` set, when the value must not be worked out; the file must then not be
/// written.
std::optional<QString> ExpandFieldForPreview(const ExpansionSettings &settings, int field,
                                             const QString &baseName, int position,
                                             const OldValueSource &oldValue, bool *nameRefused,
                                             QString &reason);

} // namespace qm::editor
