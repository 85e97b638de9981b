#include "morse/code_form.h"

namespace morse {

namespace {

constexpr CodeFormNames american{
    .settingsFile = "AM-UNITS.DTA",
    .sendTextFile = "AM-SEND.TXT",
    .recorderDefaultName = "AM-REC.DAT",
    .analyzerDefaultName = "AM-29.DAT",
    .listingPattern = "AM-*.DAT",
    .promptPattern = "AM-?????.DAT",
};

constexpr CodeFormNames international{
    .settingsFile = "IM-UNITS.DTA",
    .sendTextFile = "IM-SEND.TXT",
    .recorderDefaultName = "IM-REC.DAT",
    .analyzerDefaultName = "IM-12.DAT",
    .listingPattern = "IM-*.DAT",
    .promptPattern = "IM-?????.DAT",
};

}  // namespace

const CodeFormNames& namesOf(CodeForm form) { return form == CodeForm::American ? american : international; }

}  // namespace morse
