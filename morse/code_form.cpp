/*
 * Keeps one constant set of names per code form; namesOf returns a reference to it that stays
 * valid for the whole run.
 */
#include "morse/code_form.h"

namespace morse {

namespace {

// The standard word must agree with the element counts that timing_model.cpp uses for this form.
constexpr CodeFormNames american{
    .filePrefix = "AM-",
    .settingsFile = "AM-UNITS.DTA",
    .sendTextFile = "AM-SEND.TXT",
    .recorderDefaultName = "AM-REC.DAT",
    .analyzerDefaultName = "AM-29.DAT",
    .listingPattern = "AM-*.DAT",
    .promptPattern = "AM-?????.DAT",
    .standardWord = "MORSE",
};

constexpr CodeFormNames international{
    .filePrefix = "IM-",
    .settingsFile = "IM-UNITS.DTA",
    .sendTextFile = "IM-SEND.TXT",
    .recorderDefaultName = "IM-REC.DAT",
    .analyzerDefaultName = "IM-12.DAT",
    .listingPattern = "IM-*.DAT",
    .promptPattern = "IM-?????.DAT",
    .standardWord = "PARIS",
};

}  // namespace

const CodeFormNames& namesOf(CodeForm form) { return form == CodeForm::American ? american : international; }

}  // namespace morse
