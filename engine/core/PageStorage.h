#pragma once
// The browser build keeps the game's files (the game service's folder with its recordings, the
// device settings) in the page's memory, over folders that the page copies to and from the
// browser's lasting storage (IndexedDB). One tab of a browser holds that storage: a second tab
// of the same browser reads it as it was when the tab opened and never writes it back, as a
// second copy of the game on one player folder reads but never saves. Elsewhere files are the
// machine's own and these do nothing.
namespace vesper::page {

/// False only in a browser tab that another tab of the same browser beat to the storage.
bool holdsStorage();
/// The game's files changed: the page copies them to the browser's storage soon (not on this
/// call's stack; a copy already under way is followed by another).
void storageChanged();

}  // namespace vesper::page
