/*
 * Runs the frame as a local object, destroyed after run() returns.
 */
#include "Main.h"

namespace notivar::frame {

int Main(const FrameOptions& options, store::Context* context) {
    MainFrame frame(options, context);
    return frame.run();
}

} // namespace notivar::frame
