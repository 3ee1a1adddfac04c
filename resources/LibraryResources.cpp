// Registers the library's templates into its own module state when the
// library is loaded: its dialogs find them only while that state is current.
#include "resources/LibraryTemplates.h"

#include "platform/dialogs/ModuleState.h"

std::vector<const DialogTemplate*> LibraryTemplates()
{
    return {
        &AdvertisementTemplate(),
        &FeedbackTemplate(),
        &NewsletterTemplate(),
        &InternetHighscoresTemplate(),
        &OtherGamesTemplate(),
        &PlayerOptionsTemplate(),
        &QuestionTemplate(),
        &MessageTemplate(),
        &YesNoTemplate(),
        &StartTemplate(),
        &KeyboardTemplate(),
        &OptionsTemplate(),
    };
}

namespace {

void RegisterLibraryTemplates()
{
    AFX_MODULE_STATE* own = AfxGetStaticModuleState();
    for (const DialogTemplate* t : LibraryTemplates())
        own->AddTemplate(*t);
}

const bool g_registered = (RegisterLibraryTemplates(), true);

}  // namespace
