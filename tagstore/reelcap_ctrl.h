// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#pragma once

#include "tagstore/tag_set.h"

#include <filesystem>
#include <string>
#include <string_view>

/// The one wrapper through which the program reads and writes the six tags of AVI files.
///
/// Use: select a file with FileName(), then call the getters or SetTags() for it. Nothing is
/// opened by FileName() itself. Getters of a file that is missing, unreadable or not an AVI
/// yield empty strings; LastError() then says why in plain language.
class CReelcapctrl
{
public:
    CReelcapctrl();
    ~CReelcapctrl();
    CReelcapctrl(const CReelcapctrl &) = delete;
    CReelcapctrl &operator=(const CReelcapctrl &) = delete;

    /// Selects the file that later calls act on (full path).
    void FileName(const std::filesystem::path &path);

    std::u16string GetTitle();
    std::u16string GetAuthor();
    std::u16string GetCopyright();
    std::u16string GetComment();
    std::u16string GetCategory();
    std::u16string GetGenre();

    /// Writes the six tags of the selected file. Note the argument order: Comment comes last.
    /// An empty value removes that tag; every other part of the file is kept byte for byte.
    /// Updates the file immediately. Returns false when the file was not written; the file
    /// is then exactly as it was and LastError() says why. `reserved` is always false.
    bool SetTags(const std::u16string &title, const std::u16string &author,
                 const std::u16string &copyright, const std::u16string &category,
                 const std::u16string &genre, const std::u16string &comment, bool reserved);

    /// Plain-language reason (UTF-8) for the last failed read or write; empty after success.
    const std::string &LastError() const { return m_lastError; }

    /// Version text of this component, shown by the About box.
    static std::string_view Version();

private:
    std::filesystem::path m_path;
    std::string m_lastError;
};
