#pragma once
// Opens web links in the player's browser through SDL's URL opener, never through a shell. Only
// http and https links are opened; anything else is refused with a warning. Headless runs never
// start a browser: they log the link instead. Tests can catch the links with a handler.
#include <functional>
#include <string_view>

#include "engine/scene/World.h"

namespace vesper {

class LinkOpener : public System {
public:
    /// Receives each link that passed the check, instead of the browser.
    using Handler = std::function<void(std::string_view url)>;

    /// Opens `url`; false if it was refused or the platform could not open it (both logged).
    bool open(std::string_view url);
    void setHandler(Handler h) { handler_ = std::move(h); }

    /// An absolute http:// or https:// link with a host and no spaces or control characters.
    static bool isWebLink(std::string_view url);

private:
    Handler handler_;
};

}  // namespace vesper
