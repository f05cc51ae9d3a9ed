// korvell.js / korvell.wasm: the game in a browser page (web/index.html), told in the README's
// "Playing in a browser".
//
// The page loads the game folder from the browser's IndexedDB into /game before this starts (the
// first visit fills it with the pictures, the font library and a first-install jackpot.odf). When
// the game ends by its own way out, the page offers to start it again; a failure's message is
// shown on the page. The words the screen shows are said in the page's live region.
#include "game/korvell.h"
#include "platform/files.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_words.h"

int main() {
  korvell::HandIdentityToPlatform();
  platform::web::WebBackend backend;
  platform::UseBackend(backend);
  platform::web::PageWords words;  // the page's live region says them
  platform::ListenToWords(&words);
  platform::SetGameFolder("/game");
  const int status = korvell::RunKorvell(platform::web::ReportFailure);
  platform::web::AfterTheProgramEnds(status);
  return status;
}
