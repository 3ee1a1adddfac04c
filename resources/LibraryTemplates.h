// The library's dialog templates.
//
// Each template is built once, on first use. The library registers all of
// them into its own module state when it is loaded (LibraryResources.cpp), so
// its dialogs find them while the library's state is current; tools that show
// the templates on their own (the dialog viewer) take them from here.
#pragma once

#include <vector>

#include "platform/dialogs/DialogTemplate.h"

const DialogTemplate& FeedbackTemplate();           // 104
const DialogTemplate& AdvertisementTemplate();      // 103
const DialogTemplate& NewsletterTemplate();         // 105
const DialogTemplate& InternetHighscoresTemplate(); // 106
const DialogTemplate& OtherGamesTemplate();         // 116
const DialogTemplate& PlayerOptionsTemplate();      // 133
const DialogTemplate& QuestionTemplate();           // 134
const DialogTemplate& MessageTemplate();            // 136
const DialogTemplate& YesNoTemplate();              // 137
const DialogTemplate& StartTemplate();              // 138
const DialogTemplate& KeyboardTemplate();           // 1001
const DialogTemplate& OptionsTemplate();            // 1002

// All of them, in order of their ids.
std::vector<const DialogTemplate*> LibraryTemplates();
