// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Bluefern
#include "tagstore/riff/riff_form.h"

namespace qm::tagstore {
namespace {

constexpr RiffForm kForms[] = {
    {
        .formType = FourCc("AVI "),
        // Files past 1 GiB go on in RIFF AVIX parts.
        .laterPartType = FourCc("AVIX"),
        .media = {FourCc("LIST"), FourCc("movi")},
        .indexes = {.legacy = FourCc("idx1"),
                    .stream = FourCc("indx"),
                    .streamList = FourCc("strl")},
        .tags = {.headerLists = {FourCc("hdrl"), FourCc("strl"), FourCc("odml")},
                 .mainHeader = FourCc("hdrl"),
                 .newListBefore = {FourCc("LIST"), FourCc("movi")}},
        // ffmpeg stops reading the header at a larger chunk before movi and misreads the first
        // packet.
        .maxJunkBytes = 1000000,
        .writable = true,
    },
};

} // namespace

std::span<const RiffForm> RiffForms()
{
    return kForms;
}

const RiffForm *FindRiffForm(std::uint32_t formType, std::span<const RiffForm> forms)
{
    for (const RiffForm &form : forms) {
        if (form.formType == formType)
            return &form;
    }
    return nullptr;
}

const RiffForm *FindRiffFormOfPart(std::uint32_t riffType, std::span<const RiffForm> forms)
{
    for (const RiffForm &form : forms) {
        if (form.HoldsRiff(riffType))
            return &form;
    }
    return nullptr;
}

} // namespace qm::tagstore
