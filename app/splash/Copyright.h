#pragma once

namespace notivar::store {
class Context;
}

namespace notivar::splash {

struct SplashOptions {
    int lifetime = 10000; // milliseconds until it closes by itself
};

// The splash window's procedure: opens the banner modal and centred on the
// screen, runs its events until it closes and returns. Runs the common
// window start and end in `context` (it opens no tables).
void Copyright(store::Context& context, const SplashOptions& options = {});

} // namespace notivar::splash
