// The maker's small dialogs that a game shows when it chooses: the rating
// feedback form, the advertisement of the maker's other titles and the
// newsletter offer. The start dialog and OnOtherGames never show these; a
// game calls them, for example from a "rate this game" key or when the
// player quits. Each runs its dialog modally under the library's module
// state and returns when it closed; the game's window stays as it is.
//
// What they show and open comes from the game's game.ini beside the
// executable (RootDir()):
//
//     [OtherGames]
//     Message=...      the advertisement's text
//     URL=...          the page "Click here to try" opens (none when empty)
//     [URLS]
//     Newsletter=...   the page "Click here to join" opens
//     [Maker]
//     FeedbackMail=... where rating mails go (the library's default otherwise)
//
// and the pictures "logoad.bmp" (advertisement) and "logonews.bmp"
// (newsletter) there; a missing one leaves the picture empty.
#pragma once

#include "app/ZnExport.h"

class ZnGameApp;

// The rating form: six ratings from 1 to 5, three questions and comments.
// When the player presses "Send feedback now!" the answers go as a mail to
// the maker's feedback mailbox through the desktop's mail program, with the
// subject: the game's name + " Feedback". Returns true when the mail was
// handed over, false when the player cancelled.
ZNGAME_API bool ZnRateGame(ZnGameApp& app);

// The advertisement of the maker's other titles. "Click here to try" (the
// result 1) opens [OtherGames] URL when it is set; "Try Later", Esc or the
// close box give 2. With `offerRating` its "Rate this game (send us your
// opinion)" button runs the rating form while the advertisement stays open;
// without it the button is left out and the dialog is shorter by its height.
ZNGAME_API int ZnShowOtherTitles(ZnGameApp& app, bool offerRating = true);

// The newsletter offer. "Click here to join" (the result 1) opens
// [URLS] Newsletter; "No thanks", Esc or the close box give 2. The rating
// button as for ZnShowOtherTitles; its mail's subject is the game's name
// without " Demo", so that the demo and the full game share one subject.
ZNGAME_API int ZnShowNewsletterOffer(ZnGameApp& app, bool offerRating = true);
